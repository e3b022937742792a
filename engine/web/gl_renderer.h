// Draws the director's scene with WebGL (the OpenGL ES 2 calls, which run on
// WebGL 2 and on WebGL 1 alike), and flat shapes for the face's own cards.
//
// The same picture as the window's renderer: canvas points (origin
// bottom-left, y up) stretched over the whole drawing buffer, each axis on
// its own; nodes depth first in drawing order (children with negative z,
// the node's own picture, the other children); invisible subtrees skipped;
// opacity a node's own; particles on the canvas with their blend mode; the
// fade as a black veil. Quads are batched while the picture and the blend
// stay the same. Pictures are uploaded once, and again after the context
// is lost and given back.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace eng {
class Node;
class ParticleEmitter;
struct Texture;
}  // namespace eng

namespace eng::web {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class GlRenderer {
public:
    // Needs a current GL context. False when the shaders cannot be built.
    bool init();
    // The context was lost: every GL name is gone. init() builds anew.
    void forgetContext();

    // Clears to black and sets up drawing into a buffer of this many pixels.
    void beginFrame(int pixelWidth, int pixelHeight);
    // The running scene, or the fade's scene under its veil.
    void drawScene();
    // Flat rectangles in points of a sheet of this size stretched over the
    // buffer (the cards' 1024 x 768 sheet).
    void setSheet(Size points);
    void fill(const Rect& r, Rgba color);
    void endFrame();

    // Quads drawn in the last frame and pictures uploaded so far.
    int quadsDrawn() const { return quadsDrawn_; }
    std::size_t picturesUploaded() const { return uploaded_.size(); }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    enum class Blend { Normal, Additive };
    struct Uploaded {
        unsigned texture = 0;
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
    };

    void visit(const Node* node, const Transform& parentToCanvas);
    void drawOwnPicture(const Node* node, const Transform& toCanvas);
    void drawParticles(const ParticleEmitter& emitter);
    void quad(unsigned texture, Blend blend, const Transform& t, Size size, float uMax, Rgba color);
    void use(unsigned texture, Blend blend);
    void flush();
    void setProjection(Size points);
    unsigned upload(const Texture* texture);

    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;
    int canvasUniform_ = -1;
    bool ready_ = false;
    unsigned boundTexture_ = 0;
    Blend blend_ = Blend::Normal;
    std::vector<Vertex> vertices_;
    std::unordered_map<const Texture*, Uploaded> uploaded_;
    // Pictures drawn in this frame; after a screen is let go, the others'
    // uploads are deleted (one screen's pictures at a time).
    std::unordered_set<const Texture*> usedThisFrame_;
    ScreenSweep sweep_;
    int quadsDrawn_ = 0;
};

}  // namespace eng::web
