// Turns a sound recipe (JSON) into voices: one-shot effects list their voices,
// music loops give a tempo, a chord progression and tracks.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "synth.h"

namespace soundgen {

struct Score {
  double length = 0;  // seconds; music is exactly its bars long
  bool loop = false;
  std::vector<Voice> voices;
};

// Throws std::runtime_error naming what is wrong in the recipe.
Score buildScore(const nlohmann::json& recipe);

// Renders, normalises the peak to `peak` and soft-limits.
std::vector<float> renderScore(const Score& score, double peak);

}  // namespace soundgen
