/*
 * Turns a draw list into SDL geometry calls. Drawing walks the quads in list order, fetches or
 * makes a texture for each picture, and gathers neighbours with the same texture and blend into
 * one batch of vertices and indices. A change of either, or the end of the list, sends the batch
 * out, so painting order is kept. Uploaded textures stay in a map between frames, keyed by
 * picture.
 */
#include "engine/sdl/geometry_renderer.h"

#include "engine/texture.h"

namespace eng::sdl {

namespace {

// Indexed by the numeric value of Blend, so the entries must keep the enum's order and a new blend
// needs one here.
const SDL_BlendMode kSdlBlend[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};

SDL_BlendMode sdlBlend(Blend b) { return kSdlBlend[static_cast<int>(b)]; }

}  // namespace

GeometryRenderer::GeometryRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

GeometryRenderer::~GeometryRenderer() {
    for (auto& [key, up] : uploaded_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

render::CanvasMapping GeometryRenderer::mapping() const {
    render::CanvasMapping m;
    m.canvas = render::currentCanvasSize();
    SDL_GetRendererOutputSize(renderer_, &m.width, &m.height);
    return m;
}

void GeometryRenderer::draw(const DrawList& list) {
    // Uploaded has no destructor, so the callback has to destroy the SDL texture of an entry being
    // dropped.
    sweep_.prune(list, uploaded_, [](Uploaded& up) {
        if (up.texture != nullptr) SDL_DestroyTexture(up.texture);
    });
    const render::CanvasMapping m = mapping();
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
        // A quad without a picture is drawn in plain colour; one whose upload failed is skipped,
        // or it would show as a solid block.
        if (q.texture != nullptr && (texture = upload(q.texture)) == nullptr) continue;
        if (texture != batchTexture_ || q.blend != batchBlend_) {
            flush();
            batchTexture_ = texture;
            batchBlend_ = q.blend;
        }
        const Transform t = canvasToPixels * q.toCanvas;
        // The fraction cuts the picture rather than squeezing it: width 200 at 0.25 gives w = 50
        // and u ending at 0.25.
        const float w = q.size.width * q.fraction, h = q.size.height, f = q.fraction;
        const SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
        auto vertex = [&t, c](Vec2 local, Vec2 uv) {
            const Vec2 p = t.apply(local);
            return SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}};
        };
        const int base = static_cast<int>(vertices_.size());
        // Local y points up while v runs down the picture, so the corner at height h takes v = 0.
        vertices_.push_back(vertex({0, h}, {0, 0}));
        vertices_.push_back(vertex({w, h}, {f, 0}));
        vertices_.push_back(vertex({w, 0}, {f, 1}));
        vertices_.push_back(vertex({0, 0}, {0, 1}));
        // Two triangles share the diagonal 0-2; for a batch's second quad base is 4, giving 4, 5,
        // 6 and 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    flush();
}

void GeometryRenderer::flush() {
    if (!vertices_.empty()) {
        // SDL takes the blend mode from the texture when there is one, otherwise from the
        // renderer's draw state.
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
    // The old handle is cleared before lending, so a failed creation leaves null, not a destroyed
    // texture.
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

}  // namespace eng::sdl
