#include "engine/web/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/services.h"
#include "engine/texture.h"

namespace eng::web {

namespace {

// Indices are 16-bit (WebGL 1 has no others): at most this many quads a batch.
constexpr std::size_t kQuadsPerBatch = 16384;

// GLSL ES 1.00 compiles on WebGL 1 and WebGL 2.
const char* const kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform vec2 uCanvas;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uCanvas * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUV) * vColor;
}
)";

unsigned compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char text[512] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log("web", std::string("a shader does not compile: ") + text);
    glDeleteShader(shader);
    return 0;
}

uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255)); }

Size canvasSize() {
    const Size s = Director::instance().getWinSize();
    return s.width > 0 && s.height > 0 ? s : Size(1024, 768);
}

}  // namespace

bool GlRenderer::init() {
    forgetContext();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "aPos");
    glBindAttribLocation(program_, 1, "aUV");
    glBindAttribLocation(program_, 2, "aColor");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        log("web", "the shaders do not link");
        return false;
    }
    glUseProgram(program_);
    canvasUniform_ = glGetUniformLocation(program_, "uCanvas");
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    std::vector<uint16_t> indices(kQuadsPerBatch * 6);
    for (std::size_t q = 0; q < kQuadsPerBatch; ++q)
        for (int k = 0; k < 6; ++k) {
            static const int kCorner[6] = {0, 1, 2, 0, 2, 3};
            indices[q * 6 + k] = static_cast<uint16_t>(q * 4 + kCorner[k]);
        }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));

    // Flat shapes sample this one white pixel.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    boundTexture_ = white_;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blend_ = Blend::Additive;  // so that use() sets the normal blend below
    use(white_, Blend::Normal);
    ready_ = true;
    return true;
}

void GlRenderer::forgetContext() {
    ready_ = false;
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    boundTexture_ = 0;
    uploaded_.clear();
    vertices_.clear();
}

void GlRenderer::beginFrame(int pixelWidth, int pixelHeight) {
    quadsDrawn_ = 0;
    usedThisFrame_.clear();
    if (!ready_) return;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    setProjection(canvasSize());
}

void GlRenderer::drawScene() {
    if (!ready_) return;
    const Director& director = Director::instance();
    const FadeState& fade = director.getFade();
    const Node* root = !fade.active ? director.getRunningScene()
                                    : (fade.showsIncoming() ? fade.incoming : fade.outgoing);
    if (root != nullptr) {
        const Node* parent = root->getParent();
        visit(root, parent ? parent->nodeToWorldTransform() : Transform::identity());
    }
    if (!fade.active) return;
    const int veil = std::lround(std::clamp(fade.blackness(), 0.0f, 1.0f) * 255);
    const Size canvas = canvasSize();
    if (veil > 0) fill({0, 0, canvas.width, canvas.height}, {0, 0, 0, static_cast<uint8_t>(veil)});
}

void GlRenderer::setSheet(Size points) {
    if (!ready_) return;
    setProjection(points);
}

void GlRenderer::fill(const Rect& r, Rgba color) {
    if (!ready_ || r.size.width <= 0 || r.size.height <= 0) return;
    quad(white_, Blend::Normal, Transform::translation(r.minX(), r.minY()), r.size, 1, color);
}

void GlRenderer::endFrame() {
    flush();
    if (!sweep_.due()) return;
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (usedThisFrame_.count(it->first) != 0) {
            ++it;
            continue;
        }
        if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
        it = uploaded_.erase(it);
    }
    boundTexture_ = 0;
}

void GlRenderer::setProjection(Size points) {
    flush();
    glUniform2f(canvasUniform_, points.width, points.height);
}

void GlRenderer::visit(const Node* node, const Transform& parentToCanvas) {
    if (!node->isVisible()) return;
    const Transform toCanvas = parentToCanvas * node->nodeToParentTransform();
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], toCanvas);
    drawOwnPicture(node, toCanvas);
    for (; i < children.size(); ++i) visit(children[i], toCanvas);
}

