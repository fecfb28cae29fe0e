#pragma once
// The weighted pick behind the board's spawn draws (FruitChessBox::
// FruitProbabilityValue, FruitProbabilityValueForPatch, ConfrimFruitProbability).

#include <vector>

#include "data/Stage.h"

class FlowRandom;

// Position (0-based) of the first running sum >= w, for w drawn 1..total.
int spawnPickPosition(const std::vector<int>& areaLevel, int maxWeight, FlowRandom& random);

// Throws std::invalid_argument when no item has a positive weight (or a
// weight is negative): such a table can never yield a piece.
void requireSpawnableWeights(const std::vector<SpawnableItem>& items);
