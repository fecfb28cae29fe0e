#include "stage/TeachDataPlayer.h"

TeachDataPlayer& TeachDataPlayer::instance() {
    static TeachDataPlayer registry;
    return registry;
}