void GlRenderer::drawOwnPicture(const Node* node, const Transform& toCanvas) {
    const int opacity = node->getOpacity();
    auto picture = [&](const Texture* texture, Size size, float fraction, int alpha) {
        if (texture == nullptr || alpha <= 0 || fraction <= 0 || size.width <= 0 || size.height <= 0) return;
        const unsigned name = upload(texture);
        if (name == 0) return;
        fraction = std::min(fraction, 1.0f);
        quad(name, Blend::Normal, toCanvas, {size.width * fraction, size.height}, fraction,
             {255, 255, 255, static_cast<uint8_t>(std::min(alpha, 255))});
    };
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        picture(sprite->getTexture(), sprite->getContentSize(), 1, opacity);
    } else if (const auto* bar = dynamic_cast<const ProgressBar*>(node)) {
        const Sprite* inner = bar->getSprite();
        if (inner != nullptr)
            picture(inner->getTexture(), bar->getContentSize(), bar->getPercentage() / 100,
                    opacity * inner->getOpacity() / 255);
    } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(node)) {
        drawParticles(*emitter);
    }
}

// Particles live on the canvas, whatever the emitter's transform.
void GlRenderer::drawParticles(const ParticleEmitter& emitter) {
    const std::vector<Particle>& particles = emitter.getParticles();
    const int opacity = emitter.getOpacity();
    if (particles.empty() || opacity == 0 || emitter.getTexture() == nullptr) return;
    const unsigned name = upload(emitter.getTexture());
    if (name == 0) return;
    // (src alpha | one, one) is the designer's additive glow; anything else blends normally.
    const ParticleDescription& d = emitter.getDescription();
    const bool additive = d.blendDestination == 1 && (d.blendSource == 770 || d.blendSource == 1);
    const Blend blend = additive ? Blend::Additive : Blend::Normal;
    for (const Particle& p : particles) {
        // Sizes already carry the emitter's scale from the moment of emission.
        const float half = p.size / 2;
        if (half <= 0 || p.color[3] <= 0) continue;
        const Rgba c{toByte(p.color[0]), toByte(p.color[1]), toByte(p.color[2]),
                     static_cast<uint8_t>(toByte(p.color[3]) * opacity / 255)};
        Transform t = Transform::translation(p.pos.x, p.pos.y);
        if (p.rotation != 0) t = t * Transform::rotationClockwise(p.rotation);
        quad(name, blend, t * Transform::translation(-half, -half), {2 * half, 2 * half}, 1, c);
    }
}

// The local rectangle (0, 0)-(size) through t, showing the picture's left
// uMax; rows of the picture run from the top.
void GlRenderer::quad(unsigned texture, Blend blend, const Transform& t, Size size, float uMax, Rgba c) {
    use(texture, blend);
    if (vertices_.size() >= kQuadsPerBatch * 4) flush();
    const float w = size.width, h = size.height;
    auto at = [&](float x, float y, float u, float v) {
        const Vec2 p = t.apply({x, y});
        vertices_.push_back({p.x, p.y, u, v, c.r, c.g, c.b, c.a});
    };
    at(0, h, 0, 0);
    at(w, h, uMax, 0);
    at(w, 0, uMax, 1);
    at(0, 0, 0, 1);
    ++quadsDrawn_;
}

void GlRenderer::use(unsigned texture, Blend blend) {
    if (texture == boundTexture_ && blend == blend_) return;
    flush();
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
    if (blend != blend_) {
        // As the window blends: colour by the picture's alpha; normal keeps
        // the buffer's alpha as "over", additive leaves it alone.
        if (blend == Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        blend_ = blend;
    }
}

void GlRenderer::flush() {
    if (vertices_.empty() || !ready_) {
        vertices_.clear();
        return;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
}

unsigned GlRenderer::upload(const Texture* texture) {
    usedThisFrame_.insert(texture);
    Uploaded& up = uploaded_[texture];
    // The cache may have dropped and reloaded a picture at the same address.
    const std::vector<uint8_t>& rgba = texture->pixels();
    // Pixels, not points: on a dense screen the picture's 2x twin is decoded.
    const int w = texture->pixelWidth(), h = texture->pixelHeight();
    if (up.texture != 0 && up.pixels == rgba.data() && up.width == w && up.height == h) return up.texture;
    if (up.texture != 0) {
        flush();
        glDeleteTextures(1, &up.texture);
        if (boundTexture_ == up.texture) boundTexture_ = 0;
    }
    up = Uploaded{};
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return 0;
    flush();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Pictures of any size: no mipmaps, clamped at the edges (as WebGL 1 asks).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    up = {name, rgba.data(), w, h};
    return name;
}

}  // namespace eng::web
