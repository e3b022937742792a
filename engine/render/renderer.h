// Draws frames (engine/draw_list.h) on the processor, for the desktop window
// without a graphics card and for the offscreen pictures (screenshots,
// tests, benchmarks). Needs no display and no SDL: the harness draws its
// screenshots with it. (The window on a graphics card draws the same list
// through SDL's renderer: engine/sdl/geometry_renderer.h.)
//
// The canvas (origin bottom-left, y up) is stretched over the whole output,
// each axis on its own. A renderer keeps its own copy of every picture it
// has drawn and gives the decoded pixels back to the texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/render/rasterizer.h"
#include "engine/render/screenshot.h"

namespace eng {
struct Texture;
}  // namespace eng

namespace eng::render {

// Canvas points to output pixels (rows from the top) and back.
struct CanvasMapping {
    Size canvas{1024, 768};
    int width = 1024, height = 768;

    Transform toPixels() const;
    Vec2 toCanvas(float pixelX, float pixelY) const;
    // The canvas point at the centre of the pixel (x, y): the point whose
    // picture the pixel shows, so a pixel drawn as part of a box hits it.
    Vec2 pixelCentre(int x, int y) const;
    // Canvas rectangle (bottom-left origin) to a rectangle of pixels: its
    // origin is its top-left corner.
    Rect toPixels(const Rect& r) const;
    // Every pixel a canvas rectangle touches, within the output.
    PixelRect pixelsTouched(const Rect& r) const;
    // The canvas area of a pixel rectangle.
    Rect toCanvas(const PixelRect& r) const;
    bool operator==(const CanvasMapping&) const = default;
};

// The canvas as the director sees it now (the design size once set).
Size currentCanvasSize();

class SoftwareRenderer {
public:
    // Draws the list inside `area` of the target (the whole target when
    // `area` is empty), starting from the last picture that covers the area
    // with opaque pixels, or from black when none does.
    void draw(const DrawList& list, const PixelTarget& target, const CanvasMapping& mapping,
              PixelRect area = {});
    // Bytes held in this renderer's copies of the pictures.
    std::size_t pictureBytes() const;

private:
    struct Stored {
        uint64_t serial = 0;
        int density = 1;
        Picture picture;
    };
    // Null when the picture does not decode.
    const Picture* picture(const Texture* texture);

    std::unordered_map<const Texture*, Stored> pictures_;
    ScreenSweep sweep_;
};

// Keeps a picture up to date with a stream of frames, redrawing only the
// parts that differ from the frame drawn into it last.
class IncrementalRenderer {
public:
    // Brings the target from the last frame to `frame`. Returns the pixel
    // rectangles redrawn: none when nothing visible changed.
    const std::vector<PixelRect>& update(const DrawList& frame, const PixelTarget& target,
                                         const CanvasMapping& mapping);
    // The target no longer holds the last frame (a new surface, uncovered):
    // the next update draws it whole.
    void invalidate() { stale_ = true; }

private:
    SoftwareRenderer renderer_;
    DrawList shown_;
    CanvasMapping shownMapping_;
    int shownDensity_ = 0;
    bool stale_ = true;
    std::vector<PixelRect> redrawn_;
};

// A picture of its own (0xAARRGGBB, rows from the top) drawn on the
// processor; needs no display.
class OffscreenCanvas {
public:
    // Not valid() when there is no memory for the picture.
    OffscreenCanvas(int width, int height);

    bool valid() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the director's current frame.
    void draw();
    // Draws a frame already gathered (the window's, cards and all).
    void draw(const DrawList& list);
    // The colour at a pixel (x from the left, y from the top); black outside.
    Rgba pixel(int x, int y) const;
    // The colour under a canvas point.
    Rgba canvasPixel(float x, float y) const;
    // Writes a new file, or replaces an earlier picture; never another kind
    // of file, never through a link or into a pipe (a script may name any
    // path). False, and *why, when it cannot.
    bool savePNG(const std::string& file, std::string* why = nullptr) const;
    // Its pixels, for drawing into with a renderer of one's own.
    PixelTarget target() { return {pixels_.data(), width_, height_, width_}; }

private:
    CanvasMapping mapping() const;

    int width_, height_;
    std::vector<uint32_t> pixels_;
    SoftwareRenderer renderer_;
};

}  // namespace eng::render
