#pragma once
// The audio service. Music loops by base name; effects play once and keep
// the effects volume they started with. Volumes are clamped to 0..1.
// Sound files are the base name plus ".mp3", found through FileUtils.
// The default service records calls (headless runs and tests); the window
// app installs the SDL_mixer one.

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;

    void preloadBackgroundMusic(const std::string& name);
    // Replaces the music that plays.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !music_.empty(); }
    const std::string& getBackgroundMusicName() const { return music_; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& name);
    // An id > 0 for the playing effect, 0 when it cannot play.
    int playEffect(const std::string& name);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // The app is in the background / back in front.
    void pauseAll();
    void resumeAll();

    // "ef_button" -> "ef_button.mp3"; a name that has the extension keeps it.
    static std::string fileNameFor(const std::string& name);

protected:
    // Full path of the sound file, or "" (logged, naming the file) when missing.
    std::string resolve(const std::string& name) const;

    virtual void doPreloadMusic(const std::string& name) = 0;
    virtual void doPlayMusic(const std::string& name, bool loop) = 0;
    virtual void doStopMusic() = 0;
    virtual void doMusicVolume(float volume) = 0;
    virtual void doPreloadEffect(const std::string& name) = 0;
    virtual int doPlayEffect(const std::string& name, float volume) = 0;
    virtual void doStopAllEffects() = 0;
    virtual void doPause(bool paused) = 0;

private:
    std::string music_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

// Remembers every call; plays nothing.
class RecordingAudio : public Audio {
public:
    enum class Kind { PreloadMusic, PlayMusic, StopMusic, MusicVolume, PreloadEffect, PlayEffect, StopEffects, Pause, Resume };
    struct Event {
        Kind kind;
        std::string name;
        float volume = 0;  // the effect's volume, or the new music volume
        int id = 0;
        bool loop = false;
    };
    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }
    bool isPaused() const { return paused_; }

protected:
    void doPreloadMusic(const std::string& name) override;
    void doPlayMusic(const std::string& name, bool loop) override;
    void doStopMusic() override;
    void doMusicVolume(float volume) override;
    void doPreloadEffect(const std::string& name) override;
    int doPlayEffect(const std::string& name, float volume) override;
    void doStopAllEffects() override;
    void doPause(bool paused) override;

private:
    // Like the mixer, which keeps what it loaded: a sound is looked up on
    // the disk until it is found, then no more.
    bool found(const std::string& name);

    std::vector<Event> events_;
    std::set<std::string> found_;
    int nextId_ = 1;
    bool paused_ = false;
};

// The service in use (a RecordingAudio until one is installed).
Audio& audio();
// Installs a service; null restores a fresh RecordingAudio. Returns the old one.
std::unique_ptr<Audio> setAudio(std::unique_ptr<Audio> service);

// The SDL_mixer service; null (logged) when no audio device opens.
std::unique_ptr<Audio> createMixerAudio();

}  // namespace engine
