#include "screens/MapCounters.h"

#include "screens/Map.h"

void refreshMapCounters() {
    // Before start-up has built the map there are no counters to follow.
    if (auto map = Map::existing()) map->initBeansAndDiamon();
}
