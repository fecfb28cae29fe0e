#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio.h"
#include "engine/background_work.h"
#include "engine/log.h"

namespace engine {
namespace {

int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

// SDL_mixer sets up its decoders on the first file of each kind with no
// lock of its own: two loads at once can find a decoder half set up and
// refuse a good file ("Unrecognized audio format"). One load at a time.
std::mutex& loading() {
    static std::mutex m;
    return m;
}

// A sound effect's file as loaded, or why it was not (SDL's errors are the thread's own).
struct LoadedChunk {
    Mix_Chunk* chunk = nullptr;
    std::string error;
};

LoadedChunk loadWav(const std::string& path) {
    std::lock_guard lock(loading());
    LoadedChunk out{Mix_LoadWAV(path.c_str()), {}};
    if (!out.chunk) out.error = Mix_GetError();
    return out;
}

Mix_Music* loadMus(const std::string& path) {
    std::lock_guard lock(loading());
    return Mix_LoadMUS(path.c_str());
}

class MixerAudio : public Audio {
public:
    ~MixerAudio() override {
        for (auto& [name, load] : loading_) {
            load.job->finish();
            if (load.result->chunk) Mix_FreeChunk(load.result->chunk);
        }
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, m] : music_) Mix_FreeMusic(m);
        for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }

protected:
    void doPreloadMusic(const std::string& name) override { loadMusic(name); }

    void doPlayMusic(const std::string& name, bool loop) override {
        if (Mix_Music* m = loadMusic(name)) {
            Mix_VolumeMusic(mixVolume(getBackgroundMusicVolume()));
            if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) logf("music %s cannot play: %s", name.c_str(), Mix_GetError());
        } else {
            Mix_HaltMusic();
        }
    }
    void doStopMusic() override { Mix_HaltMusic(); }
    void doMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }
    // Decoded on a background thread: the start-up preloads some thirty
    // effects, and its frame must not wait for them. The first play of one
    // still loading takes it (or loads it at once when no worker has begun).
    void doPreloadEffect(const std::string& name) override {
        if (chunks_.count(name) || loading_.count(name)) return;
        const std::string path = resolve(name);
        if (path.empty()) return;
        Loading load{nullptr, std::make_shared<LoadedChunk>(), path};
        load.job = runInBackground([path, result = load.result] { *result = loadWav(path); }, Urgency::Whenever);
        loading_.emplace(name, std::move(load));
    }

    int doPlayEffect(const std::string& name, float volume) override {
        Mix_Chunk* c = loadChunk(name);
        if (!c) return 0;
        const int channel = Mix_PlayChannel(-1, c, 0);
        if (channel < 0) return 0;  // all channels busy: the effect is dropped
        // Set on the channel, so a later volume change leaves it alone.
        Mix_Volume(channel, mixVolume(volume));
        return ++nextId_;
    }
    void doStopAllEffects() override { Mix_HaltChannel(-1); }
    void doPause(bool paused) override {
        if (paused) {
            Mix_PauseMusic();
            Mix_Pause(-1);
        } else {
            Mix_ResumeMusic();
            Mix_Resume(-1);
        }
    }

private:
    Mix_Music* loadMusic(const std::string& name) {
        if (auto it = music_.find(name); it != music_.end()) return it->second;
        const std::string path = resolve(name);
        if (path.empty()) return nullptr;
        Mix_Music* m = loadMus(path);
        if (!m) {
            logf("music file cannot be decoded: %s (%s)", path.c_str(), Mix_GetError());
            return nullptr;
        }
        music_.emplace(name, m);
        return m;
    }
    Mix_Chunk* loadChunk(const std::string& name) {
        if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
        std::string path;
        LoadedChunk loaded;
        if (auto it = loading_.find(name); it != loading_.end()) {
            Loading load = std::move(it->second);
            loading_.erase(it);
            load.job->finish();
            path = std::move(load.path);
            loaded = std::move(*load.result);
        } else {
            path = resolve(name);
            if (path.empty()) return nullptr;
            loaded = loadWav(path);
        }
        if (!loaded.chunk) {
            logf("sound file cannot be decoded: %s (%s)", path.c_str(), loaded.error.c_str());
            return nullptr;
        }
        return chunks_.emplace(name, loaded.chunk).first->second;
    }

    struct Loading {
        std::shared_ptr<BackgroundJob> job;
        std::shared_ptr<LoadedChunk> result;
        std::string path;
    };

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Loading> loading_;
    int nextId_ = 0;
};

}  // namespace

std::unique_ptr<Audio> createMixerAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("no audio device: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("audio device cannot be opened: %s", Mix_GetError());
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_unique<MixerAudio>();
}

}  // namespace engine
