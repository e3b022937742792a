// Draws a frame's draw list (engine/draw_list.h) with WebGL, through the
// OpenGL ES 2 calls, which run on WebGL 2 and on WebGL 1 alike.
//
// The same pixels as the window's renderers: the canvas (origin
// bottom-left, y up) stretched over the whole drawing buffer, each axis on
// its own; each quad's picture tinted by its colour, blended as the window
// blends (normal: source over; additive: the designer's glow). Quads are
// batched while the picture and the blend stay the same. Pictures are
// uploaded once, and again after the context is lost and given back.
//
// The browser decodes the pictures, off this thread (the page's decoder,
// page.js), and they go up to WebGL a band of rows at a time, a few
// milliseconds of a frame: a screen's pictures are asked for while the fade
// brings it in, and a sharper twin that arrives later replaces its picture
// once it is all up, the old one drawn meanwhile. A picture that must be
// drawn before the browser has decoded it is decoded by the engine there
// and then.
#pragma once

#include <cstdint>
#include <string>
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
    // A frame begins: its budget for uploads that can wait starts now.
    void beginFrame();
    // Asks for the pictures of a list about to be drawn (the scene a fade is
    // bringing in) and uploads what is decoded within this frame's budget,
    // so that its first picture finds them there. True when every one of
    // them is up (or can only be had from the engine's decoder).
    bool prepare(const DrawList& upcoming);
    // Some picture is drawn at less than its density for want of budget or
    // of its decoded twin: a later frame sharpens it.
    bool sharpening() const { return sharpening_; }
    // Every picture drawn in full at its density, whatever it costs (a
    // picture of a moment must not depend on the clock).
    void setExact(bool exact) { exact_ = exact; }

    // Bytes of the pictures WebGL holds now (their memory on the graphics side).
    std::size_t bytesHeld() const { return bytesHeld_; }
    // Pictures uploaded so far as the browser decoded them, and as the engine did.
    long long uploadedFromBrowser() const { return fromBrowser_; }
    long long uploadedFromEngine() const { return fromEngine_; }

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
        // The copy going up band by band from the page's decoded picture,
        // drawn once it is whole.
        unsigned filling = 0;
        std::string fillingFile;
        int rowsUp = 0;
    };
    // Now: the picture is drawn in this frame, whatever it costs; Soon:
    // within the budget, if the browser has decoded it.
    enum class When { Now, Soon };
    void release(Uploaded& up);
    void dropFilling(Uploaded& up);

    void quad(const DrawQuad& q);
    void use(unsigned texture, Blend blend);
    void flush();
    unsigned textureFor(const Texture* texture);
    bool upload(const Texture* texture, Uploaded& up, When when);
    bool fill(const Texture* texture, Uploaded& up, const std::string& file, int rows, int density,
              When when);
    unsigned newTexture();
    bool withinBudget() const;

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
    double frameStart_ = 0;  // when this frame began
    int bandsThisFrame_ = 0;
    long long fromBrowser_ = 0, fromEngine_ = 0;
    bool sharpening_ = false, exact_ = false;
};

}  // namespace eng::web
