// What one frame shows, as a flat list of quads in drawing order: every
// renderer (the window's, the offscreen screenshots', the browser's) draws
// this list, and a face compares it with the last frame's to learn whether
// anything visible changed and where.
//
// A quad is a picture (or a solid colour) over a local rectangle (0, 0) to
// (size.width * fraction, size.height), taken to canvas points by its
// transform; the picture's top row is at local y = size.height. Its colour
// tints the picture and its alpha is the quad's opacity. Two lists that are
// equal draw the same pixels.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/geometry.h"

namespace eng {

struct Texture;
class Node;

enum class Blend : uint8_t {
    Normal,    // source over: the designer's (src alpha, one minus src alpha)
    Additive,  // glow: (src alpha, one)
};

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct DrawQuad {
    const Texture* texture = nullptr;  // null: a solid rectangle of `color`
    Transform toCanvas;
    Size size;
    float fraction = 1;  // the left part of the picture shown (progress bars)
    Rgba color;
    Blend blend = Blend::Normal;

    bool operator==(const DrawQuad&) const = default;
    // The quad's axis-aligned box on the canvas.
    Rect bounds() const;
    // Covers every canvas point of `r` with opaque pixels, so nothing drawn
    // before it shows there.
    bool covers(const Rect& r) const;
};

struct DrawList {
    std::vector<DrawQuad> quads;
    void clear() { quads.clear(); }
    bool operator==(const DrawList&) const = default;
};

// Appends what the director shows now: the running scene, or the fade's
// scene under its black veil. `canvas` is the canvas size in points.
void appendFrame(DrawList& out, Size canvas);
// Appends one tree (and nothing for null), placed by its parents if any.
void appendTree(DrawList& out, const Node* root);

// The canvas rectangles outside which `before` and `after` draw the same
// pixels; empty when the lists are equal. Overlapping rectangles are merged,
// and many small ones become their common box.
std::vector<Rect> changedRegions(const DrawList& before, const DrawList& after);

// The index of the last quad that covers `r` entirely with opaque pixels:
// drawing `r` can start there, with nothing to clear. -1 when none does.
int lastCovering(const DrawList& list, const Rect& r);

// The pictures a list draws.
std::unordered_set<const Texture*> picturesIn(const DrawList& list);

// One screen's pictures at a time. A renderer keeps its own copy of every
// picture it has drawn (the decoded pixels are given back); after the
// director has let a screen go, the copies of pictures that the frame now
// drawn does not show can go too, so leaving a room frees its pictures (a
// later screen that shows one decodes it again). At twice the pixels a
// room's pictures are four times the bytes, so this keeps the 2x window to
// about one room's worth.
class ScreenSweep {
public:
    // True, once, when a screen has been let go since the last call.
    bool due();
    // When due: erases from `copies` (keyed by picture) every picture that
    // `shown` does not draw, handing each copy to `drop` first. True when it
    // swept.
    template <class Copies, class Drop>
    bool prune(const DrawList& shown, Copies& copies, Drop drop) {
        if (!due()) return false;
        const auto kept = picturesIn(shown);
        for (auto it = copies.begin(); it != copies.end();) {
            if (kept.count(it->first) != 0) {
                ++it;
                continue;
            }
            drop(it->second);
            it = copies.erase(it);
        }
        return true;
    }

private:
    uint64_t seen_ = 0;
};

}  // namespace eng
