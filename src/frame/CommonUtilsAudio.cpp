/*
 * Checks the player record's sound settings before starting a track or an effect, then sets the
 * shared volume and hands the file name to the engine; stopping music and the two volume setters
 * skip that check.
 */
#include "data/PlayerData.h"
#include "engine/audio.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"

namespace CommonUtils {

namespace {
// While the registry has no player record, music and effects count as on.
bool musicOn() { return !GV_Instance.playerData || GV_Instance.playerData->isBgMusicOn(); }
bool effectsOn() { return !GV_Instance.playerData || GV_Instance.playerData->isEffectMusicOn(); }
}  // namespace

void playBG(std::string_view file, double volume) {
    if (!musicOn()) return;
    // Set before the track starts, so its first moment already has the requested level.
    engine::audio().setBackgroundMusicVolume(static_cast<float>(volume));
    engine::audio().playBackgroundMusic(std::string(file), true);
}

void stopBG() { engine::audio().stopBackgroundMusic(); }

std::optional<int> playEffect(std::string_view file, double volume) {
    if (!effectsOn()) return std::nullopt;
    engine::audio().setEffectsVolume(static_cast<float>(volume));
    int id = engine::audio().playEffect(std::string(file));
    // Effects share one volume, so a request for 0.8 would otherwise stay in force after this
    // call. A level given to setDefaultEffectVolume is replaced here too.
    engine::audio().setEffectsVolume(static_cast<float>(Constants::DEFAULT_EFFECT_MUSIC_VOLUME));
    return id;
}

void setDefaultBGVolume(double volume) { engine::audio().setBackgroundMusicVolume(static_cast<float>(volume)); }

void setDefaultEffectVolume(double volume) { engine::audio().setEffectsVolume(static_cast<float>(volume)); }

}  // namespace CommonUtils
