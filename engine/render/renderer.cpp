#include "engine/render/renderer.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/texture.h"

namespace eng::render {

namespace {

const SDL_BlendMode kSdlBlend[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};

SDL_BlendMode sdlBlend(Blend b) { return kSdlBlend[static_cast<int>(b)]; }

// A solid quad that is not upright is a tinted white texel.
const Picture& whiteTexel() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    static const Picture p = makePicture(white, 1, 1);
    return p;
}

}  // namespace

// ---- canvas mapping ----

Transform CanvasMapping::toPixels() const {
    const float sx = canvas.width > 0 ? width / canvas.width : 1;
    const float sy = canvas.height > 0 ? height / canvas.height : 1;
    return {sx, 0, 0, -sy, 0, static_cast<float>(height)};
}

Vec2 CanvasMapping::toCanvas(float px, float py) const {
    if (width <= 0 || height <= 0) return {px, py};
    return {px * canvas.width / width, (height - py) * canvas.height / height};
}

Vec2 CanvasMapping::pixelCentre(int x, int y) const {
    return toCanvas(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

SDL_FRect CanvasMapping::toPixels(const Rect& r) const {
    const Transform t = toPixels();
    const Vec2 topLeft = t.apply({r.minX(), r.maxY()});
    const Vec2 bottomRight = t.apply({r.maxX(), r.minY()});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

PixelRect CanvasMapping::pixelsTouched(const Rect& r) const {
    const SDL_FRect p = toPixels(r);
    // One pixel more on every side: a quad's edge may round either way.
    const PixelRect touched{static_cast<int>(std::floor(p.x)) - 1, static_cast<int>(std::floor(p.y)) - 1,
                            static_cast<int>(std::ceil(p.x + p.w)) + 1,
                            static_cast<int>(std::ceil(p.y + p.h)) + 1};
    return touched.intersect({0, 0, width, height});
}

Rect CanvasMapping::toCanvas(const PixelRect& r) const {
    const Vec2 topLeft = toCanvas(static_cast<float>(r.x0), static_cast<float>(r.y0));
    const Vec2 bottomRight = toCanvas(static_cast<float>(r.x1), static_cast<float>(r.y1));
    return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

Size currentCanvasSize() {
    const Size s = Director::instance().getWinSize();
    return s.width > 0 && s.height > 0 ? s : Size(1024, 768);
}

// ---- on the processor ----

void SoftwareRenderer::draw(const DrawList& list, const PixelTarget& target, const CanvasMapping& mapping,
                            PixelRect area) {
    sweep_.prune(list, pictures_, [](Stored&) {});
    const PixelRect whole{0, 0, target.width, target.height};
    area = area.empty() ? whole : area.intersect(whole);
    if (area.empty()) return;
    const Rect canvasArea = mapping.toCanvas(area);
    int start = lastCovering(list, canvasArea);
    if (start < 0) {
        fillRect(target, area, {0, 0, 0, 255});
        start = 0;
    }
    const Transform canvasToPixels = mapping.toPixels();
    for (std::size_t i = static_cast<std::size_t>(start); i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        if (!q.bounds().intersectsRect(canvasArea)) continue;
        const Transform toPixels = canvasToPixels * q.toCanvas;
        if (q.texture != nullptr) {
            if (const Picture* p = picture(q.texture))
                drawPicture(target, area, *p, toPixels, q.size, q.fraction, q.color, q.blend);
        } else if (toPixels.b == 0 && toPixels.c == 0) {
            // The pixels whose centres lie inside, as for pictures.
            const Rect r = toPixels.applyToRect({0, 0, q.size.width * q.fraction, q.size.height});
            const PixelRect fill{
                static_cast<int>(std::ceil(r.minX() - 0.5f)), static_cast<int>(std::ceil(r.minY() - 0.5f)),
                static_cast<int>(std::ceil(r.maxX() - 0.5f)), static_cast<int>(std::ceil(r.maxY() - 0.5f))};
            fillRect(target, fill.intersect(area), q.color);
        } else {
            drawPicture(target, area, whiteTexel(), toPixels, q.size, q.fraction, q.color, q.blend);
        }
    }
}

std::size_t SoftwareRenderer::pictureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [texture, stored] : pictures_) bytes += stored.picture.texels.size() * sizeof(uint32_t);
    return bytes;
}

const Picture* SoftwareRenderer::picture(const Texture* texture) {
    auto it = pictures_.find(texture);
    if (it == pictures_.end() || !texture->copyIsCurrent(it->second.serial, it->second.density)) {
        Stored stored;
        stored.serial = texture->serial;
        texture->lendPixels(
            [&](const uint8_t* rgba, int w, int h) { stored.picture = makePicture(rgba, w, h); });
        stored.density = texture->density();
        it = pictures_.insert_or_assign(texture, std::move(stored)).first;
    }
    return it->second.picture.width > 0 ? &it->second.picture : nullptr;
}

// ---- only what changed ----

const std::vector<PixelRect>& IncrementalRenderer::update(const DrawList& frame, const PixelTarget& target,
                                                          const CanvasMapping& mapping) {
    redrawn_.clear();
    const PixelRect whole{0, 0, target.width, target.height};
    // Pictures at another density: the same list, other pixels.
    const int density = TextureCache::instance().density();
    if (stale_ || !(mapping == shownMapping_) || density != shownDensity_) {
        redrawn_.push_back(whole);
    } else {
        long long area = 0;
        for (const Rect& r : changedRegions(shown_, frame)) {
            const PixelRect p = mapping.pixelsTouched(r);
            if (p.empty()) continue;
            redrawn_.push_back(p);
            area += static_cast<long long>(p.x1 - p.x0) * (p.y1 - p.y0);
        }
        // Past about half the picture, one pass over all of it costs less.
        if (2 * area > static_cast<long long>(target.width) * target.height) redrawn_.assign(1, whole);
    }
    for (const PixelRect& r : redrawn_) renderer_.draw(frame, target, mapping, r);
    if (!redrawn_.empty()) shown_ = frame;
    shownMapping_ = mapping;
    shownDensity_ = density;
    stale_ = false;
    return redrawn_;
}

// ---- through an SDL renderer ----

GeometryRenderer::GeometryRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

GeometryRenderer::~GeometryRenderer() {
    for (auto& [key, up] : uploaded_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

CanvasMapping GeometryRenderer::mapping() const {
    CanvasMapping m;
    m.canvas = currentCanvasSize();
    SDL_GetRendererOutputSize(renderer_, &m.width, &m.height);
    return m;
}

void GeometryRenderer::draw(const DrawList& list) {
    sweep_.prune(list, uploaded_, [](Uploaded& up) {
        if (up.texture != nullptr) SDL_DestroyTexture(up.texture);
    });
    const CanvasMapping m = mapping();
    const Transform canvasToPixels = m.toPixels();
    int start = lastCovering(list, {0, 0, m.canvas.width, m.canvas.height});
    if (start < 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        start = 0;
    }
    for (std::size_t i = static_cast<std::size_t>(start); i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        SDL_Texture* texture = nullptr;
        if (q.texture != nullptr && (texture = upload(q.texture)) == nullptr) continue;
        if (texture != batchTexture_ || q.blend != batchBlend_) {
            flush();
            batchTexture_ = texture;
            batchBlend_ = q.blend;
        }
        const Transform t = canvasToPixels * q.toCanvas;
        const float w = q.size.width * q.fraction, h = q.size.height, f = q.fraction;
        const SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
        auto vertex = [&t, c](Vec2 local, Vec2 uv) {
            const Vec2 p = t.apply(local);
            return SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}};
        };
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(vertex({0, h}, {0, 0}));
        vertices_.push_back(vertex({w, h}, {f, 0}));
        vertices_.push_back(vertex({w, 0}, {f, 1}));
        vertices_.push_back(vertex({0, 0}, {0, 1}));
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    flush();
}

void GeometryRenderer::flush() {
    if (!vertices_.empty()) {
        if (batchTexture_ != nullptr)
            SDL_SetTextureBlendMode(batchTexture_, sdlBlend(batchBlend_));
        else
            SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batchBlend_));
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

SDL_Texture* GeometryRenderer::upload(const Texture* texture) {
    Uploaded& up = uploaded_[texture];
    if (texture->copyIsCurrent(up.serial, up.density)) return up.texture;
    if (up.texture) SDL_DestroyTexture(up.texture);
    up = Uploaded{texture->serial, 0, nullptr};
    texture->lendPixels([&](const uint8_t* rgba, int w, int h) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (up.texture == nullptr) return;
        std::vector<uint8_t> argb(static_cast<std::size_t>(w) * h * 4);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                          w * 4);
        SDL_UpdateTexture(up.texture, nullptr, argb.data(), w * 4);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    });
    up.density = texture->density();
    return up.texture;
}

// ---- offscreen canvas ----

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    if (width > 0 && height > 0)
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

OffscreenCanvas::~OffscreenCanvas() {
    if (surface_) SDL_FreeSurface(surface_);
}

CanvasMapping OffscreenCanvas::mapping() const {
    CanvasMapping m;
    m.canvas = currentCanvasSize();
    m.width = width_;
    m.height = height_;
    return m;
}

void OffscreenCanvas::draw() {
    DrawList list;
    appendFrame(list, currentCanvasSize());
    draw(list);
}

void OffscreenCanvas::draw(const DrawList& list) {
    if (surface_ == nullptr) return;
    const PixelTarget target{static_cast<uint32_t*>(surface_->pixels), width_, height_, surface_->pitch / 4};
    renderer_.draw(list, target, mapping());
}

SDL_Color OffscreenCanvas::pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 255};
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    SDL_Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

