#pragma once
// Touch helpers for driving the play screen: cells, the props bar and the
// prop confirmation's buttons, in screen coordinates (y up).

#include "StageFixture.h"
#include "testkit/GamePlayerTouches.h"

namespace driving {

constexpr float kBoardY = 176;

inline engine::Vec2 cellPoint(const TestStage& s, int cell) {
    const auto p = s.fruitChessBox->getXYWithIndex(cell);
    return {p.x, p.y + kBoardY};
}

// The props bar, slot order: shovel, cart, +1, wand, fifth.
inline engine::Vec2 slotPoint(int slot) { return {72.f + 124.f * static_cast<float>(slot), 80}; }

constexpr engine::Vec2 kOk{200, 66}, kNo{440, 66};

inline engine::Node* confirmation(const TestStage& s) { return s.ly_backgroundbottom->getChildByTag(9123); }

inline void drag(engine::HeadlessApp& app, engine::Vec2 from, engine::Vec2 to) { dragOnScreen(app, from, to); }

// The board rests: input open, turn finished, normal mode, no dialog.
inline bool atRest(const TestStage& s) {
    const auto& b = *s.fruitChessBox;
    return !b.getLockScreen() && b.cb_turnOnceRound && b.isNormalMode() && !confirmation(s);
}

// Steps until the board rests (or `limit` seconds have passed).
inline bool settle(engine::HeadlessApp& app, const TestStage& s, float limit = 30) {
    app.advance(0.3f);
    for (float t = 0; t < limit; t += 0.25f) {
        if (atRest(s)) return true;
        app.advance(0.25f);
    }
    return atRest(s);
}

}  // namespace driving
