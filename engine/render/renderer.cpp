/*
 * Maps canvas points (y up) to pixels (rows from the top) and draws lists of quads into memory on
 * the processor. SoftwareRenderer turns quads into calls of drawPicture or fillRect, in list
 * order, and keeps converted pictures by texture. IncrementalRenderer compares a new frame with
 * the one it drew last and redraws just the rectangles that differ, which works only while the
 * target still holds that last frame. OffscreenCanvas owns its pixels, draws whole frames into
 * them and can save them as a PNG.
 */
#include "engine/render/renderer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/render/png_writer.h"
#include "engine/texture.h"

namespace eng::render {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// A solid quad that is not upright is a tinted white texel.
const Picture& whiteTexel() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    static const Picture p = makePicture(white, 1, 1);
    return p;
}

}  // namespace

// ---- canvas mapping ----

Transform CanvasMapping::toPixels() const {
    // A canvas without width or height gets scale 1 instead of a division by zero. The negative y
    // scale and the shift turn the picture over: with 768 points on 384 rows, y = 768 lands at 768
    // * -0.5 + 384 = 0, the top.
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

Rect CanvasMapping::toPixels(const Rect& r) const {
    const Transform t = toPixels();
    const Vec2 topLeft = t.apply({r.minX(), r.maxY()});
    const Vec2 bottomRight = t.apply({r.maxX(), r.minY()});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

PixelRect CanvasMapping::pixelsTouched(const Rect& r) const {
    const Rect p = toPixels(r);
    // One pixel more on every side: a quad's edge may round either way.
    const PixelRect touched{
        static_cast<int>(std::floor(p.minX())) - 1, static_cast<int>(std::floor(p.minY())) - 1,
        static_cast<int>(std::ceil(p.maxX())) + 1, static_cast<int>(std::ceil(p.maxY())) + 1};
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
    // The empty test must come before the intersection: an empty area asks for the whole target,
    // while one that merely misses the target becomes empty here and draws nothing.
    area = area.empty() ? whole : area.intersect(whole);
    if (area.empty()) return;
    const Rect canvasArea = mapping.toCanvas(area);
    // Quads before the last covering one cannot show, so drawing starts there. With none, black
    // goes down first, since the pixels may still hold an earlier frame.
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
            // An edge at e falls before pixel ceil(e - 0.5). From 10.5 to 12.5 that gives 10 to
            // 12: pixels 10 and 11, with centres 10.5 and 11.5. A centre on the left edge is in,
            // one on the right edge is out.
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
    // The copy is made anew when the texture no longer accepts its serial and density. The pointer
    // returned leads into pictures_: it survives later insertions, but not the removal of its
    // entry.
    if (it == pictures_.end() || !texture->copyIsCurrent(it->second.serial, it->second.density)) {
        Stored stored;
        stored.serial = texture->serial;
        texture->lendPixels(
            [&](const uint8_t* rgba, int w, int h) { stored.picture = makePicture(rgba, w, h); });
        stored.density = texture->density();
        it = pictures_.insert_or_assign(texture, std::move(stored)).first;
    }
    // If lendPixels hands over no pixels, the entry keeps a picture of width 0, and draw() skips
    // the quad.
    return it->second.picture.width > 0 ? &it->second.picture : nullptr;
}

// ---- only what changed ----

const std::vector<PixelRect>& IncrementalRenderer::update(const DrawList& frame, const PixelTarget& target,
                                                          const CanvasMapping& mapping) {
    // The caller receives a reference to this list, so its contents last only until the next
    // update.
    redrawn_.clear();
    const PixelRect whole{0, 0, target.width, target.height};
    // Pictures at another density: the same list, other pixels.
    const int density = TextureCache::instance().density();
    if (stale_ || !(mapping == shownMapping_) || density != shownDensity_) {
        redrawn_.push_back(whole);
    } else {
        // Overlapping rectangles count twice. For a 1024 x 768 target the limit is 393216 pixels:
        // one change of 700 x 600 (420000) redraws everything, one of 600 x 600 (360000) does not.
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
    // Each call starts again from an opaque base, so pixels shared by two rectangles are not
    // blended twice.
    for (const PixelRect& r : redrawn_) renderer_.draw(frame, target, mapping, r);
    // With nothing redrawn the target still shows what shown_ describes, so the list need not be
    // copied.
    if (!redrawn_.empty()) shown_ = frame;
    shownMapping_ = mapping;
    shownDensity_ = density;
    stale_ = false;
    return redrawn_;
}

// ---- offscreen canvas ----

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    try {
        // Both sides are widened before multiplying: 50000 x 50000 is 2500000000, more than a
        // 32-bit int holds.
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOpaqueBlack);
    } catch (const std::bad_alloc&) {
        pixels_.clear();
    }
}

CanvasMapping OffscreenCanvas::mapping() const {
    CanvasMapping m;
    // Read afresh on each call, so a new canvas size counts from the next draw, and for
    // canvasPixel() even before it.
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
    if (!valid()) return;
    renderer_.draw(list, {pixels_.data(), width_, height_, width_}, mapping());
}

Rgba OffscreenCanvas::pixel(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 255};
    const uint32_t v = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
            static_cast<uint8_t>(v >> 24)};
}

Rgba OffscreenCanvas::canvasPixel(float x, float y) const {
    // floor keeps points just off the left edge outside: -0.3 becomes -1, where a plain cast would
    // give 0. The canvas line y = 0 maps to row height_, one past the last, and reads as black.
    const Vec2 p = mapping().toPixels().apply({x, y});
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool OffscreenCanvas::savePNG(const std::string& file, std::string* why) const {
    static const std::string kPNGSignature = "\x89PNG\r\n\x1a\n";
    std::string problem = "no picture to save";
    bool saved = false;
    std::vector<uint8_t> png;
    // Encoding ends before the file is opened, so a picture that cannot be encoded leaves an
    // earlier file untouched.
    if (valid() && encodePNG(pixels_.data(), width_, height_, png, problem)) {
        const int fd = openForReplacing(file, kPNGSignature, &problem);
        if (fd >= 0) {
            saved = writeAll(fd, reinterpret_cast<const char*>(png.data()), png.size());
            // errno is read here because close() below may change it.
            if (!saved) problem = std::strerror(errno);
            // A full disk may show only when the file is closed.
            if (::close(fd) != 0 && saved) {
                saved = false;
                problem = std::strerror(errno);
            }
            // Half a picture is no picture.
            if (!saved) ::unlink(file.c_str());
        }
    }
    if (!saved && why != nullptr) *why = problem;
    return saved;
}

bool saveScreenshot(const std::string& file, int width, int height, std::string* why) {
    // One missing side replaces both: 640 x 0 gives the view's frame size, not a picture 640 wide.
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
