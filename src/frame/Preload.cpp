/*
 * Walks the sound list twice, music first and then effects, and asks the audio engine to preload
 * the marked entries.
 */
#include "frame/Preload.h"

#include <string>

#include "engine/audio.h"
#include "frame/CommonUtils.h"

namespace Preload {

void load() {
    static bool loaded = false;
    if (loaded) return;
    // Only load() checks this flag; calling preload_Sounds directly preloads again.
    loaded = true;
    preload_Sounds();
}

void preload_Sounds() {
    preloadSounds_bgm();
    preloadSounds_effect();
}

void preloadSounds_bgm() {
    for (const auto& s : CommonUtils::kSoundFiles)
        if (s.music && s.preloaded) engine::audio().preloadBackgroundMusic(std::string(s.file));
}

void preloadSounds_effect() {
    for (const auto& s : CommonUtils::kSoundFiles)
        if (!s.music && s.preloaded) engine::audio().preloadEffect(std::string(s.file));
}

}  // namespace Preload
