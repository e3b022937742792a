#include "engine/render/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace eng::render {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr double kFixedOne = 65536.0;  // texel coordinates step in 16.16 fixed point

// Every channel times f / 255, rounded, two channels per multiply.
inline uint32_t scaled(uint32_t x, uint32_t f) {
    uint32_t rb = (x & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t v = a * b + 128;
    return (v + (v >> 8)) >> 8;
}

// Channel by channel, stopping at 255.
inline uint32_t addSaturated(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0x00FF00FFu) + (y & 0x00FF00FFu);
    const uint32_t rbOver = rb & 0x01000100u;
    rb = (rb | (rbOver - (rbOver >> 8))) & 0x00FF00FFu;
    uint32_t g = (x & 0x0000FF00u) + (y & 0x0000FF00u);
    if (g & 0x00010000u) g = 0x0000FF00u;
    return rb | g;
}

inline uint32_t over(uint32_t dst, uint32_t src) { return (src + scaled(dst, 255 - (src >> 24))) | kOpaque; }

uint32_t premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
}

// Four pixels at a time through the compiler's vector types (SSE2 on
// x86-64, NEON on ARM), worked on as two pairs with a 16-bit lane per
// channel: the same arithmetic as the one-pixel forms above, lane by lane.
static_assert(std::endian::native == std::endian::little, "0xAARRGGBB is B, G, R, A in memory");
using Quad = uint8_t __attribute__((vector_size(16)));   // four pixels, B G R A each
using Pair = uint16_t __attribute__((vector_size(16)));  // two of them, a lane a channel
using Half = uint8_t __attribute__((vector_size(8)));

