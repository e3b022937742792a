// Draws frames (engine/draw_list.h) through an SDL renderer's geometry: the
// window on a graphics card. The same list, the same canvas mapping as the
// processor's renderer (engine/render/renderer.h); it keeps an uploaded copy
// of every picture it has drawn and gives the decoded pixels back to the
// texture.
#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/render/renderer.h"

namespace eng {
struct Texture;
}  // namespace eng

namespace eng::sdl {

class GeometryRenderer {
public:
    explicit GeometryRenderer(SDL_Renderer* renderer);
    ~GeometryRenderer();
    GeometryRenderer(const GeometryRenderer&) = delete;
    GeometryRenderer& operator=(const GeometryRenderer&) = delete;

    // Draws the whole list; the caller presents.
    void draw(const DrawList& list);
    render::CanvasMapping mapping() const;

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

}  // namespace eng::sdl
