// Draws the director's scene with an SDL renderer: the window's, or a
// software renderer on an offscreen surface (screenshots, tests, benchmarks).
//
// The canvas (origin bottom-left, y up) is stretched over the whole output,
// each axis on its own. Nodes draw depth first in drawing order: children
// with negative z, then the node's own picture, then the other children.
// Invisible subtrees are skipped; a node's opacity is its own, not its
// children's. Pictures are uploaded once per renderer.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

namespace eng {
class Node;
class Scene;
class ParticleEmitter;
struct Texture;
}  // namespace eng

namespace eng::render {

// Canvas points to output pixels (rows from the top) and back.
struct CanvasMapping {
    Size canvas{1024, 768};
    int width = 1024, height = 768;

    Transform toPixels() const;
    Vec2 toCanvas(float pixelX, float pixelY) const;
    // Canvas rectangle (bottom-left origin) to a pixel rectangle.
    SDL_FRect toPixels(const Rect& r) const;
};

// The canvas as the director sees it now (the design size once set).
Size currentCanvasSize();

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to black and draws the running scene, or the fade's scene
    // under its black veil.
    void drawFrame();
    // Draws one tree over whatever is there.
    void drawTree(const Node* root);

    SDL_Renderer* sdl() const { return renderer_; }
    CanvasMapping mapping() const;
    // Draws a picture over a rectangle of output pixels, for what a face
    // draws over the scene (the desktop's cards).
    void drawPicture(const Texture* texture, const SDL_FRect& pixels);

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        std::string file;
        bool opaque = false;  // every pixel fully covered
    };

    void visit(const Node* node, const Transform& parentToPixels);
    void drawOwnPicture(const Node* node, const Transform& toPixels);
    void drawQuad(const Texture* texture, const Transform& toPixels, Size size, float fraction, int alpha);
    bool copyTurnedRect(const Uploaded& picture, SDL_Rect source, const Transform& toPixels, Size size,
                        SDL_Color tint, SDL_BlendMode blend);
    // Particles live on the canvas, whatever the emitter's transform.
    void drawParticles(const ParticleEmitter& emitter);
    // Null when the picture cannot be uploaded.
    const Uploaded* upload(const Texture* texture);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Transform canvasToPixels_;
    Vec2 pixelsPerPoint_{1, 1};
    std::unordered_map<const Texture*, Uploaded> uploaded_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// A software renderer drawing into its own ARGB surface; needs no display.
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool valid() const { return scene_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the director's current frame and finishes it.
    void draw();
    // The colour at a pixel (x from the left, y from the top); black outside.
    SDL_Color pixel(int x, int y) const;
    // The colour under a canvas point.
    SDL_Color canvasPixel(float x, float y) const;
    bool savePNG(const std::string& file) const;
    SceneRenderer* renderer() { return scene_.get(); }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

// Draws the current frame offscreen (software renderer, the canvas at the
// given pixel size; 0 x 0: the view's frame, as the device shows it) and
// writes it as a PNG. False when it cannot.
bool saveScreenshot(const std::string& file, int width = 0, int height = 0);

}  // namespace eng::render
