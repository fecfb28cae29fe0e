#include "screens/MapCounters.h"

void refreshMapCounters() {}
