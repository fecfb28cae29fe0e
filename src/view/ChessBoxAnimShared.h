#pragma once
// Timing and depth values the parts of the animation layer share.

#include "engine/geometry.h"

namespace chessbox_anim {
inline constexpr double kFlightGap = 0.06;     // between two flights of one pass
inline constexpr double kFlightTime = 0.38;
inline constexpr double kRefillStep = 0.3;
inline constexpr double kCartCrossTime = 1.3;  // the cart crosses 768 units
inline constexpr int kFlyDepth = 3;

inline engine::Point pt(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace chessbox_anim
