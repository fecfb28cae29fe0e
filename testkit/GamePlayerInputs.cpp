/*
 * Draws one random player input at a time from a seeded generator and plays it on a running game.
 * A draw looks at the screen on top, picks an input by weighted odds, keeps it in drawn_ as a
 * closure and returns its description; playDrawn then runs that closure. The two calls alternate,
 * since a second draw replaces an input not yet played. The draws share one generator, so an added
 * or dropped draw shifts those after it.
 */
#include "testkit/GamePlayerInputs.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/DataClock.h"
#include "data/PlayerData.h"
#include "engine/control.h"
#include "engine/scroll_view.h"
#include "frame/Common.h"
#include "frame/LayoutLayer.h"
#include "frame/ScreenProbe.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/Map.h"
#include "stage/TeachBase.h"
#include "stage/TestStage.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/GameRun.h"
#include "testkit/HeadlessFlow.h"

using engine::Vec2;

namespace {

constexpr float kWidth = 640, kHeight = 1136;

std::string keyOf(const LayoutLayer& screen) {
    std::string key = screen.className();
    if (auto* shop = dynamic_cast<const FarmInBillingPurchaseLayer*>(&screen))
        key += shop->isCoinShop() ? " (coins)" : " (gems)";
    return key;
}

bool onScreen(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= kWidth && p.y <= kHeight; }

// Controls grouped by the layout they belong to, the groups in the order the
// scene tree first meets them: an order by address would change with the
// heap, and with it the button a seed taps.
using ControlGroups = std::vector<std::pair<const void*, std::vector<Vec2>>>;

// The reference points into `groups`, and adding another group can move what it refers to, so use
// it before the next call.
std::vector<Vec2>& groupOf(ControlGroups& groups, const void* layout) {
    const auto it = std::find_if(groups.begin(), groups.end(), [layout](const auto& g) { return g.first == layout; });
    return it != groups.end() ? it->second : groups.emplace_back(layout, std::vector<Vec2>{}).second;
}

// The centres of the enabled controls under `node`, grouped by the layout
// they belong to (the map's top bar apart from its stage buttons).
void enabledControls(engine::Node* node, const void* layout, ControlGroups& out) {
    // A hidden node hides what is under it, so the walk ends here. A disabled control is passed
    // over, but its children are still visited.
    if (!node->isVisible()) return;
    // `layout` is a copy, so a nested layout claims its own subtree without changing the group of
    // its siblings.
    if (auto owner = LayoutLayer::ownerOf(node)) layout = owner.get();
    if (auto* control = dynamic_cast<engine::Control*>(node); control && control->isEnabled()) {
        const auto size = node->getContentSize();
        const Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
        if (onScreen(centre)) groupOf(out, layout).push_back(centre);
    }
    for (const auto& child : node->getChildren()) enabledControls(child.get(), layout, out);
}

bool boardAtRest(const FruitChessBox& board) {
    return !board.getLockScreen() && board.cb_turnOnceRound && board.isNormalMode();
}

// Mixes each value with the running hash, so their order counts: two boards with the same pieces
// in other cells hash apart, bar a collision.
void hashIn(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

}  // namespace

RandomInputs::RandomInputs(std::uint64_t seed) : random_(seed, 3) {}

RandomInputs::Screen RandomInputs::topScreen() {
    if (auto dialog = ScreenProbe::topDialogLayer()) return {dialog, true};
    if (mainLayer) {
        const auto& children = mainLayer->getChildren();
        // Later children are tried first, as the ones on top. A visible child without an owning
        // layout is passed over and the search goes on; if none has one, the empty screen returned
        // below is reported as start-up.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->isVisible())
                if (auto owner = LayoutLayer::ownerOf(it->get())) return {owner, false};
    }
    return {};
}

std::string RandomInputs::screenOnTop() const {
    const Screen top = topScreen();
    return top.owner ? keyOf(*top.owner) : std::string("(start-up)");
}

std::size_t RandomInputs::stateSignature() const {
    std::size_t h = 0;
    const std::hash<std::string> text;
    for (const auto& screen : ScreenProbe::layoutLayers()) hashIn(h, text(screen->className()));
    // The offset goes through a signed integer because converting a negative float straight to
    // unsigned is undefined. Fractions are cut: -12.7 counts as -12, so a scroll of less than a
    // unit may not show.
    if (auto map = Map::existing(); map && map->scrollView)
        hashIn(h, static_cast<std::size_t>(static_cast<long long>(map->scrollView->getContentOffset().y)));
    if (G_testStage && G_testStage->fruitChessBox) {
        const FruitChessBox& board = *G_testStage->fruitChessBox;
        for (int cell = 1; cell <= 64; ++cell) hashIn(h, static_cast<std::size_t>(board.cb_cgArray[cell].item.cg_value));
        hashIn(h, static_cast<std::size_t>(board.cb_remainNumberOfTurns));
        hashIn(h, board.getLockScreen());
    }
    hashIn(h, static_cast<std::size_t>(PlayerData::getInstance().getBeans()));
    hashIn(h, static_cast<std::size_t>(PlayerData::getInstance().getGolds()));
    return h;
}

std::string RandomInputs::drawNext() {
    const Screen top = topScreen();
    // One draw in five skips the tutorial's step and falls through to the general inputs, so a
    // tutorial also meets touches it did not ask for.
    if (top.dialog && dynamic_cast<TeachBase*>(top.owner.get()) && G_testStage && chance(0.8)) {
        if (G_testStage->fruitChessBox->getLockScreen()) return waitShort();
        drawn_ = [](GameRun& game) {
            // The stage is looked up again because the closure runs later, when the stage may be
            // gone.
            if (G_testStage) followTutorialStep(game.app(), *G_testStage);
            game.app().advance(0.5f);
        };
        return "the tutorial's step";
    }
    if (auto stage = std::dynamic_pointer_cast<TestStage>(top.owner); stage && !top.dialog) return onStage(stage);
    if (chance(0.6)) return tapButton(top);
    return anyInput(top, 300);
}

void RandomInputs::playDrawn(GameRun& game) {
    // Emptied before it runs, so an input is played once: a second call without a new draw does
    // nothing.
    auto input = std::move(drawn_);
    drawn_ = nullptr;
    if (input) input(game);
}

// Part of the play follows a plan drawn for each stage, so that stages are
// won (the win screen, the walk to the next stage) and lost (the offers).
std::string RandomInputs::onStage(const std::shared_ptr<TestStage>& stage) {
    // A plan lasts as long as its stage object. The weak pointer does not keep a finished stage
    // alive, and a new stage gets a new plan: 45 in 100 to win, 35 to lose, 20 for any swap.
    if (planned_.lock() != stage) {
        planned_ = stage;
        const int roll = below(100);
        plan_ = roll < 45 ? Plan::Win : roll < 80 ? Plan::Lose : Plan::AnySwap;
    }
    FruitChessBox& board = *stage->fruitChessBox;
    const bool rest = boardAtRest(board);
    if (rest && chance(0.7)) {
        // Stays empty when no fitting swap is found; the draw then ends in anyInput below, as
        // `rest` rules out the wait.
        std::optional<std::pair<int, int>> move;
        if (plan_ == Plan::AnySwap) {
            std::vector<std::pair<int, int>> swaps;
            forEachClearingSwap(board, [&](int a, int b, const MatchCheckResult*) { swaps.emplace_back(a, b); });
            if (!swaps.empty()) move = swaps[static_cast<std::size_t>(below(static_cast<int>(swaps.size())))];
        } else {
            move = goalSwap(board, openGoals(*stage), plan_ == Plan::Lose);
        }
        if (move) {
            const Vec2 from = cellOnScreen(*stage, move->first), to = cellOnScreen(*stage, move->second);
            drawn_ = [from, to](GameRun& game) { dragOnScreen(game.app(), from, to); };
            return "swap " + std::to_string(move->first) + " with " + std::to_string(move->second);
        }
    }
    if (!rest && chance(0.7)) return waitShort();
    // Its buttons are the pause and the props: pressed now and then, so
    // that most stages are played to their end.
    return anyInput({stage, false}, 30);
}

std::string RandomInputs::anyInput(const Screen& screen, int buttonsPerMille) {
    // The weights after the button's add up to 700: tap 120, drag 140, odd touches 100, short wait
    // 260, long wait 75, restart 5. A button weight of 300 makes them per mille; with 30 the
    // button gets 30 / 730, about 4 in 100.
    const int roll = below(buttonsPerMille + 700);
    if (roll < buttonsPerMille) return tapButton(screen);
    if (roll < buttonsPerMille + 120) return tapAnywhere();
    if (roll < buttonsPerMille + 260) return dragSomewhere();
    if (roll < buttonsPerMille + 360) return oddTouches();
    if (roll < buttonsPerMille + 620) return waitShort();
    if (roll < buttonsPerMille + 695) return waitLong();
    drawn_ = [](GameRun& game) { game.restart(); };
    return "quit and start the game again";
}

// Each layout of the screen has the same odds, then each of its buttons.
std::string RandomInputs::tapButton(const Screen& screen) {
    ControlGroups buttons;
    if (screen.owner && screen.owner->layer) enabledControls(screen.owner->layer, screen.owner.get(), buttons);
    if (buttons.empty()) return chance(0.5) ? waitShort() : tapAnywhere();
    // With one button in one layout and nine in another, the lone one has odds of 1/2 and each of
    // the nine 1/18. A group is made only when a centre is added to it, so none is empty.
    const auto& group = buttons[static_cast<std::size_t>(below(static_cast<int>(buttons.size())))].second;
    const Vec2 p = group[static_cast<std::size_t>(below(static_cast<int>(group.size())))];
    // The point is kept instead of the control, which could be gone by the time the input plays.
    drawn_ = [p](GameRun& game) { game.app().tap(p); };
    return "tap a button at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

Vec2 RandomInputs::anywhere() {
    // Braces evaluate left to right, so x is drawn before y with any compiler; plain call
    // arguments would leave that order open, and a seed's run with it.
    return {static_cast<float>(between(0, kWidth)), static_cast<float>(between(0, kHeight))};
}

std::string RandomInputs::tapAnywhere() {
    // On the board half the time while a stage stands: the props ask for a cell.
    const Vec2 p = G_testStage && G_testStage->layer && G_testStage->layer->getParent() && chance(0.5)
                       ? cellOnScreen(*G_testStage, 1 + below(64))
                       : anywhere();
    drawn_ = [p](GameRun& game) { game.app().tap(p); };
    return "tap at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A swap that need not clear (a neighbour, a cell further away, or off the
// board), or a scroll of the map.
std::string RandomInputs::dragSomewhere() {
    Vec2 from = anywhere(), to = anywhere();
    if (G_testStage && G_testStage->layer && G_testStage->layer->getParent()) {
        const int cell = 1 + below(64);
        static constexpr int kSteps[] = {-8, 8, -1, 1};
        // The board is eight cells wide, so 8 is a row and 1 a column. A step can leave its row: 8
        // + 1 = 9 starts the next one. It can also leave the board: 60 + 8 = 68 is replaced by a
        // random point below.
        const int other = chance(0.7) ? cell + kSteps[below(4)] : 1 + below(64);
        from = cellOnScreen(*G_testStage, cell);
        to = other >= 1 && other <= 64 ? cellOnScreen(*G_testStage, other) : anywhere();
    } else {
        to = {from.x + static_cast<float>(between(-60, 60)), from.y + static_cast<float>(between(-900, 900))};
    }
    const int moves = 1 + below(8);
    drawn_ = [from, to, moves](GameRun& game) {
        auto& app = game.app();
        app.touchDown(from);
        app.step();
        for (int k = 1; k <= moves; ++k) {
            app.touchMove(from + (to - from) * (static_cast<float>(k) / static_cast<float>(moves)));
            app.step();
        }
        app.touchUp(to);
        app.step();
    };
    return "drag from " + std::to_string(static_cast<int>(from.x)) + "," + std::to_string(static_cast<int>(from.y)) +
           " to " + std::to_string(static_cast<int>(to.x)) + "," + std::to_string(static_cast<int>(to.y));
}

std::string RandomInputs::oddTouches() {
    const Vec2 p = anywhere(), q = anywhere();
    switch (below(6)) {
        case 0: {
            const float hold = static_cast<float>(between(0.4, 3));
            drawn_ = [p, hold](GameRun& game) {
                game.app().touchDown(p);
                game.app().advance(hold);
                game.app().touchUp(p);
                game.app().step();
            };
            return "a long press";
        }
        case 1:
            drawn_ = [p, q](GameRun& game) {
                game.app().touchDown(p);
                game.app().step();
                game.app().touchMove(q);
                game.app().step();
                game.app().touchCancel(q);
                game.app().step();
            };
            return "a touch cancelled on its way";
        case 2:
            drawn_ = [p, q](GameRun& game) {
                auto& app = game.app();
                app.touchDown(p, 0);
                app.step();
                app.touchDown(q, 1);
                app.step();
                app.touchMove(q, 0);
                app.touchMove(p, 1);
                app.step();
                app.touchUp(p, 1);
                app.step();
                app.touchUp(q, 0);
                app.step();
            };
            return "two fingers crossing";
        case 3:
            drawn_ = [p, q](GameRun& game) {
                game.app().touchMove(p, 3);
                game.app().touchUp(q, 4);
                game.app().step();
            };
            return "a move and a lift of touches that never began";
        case 4:
            drawn_ = [p](GameRun& game) {
                for (int k = 0; k < 2; ++k) {
                    game.app().touchDown(p);
                    game.app().touchUp(p);
                }
                game.app().step();
            };
            return "a double tap within one frame";
        default:
            drawn_ = [p](GameRun& game) {
                const Vec2 away{-40, kHeight + 60};
                game.app().touchDown(p);
                game.app().step();
                game.app().touchMove(away);
                game.app().step();
                game.app().touchUp(away);
                game.app().step();
            };
            return "a drag off the screen";
    }
}

std::string RandomInputs::waitShort() {
    const float seconds = static_cast<float>(between(0.05, 1.5));
    drawn_ = [seconds](GameRun& game) { game.app().advance(seconds); };
    return "wait " + std::to_string(seconds) + " s";
}

// Time away from the game: the wall clock (hearts, prop refills) and the
// date (tasks, login days) jump, and a few seconds run on the screen.
std::string RandomInputs::waitLong() {
    static constexpr long long kJumps[] = {120, 900, 3600, 4 * 3600, 24 * 3600, 2 * 24 * 3600};
    const long long jump = kJumps[below(6)];
    const float seconds = static_cast<float>(between(2, 12));
    // Clock and date change when the input is played, not when it is drawn. The closure holds
    // `this`, so this object must stay in place until then.
    drawn_ = [this, jump, seconds](GameRun& game) {
        auto& platform = game.app().platform();
        platform.seconds += jump;
        // The carry turns jumps into days: after five jumps of four hours it stands at 72000, a
        // sixth makes 86400, the date moves one day and 0 is left. A jump of two days goes round
        // the loop twice.
        dayCarry_ += jump;
        for (; dayCarry_ >= 24 * 3600; dayCarry_ -= 24 * 3600) {
            auto& d = platform.date;
            d.weekday = d.weekday % 7 + 1;
            // Day 365 of a 365-day year goes to 366, past the length, and becomes day 1 of the
            // next year. The length must be read before the year moves on.
            if (++d.yday > DataClock::yearLength(d.year)) {
                d.yday = 1;
                ++d.year;
            }
        }
        game.app().advance(seconds, 1.0f / 20);
    };
    return "away " + std::to_string(jump) + " s, then wait " + std::to_string(seconds) + " s";
}
