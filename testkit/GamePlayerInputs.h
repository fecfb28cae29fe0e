#pragma once
// The random player's inputs: each drawn from what stands on top of the
// screen, described, then played on the game.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/random.h"

class GameRun;
class LayoutLayer;
class TestStage;

class RandomInputs {
public:
    explicit RandomInputs(std::uint64_t seed);

    // The screen on top: the top dialog's class (a shop with its kind), else
    // the screen's.
    std::string screenOnTop() const;
    // Draws the next input for the screen on top and says what it is.
    std::string drawNext();
    void playDrawn(GameRun& game);
    // What a player sees change, hashed: the screens and dialogs, the map's
    // scroll, the board and its moves, the coins and gems.
    std::size_t stateSignature() const;

private:
    enum class Plan { Win, Lose, AnySwap };
    struct Screen {
        std::shared_ptr<LayoutLayer> owner;
        bool dialog = false;
    };
    static Screen topScreen();

    std::string onStage(const std::shared_ptr<TestStage>& stage);
    // Any kind of input; a tap on one of the screen's buttons with the odds given.
    std::string anyInput(const Screen& screen, int buttonsPerMille);
    std::string tapButton(const Screen& screen);
    std::string tapAnywhere();
    std::string dragSomewhere();
    std::string oddTouches();
    std::string waitShort();
    std::string waitLong();

    int below(int n) { return static_cast<int>(random_.nextInt(0, n - 1)); }
    bool chance(double p) { return random_.nextDouble() < p; }
    double between(double lo, double hi) { return lo + (hi - lo) * random_.nextDouble(); }
    engine::Vec2 anywhere();

    engine::Random random_;
    std::function<void(GameRun&)> drawn_;
    std::weak_ptr<TestStage> planned_;  // the play screen the plan is for
    Plan plan_ = Plan::Win;
    long long dayCarry_ = 0;  // wall-clock seconds not yet a whole day
};