inline Quad load4(const uint32_t* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
inline void store4(uint32_t* p, Quad q) { std::memcpy(p, &q, sizeof q); }
inline Pair low(Quad q) {
    return __builtin_convertvector(__builtin_shufflevector(q, q, 0, 1, 2, 3, 4, 5, 6, 7), Pair);
}
inline Pair high(Quad q) {
    return __builtin_convertvector(__builtin_shufflevector(q, q, 8, 9, 10, 11, 12, 13, 14, 15), Pair);
}
inline Quad join(Pair lo, Pair hi) {
    const Half l = __builtin_convertvector(lo, Half), h = __builtin_convertvector(hi, Half);
    return __builtin_shufflevector(l, h, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
// Each pixel's alpha in all four of its lanes.
inline Pair alphas(Pair p) { return __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7); }
// x * f / 255, rounded, lane by lane (as scaled() does).
inline Pair scaled2(Pair x, Pair f) {
    const Pair v = x * f + 0x80;
    return (v + (v >> 8)) >> 8;
}
inline Pair over2(Pair d, Pair t) { return t + scaled2(d, 255 - alphas(t)); }
// Channel by channel, stopping at 255.
inline Pair addSaturated2(Pair d, Pair t) {
    const Pair sum = d + t;
    return sum > 255 ? Pair{} + 255 : sum;
}
const Quad kOpaqueQuad = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

// What a tint does to a premultiplied texel: each colour channel times its
// tint and the opacity, alpha times the opacity (factors out of 256).
struct Tint {
    uint32_t r, g, b, a;
    explicit Tint(Rgba c)
        : r(out256(mul255(c.r, c.a))),
          g(out256(mul255(c.g, c.a))),
          b(out256(mul255(c.b, c.a))),
          a(out256(c.a)) {}
    static uint32_t out256(uint32_t f) { return f + (f >> 7); }
    uint32_t operator()(uint32_t t) const {
        return (((t >> 24) * a >> 8) << 24) | ((((t >> 16) & 0xFF) * r >> 8) << 16) |
               ((((t >> 8) & 0xFF) * g >> 8) << 8) | ((t & 0xFF) * b >> 8);
    }
    Pair operator()(Pair t) const {
        const uint16_t B = static_cast<uint16_t>(b), G = static_cast<uint16_t>(g),
                       R = static_cast<uint16_t>(r), A = static_cast<uint16_t>(a);
        const Pair factors = {B, G, R, A, B, G, R, A};
        return (t * factors) >> 8;
    }
};

// The ways a texel lands on a target pixel: one at a time, and four at a
// time (the same result). A texel that is fully clear leaves the target as
// it is, except when copying: four of them are skipped.
inline bool clear4(const uint32_t* t) { return ((t[0] | t[1] | t[2] | t[3]) >> 24) == 0; }

struct Copy {
    static constexpr bool kSkipsClear = false;
    void operator()(uint32_t& d, uint32_t t) const { d = t | kOpaque; }
    Quad operator()(Quad, Quad t) const { return t | kOpaqueQuad; }
};
struct Over {
    static constexpr bool kSkipsClear = true;
    void operator()(uint32_t& d, uint32_t t) const {
        const uint32_t a = t >> 24;
        if (a == 255)
            d = t;
        else if (a != 0)
            d = over(d, t);
    }
    Quad operator()(Quad d, Quad t) const {
        return join(over2(low(d), low(t)), over2(high(d), high(t))) | kOpaqueQuad;
    }
};
struct TintedOver {
    static constexpr bool kSkipsClear = true;
    Tint tint;
    void operator()(uint32_t& d, uint32_t t) const {
        if ((t >> 24) == 0) return;
        t = tint(t);
        if (t >> 24) d = over(d, t);
    }
    Quad operator()(Quad d, Quad t) const {
        return join(over2(low(d), tint(low(t))), over2(high(d), tint(high(t)))) | kOpaqueQuad;
    }
};
struct Add {
    static constexpr bool kSkipsClear = true;
    void operator()(uint32_t& d, uint32_t t) const {
        if (t >> 24) d = addSaturated(d, t) | kOpaque;
    }
    Quad operator()(Quad d, Quad t) const {
        return join(addSaturated2(low(d), low(t)), addSaturated2(high(d), high(t))) | kOpaqueQuad;
    }
};
struct TintedAdd {
    static constexpr bool kSkipsClear = true;
    Tint tint;
    void operator()(uint32_t& d, uint32_t t) const {
        if (t >> 24) d = addSaturated(d, tint(t)) | kOpaque;
    }
    Quad operator()(Quad d, Quad t) const {
        return join(addSaturated2(low(d), tint(low(t))), addSaturated2(high(d), tint(high(t)))) | kOpaqueQuad;
    }
};

// n pixels from the texels `fetch()` hands out one after the other, four at
// a time where it can.
template <class Op, class Fetch>
void blend(uint32_t* d, int n, Op op, Fetch fetch) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint32_t t[4] = {fetch(), fetch(), fetch(), fetch()};
        if (Op::kSkipsClear && clear4(t)) continue;
        store4(d + i, op(load4(d + i), load4(t)));
    }
    for (; i < n; ++i) op(d[i], fetch());
}

// Where the texel coordinate `u0 + k * x` lies in [from, to): the interval
// of x. False when it never does.
bool inside(double u0, double k, double from, double to, double& lo, double& hi) {
    if (from >= to) return false;
    if (std::fabs(k) < 1e-12) {
        if (u0 < from || u0 >= to) return false;
        lo = -1e30;
        hi = 1e30;
        return true;
    }
    const double a = (from - u0) / k, b = (to - u0) / k;
    lo = std::min(a, b);
    hi = std::max(a, b);
    return true;
}

struct Mapping {
    // Texel coordinates of the target pixel centre (x + 0.5, y + 0.5):
    // u = u0 + ux * (x + 0.5) + uy * (y + 0.5), v likewise.
    double u0, ux, uy, v0, vx, vy;
    // The texels drawn: [uFrom, uLimit) x [vFrom, vLimit).
    double uFrom, uLimit, vFrom, vLimit;
};

// The target pixels [x0, x1) of a row whose centres lie in [lo, hi).
bool span(const PixelRect& box, double lo, double hi, int& x0, int& x1) {
    x0 = std::max(box.x0, static_cast<int>(std::ceil(std::max(lo - 0.5, -1e9))));
    x1 = std::min(box.x1, static_cast<int>(std::ceil(std::min(hi - 0.5, 1e9))));
    return x0 < x1;
}

