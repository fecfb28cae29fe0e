#pragma once
// Shared services: text lookup access, board list helpers, the star and
// score rule, the revival price, and music and effects that honour the
// player's sound settings.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Stage.h"
#include "texts/Localizable.h"

namespace CommonUtils {

// --- Texts ----------------------------------------------------------------

// The text of `key` in the language in force, or the key itself.
template <class... Args>
std::string localizableString(std::string_view key, const Args&... args) {
    return Localizable::valueFor(key, args...);
}

// --- Sounds ---------------------------------------------------------------

// Music tracks and effects, by file name (base name + GV_MUSICE_EX).
inline constexpr std::string_view bg_menu = "bg_menu.mp3";
inline constexpr std::string_view bgm_game = "bgm_game.mp3";
inline constexpr std::string_view bgm_boss = "bgm_boss.mp3";
inline constexpr std::string_view bgm_hero = "bgm_hero.mp3";
inline constexpr std::string_view gameover = "gameover.mp3";
inline constexpr std::string_view LevelWin = "LevelWin.mp3";
inline constexpr std::string_view sfx_fail = "sfx_fail.mp3";
inline constexpr std::string_view ef_apple_three = "ef_apple_three.mp3";
inline constexpr std::string_view ef_orange_three = "ef_orange_three.mp3";
inline constexpr std::string_view ef_grape_three = "ef_grape_three.mp3";
inline constexpr std::string_view ef_strawberry_three = "ef_strawberry_three.mp3";
inline constexpr std::string_view ef_lemon_three = "ef_lemon_three.mp3";
inline constexpr std::string_view ef_blueberry_three = "ef_blueberry_three.mp3";
inline constexpr std::string_view ef_fruitone_four = "ef_fruitone_four.mp3";
inline constexpr std::string_view ef_fruittwo_four = "ef_fruittwo_four.mp3";
inline constexpr std::string_view ef_evoluation_butterfly = "ef_evoluation_butterfly.mp3";
inline constexpr std::string_view ef_evoluation_cocoon = "ef_evoluation_cocoon.mp3";
inline constexpr std::string_view ef_fruit_cleanone = "ef_fruit_cleanone.mp3";
inline constexpr std::string_view ef_fruit_cleantwo = "ef_fruit_cleantwo.mp3";
inline constexpr std::string_view ef_fruit_dirty = "ef_fruit_dirty.mp3";
inline constexpr std::string_view ef_ice_broken = "ef_ice_broken.mp3";
inline constexpr std::string_view ef_eradicate = "ef_eradicate.mp3";
inline constexpr std::string_view ef_cart = "ef_cart.mp3";
inline constexpr std::string_view ef_magic_one = "ef_magic_one.mp3";
inline constexpr std::string_view ef_magic_two = "ef_magic_two.mp3";
inline constexpr std::string_view ef_cross = "ef_cross.mp3";
inline constexpr std::string_view ef_flower_grow = "ef_flower_grow.mp3";
inline constexpr std::string_view ef_fruit_addition = "ef_fruit_addition.mp3";
inline constexpr std::string_view ef_blueberry_fly = "ef_blueberry_fly.mp3";
inline constexpr std::string_view ef_blueberrybox_grow = "ef_blueberrybox_grow.mp3";
inline constexpr std::string_view ef_fruit_exchange = "ef_fruit_exchange.mp3";
inline constexpr std::string_view ef_bomb_broken = "ef_bomb_broken.mp3";
inline constexpr std::string_view ef_fonteffect_great = "ef_fonteffect_great.mp3";
inline constexpr std::string_view ef_fonteffect_cool = "ef_fonteffect_cool.mp3";
inline constexpr std::string_view ef_fonteffect_good = "ef_fonteffect_good.mp3";
inline constexpr std::string_view ef_fonteffect_prefect = "ef_fonteffect_prefect.mp3";
inline constexpr std::string_view ef_pigeat_orange = "ef_pigeat_orange.mp3";
inline constexpr std::string_view ef_boss_1 = "ef_boss_1.mp3";
inline constexpr std::string_view ef_boss_2 = "ef_boss_2.mp3";
inline constexpr std::string_view ef_boss_attacked = "ef_boss_attacked.mp3";
inline constexpr std::string_view ef_herofly_1 = "ef_herofly_1.mp3";
inline constexpr std::string_view ef_herofly_2 = "ef_herofly_2.mp3";
inline constexpr std::string_view ef_button = "ef_button.mp3";
inline constexpr std::string_view ef_scroll = "ef_scroll.mp3";
inline constexpr std::string_view ef_achieve_star = "ef_achieve_star.mp3";

struct SoundFile {
    std::string_view file;
    bool music;
    bool preloaded;
};
// Every sound of the game: 7 music tracks (6 preloaded), 38 effects (34 preloaded).
extern const std::array<SoundFile, 45> kSoundFiles;

// Starts looping music at `volume` when the player's music setting is on
// (on while there is no player record); otherwise leaves the music alone.
void playBG(std::string_view file, double volume = 0.5);
// Stops the music, whatever the settings.
void stopBG();
// Plays an effect once at `volume` when the effects setting is on, then puts
// the shared effects volume back to 0.5. The effect's id, or nothing when
// effects are off.
std::optional<int> playEffect(std::string_view file, double volume = 0.5);
void setDefaultBGVolume(double volume = 0.5);
void setDefaultEffectVolume(double volume = 0.5);

// --- Board list helpers -------------------------------------------------

// The board row of a cell index, 1 at the top: ceil(index / 8), so -7..0 give 0.
constexpr int getRowWithIndex(int index) {
    int q = index / 8;
    return (index % 8 > 0) ? q + 1 : q;
}

// The 1-based position of the first element equal to `value`, or nothing.
template <class T, class U>
std::optional<int> isExistIndexForTable(const std::vector<T>& list, const U& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return std::nullopt;
    return static_cast<int>(it - list.begin()) + 1;
}

// Appends `source` to `target`, then sorts `target` greatest first; duplicates stay.
template <class T>
void InsertTableSort(std::vector<T>& target, const std::vector<T>& source) {
    target.insert(target.end(), source.begin(), source.end());
    std::stable_sort(target.begin(), target.end(), std::greater<T>());
}

// --- Star and score rule ------------------------------------------------

struct StageSettlement {
    int stars = 0;
    int score = 0;    // percent x 100
    int percent = 0;  // floor(got / required x 100), may exceed 100
    std::array<int, 3> thresholds{};
};

// Stars for a percent: below s1 none, up to s2 one, up to s3 two, above three.
int starsForPercent(int percent, const std::array<int, 3>& thresholds);

// The stars, score and percent of a finished stage. `collected` maps a goal
// kind to what was gathered of it (its `amount`). A stage that requires
// nothing gives 3 stars, percent 100 and score 10000.
StageSettlement settleStageStarAndScore(const Stage& stage, const std::map<int, ItemTarget>& collected);
StageSettlement settleStageStarAndScore(const Stage& stage, const std::vector<ItemTarget>& collected);

// The gem price of the next revival after `revivalsMade` (9, 12, 15, 18,
// then 21); nothing for a negative count.
std::optional<int> ConsumeGoldsCount(int revivalsMade);

}  // namespace CommonUtils
