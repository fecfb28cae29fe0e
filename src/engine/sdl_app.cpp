#include "engine/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/media_types.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/system_memory.h"
#include "engine/texture.h"
#include "engine/window_presenter.h"

namespace engine {
namespace {

constexpr float kLongestFrame = 0.1f;  // a stall never turns into one huge step
constexpr Uint32 kSoftwareFrameMs = 16;
// Without input for a while, what still moves (a hint, a glow) is drawn at
// a lower rate where each drawn frame costs a whole present (a GPU window).
constexpr double kIdleAfterSeconds = 1.5;
constexpr double kIdleFrameSeconds = 1.0 / 15;
// Steps wake a little early or late; an idle frame that comes this much
// early is still drawn, so the idle rate does not halve.
constexpr double kIdleFrameSlack = 0.004;

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        IMG_Quit();
        SDL_Quit();
    }
};

void initialWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const float height = std::min(kDesignHeight, usable.h * 0.9f);
    h = static_cast<int>(height);
    w = static_cast<int>(height * kDesignWidth / kDesignHeight);
}

detail::PixelRect pixelRectOf(const Rect& r) {
    return {static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
            static_cast<int>(std::ceil(r.getMaxX())), static_cast<int>(std::ceil(r.getMaxY()))};
}

// A GL driver that rasterises on the processor (no GPU, a virtual display)
// copies and sends the whole window at every present; our own rasteriser
// into the window's pixels sends only what changed.
bool rasterisesOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!text) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(cpu) != std::string::npos) return true;
    return false;
}

class TouchFromMouse {
public:
    // `ow` x `oh`: the window's size in drawn pixels.
    void setScale(SDL_Window* window, int ow, int oh) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        sx_ = static_cast<float>(ow) / std::max(1, ww);
        sy_ = static_cast<float>(oh) / std::max(1, wh);
        letterbox_ = computeLetterbox(static_cast<float>(ow), static_cast<float>(oh));
    }
    void handle(const SDL_Event& e) {
        Director& d = Director::getInstance();
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            down_ = true;
            d.queueTouch(TouchPhase::Began, 0, toDesign(e.button.x, e.button.y));
        } else if (e.type == SDL_MOUSEMOTION && down_) {
            d.queueTouch(TouchPhase::Moved, 0, toDesign(e.motion.x, e.motion.y));
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && down_) {
            down_ = false;
            d.queueTouch(TouchPhase::Ended, 0, toDesign(e.button.x, e.button.y));
        }
    }
    void cancel(const SDL_Event&) {
        if (!down_) return;
        down_ = false;
        Director::getInstance().queueTouch(TouchPhase::Cancelled, 0, {});
    }

private:
    Vec2 toDesign(int x, int y) const { return letterbox_.windowToDesign(x * sx_, y * sy_); }
    Letterbox letterbox_;
    float sx_ = 1, sy_ = 1;
    bool down_ = false;
};

// Shows why the app stops (an error box; the console already has the line).
int stopForFatalError(SDL_Window* window) {
    const FatalStop& stop = *pendingFatalStop();
    logf("stopping: %s", stop.message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, stop.title.c_str(), stop.message.c_str(), window);
    return 1;
}

std::function<void()>& backgroundHandler() {
    static std::function<void()> handler;
    return handler;
}

void runBackgroundHandler() {
    if (auto fn = backgroundHandler()) guard("background", fn);
}

}  // namespace

void setBackgroundHandler(std::function<void()> handler) { backgroundHandler() = std::move(handler); }

bool canOpenWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool usable = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return usable;
}

