#include "engine/sdl/window_screen.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/geometry_renderer.h"
#include "engine/services.h"

namespace eng::sdl {

namespace {

// A kernel render node means a graphics device that draws in hardware.
bool hasGraphicsDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

render::CanvasMapping mappingFor(int width, int height) {
    render::CanvasMapping m;
    m.canvas = render::currentCanvasSize();
    m.width = width;
    m.height = height;
    return m;
}

// Draws into the window's surface and sends only the changed rectangles to
// the display.
class SoftwareScreen : public WindowScreen {
public:
    explicit SoftwareScreen(SDL_Window* window) : window_(window) {}
    ~SoftwareScreen() override {
        if (frame_) SDL_FreeSurface(frame_);
    }

    bool show(const DrawList& list) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return false;
        if (surface != surface_) {
            surface_ = surface;
            drawn_.invalidate();
            // Not our pixel layout: draw into a surface of our own and copy.
            if (frame_) SDL_FreeSurface(frame_);
            frame_ = nullptr;
            const Uint32 format = surface->format->format;
            if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)
                frame_ =
                    SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        SDL_Surface* into = frame_ ? frame_ : surface_;
        const render::PixelTarget target{static_cast<uint32_t*>(into->pixels), into->w, into->h,
                                         into->pitch / 4};
        const std::vector<render::PixelRect>& redrawn =
            drawn_.update(list, target, mappingFor(into->w, into->h));
        if (redrawn.empty()) return false;
        rects_.clear();
        for (const render::PixelRect& r : redrawn) {
            SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            if (frame_) SDL_BlitSurface(frame_, &rect, surface_, &rect);
            rects_.push_back(rect);
        }
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        return true;
    }
    void invalidate() override { drawn_.invalidate(); }
    const char* name() const override { return "software"; }

private:
    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;  // the window's; SDL owns it
    SDL_Surface* frame_ = nullptr;    // ours, when the window's is not 32-bit RGB
    render::IncrementalRenderer drawn_;
    std::vector<SDL_Rect> rects_;
};

// A graphics card redraws the whole frame in no time; it only rests when
// nothing changed.
class AcceleratedScreen : public WindowScreen {
public:
    AcceleratedScreen(SDL_Renderer* renderer, std::string name)
        : renderer_(renderer), geometry_(renderer), name_(std::move(name)) {}
    ~AcceleratedScreen() override { SDL_DestroyRenderer(renderer_); }

    bool show(const DrawList& list) override {
        const render::CanvasMapping m = geometry_.mapping();
        if (!stale_ && m == shownMapping_ && list == shown_) return false;
        geometry_.draw(list);
        SDL_RenderPresent(renderer_);
        shown_ = list;
        shownMapping_ = m;
        stale_ = false;
        return true;
    }
    void invalidate() override { stale_ = true; }
    const char* name() const override { return name_.c_str(); }

private:
    SDL_Renderer* renderer_;
    GeometryRenderer geometry_;
    std::string name_;
    DrawList shown_;
    render::CanvasMapping shownMapping_;
    bool stale_ = true;
};

}  // namespace

std::unique_ptr<WindowScreen> WindowScreen::open(SDL_Window* window) {
    // Without a graphics card, OpenGL is emulated on the processor at several
    // times the cost of our own drawing (and loads a compiler), so draw on
    // the processor there unless a driver was asked for by name.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool asked = driver != nullptr && *driver != '\0';
    const bool software = asked ? std::string(driver) == "software" : !hasGraphicsDevice();
    if (!software) {
        if (SDL_Renderer* r =
                SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            SDL_RendererInfo info;
            const std::string name = SDL_GetRendererInfo(r, &info) == 0 ? info.name : "accelerated";
            return std::make_unique<AcceleratedScreen>(r, name);
        }
        log("desktop", std::string("no accelerated drawing (") + SDL_GetError() + "); drawing in software");
    }
    // The window's own pixels, not a texture of an emulated OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window) == nullptr) {
        log("desktop", std::string("cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SoftwareScreen>(window);
}

}  // namespace eng::sdl
