// Draws a frame's draw list (engine/draw_list.h) with WebGL, through the
// OpenGL ES 2 calls, which run on WebGL 2 and on WebGL 1 alike.
//
// The same pixels as the window's renderers: the canvas (origin
// bottom-left, y up) stretched over the whole drawing buffer, each axis on
// its own; each quad's picture tinted by its colour, blended as the window
// blends (normal: source over; additive: the designer's glow). Quads are
// batched while the picture and the blend stay the same. Pictures are
// uploaded once, and again after the context is lost and given back.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace eng::web {

class GlRenderer {
public:
    // Needs a current GL context. False when the shaders cannot be built.
    bool init();
    // The context was lost: every GL name is gone. init() builds anew.
    void forgetContext();

    // Clears to black and draws the list into a buffer of this many pixels
    // showing a canvas of `canvas` points.
    void draw(const DrawList& frame, int pixelWidth, int pixelHeight, Size canvas);
    // Uploads pictures of a list about to be drawn (the scene a fade is
    // bringing in), for at most `budgetMs` of this frame, so that its first
    // picture does not decode them all at once.
    void prepare(const DrawList& upcoming, double budgetMs);

    // Bytes of the pictures WebGL holds now (their memory on the graphics side).
    std::size_t bytesHeld() const { return bytesHeld_; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Uploaded {
        unsigned texture = 0;
        uint64_t serial = 0;
        int density = 0;
        bool broken = false;  // no pixels to upload: not tried again
        std::size_t bytes = 0;
    };
    void release(Uploaded& up);

    void quad(const DrawQuad& q);
    void use(unsigned texture, Blend blend);
    void flush();
    unsigned upload(const Texture* texture);

    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;
    int canvasUniform_ = -1;
    bool ready_ = false;
    unsigned boundTexture_ = 0;
    Blend blend_ = Blend::Normal;
    std::vector<Vertex> vertices_;
    std::unordered_map<const Texture*, Uploaded> uploaded_;
    // After a screen is let go, the uploads of pictures the frame no longer
    // draws are deleted (one screen's pictures at a time).
    ScreenSweep sweep_;
    std::size_t bytesHeld_ = 0;
};

}  // namespace eng::web
