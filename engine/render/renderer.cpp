#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/texture.h"

namespace eng::render {

namespace {

uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255)); }

SDL_Vertex vertex(const Transform& t, Vec2 local, Vec2 uv, SDL_Color color) {
    const Vec2 p = t.apply(local);
    return {{p.x, p.y}, color, {uv.x, uv.y}};
}

// (src alpha | one, one) is the designer's additive glow; anything else blends normally.
SDL_BlendMode particleBlend(const ParticleDescription& d) {
    const bool additive = d.blendDestination == 1 && (d.blendSource == 770 || d.blendSource == 1);
    return additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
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

SDL_FRect CanvasMapping::toPixels(const Rect& r) const {
    const Transform t = toPixels();
    const Vec2 topLeft = t.apply({r.minX(), r.maxY()});
    const Vec2 bottomRight = t.apply({r.maxX(), r.minY()});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

Size currentCanvasSize() {
    const Size s = Director::instance().getWinSize();
    return s.width > 0 && s.height > 0 ? s : Size(1024, 768);
}

// ---- scene renderer ----

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, up] : uploaded_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

CanvasMapping SceneRenderer::mapping() const {
    CanvasMapping m;
    m.canvas = currentCanvasSize();
    SDL_GetRendererOutputSize(renderer_, &m.width, &m.height);
    return m;
}

void SceneRenderer::drawFrame() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const Director& director = Director::instance();
    const FadeState& fade = director.getFade();
    if (!fade.active) {
        drawTree(director.getRunningScene());
        return;
    }
    drawTree(fade.showsIncoming() ? fade.incoming : fade.outgoing);
    const int veil = std::lround(std::clamp(fade.blackness(), 0.0f, 1.0f) * 255);
    if (veil > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, static_cast<uint8_t>(veil));
        SDL_RenderFillRect(renderer_, nullptr);
    }
}

void SceneRenderer::drawTree(const Node* root) {
    if (root == nullptr) return;
    const CanvasMapping m = mapping();
    canvasToPixels_ = m.toPixels();
    pixelsPerPoint_ = {canvasToPixels_.a, -canvasToPixels_.d};
    // The root's parents (if any) still place it on the canvas.
    const Node* parent = root->getParent();
    visit(root, parent ? canvasToPixels_ * parent->nodeToWorldTransform() : canvasToPixels_);
}

void SceneRenderer::visit(const Node* node, const Transform& parentToPixels) {
    if (!node->isVisible()) return;
    const Transform toPixels = parentToPixels * node->nodeToParentTransform();
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], toPixels);
    drawOwnPicture(node, toPixels);
    for (; i < children.size(); ++i) visit(children[i], toPixels);
}

void SceneRenderer::drawOwnPicture(const Node* node, const Transform& toPixels) {
    const int opacity = node->getOpacity();
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        drawQuad(sprite->getTexture(), toPixels, sprite->getContentSize(), 1, opacity);
    } else if (const auto* bar = dynamic_cast<const ProgressBar*>(node)) {
        const Sprite* inner = bar->getSprite();
        if (inner == nullptr) return;
        drawQuad(inner->getTexture(), toPixels, bar->getContentSize(), bar->getPercentage() / 100,
                 opacity * inner->getOpacity() / 255);
    } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(node)) {
        drawParticles(*emitter);
    }
}

// The left `fraction` of the picture over the node's content rectangle.
void SceneRenderer::drawQuad(const Texture* texture, const Transform& toPixels, Size size, float fraction,
                             int alpha) {
    if (texture == nullptr || alpha <= 0 || fraction <= 0 || size.width <= 0 || size.height <= 0) return;
    const Uploaded* picture = upload(texture);
    if (picture == nullptr) return;
    fraction = std::min(fraction, 1.0f);
    const SDL_Color c{255, 255, 255, static_cast<uint8_t>(std::min(alpha, 255))};
    const float w = size.width * fraction, h = size.height;
    if (software_) {
        const int sourceWidth = static_cast<int>(std::lround(picture->width * fraction));
        if (sourceWidth <= 0) return;
        if (copyTurnedRect(*picture, {0, 0, sourceWidth, picture->height}, toPixels, {w, h}, c,
                           SDL_BLENDMODE_BLEND))
            return;
    }
    const SDL_Vertex v[4] = {vertex(toPixels, {0, h}, {0, 0}, c), vertex(toPixels, {w, h}, {fraction, 0}, c),
                             vertex(toPixels, {w, 0}, {fraction, 1}, c), vertex(toPixels, {0, 0}, {0, 1}, c)};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, picture->texture, v, 4, kQuad, 6);
}

void SceneRenderer::drawPicture(const Texture* texture, const SDL_FRect& pixels) {
    if (texture == nullptr) return;
    const Uploaded* picture = upload(texture);
    if (picture == nullptr) return;
    SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, picture->texture, nullptr, &pixels);
}

