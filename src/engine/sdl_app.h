#pragma once
// The desktop backend: a resizable window showing the design screen
// letterboxed, the accelerated renderer (or, with no GPU, our own
// rasteriser showing the changed part through the window's pixels),
// SDL_mixer audio, the mouse as the touch, timers and music paused while
// the window is minimised or the app is in the background.

#include <functional>
#include <string>

namespace engine {

struct SdlAppOptions {
    std::string title = "Meadrun";
    // Stop after this many frames (smoke runs and tests); 0 runs until closed.
    unsigned long maxFrames = 0;
    // For tools that time frames or script input: called on the game thread
    // after each frame with the seconds its step, draw and show took;
    // touches queued here reach the next step. False ends the run.
    std::function<bool(double frameSeconds)> afterFrame;
};

// Whether a window can be opened here (a display and a video driver).
bool canOpenWindow();

// Runs on the game thread when the window goes to the background (minimised,
// hidden, the app suspended) and when it is closed: the moment to make what
// the player has done durable.
void setBackgroundHandler(std::function<void()> handler);

// Opens the window, installs the real platform services and the mixer audio
// (recording audio when no sound device opens), registers the media node
// types, calls `start` once, then runs frames until the window is closed.
// Returns the process exit code.
int runSdlApp(const std::function<void()>& start, const SdlAppOptions& options = {});

}  // namespace engine