int32_t fixedPoint(double v) { return static_cast<int32_t>(std::floor(v * kFixedOne)); }

// One row of n pixels from texel (u, v) in steps of (du, dv), 16.16 each.
// The span was cut to the picture, so only rounding can stray past its
// edges: when neither end does, nothing in between does either.
template <class Op>
void row(uint32_t* d, int n, const Picture& p, int32_t u, int32_t v, int32_t du, int32_t dv, Op op) {
    const int w = p.width, h = p.height;
    const uint32_t* texels = p.texels.data();
    const int32_t ue = u + du * (n - 1), ve = v + dv * (n - 1);
    const bool within = std::min(u, ue) >= 0 && (std::max(u, ue) >> 16) < w && std::min(v, ve) >= 0 &&
                        (std::max(v, ve) >> 16) < h;
    if (dv == 0 && within) {
        const uint32_t* line = texels + static_cast<std::ptrdiff_t>(v >> 16) * w;
        if (du == 65536) {
            const uint32_t* src = line + (u >> 16);
            if constexpr (std::is_same_v<Op, Copy>)
                std::memcpy(d, src, sizeof(uint32_t) * n);
            else
                blend(d, n, op, [&src] { return *src++; });
            return;
        }
        blend(d, n, op, [&] {
            const uint32_t t = line[u >> 16];
            u += du;
            return t;
        });
        return;
    }
    if (within) {
        blend(d, n, op, [&] {
            const uint32_t t = texels[static_cast<std::ptrdiff_t>(v >> 16) * w + (u >> 16)];
            u += du;
            v += dv;
            return t;
        });
        return;
    }
    blend(d, n, op, [&] {
        const int tu = std::clamp(u >> 16, 0, w - 1), tv = std::clamp(v >> 16, 0, h - 1);
        u += du;
        v += dv;
        return texels[static_cast<std::ptrdiff_t>(tv) * w + tu];
    });
}

template <class Op>
void rasterize(const PixelTarget& target, const PixelRect& box, const Picture& picture, const Mapping& m,
               Op op) {
    const int32_t du = static_cast<int32_t>(std::lround(m.ux * kFixedOne));
    const int32_t dv = static_cast<int32_t>(std::lround(m.vx * kFixedOne));
    // Upright (or flipped): each target row shows one picture row, and only
    // that row's visible texels need visiting.
    const bool upright = m.vx == 0;
    for (int y = box.y0; y < box.y1; ++y) {
        const double cy = y + 0.5;
        const double ur = m.u0 + m.uy * cy, vr = m.v0 + m.vy * cy;
        double ulo, uhi, vlo = -1e30, vhi = 1e30;
        if (upright) {
            if (vr < m.vFrom || vr >= m.vLimit) continue;
            const int tv = std::min(static_cast<int>(vr), picture.height - 1);
            const double to = std::min<double>(picture.rowEnd[tv], m.uLimit);
            if (!inside(ur, m.ux, picture.rowStart[tv], to, ulo, uhi)) continue;
        } else if (!inside(ur, m.ux, m.uFrom, m.uLimit, ulo, uhi) ||
                   !inside(vr, m.vx, m.vFrom, m.vLimit, vlo, vhi)) {
            continue;
        }
        int x0, x1;
        if (!span(box, std::max(ulo, vlo), std::min(uhi, vhi), x0, x1)) continue;
        const double cx = x0 + 0.5;
        row(&target.at(x0, y), x1 - x0, picture, fixedPoint(ur + m.ux * cx), fixedPoint(vr + m.vx * cx), du,
            dv, op);
    }
}

}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Picture makePicture(const uint8_t* rgba, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.opaque = true;
    p.texels.resize(static_cast<std::size_t>(width) * height);
    p.rowStart.assign(height, 0);
    p.rowEnd.assign(height, 0);
    for (int y = 0; y < height; ++y) {
        int first = width, end = 0;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const uint8_t* c = rgba + 4 * i;
            p.texels[i] = premultiplied(c[0], c[1], c[2], c[3]);
            p.opaque = p.opaque && c[3] == 255;
            if (c[3] != 0) {
                first = std::min(first, x);
                end = x + 1;
            }
        }
        if (end > 0) {
            p.rowStart[y] = first;
            p.rowEnd[y] = end;
            p.shape = p.shape.empty() ? PixelRect{first, y, end, y + 1}
                                      : PixelRect{std::min(p.shape.x0, first), p.shape.y0,
                                                  std::max(p.shape.x1, end), y + 1};
        }
    }
    return p;
}

