/*
 * Flattens a node tree into quads in painting order, and compares two such lists to find which
 * parts of the canvas changed. appendFrame chooses the scene to show and lays the fade's veil on
 * top; appendTree hands the tree to a Builder, which carries each node's transform down to its
 * children. On finished lists, changedRegions returns separate boxes round the differences, and
 * lastCovering finds the topmost quad that hides whatever lies beneath it in a box.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/texture.h"

namespace eng {

namespace {

// Past this many separate rectangles one box round them all costs less to
// draw than walking the list once per rectangle.
constexpr std::size_t kMostRegions = 6;

// Clamping first keeps the cast in range; the rest rounds to the nearest step, so 0.5 becomes 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255)); }

// (src alpha | one, one) is the designer's additive glow; anything else blends normally.
Blend particleBlend(const ParticleDescription& d) {
    const bool additive = d.blendDestination == 1 && (d.blendSource == 770 || d.blendSource == 1);
    return additive ? Blend::Additive : Blend::Normal;
}

// The smallest box round both, including any gap between them.
Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

class Builder {
public:
    explicit Builder(DrawList& out) : out_(out) {}

    // Paints children of negative order, then the node itself, then the rest, so orders -1, 0, 2
    // put one child behind the node and two in front. The first loop stops at the first child that
    // is not negative, so the children must already be sorted by order. An invisible node hides
    // its whole subtree. Only the transform is handed down; a parent's opacity is not.
    void visit(const Node* node, const Transform& parentToCanvas) {
        if (!node->isVisible()) return;
        const Transform toCanvas = parentToCanvas * node->nodeToParentTransform();
        const std::vector<Node*>& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], toCanvas);
        ownPicture(node, toCanvas);
        for (; i < children.size(); ++i) visit(children[i], toCanvas);
    }

private:
    void ownPicture(const Node* node, const Transform& toCanvas) {
        const int opacity = node->getOpacity();
        if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
            picture(sprite->getTexture(), toCanvas, sprite->getContentSize(), 1, opacity);
        } else if (const auto* bar = dynamic_cast<const ProgressBar*>(node)) {
            const Sprite* inner = bar->getSprite();
            if (inner == nullptr) return;
            // The inner sprite lends its picture and opacity, while place and size come from the
            // bar. Two opacities of 128 multiply to 128 * 128 / 255 = 64.
            picture(inner->getTexture(), toCanvas, bar->getContentSize(), bar->getPercentage() / 100,
                    opacity * inner->getOpacity() / 255);
        } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(node)) {
            particles(*emitter);
        }
    }

    void picture(const Texture* texture, const Transform& toCanvas, Size size, float fraction, int alpha) {
        if (texture == nullptr || alpha <= 0 || fraction <= 0 || size.width <= 0 || size.height <= 0) return;
        // Scaled to nothing: no pixel to draw.
        if (toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c == 0) return;
        DrawQuad q;
        q.texture = texture;
        q.toCanvas = toCanvas;
        q.size = size;
        // A bar past 100 percent is drawn full and never wider than its size.
        q.fraction = std::min(fraction, 1.0f);
        q.color.a = static_cast<uint8_t>(std::min(alpha, 255));
        out_.quads.push_back(q);
    }

    // Particles live on the canvas, whatever the emitter's transform; their
    // sizes already carry the emitter's scale from the moment of emission.
    void particles(const ParticleEmitter& emitter) {
        const int opacity = emitter.getOpacity();
        if (opacity == 0 || emitter.getTexture() == nullptr) return;
        const Blend blend = particleBlend(emitter.getDescription());
        for (const Particle& p : emitter.getParticles()) {
            const float half = p.size / 2;
            if (half <= 0 || p.color[3] <= 0) continue;
            DrawQuad q;
            q.texture = emitter.getTexture();
            Transform t = Transform::translation(p.pos.x, p.pos.y);
            if (p.rotation != 0) t = t * Transform::rotationClockwise(p.rotation);
            // Read from right to left: the quad's centre is moved to the origin, turned there,
            // then moved to the particle's position. A particle of size 10 at (50, 50) without
            // rotation covers 45 to 55 on both axes.
            q.toCanvas = t * Transform::translation(-half, -half);
            q.size = {2 * half, 2 * half};
            q.color = {toByte(p.color[0]), toByte(p.color[1]), toByte(p.color[2]),
                       static_cast<uint8_t>(toByte(p.color[3]) * opacity / 255)};
            q.blend = blend;
            // Integer division can bring a faint particle down to zero, as in 1 * 200 / 255, so
            // alpha is tested again after the emitter's opacity is applied.
            if (q.color.a > 0) out_.quads.push_back(q);
        }
    }

    DrawList& out_;
};

}  // namespace

// The fraction cuts the width alone: a 200x20 quad at 0.25 is bounded as 50x20 before the
// transform.
Rect DrawQuad::bounds() const { return toCanvas.applyToRect({0, 0, size.width * fraction, size.height}); }

// True only if the quad surely hides everything under r. A quad without a texture is plain colour
// and passes the texture test.
bool DrawQuad::covers(const Rect& r) const {
    if (blend != Blend::Normal || color.a != 255 || fraction < 1) return false;
    if (texture != nullptr && !texture->isOpaque()) return false;
    // Only an upright (or flipped) rectangle fills its whole box.
    if (toCanvas.b != 0 || toCanvas.c != 0) return false;
    const Rect box = bounds();
    return box.minX() <= r.minX() && box.minY() <= r.minY() && box.maxX() >= r.maxX() &&
           box.maxY() >= r.maxY();
}

void appendTree(DrawList& out, const Node* root) {
    if (root == nullptr) return;
    const Node* parent = root->getParent();
    // Starting from the parent's world transform puts a subtree where it would appear in its full
    // tree.
    Builder(out).visit(root, parent ? parent->nodeToWorldTransform() : Transform::identity());
}

void appendFrame(DrawList& out, Size canvas) {
    const Director& director = Director::instance();
    const FadeState& fade = director.getFade();
    if (!fade.active) {
        appendTree(out, director.getRunningScene());
        return;
    }
    // The scenes change over at half time, when the veil is fully black, so the cut is not seen.
    appendTree(out, fade.showsIncoming() ? fade.incoming : fade.outgoing);
    const uint8_t veil = toByte(fade.blackness());
    if (veil == 0) return;
    DrawQuad q;
    q.size = canvas;
    q.color = {0, 0, 0, veil};
    out.quads.push_back(q);
}

std::vector<Rect> changedRegions(const DrawList& before, const DrawList& after) {
    const std::vector<DrawQuad>& a = before.quads;
    const std::vector<DrawQuad>& b = after.quads;
    // Outside every quad that differs, each pixel is drawn by the same
    // quads in the same order in both lists, so it does not change.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    // Both limits leave out the quads already matched at the head. Going from A B to A B B, the
    // head takes two; without the limits the tail would match B again and the unsigned counts
    // below would wrap round.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    std::vector<Rect> changed;
    auto add = [&changed](const DrawQuad& q) {
        const Rect r = q.bounds();
        if (r.size.width > 0 && r.size.height > 0) changed.push_back(r);
    };
    const std::size_t aEnd = a.size() - tail, bEnd = b.size() - tail;
    if (aEnd - head == bEnd - head) {
        // The same number of quads in between: only those that differ, in place.
        for (std::size_t i = head; i < aEnd; ++i)
            if (!(a[i] == b[i])) {
                // The old box needs repainting where the quad was, and the new one where it is
                // now.
                add(a[i]);
                add(b[i]);
            }
    } else {
        // With unequal counts the quads cannot be paired by position, so the whole middle of both
        // lists counts as changed.
        for (std::size_t i = head; i < aEnd; ++i) add(a[i]);
        for (std::size_t i = head; i < bEnd; ++i) add(b[i]);
    }

    std::vector<Rect> merged;
    for (Rect r : changed) {
        // Swallow every rectangle this one touches, until none is left.
        for (bool grew = true; grew;) {
            // Growing can reach boxes already passed over, so the scan restarts after each merge.
            // A box at x 0 to 25, y 0 to 5 misses one at x 12 to 18, y 8 to 9, but touches it
            // after taking in x 20 to 30, y 0 to 10.
            grew = false;
            for (std::size_t i = 0; i < merged.size(); ++i)
                if (merged[i].intersectsRect(r)) {
                    r = unite(r, merged[i]);
                    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i));
                    grew = true;
                    break;
                }
        }
        // At this point r touches none of the boxes in merged, so they stay separate from one
        // another.
        merged.push_back(r);
    }
    if (merged.size() > kMostRegions) {
        Rect all = merged.front();
        for (const Rect& r : merged) all = unite(all, r);
        merged.assign(1, all);
    }
    return merged;
}

int lastCovering(const DrawList& list, const Rect& r) {
    // Testing before decrementing lets the unsigned index visit 0 and then stop without wrapping.
    for (std::size_t i = list.quads.size(); i-- > 0;)
        if (list.quads[i].covers(r)) return static_cast<int>(i);
    return -1;
}

// Lists each texture once, however many quads use it. The set holds plain pointers and does not
// keep the textures alive.
std::unordered_set<const Texture*> picturesIn(const DrawList& list) {
    std::unordered_set<const Texture*> pictures;
    for (const DrawQuad& q : list.quads)
        if (q.texture != nullptr) pictures.insert(q.texture);
    return pictures;
}

// Answers true once per change of the count, so several screens left between two calls give a
// single true.
bool ScreenSweep::due() {
    const uint64_t left = Director::instance().getScreensLeft();
    if (left == seen_) return false;
    seen_ = left;
    return true;
}

}  // namespace eng
