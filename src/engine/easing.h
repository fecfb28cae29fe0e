#pragma once
// The rate easings shared by eased actions, layout tracks and the view's
// tweens: one form, so that each gives the same curve to the bit.

#include <cmath>

namespace engine {

inline float easeInAtRate(float t, float rate) { return std::pow(t, rate); }

inline float easeOutAtRate(float t, float rate) { return rate == 0 ? 1 : std::pow(t, 1 / rate); }

inline float easeInOutAtRate(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

}  // namespace engine
