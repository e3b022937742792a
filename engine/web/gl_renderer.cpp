/*
 * Gathers the corners of quads in vertices_ and sends them in one draw call when the texture or
 * blend changes, the batch is full, the list ends, or a texture is about to be created or deleted.
 * boundTexture_ and blend_ mirror the GL state, so a bind that would change nothing is skipped.
 * The program, both buffers and the vertex layout are bound once in init() and stay bound, and
 * later calls rely on that. Until init() succeeds, draw() and prepare() do nothing; after a lost
 * context, forgetContext() returns to that state.
 */
#include "engine/web/gl_renderer.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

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

// The product lets one program serve pictures and flat shapes alike: a white texel is 1.0 in each
// channel, so multiplying by it leaves the quad's own colour.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUV) * vColor;
}
)";

// Returns 0 on failure, which init() takes as its sign to give up. The logged reason is cut to 511
// characters to leave room for the terminator.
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

}  // namespace

bool GlRenderer::init() {
    forgetContext();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at linking, so they are bound before it. The attribute pointers set up
    // below count on 0, 1 and 2.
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
    // Uniforms go to the program in use, hence after glUseProgram. Unit 0 is the one active by
    // default, and every texture here is bound to it.
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    // Two triangles per quad, sharing corners 0 and 2: quad 1 gets 4, 5, 6, 4, 6, 7. The last quad
    // ends at vertex 65535, the largest a 16-bit index can name.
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
    // The pointers refer to the buffer bound at this moment. Offsets 0, 8 and 16 follow Vertex:
    // two floats of position, two of texture coordinates, four colour bytes, which GL_TRUE scales
    // so that 255 arrives as 1.0.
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

// Deletes nothing through GL, because the names died with their context and could belong to other
// objects in the next one. Waiting vertices are dropped too, as their texture is gone.
void GlRenderer::forgetContext() {
    ready_ = false;
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    boundTexture_ = 0;
    uploaded_.clear();
    bytesHeld_ = 0;
    vertices_.clear();
}

void GlRenderer::draw(const DrawList& frame, int pixelWidth, int pixelHeight, Size canvas) {
    if (!ready_) return;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform2f(canvasUniform_, canvas.width, canvas.height);
    for (const DrawQuad& q : frame.quads) quad(q);
    // The last batch has no following change of texture or blend to send it.
    flush();
    if (sweep_.prune(frame, uploaded_, [this](Uploaded& up) { release(up); })) boundTexture_ = 0;
}

// The clock is read after an upload, so one picture goes up even if it alone exceeds the budget.
// With a budget of 4 ms and pictures taking 3 ms each, two are uploaded, ending at 6 ms.
void GlRenderer::prepare(const DrawList& upcoming, double budgetMs) {
    if (!ready_) return;
    const double start = emscripten_get_now();
    for (const DrawQuad& q : upcoming.quads) {
        if (q.texture == nullptr) continue;
        const auto it = uploaded_.find(q.texture);
        if (it != uploaded_.end() && q.texture->copyIsCurrent(it->second.serial, it->second.density))
            continue;
        upload(q.texture);
        if (emscripten_get_now() - start > budgetMs) break;
    }
}

// The local rectangle (0, 0)-(size.width * fraction, size.height) through
// the quad's transform, showing the picture's left `fraction`; the picture's
// top row is at the top of the rectangle.
void GlRenderer::quad(const DrawQuad& q) {
    const unsigned texture = q.texture != nullptr ? upload(q.texture) : white_;
    // A picture without pixels leaves out its own quad only; the rest of the list is still drawn.
    if (texture == 0) return;
    use(texture, q.blend);
    if (vertices_.size() >= kQuadsPerBatch * 4) flush();
    // The width and the right texture edge shrink together, so the picture is cut, not squeezed:
    // width 100 at fraction 0.25 gives a quad 25 wide showing u from 0 to 0.25.
    const float w = q.size.width * q.fraction, h = q.size.height, u = q.fraction;
    const Rgba c = q.color;
    auto at = [&](float x, float y, float s, float t) {
        const Vec2 p = q.toCanvas.apply({x, y});
        vertices_.push_back({p.x, p.y, s, t, c.r, c.g, c.b, c.a});
    };
    // Corners run top left, top right, bottom right, bottom left, the order the index pattern
    // expects. Texture row 0 is the picture's top, so t is 0 where y is h.
    at(0, h, 0, 0);
    at(w, h, u, 0);
    at(w, 0, u, 1);
    at(0, 0, 0, 1);
}

void GlRenderer::use(unsigned texture, Blend blend) {
    if (texture == boundTexture_ && blend == blend_) return;
    // The waiting quads were gathered under the old texture and blend, so they must be drawn
    // before either changes.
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices become six indices, so two quads send 8 vertices and draw 12 indices. The null
    // pointer is an offset of 0 into the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
}

// Uploaded once per picture and density; the engine's copy of the pixels
// is let go once WebGL has them (it decodes them again if ever asked).
unsigned GlRenderer::upload(const Texture* texture) {
    Uploaded& up = uploaded_[texture];
    if (texture->copyIsCurrent(up.serial, up.density) && (up.texture != 0 || up.broken)) return up.texture;
    release(up);
    // Marked broken in advance; only the callback below clears that. If no pixels are lent, the
    // record stays broken and quad() receives 0.
    up = Uploaded{0, texture->serial, 0, true, 0};
    // Pixels, not points: on a dense screen the picture's 2x twin is decoded.
    texture->lendPixels([&](const uint8_t* rgba, int w, int h) {
        // The bind below would otherwise make the waiting quads sample the new picture.
        flush();
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Pictures of any size: no mipmaps, clamped at the edges (as WebGL 1 asks).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        up.texture = name;
        up.broken = false;
        up.bytes = static_cast<std::size_t>(w) * h * 4;
        bytesHeld_ += up.bytes;
    });
    up.density = texture->density();
    return up.texture;
}

// Zeroing the record makes a second release harmless and keeps bytesHeld_ from being reduced
// twice. boundTexture_ is cleared because GL may give the deleted name to a new texture, and use()
// would then skip a bind it needs.
void GlRenderer::release(Uploaded& up) {
    if (up.texture == 0) return;
    flush();
    glDeleteTextures(1, &up.texture);
    if (boundTexture_ == up.texture) boundTexture_ = 0;
    bytesHeld_ -= up.bytes;
    up.texture = 0;
    up.bytes = 0;
}

}  // namespace eng::web