// The software renderer fills blended triangles pixel by pixel through its
// slowest generic path, so a quad that is only turned, scaled or flipped (no
// shear) goes through its rotating copy instead, which looks the same.
// `size` is the local rectangle (0, 0)-(w, h) that `m` takes to pixels.
bool SceneRenderer::copyTurnedRect(const Uploaded& picture, SDL_Rect source, const Transform& m, Size size,
                                   SDL_Color tint, SDL_BlendMode blend) {
    // Where one point of the picture's width and of its height (downwards) go.
    const Vec2 across{m.a, m.b}, down{-m.c, -m.d};
    const float lenAcross = std::hypot(across.x, across.y), lenDown = std::hypot(down.x, down.y);
    if (lenAcross < 1e-6f || lenDown < 1e-6f) return true;  // collapsed to a line: nothing to see
    if (std::fabs(across.x * down.x + across.y * down.y) > 1e-3f * lenAcross * lenDown) return false;
    const float cs = across.x / lenAcross, sn = across.y / lenAcross;
    // Down should be the across direction turned a quarter clockwise; else the picture is mirrored.
    const bool mirrored = (-sn * down.x + cs * down.y) < 0;
    const double degrees = std::atan2(sn, cs) * 180.0 / M_PI;

    const float w = size.width * lenAcross, h = size.height * lenDown;
    const Vec2 centre = m.apply({size.width / 2, size.height / 2});
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const bool upright = degrees == 0 && !mirrored;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // A solid picture drawn upright and in full covers what is under it: a plain copy will do.
    const bool cover = blend == SDL_BLENDMODE_BLEND && picture.opaque && upright && plain;
    SDL_SetTextureBlendMode(picture.texture, cover ? SDL_BLENDMODE_NONE : blend);
    SDL_SetTextureColorMod(picture.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(picture.texture, tint.a);
    SDL_RenderCopyExF(renderer_, picture.texture, &source, &dst, degrees, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    return true;
}

void SceneRenderer::drawParticles(const ParticleEmitter& emitter) {
    const std::vector<Particle>& particles = emitter.getParticles();
    const int opacity = emitter.getOpacity();
    if (particles.empty() || opacity == 0 || emitter.getTexture() == nullptr) return;
    const Uploaded* picture = upload(emitter.getTexture());
    if (picture == nullptr) return;
    const SDL_BlendMode blend = particleBlend(emitter.getDescription());
    const SDL_Rect whole{0, 0, picture->width, picture->height};

    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles) {
        // Sizes already carry the emitter's scale from the moment of emission.
        const float half = p.size / 2;
        if (half <= 0 || p.color[3] <= 0) continue;
        const SDL_Color c{toByte(p.color[0]), toByte(p.color[1]), toByte(p.color[2]),
                          static_cast<uint8_t>(toByte(p.color[3]) * opacity / 255)};
        Transform t = canvasToPixels_ * Transform::translation(p.pos.x, p.pos.y);
        if (p.rotation != 0) t = t * Transform::rotationClockwise(p.rotation);
        if (software_ && copyTurnedRect(*picture, whole, t * Transform::translation(-half, -half),
                                        {2 * half, 2 * half}, c, blend))
            continue;
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(vertex(t, {-half, half}, {0, 0}, c));
        vertices_.push_back(vertex(t, {half, half}, {1, 0}, c));
        vertices_.push_back(vertex(t, {half, -half}, {1, 1}, c));
        vertices_.push_back(vertex(t, {-half, -half}, {0, 1}, c));
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    if (vertices_.empty()) return;
    SDL_SetTextureBlendMode(picture->texture, blend);
    SDL_RenderGeometry(renderer_, picture->texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

const SceneRenderer::Uploaded* SceneRenderer::upload(const Texture* texture) {
    Uploaded& up = uploaded_[texture];
    // The cache may have dropped and reloaded a picture at the same address.
    const std::vector<uint8_t>& rgba = texture->pixels();
    const int w = texture->pixelWidth(), h = texture->pixelHeight();
    if (up.texture && up.pixels == rgba.data() && up.width == w && up.height == h && up.file == texture->file)
        return &up;
    if (up.texture) SDL_DestroyTexture(up.texture);
    up = Uploaded{};
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
    // Stored as the renderers' own 32-bit format, so the software blitters
    // copy like to like instead of converting every pixel of every frame.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex == nullptr) return nullptr;
    std::vector<uint8_t> argb(static_cast<std::size_t>(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                      w * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), w * 4);
    // Smooth scaling costs the software renderer too much for what it shows.
    SDL_SetTextureScaleMode(tex, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    up = {tex, rgba.data(), w, h, texture->file, opaque};
    return &up;
}

// ---- offscreen canvas ----

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) return;
    scene_ = std::make_unique<SceneRenderer>(renderer_);
}

OffscreenCanvas::~OffscreenCanvas() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::draw() {
    if (!scene_) return;
    scene_->drawFrame();
    SDL_RenderFlush(renderer_);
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
    CanvasMapping m;
    m.canvas = currentCanvasSize();
    m.width = width_;
    m.height = height_;
    const Vec2 p = m.toPixels().apply({x, y});
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool OffscreenCanvas::savePNG(const std::string& file) const {
    return surface_ != nullptr && IMG_SavePNG(surface_, file.c_str()) == 0;
}

bool saveScreenshot(const std::string& file, int width, int height) {
    if (width <= 0 || height <= 0) {
        const View* view = Director::instance().getView();
        const Size frame = view != nullptr ? view->getFrameSize() : Size(1024, 768);
        width = static_cast<int>(frame.width);
        height = static_cast<int>(frame.height);
    }
    OffscreenCanvas canvas(width, height);
    if (!canvas.valid()) return false;
    canvas.draw();
    return canvas.savePNG(file);
}

}  // namespace eng::render