SDL_Color OffscreenCanvas::canvasPixel(float x, float y) const {
    const Vec2 p = mapping().toPixels().apply({x, y});
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool OffscreenCanvas::savePNG(const std::string& file, std::string* why) const {
    static const std::string kPNGSignature = "\x89PNG\r\n\x1a\n";
    std::string problem;
    const int fd = surface_ == nullptr ? -1 : openForReplacing(file, kPNGSignature, &problem);
    std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (fd >= 0 && out == nullptr) ::close(fd);
    bool saved = false;
    if (out != nullptr) {
        SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
        saved = rw != nullptr && IMG_SavePNG_RW(surface_, rw, 0) == 0;
        if (!saved) problem = IMG_GetError();
        if (rw != nullptr) SDL_RWclose(rw);
        // A full disk may show only when the last of the picture goes out.
        const bool flushed = std::fflush(out) == 0 && std::ferror(out) == 0;
        const bool closed = std::fclose(out) == 0;
        if (saved && !(flushed && closed)) {
            saved = false;
            problem = std::strerror(errno);
        }
        // Half a picture is no picture.
        if (!saved) ::unlink(file.c_str());
    }
    if (surface_ == nullptr) problem = "no picture to save";
    if (!saved && why != nullptr) *why = problem;
    return saved;
}

bool saveScreenshot(const std::string& file, int width, int height, std::string* why) {
    if (width <= 0 || height <= 0) {
        const View* view = Director::instance().getView();
        const Size frame = view != nullptr ? view->getFrameSize() : Size(1024, 768);
        width = static_cast<int>(frame.width);
        height = static_cast<int>(frame.height);
    }
    OffscreenCanvas canvas(width, height);
    if (!canvas.valid()) {
        if (why != nullptr)
            *why = "no memory for a picture of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    canvas.draw();
    return canvas.savePNG(file, why);
}

}  // namespace eng::render
