/*
 * Compile-time constants shared by whatever includes the header; being inline constexpr, they need
 * no definition in a source file. Some values add up to others, but each is written out by hand,
 * so a change to one does not carry over.
 */
#pragma once
// Animation times (seconds), distances (board-layer units) and volumes.

namespace ATC {

inline constexpr double EASE_RATE = 3;
inline constexpr double DROP_ANI_TIME = 0.01;
inline constexpr double DROP_DELAY_ANI_TIME = 0.01;
inline constexpr double EXCHANGE_ANI_TIME = 0.24;
// This and the next two steps of 0.08 add up to the 0.24 of EXCHANGE_ANI_TIME; changing one alone
// breaks that match.
inline constexpr double EXCHANGE_SCALE_SMALL_ANI_TIME = 0.08;
inline constexpr double EXCHANGE_SCALE_NORMAL_ANI_TIME = 0.08;
inline constexpr double EXCHANGE_SCALE_BIG_ANI_TIME = 0.08;
inline constexpr double YEZI_ANI_TIME = 0.3;
inline constexpr double EGG_ANI_TIME = 0.3;
inline constexpr double BOOM_PARTICAL_DELAY_TIME = 0.035;
inline constexpr double FLY_ANI_TIME = 0.38;
inline constexpr double FLY_SCALE_SMALL_TIME = 0.35;
inline constexpr double FlY_DELAY = 0.06;
inline constexpr double CROSS_ADD_ANI_TIME = 0.15;
inline constexpr double CART_GAINFRUIT_DELAYLENGTH = 80;
inline constexpr double CART_ANIMMOVE_TIME = 1.3;
// Covered in CART_ANIMMOVE_TIME, this distance means about 591 units per second.
inline constexpr double CART_ANIMMOVE_LENGTH = 768;
inline constexpr double SHAKE_DELAY_TIME = 0.15;
inline constexpr double HERO_FLAY_TIME = 0.5;

// Clear effects of kinds 1 to 6.
inline constexpr double APPLE_VOLUME = 0.4;
inline constexpr double ORANGE_VOLUME = 0.6;
inline constexpr double GRAPE_VOLUME = 0.2;
inline constexpr double STRAWBERRY_VOLUME = 0.2;
inline constexpr double LEMON_VOLUME = 0.13;
inline constexpr double BLUEBERRY_VOLUME = 0.2;
inline constexpr double MENU_VOLUME = 0.5;
inline constexpr double GAME_VOLUME = 0.3;
// Above the top of the 0..1 scale; handed to the audio service unchanged.
inline constexpr double EXCHANGE_VOLUME = 100;
inline constexpr double BOMBBORKEN_VOLUME = 3;

// Equals the before and after times together, 0.35 + 0.35; change all three in step.
inline constexpr double FLY_WATER_TOTALTIME = 0.7;
inline constexpr double FLY_WATER_BEFORETIME = 0.35;
inline constexpr double FLY_WATER_AFTERTIME = 0.35;

}  // namespace ATC
