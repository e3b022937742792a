// Draws frames (engine/draw_list.h) for the desktop window and for the
// offscreen pictures (screenshots, tests, benchmarks).
//
// The canvas (origin bottom-left, y up) is stretched over the whole output,
// each axis on its own. Two renderers draw the same list: one on the
// processor into 32-bit pixels (the window without a graphics card, and
// every offscreen picture), one through an SDL renderer's geometry (the
// window on a graphics card). Each keeps its own copy of every picture it
// has drawn and gives the decoded pixels back to the texture.
#pragma once

#include <SDL.h>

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
    // Canvas rectangle (bottom-left origin) to a pixel rectangle.
    SDL_FRect toPixels(const Rect& r) const;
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

class GeometryRenderer {
public:
    explicit GeometryRenderer(SDL_Renderer* renderer);
    ~GeometryRenderer();
    GeometryRenderer(const GeometryRenderer&) = delete;
    GeometryRenderer& operator=(const GeometryRenderer&) = delete;

    // Draws the whole list; the caller presents.
    void draw(const DrawList& list);
    CanvasMapping mapping() const;
    // Draws a picture over a rectangle of output pixels, for what a face
    // draws over the scene (the desktop's cards).
    void drawPicture(const Texture* texture, const SDL_FRect& pixels);

private:
    struct Uploaded {
        uint64_t serial = 0;
        int density = 1;
        SDL_Texture* texture = nullptr;
    };
    // Null when the picture cannot be uploaded.
    SDL_Texture* upload(const Texture* texture);
    void flush();

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Uploaded> uploaded_;
    ScreenSweep sweep_;
    // The batch being gathered: quads in a row with the same picture and blend.
    SDL_Texture* batchTexture_ = nullptr;
    Blend batchBlend_ = Blend::Normal;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// A picture of its own (ARGB) drawn on the processor; needs no display.
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the director's current frame.
    void draw();
    // Draws a frame already gathered (the window's, cards and all).
    void draw(const DrawList& list);
    // The colour at a pixel (x from the left, y from the top); black outside.
    SDL_Color pixel(int x, int y) const;
    // The colour under a canvas point.
    SDL_Color canvasPixel(float x, float y) const;
    // Writes a new file, or replaces an earlier picture; never another kind
    // of file, never through a link or into a pipe (a script may name any
    // path). False, and *why, when it cannot.
    bool savePNG(const std::string& file, std::string* why = nullptr) const;
    SDL_Surface* surface() const { return surface_; }

private:
    CanvasMapping mapping() const;

    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SoftwareRenderer renderer_;
};

}  // namespace eng::render
