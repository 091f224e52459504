#include "render/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/frame_clock.h"
#include "platform/desktop/file_io.h"
#include "platform/log.h"
#include "render/renderer.h"
#include "render/window_place.h"

namespace render {
namespace {
bool InitLibraries(Uint32 sdlFlags) {
    if (SDL_WasInit(sdlFlags) != sdlFlags && SDL_InitSubSystem(sdlFlags) != 0) {
        platform::LogError(std::string("window: SDL: ") + SDL_GetError());
        return false;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        platform::LogError(std::string("window: fonts: ") + TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    return true;
}

// An SDL output that appends to a string: the PNG is made in memory and written out in one checked step,
// because SDL's own file output drops the error of its last, buffered write.
SDL_RWops* StringOutput(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(context->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* context) -> int {
        SDL_FreeRW(context);
        return 0;
    };
    return rw;
}

}  // namespace

WindowRect FitToArea(WindowRect area, int w, int h) {
    if (w <= 0 || h <= 0) return {area.x, area.y, 0, 0};
    if (w > area.w || h > area.h) {
        double k = std::min(static_cast<double>(area.w) / w, static_cast<double>(area.h) / h);
        w = std::max(1, static_cast<int>(std::floor(w * k)));
        h = std::max(1, static_cast<int>(std::floor(h * k)));
    }
    return {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

bool FitsADisplay(const WindowPlace& place, const std::vector<WindowRect>& displays) {
    if (place.width <= 0 || place.height <= 0) return false;
    // In 64 bits: a damaged profile may hold any int.
    auto inside = [&](const WindowRect& d) {
        return place.x >= d.x && place.y >= d.y &&
               std::int64_t{place.x} + place.width <= std::int64_t{d.x} + d.w &&
               std::int64_t{place.y} + place.height <= std::int64_t{d.y} + d.h;
    };
    return std::any_of(displays.begin(), displays.end(), inside);
}

class Window::Loop {
  public:
    explicit Loop(WindowOptions options) : options_(std::move(options)) {}
    ~Loop() {
        renderer_.reset();
        if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
    }

    bool Open() {
        // Without a GPU the GL-backed window surface costs several times the memory and CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, options_.accelerated ? "1" : "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (!InitLibraries(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return false;
        // Opened in a window and then made full screen, as F11 does: a window created full screen on a
        // desktop without a window manager keeps its windowed size while SDL draws for the display's.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // The first window fits the part of the screen that panels leave free, in the game's shape, so
        // that every button can be reached on a small laptop screen.
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = options_.width, h = options_.height;
        SDL_Rect usable{0, 0, 0, 0};
        bool fits = !options_.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0;
        if (fits) {
            WindowRect place = FitToArea({usable.x, usable.y, usable.w, usable.h}, w, h);
            x = place.x;
            y = place.y;
            w = place.w;
            h = place.h;
        }
        window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
        if (window_ == nullptr) {
            platform::LogError(std::string("window: cannot open a window: ") + SDL_GetError());
            return false;
        }
        // Once shown, the desktop's frame around the window is known: the whole of it must fit too.
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_PumpEvents();
        if (fits && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0) {
            WindowRect place =
                FitToArea({usable.x + left, usable.y + top, usable.w - left - right, usable.h - top - bottom},
                          options_.width, options_.height);
            if (place.w != w || place.h != h) SDL_SetWindowSize(window_, place.w, place.h);
            SDL_SetWindowPosition(window_, place.x, place.y);
        }
        place_.Opened(window_);
        if (options_.fullscreen) EnterFullscreen(window_);
        if (!CreateRenderer()) return false;
        ShowBackdrop();
        return true;
    }

    // The first frame, before anything is loaded: the backdrop's own gradient, so that the window opens
    // in the game's colours instead of black while the profile, the phrases and the home screen load.
    void ShowBackdrop() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        const auto& stops = options_.backdrop;
        auto channel = [](std::uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF); };
        // Row by row (a fill per row costs a tenth of a shaded triangle pair in software).
        std::size_t stop = 0;
        for (int y = 0; y < h; ++y) {
            float at = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
            while (stop + 2 < stops.size() && at > stops[stop + 1].first) ++stop;
            std::uint32_t from = stops.empty() ? 0 : stops[stop].second;
            std::uint32_t to = stops.size() > stop + 1 ? stops[stop + 1].second : from;
            float span = stops.size() > stop + 1 ? stops[stop + 1].first - stops[stop].first : 0.0f;
            float t = span > 0 ? std::clamp((at - stops[stop].first) / span, 0.0f, 1.0f) : 0.0f;
            auto mix = [&](int shift) {
                return static_cast<Uint8>(
                    std::lround(channel(from, shift) * (1 - t) + channel(to, shift) * t));
            };
            SDL_SetRenderDrawColor(sdlRenderer_, mix(16), mix(8), mix(0), 255);
            SDL_Rect row{0, y, w, 1};
            SDL_RenderFillRect(sdlRenderer_, &row);
        }
        SDL_RenderPresent(sdlRenderer_);
        if (!options_.accelerated) SDL_UpdateWindowSurface(window_);
    }

    bool Restore(const WindowPlace& saved) {
        std::vector<WindowRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{0, 0, 0, 0};
            if (SDL_GetDisplayBounds(i, &bounds) == 0)
                displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        }
        // The place is the frame's corner and the inside's size: the frame must lie on the display too.
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        WindowPlace frame = saved;
        frame.width += left + right;
        frame.height += top + bottom;
        bool fits = FitsADisplay(frame, displays);
        if (!fits) {
            platform::LogInfo(
                "window: the last place is on no connected display; the window stays where it opened");
        }
        place_.Restore(window_, saved, fits);
        return fits;
    }

    void SetIcon(const std::filesystem::path& file) { SetWindowIcon(window_, file); }
    void OnClose(std::function<void(const WindowPlace&)> onClose) { onClose_ = std::move(onClose); }

    // Takes over the engine: its text measurer, its screens' pictures and texts, its frames.
    void Attach(engine::Engine& engine, const std::filesystem::path& sprites) {
        engine_ = &engine;
        sprites_ = sprites;
        renderer_ = std::make_unique<Renderer>(sdlRenderer_, sprites_);
        renderer_->InstallTextMeasurer();
    }

    // In software the tree is drawn straight into the window's surface, so that only the area that
    // changed is sent to the screen; the GPU renderer redraws and presents whole frames.
    bool CreateRenderer() {
        if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
        if (options_.accelerated) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (sdlRenderer_ != nullptr) return true;
            platform::LogError(std::string("window: no GPU renderer, using the software one: ") +
                               SDL_GetError());
            options_.accelerated = false;
        }
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
            sdlRenderer_ = SDL_CreateSoftwareRenderer(surface);
        if (sdlRenderer_ == nullptr) {
            platform::LogError(std::string("window: cannot create a renderer: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    // The window's surface is replaced when its size changes: a new renderer, new caches.
    void Recreate() {
        renderer_.reset();
        if (CreateRenderer()) {
            renderer_ = std::make_unique<Renderer>(sdlRenderer_, sprites_);
            renderer_->InstallTextMeasurer();
        }
        dirty_ = true;
    }

    static double Seconds() {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    int Run() {
        // A new screen keeps none of the pictures and texts of the one it replaces.
        engine::Connection sceneLoaded = engine_->scenes().loaded.Connect([this](int) {
            if (renderer_) renderer_->DropUnusedOnNextDraw();
        });
        auto minFrameSeconds = [&] {
            int fps = engine_->targetFrameRate > 0 ? engine_->targetFrameRate : options_.maxFps;
            return 1.0 / std::max(1, fps);
        };
        std::uint64_t drawn = 0;
        bool rested = false;
        bool running = true;
        clock_ = engine::FrameClock(Seconds());
        while (running) {
            // Sleep until input arrives or the next task is due; while something moves, one frame period.
            int timeoutMs = 0;
            if (!dirty_) {
                double wait = paused_ ? 1.0 : engine_->NextWakeTime() - engine_->time();
                wait = std::max(wait / std::max(0.01f, engine_->timeScale),
                                minFrameSeconds() - clock_.Since(Seconds()));
                timeoutMs = static_cast<int>(std::ceil(std::clamp(wait, 0.0, 1.0) * 1000));
            }
            // A screen at rest keeps only what it shows: what it showed before goes now, not later.
            if (timeoutMs >= kRestMs && !rested && renderer_) {
                renderer_->DropUnused();
                rested = true;
            }
            SDL_Event event;
            if (timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) : SDL_PollEvent(&event)) {
                do {
                    if (!Handle(event)) running = false;
                } while (SDL_PollEvent(&event));
            }
            double now = Seconds();
            if (clock_.Since(now) < minFrameSeconds() && engine_->NextWakeTime() <= engine_->time() &&
                !engine_->input().hasQueued() && !dirty_) {
                continue;  // keep to the frame cap while animating
            }
            // The sleep chosen above is game time; a stall or a stay in the background is not.
            double budget = clock_.Tick(now, timeoutMs / 1000.0);
            if (!paused_) {
                do {
                    double step = std::min(budget, engine::Engine::kMaxFrameSeconds);
                    engine_->Step(step);
                    budget -= step;
                } while (budget > 1e-6);
            }
            if (engine_->quitRequested()) running = false;
            if (renderer_ && (dirty_ || engine::Revision() != drawn)) {
                SDL_Rect area = renderer_->Draw(engine_->root(), dirty_ || options_.accelerated);
                if (options_.accelerated) {
                    SDL_RenderPresent(sdlRenderer_);
                } else if (area.w > 0 && area.h > 0) {
                    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
                }
                drawn = engine::Revision();
                dirty_ = false;
                rested = false;
            }
            if (options_.afterFrame) options_.afterFrame();
        }
        if (onClose_) onClose_(place_.Current(window_));
        return 0;
    }

  private:
    // A wait this long (nothing moves, nothing is due) counts as the screen being at rest.
    static constexpr int kRestMs = 200;

    engine::Vec2 WindowToLogical(float x, float y) const {
        // Events come in window coordinates; the output may have more pixels (high DPI).
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
        return renderer_->ToLogical(x * ow / std::max(1, ww), y * oh / std::max(1, wh));
    }

    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (paused) {
            clock_.Pause();
        } else {
            clock_.Resume(Seconds());
        }
        engine_->SetAppPaused(paused);
    }

    bool Handle(const SDL_Event& e) {
        auto& input = engine_->input();
        switch (e.type) {
            case SDL_QUIT:
                engine_->CloseApp();
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerDown(
                        WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueuePointerUp(
                        WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if ((e.motion.state & SDL_BUTTON_LMASK) != 0 && e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.QueuePointerMove(
                        WindowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                } else if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.QueuePointerHover();  // ends the keyboard's hints
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                auto p = WindowToLogical(e.tfinger.x * ww, e.tfinger.y * wh);
                if (e.type == SDL_FINGERDOWN) input.QueuePointerDown(p);
                if (e.type == SDL_FINGERUP) input.QueuePointerUp(p);
                if (e.type == SDL_FINGERMOTION) input.QueuePointerMove(p);
                break;
            }
            case SDL_TEXTINPUT:
                input.QueueText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat != 0) break;
                if (IsFullscreenKey(e.key)) {
                    place_.ToggleFullscreen(window_);
                    break;
                }
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    input.QueueBack();
                } else {
                    input.QueueKey(SDL_GetKeyName(e.key.keysym.sym));
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        dirty_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        place_.Changed(window_);
                        Recreate();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        place_.Changed(window_);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            default:
                break;
        }
        return true;
    }

    engine::Engine* engine_ = nullptr;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::filesystem::path sprites_;
    bool paused_ = false;
    bool dirty_ = true;
    WindowPlaceKeeper place_;
    std::function<void(const WindowPlace&)> onClose_;
    engine::FrameClock clock_{Seconds()};
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
#ifdef __GLIBC__
    // Pictures and texts are large buffers that come and go with the screens: each gets its own
    // mapping, so that freeing one gives its memory back to the system instead of leaving a hole in the
    // heap (by default the threshold grows with every large buffer freed).
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    auto loop = std::make_unique<Loop>(options);
    if (!loop->Open()) return nullptr;
    return std::unique_ptr<Window>(new Window(std::move(loop)));
}

Window::Window(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}
Window::~Window() = default;

bool Window::Restore(const WindowPlace& saved) {
    return loop_->Restore(saved);
}
void Window::SetIcon(const std::filesystem::path& file) {
    loop_->SetIcon(file);
}
void Window::OnClose(std::function<void(const WindowPlace&)> onClose) {
    loop_->OnClose(std::move(onClose));
}

int Window::Run(engine::Engine& engine, const std::filesystem::path& spriteFolder) {
    loop_->Attach(engine, spriteFolder);
    return loop_->Run();
}

int RunWindow(engine::Engine& engine, const WindowOptions& options,
              const std::filesystem::path& spriteFolder) {
    auto window = Window::Open(options);
    if (!window) return 1;
    return window->Run(engine, spriteFolder);
}

bool SaveScreenshot(engine::Node& root, const std::filesystem::path& spriteFolder, int w, int h,
                    const std::filesystem::path& file) {
    if (!InitLibraries(0)) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        platform::LogError(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    bool ok = false;
    if (sdl != nullptr) {
        {
            Renderer renderer(sdl, spriteFolder);
            renderer.Draw(root, true);
        }
        SDL_RenderPresent(sdl);
        std::string png;
        SDL_RWops* output = StringOutput(png);
        std::string why;
        if (output == nullptr || IMG_SavePNG_RW(surface, output, 1) != 0) {
            why = IMG_GetError();
        } else {
            ok = platform::desktop::WriteWholeFile(file, png, &why);
        }
        if (!ok) platform::LogError("screenshot: cannot write " + file.string() + ": " + why);
        SDL_DestroyRenderer(sdl);
    } else {
        platform::LogError(std::string("screenshot: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace render