int runSdlApp(const std::function<void()>& start, const SdlAppOptions& options) {
    returnLargeBlocksToTheSystem();
    SdlSession session;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        logf("the window system cannot start: %s", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int w = 0, h = 0;
    initialWindowSize(w, h);
    session.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!session.window) {
        logf("the window cannot open: %s", SDL_GetError());
        return 1;
    }
    // Before any renderer looks at the window's surface: a surface backed by
    // a GPU texture would copy and present the whole window at each update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto accelerated = [&] {
        return SDL_CreateRenderer(session.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    };
    session.renderer = accelerated();
    if (!session.renderer) logf("no accelerated renderer (%s); drawing in software", SDL_GetError());
    const bool cpuRenderer = session.renderer && rasterisesOnTheProcessor(session.renderer);
    // Without a GPU the picture is drawn at design size in memory by our
    // rasteriser and the window shows the part that changed.
    std::unique_ptr<WindowPresenter> presenter;
    std::unique_ptr<Renderer> renderer;
    if (!session.renderer || cpuRenderer) {
        if (session.renderer) SDL_DestroyRenderer(session.renderer);
        session.renderer = nullptr;
        presenter = WindowPresenter::open(session.window);
        if (presenter)
            renderer = Renderer::createSoftware(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
        if (!renderer) presenter.reset();
        // A window with no pixel surface of its own keeps the renderer it had.
        if (!presenter && cpuRenderer) session.renderer = accelerated();
    }
    if (!presenter && !session.renderer)
        session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_SOFTWARE);
    if (!presenter && !session.renderer) {
        logf("no renderer at all: %s", SDL_GetError());
        return 1;
    }
    // Frames are paced by the display only where presents wait for it.
    SDL_RendererInfo info{};
    const bool vsync = session.renderer && SDL_GetRendererInfo(session.renderer, &info) == 0 &&
                       (info.flags & SDL_RENDERER_PRESENTVSYNC);
    int ow = 0, oh = 0;
    auto outputSize = [&] {
        if (presenter) {
            ow = presenter->width();
            oh = presenter->height();
        } else {
            SDL_GetRendererOutputSize(session.renderer, &ow, &oh);
        }
    };
    outputSize();
    if (!presenter) renderer = Renderer::wrap(session.renderer, ow, oh);
    TouchFromMouse mouse;
    mouse.setScale(session.window, ow, oh);

    setPlatform(std::make_shared<SystemPlatform>());
    if (auto mixer = createMixerAudio()) setAudio(std::move(mixer));
    registerMediaNodeTypes();
    guard("start", start);
    int exitCode = 0;

    bool running = true, background = false;
    // A frame that would draw what the window already shows is not drawn:
    // a still screen then costs a step and a walk of the scene, not a
    // redraw. Set when the window's picture may be spoilt.
    bool redraw = true, idle = false;
    std::uint64_t shown = 0;
    unsigned long frames = 0;
    std::vector<detail::PixelRect> parts;  // of the picture shown last, kept for the next
    Uint64 last = SDL_GetPerformanceCounter(), lastInput = last, lastDrawn = last;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    auto setBackground = [&](bool bg) {
        if (bg == background) return;
        background = bg;
        if (bg) {
            audio().pauseAll();
            runBackgroundHandler();
        } else {
            audio().resumeAll();
        }
        last = SDL_GetPerformanceCounter();  // the time away is not played
        redraw = true;
    };
    // Long without input and with no turn running, a GPU window is quiet: it
    // is stepped and drawn at the idle rate only. Shown through the window's
    // pixels, a frame costs only its changed part, so it keeps the full rate.
    auto isQuiet = [&](Uint64 at) {
        return !presenter && !Director::getInstance().isFullFrameRateWanted() &&
               (at - lastInput) / ticksPerSecond > kIdleAfterSeconds;
    };
    // An idle loop waits for input until the next step is due.
    auto idleWaitMs = [&] {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double since = (now - last) * 1000.0 / ticksPerSecond;
        const double period = isQuiet(now) ? kIdleFrameSeconds * 1000.0 : double(kSoftwareFrameMs);
        return static_cast<int>(std::clamp(period - since, 1.0, period));
    };
    while (running) {
        SDL_Event e;
        const bool gotEvent = background ? SDL_WaitEventTimeout(&e, 100)
                              : idle     ? SDL_WaitEventTimeout(&e, idleWaitMs())
                                         : SDL_PollEvent(&e);
        for (bool have = gotEvent; have; have = SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    runBackgroundHandler();
                    break;
                case SDL_APP_WILLENTERBACKGROUND: setBackground(true); break;
                case SDL_APP_DIDENTERFOREGROUND: setBackground(false); break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET: redraw = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        mouse.cancel(e);
                        setBackground(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        setBackground(false);
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // The window's surface is made anew at the next look: stop drawing into the old one first.
                        if (presenter) renderer->drawInto(nullptr);
                        outputSize();
                        if (presenter) presenter->windowChanged();
                        else renderer->setOutputSize(ow, oh);
                        mouse.setScale(session.window, ow, oh);
                        redraw = true;
                    } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        if (presenter) presenter->windowChanged();
                        redraw = true;
                    }
                    break;
                default:
                    if (!background) mouse.handle(e);
                    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                        e.type == SDL_KEYDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION)
                        lastInput = SDL_GetPerformanceCounter();
            }
        }
        if (!running || background) continue;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = std::min(kLongestFrame, static_cast<float>((now - last) / ticksPerSecond));
        last = now;
        Director::getInstance().step(dt);
        if (pendingFatalStop()) {
            exitCode = stopForFatalError(session.window);
            break;
        }
        // Images decoded ahead are uploaded a few a frame, before a frame needs them.
        prepareTexturesDecodedAhead(2);
        const std::uint64_t picture = Director::getInstance().signScene(*renderer);
        const bool quiet = isQuiet(now) && (now - lastDrawn) / ticksPerSecond < kIdleFrameSeconds - kIdleFrameSlack;
        idle = !redraw && (picture == shown || quiet);
        if (!idle) {
            lastDrawn = now;
            // Only what changed since the last drawn frame is drawn again:
            // a moving hint costs its own few pixels, not the whole screen.
            // Drawn straight into the window's pixels where they match the picture's: nothing to copy.
            const bool retargeted = presenter && renderer->drawInto(presenter->surfaceToDrawIn(
                                                      static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight)));
            renderer->drawSignedPicture(redraw || retargeted);  // the scene as the signature pass just walked it
            if (presenter) {
                parts.clear();
                for (const Rect& part : renderer->pictureParts()) parts.push_back(pixelRectOf(part));
                presenter->show(*renderer->softwareSurface(), parts);
            }
            shown = picture;
            redraw = false;
        }
        if (options.afterFrame &&
            !options.afterFrame((SDL_GetPerformanceCounter() - now) / ticksPerSecond))
            running = false;
        if (options.maxFrames && ++frames >= options.maxFrames) running = false;
        else if (!vsync && !idle) SDL_Delay(kSoftwareFrameMs);
    }
    Director::getInstance().end();
    setAudio(nullptr);
    renderer.reset();
    return exitCode;
}

}  // namespace engine
