#pragma once
// Preloads the music tracks and effects marked for it, once per run.

namespace Preload {

// Runs preload_Sounds the first time only.
void load();
void preload_Sounds();
void preloadSounds_bgm();
void preloadSounds_effect();

}  // namespace Preload