void fillRect(const PixelTarget& target, const PixelRect& clip, Rgba color) {
    const PixelRect r = clip.intersect({0, 0, target.width, target.height});
    if (r.empty() || color.a == 0) return;
    const uint32_t c = premultiplied(color.r, color.g, color.b, color.a);
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* d = &target.at(r.x0, y);
        if (color.a == 255)
            std::fill(d, d + (r.x1 - r.x0), c);
        else
            for (int x = r.x0; x < r.x1; ++x, ++d) *d = over(*d, c);
    }
}

void drawPicture(const PixelTarget& target, const PixelRect& clip, const Picture& picture,
                 const Transform& toPixels, Size size, float fraction, Rgba tint, Blend blend) {
    if (picture.width <= 0 || picture.height <= 0 || size.width <= 0 || size.height <= 0 || fraction <= 0 ||
        tint.a == 0)
        return;
    fraction = std::min(fraction, 1.0f);
    // Only the part of the picture that shows anything (a particle's star
    // leaves its corners clear): its box in local points, the picture's top
    // row at the top.
    const PixelRect& shape = picture.shape;
    const double uFrom = shape.x0,
                 uTo = std::min<double>(shape.x1, picture.width * static_cast<double>(fraction));
    if (shape.empty() || uFrom >= uTo) return;
    const float pointsPerU = size.width / static_cast<float>(picture.width);
    const float pointsPerV = size.height / static_cast<float>(picture.height);
    const float left = static_cast<float>(uFrom) * pointsPerU, right = static_cast<float>(uTo) * pointsPerU;
    const float bottom = size.height - static_cast<float>(shape.y1) * pointsPerV;
    const float top = size.height - static_cast<float>(shape.y0) * pointsPerV;
    const Rect bounds = toPixels.applyToRect({left, bottom, right - left, top - bottom});
    // A pixel more on each side, for the rounding of these points: which
    // pixels are drawn is worked out exactly row by row below.
    PixelRect box{
        static_cast<int>(std::floor(bounds.minX())) - 1, static_cast<int>(std::floor(bounds.minY())) - 1,
        static_cast<int>(std::ceil(bounds.maxX())) + 1, static_cast<int>(std::ceil(bounds.maxY())) + 1};
    box = box.intersect(clip).intersect({0, 0, target.width, target.height});
    if (box.empty()) return;

    // From a target pixel back to the picture, in double: local point by the
    // inverse transform, then texels (rows from the top).
    const double a = toPixels.a, b = toPixels.b, c = toPixels.c, d = toPixels.d;
    const double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return;  // collapsed to a line: nothing to see
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double itx = -(ia * toPixels.tx + ic * toPixels.ty), ity = -(ib * toPixels.tx + id * toPixels.ty);
    const double su = picture.width / static_cast<double>(size.width);
    const double sv = picture.height / static_cast<double>(size.height);
    Mapping m;
    m.ux = su * ia;
    m.uy = su * ic;
    m.u0 = su * itx;
    m.vx = -sv * ib;
    m.vy = -sv * id;
    m.v0 = sv * (size.height - ity);
    m.uFrom = uFrom;
    m.uLimit = uTo;
    m.vFrom = shape.y0;
    m.vLimit = shape.y1;

    const bool plain = tint == Rgba{};
    if (blend == Blend::Additive) {
        if (plain)
            rasterize(target, box, picture, m, Add{});
        else
            rasterize(target, box, picture, m, TintedAdd{Tint(tint)});
    } else if (!plain) {
        rasterize(target, box, picture, m, TintedOver{Tint(tint)});
    } else if (picture.opaque) {
        rasterize(target, box, picture, m, Copy{});
    } else {
        rasterize(target, box, picture, m, Over{});
    }
}

}  // namespace eng::render
