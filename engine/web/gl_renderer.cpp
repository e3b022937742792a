#include "engine/web/gl_renderer.h"

#include <GLES2/gl2.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/services.h"
#include "engine/texture.h"

// The page's decoder (page.js: pictures). roomclean_picture: 0 still
// decoding (asked for now if not before), 1 decoded (its size written),
// 2 the engine decodes this one itself, 3 no such file.
// roomclean_picture_rows: into the texture bound now, the decoded picture's
// rows from `from` on, about `rows` of them (all at once where WebGL cannot
// take a band); how many went up, or -1 if the picture is not decoded after
// all. roomclean_picture_done: the decoded copy can go.
// clang-format off
EM_JS(int, roomclean_picture, (const char* path, int* width, int* height), {
    return Module.bridge.pictures.state(UTF8ToString(path), width, height);
});
EM_JS(int, roomclean_picture_rows, (const char* path, int from, int rows), {
    return Module.bridge.pictures.rows(UTF8ToString(path), GLctx, from, rows);
});
EM_JS(void, roomclean_picture_done, (const char* path), {
    Module.bridge.pictures.done(UTF8ToString(path));
});
// clang-format on

namespace eng::web {

namespace {

// What a frame may spend on uploads that can wait for a later frame, and
// the band of a picture that goes up in one call (about 1 ms of copying).
constexpr double kUploadMsPerFrame = 6;
constexpr std::size_t kBandBytes = std::size_t{512} << 10;

enum class Decoded { Coming = 0, Ready = 1, ByEngine = 2, NoFile = 3 };

// The page's decoder's word on the file the picture is drawn from now (a
// missing twin means the picture itself, at 1x), and its pixel height.
Decoded decoded(const Texture* texture, std::string& file, int& rows) {
    for (;;) {
        file = texture->pixelFile();
        int w = 0, h = 0;
        const auto state = static_cast<Decoded>(roomclean_picture(file.c_str(), &w, &h));
        if (state == Decoded::NoFile && texture->densityNow() == 2) {
            texture->twinIsMissing();
            continue;
        }
        if (state == Decoded::NoFile) return Decoded::ByEngine;
        // Of another size than its density asks: the engine's own decoder
        // refuses it, as it refuses any such file.
        const int d = texture->densityNow();
        if (state == Decoded::Ready && (w != texture->width * d || h != texture->height * d))
            return Decoded::ByEngine;
        rows = h;
        return state;
    }
}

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
    sharpening_ = false;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform2f(canvasUniform_, canvas.width, canvas.height);
    for (const DrawQuad& q : frame.quads) quad(q);
    flush();
    if (sweep_.prune(frame, uploaded_, [this](Uploaded& up) { release(up); })) boundTexture_ = 0;
}

// Every picture is asked for at once (the browser decodes them side by
// side); they go up while the budget lasts.
bool GlRenderer::prepare(const DrawList& upcoming) {
    if (!ready_) return true;
    bool all = true;
    for (const DrawQuad& q : upcoming.quads) {
        if (q.texture == nullptr) continue;
        Uploaded& up = uploaded_[q.texture];
        if (q.texture->copyIsCurrent(up.serial, up.density) && (up.texture != 0 || up.broken)) continue;
        if (upload(q.texture, up, When::Soon)) continue;
        std::string file;
        int rows = 0;
        if (decoded(q.texture, file, rows) != Decoded::ByEngine) all = false;
    }
    return all;
}

void GlRenderer::beginFrame() {
    frameStart_ = emscripten_get_now();
    bandsThisFrame_ = 0;
}

// One band a frame at least, so that a slow frame still makes headway.
bool GlRenderer::withinBudget() const {
    return bandsThisFrame_ == 0 || emscripten_get_now() - frameStart_ < kUploadMsPerFrame;
}

// The local rectangle (0, 0)-(size.width * fraction, size.height) through
// the quad's transform, showing the picture's left `fraction`; the picture's
// top row is at the top of the rectangle.
void GlRenderer::quad(const DrawQuad& q) {
    const unsigned texture = q.texture != nullptr ? textureFor(q.texture) : white_;
    if (texture == 0) return;
    use(texture, q.blend);
    if (vertices_.size() >= kQuadsPerBatch * 4) flush();
    const float w = q.size.width * q.fraction, h = q.size.height, u = q.fraction;
    const Rgba c = q.color;
    auto at = [&](float x, float y, float s, float t) {
        const Vec2 p = q.toCanvas.apply({x, y});
        vertices_.push_back({p.x, p.y, s, t, c.r, c.g, c.b, c.a});
    };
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

// Uploaded once per picture and density. A sharper copy (its twin came)
// goes up within the budget while the one there is drawn.
unsigned GlRenderer::textureFor(const Texture* texture) {
    Uploaded& up = uploaded_[texture];
    if (texture->copyIsCurrent(up.serial, up.density) && (up.texture != 0 || up.broken)) return up.texture;
    const bool drawable = up.texture != 0 && up.serial == texture->serial;
    if (drawable && !exact_) {
        if (!upload(texture, up, When::Soon)) sharpening_ = true;
        return up.texture;
    }
    upload(texture, up, When::Now);
    return up.texture;
}

unsigned GlRenderer::newTexture() {
    flush();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    // Pictures of any size: no mipmaps, clamped at the edges (as WebGL 1 asks).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Pixels, not points: on a dense screen the picture's 2x twin. From the
// page's decoder, band by band within the budget (all at once when needed
// now, the 1x picture if only that is decoded yet); else, when needed now,
// from the engine's, whose copy of the pixels is let go once WebGL has them
// (it decodes them again if ever asked). True once a copy to draw is there.
bool GlRenderer::upload(const Texture* texture, Uploaded& up, When when) {
    std::string file;
    int rows = 0;
    const Decoded state = decoded(texture, file, rows);
    if (state == Decoded::Ready && fill(texture, up, file, rows, texture->densityNow(), when)) return true;
    if (when == When::Soon) return false;
    // Needed now, its twin not decoded yet: the picture itself, if the
    // browser has it, is drawn until the twin is up.
    if (texture->densityNow() == 2 && !exact_) {
        const std::string own = assetPath(texture->file);
        int w = 0, h = 0;
        if (roomclean_picture(own.c_str(), &w, &h) == static_cast<int>(Decoded::Ready) &&
            w == texture->width && h == texture->height && fill(texture, up, own, h, 1, When::Now))
            return true;
    }
    release(up);
    up = Uploaded{};
    up.serial = texture->serial;
    up.broken = true;
    const unsigned name = newTexture();
    texture->lendPixels([&](const uint8_t* rgba, int w, int h) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        up.texture = name;
        up.broken = false;
        up.bytes = static_cast<std::size_t>(w) * h * 4;
        bytesHeld_ += up.bytes;
        ++fromEngine_;
    });
    // A picture with no pixels to upload is not tried again.
    if (up.texture == 0) {
        glDeleteTextures(1, &name);
        boundTexture_ = 0;
    }
    up.density = texture->density();
    roomclean_picture_done(file.c_str());
    return true;
}

// The decoded picture in `file` (`rows` high, at `density`) up band by
// band, within the budget unless needed now; true once it is all up and
// drawn from then on.
bool GlRenderer::fill(const Texture* texture, Uploaded& up, const std::string& file, int rows, int density,
                      When when) {
    if (up.filling != 0 && up.fillingFile != file) dropFilling(up);
    if (up.filling == 0) {
        up.filling = newTexture();
        up.fillingFile = file;
        up.rowsUp = 0;
    } else {
        flush();
        glBindTexture(GL_TEXTURE_2D, up.filling);
        boundTexture_ = up.filling;
    }
    const int band =
        std::max<int>(1, static_cast<int>(kBandBytes / (std::size_t{4} * texture->width * density)));
    while (up.rowsUp < rows && (when == When::Now || withinBudget())) {
        const int went = roomclean_picture_rows(file.c_str(), up.rowsUp, band);
        if (went < 0) {
            // The decoded picture went away: asked for again, it is decoded again.
            dropFilling(up);
            return false;
        }
        up.rowsUp += went;
        ++bandsThisFrame_;
    }
    if (up.rowsUp < rows) return false;
    roomclean_picture_done(file.c_str());
    const unsigned whole = std::exchange(up.filling, 0);
    release(up);
    up = Uploaded{};
    up.texture = whole;
    up.serial = texture->serial;
    up.density = density;
    up.bytes = static_cast<std::size_t>(texture->width) * texture->height * density * density * 4;
    bytesHeld_ += up.bytes;
    ++fromBrowser_;
    return true;
}

void GlRenderer::dropFilling(Uploaded& up) {
    if (up.filling == 0) return;
    flush();
    glDeleteTextures(1, &up.filling);
    if (boundTexture_ == up.filling) boundTexture_ = 0;
    up.filling = 0;
    up.rowsUp = 0;
}

void GlRenderer::release(Uploaded& up) {
    dropFilling(up);
    if (up.texture == 0) return;
    flush();
    glDeleteTextures(1, &up.texture);
    if (boundTexture_ == up.texture) boundTexture_ = 0;
    bytesHeld_ -= up.bytes;
    up.texture = 0;
    up.bytes = 0;
}

}  // namespace eng::web
