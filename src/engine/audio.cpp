/*
 * Keeps the state common to the audio services and hands the work to virtual hooks. The public
 * calls store the music name and the clamped volumes first, then call the hook, so a hook can read
 * the current values through the getters. RecordingAudio's hooks turn calls into events, and one
 * replaceable instance serves audio().
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// NaN is caught first because clamp's comparisons would let it through.
float clampVolume(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

std::unique_ptr<Audio>& current() {
    // Built on first use and not left null by setAudio(), so audio() can dereference it without a
    // check.
    static std::unique_ptr<Audio> service = std::make_unique<RecordingAudio>();
    return service;
}

}  // namespace

std::string Audio::fileNameFor(const std::string& name) {
    const std::string ext = ".mp3";
    // The size test comes first, since the subtraction would wrap round for a name shorter than
    // the extension.
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) return name;
    return name + ext;
}

std::string Audio::resolve(const std::string& name) const {
    const std::string file = fileNameFor(name);
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) logf("sound file not found: %s", file.c_str());
    return full;
}

void Audio::preloadBackgroundMusic(const std::string& name) { doPreloadMusic(name); }

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    music_ = name;
    doPlayMusic(name, loop);
}

void Audio::stopBackgroundMusic() {
    music_.clear();
    doStopMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    doMusicVolume(musicVolume_);
}

void Audio::preloadEffect(const std::string& name) { doPreloadEffect(name); }

int Audio::playEffect(const std::string& name) { return doPlayEffect(name, effectsVolume_); }

void Audio::stopAllEffects() { doStopAllEffects(); }

void Audio::setEffectsVolume(float volume) { effectsVolume_ = clampVolume(volume); }

void Audio::pauseAll() { doPause(true); }
void Audio::resumeAll() { doPause(false); }

bool RecordingAudio::found(const std::string& name) {
    if (found_.count(name)) return true;
    if (resolve(name).empty()) return false;
    found_.insert(name);
    return true;
}

void RecordingAudio::doPreloadMusic(const std::string& name) {
    // Called for the log line on a missing file; the event is recorded either way.
    found(name);
    events_.push_back({Kind::PreloadMusic, name});
}
void RecordingAudio::doPlayMusic(const std::string& name, bool loop) {
    found(name);
    events_.push_back({Kind::PlayMusic, name, getBackgroundMusicVolume(), 0, loop});
}
void RecordingAudio::doStopMusic() { events_.push_back({Kind::StopMusic, ""}); }
void RecordingAudio::doMusicVolume(float volume) { events_.push_back({Kind::MusicVolume, "", volume}); }
void RecordingAudio::doPreloadEffect(const std::string& name) {
    found(name);
    events_.push_back({Kind::PreloadEffect, name});
}
int RecordingAudio::doPlayEffect(const std::string& name, float volume) {
    // A missing effect leaves no event and uses up no id. Ids start at 1, which keeps 0 free for
    // this case.
    if (!found(name)) return 0;
    const int id = nextId_++;
    events_.push_back({Kind::PlayEffect, name, volume, id});
    return id;
}
void RecordingAudio::doStopAllEffects() { events_.push_back({Kind::StopEffects, ""}); }
void RecordingAudio::doPause(bool paused) {
    paused_ = paused;
    events_.push_back({paused ? Kind::Pause : Kind::Resume, ""});
}

Audio& audio() { return *current(); }

std::unique_ptr<Audio> setAudio(std::unique_ptr<Audio> service) {
    if (!service) service = std::make_unique<RecordingAudio>();
    // After the swap `service` holds the old one, so the caller decides how long it lives.
    // References taken from audio() earlier still point to it.
    std::swap(service, current());
    return service;
}

}  // namespace engine
