// What a small child's finger and eye meet in every listed room, read from
// the rooms' own tables and the pictures' own pixels:
// - a hint arrow never covers the target it points at, at any point of its
//   bob and at either picture density, and where targets lie close together
//   it leaves most of the one under it in sight;
// - a piece of rubbish is drawn filling its box, and its box is as large as
//   the others' middles allow (up to 90 points), so that a tap beside it
//   still takes it and a tap on another's middle takes that one;
// - a piece or a toy lands when let go anywhere over a place half as large
//   again as the piece itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/base/room_registry.h"
#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "engine/texture.h"
#include "kit/Room.h"
#include "room_scenes.h"
#include "tools/players/room_plan.h"
#include "tools/players/scene.h"

namespace {

using players::Task;

constexpr float kRubbishSide = 90;     // a box side where nothing is in the way
constexpr float kMiddleClearance = 6;  // another item's middle stays this far outside a box
constexpr float kOldSide = 60;         // no pick-up box is smaller than the smallest used to be
constexpr float kDropZoneFactor = 1.5f;
constexpr float kFillShare = 0.9f;           // rubbish covers this much of its box each way
constexpr float kHiddenShareMax = 1 / 3.0f;  // of a neighbour's drawing under the arrows, at most
constexpr int kBobSamples = 11;

using TargetsTest = RoomScenesTest;

// The picture's alpha under a point of the sprite's parent; 0 outside it.
int alphaAt(const eng::Sprite& sprite, eng::Vec2 at) {
    const eng::Texture* tex = sprite.getTexture();
    if (tex == nullptr) return 0;
    const eng::Vec2 p = sprite.nodeToParentTransform().inverse().apply(at);
    const int k = tex->density();
    const int x = static_cast<int>(p.x * k), y = static_cast<int>((tex->height - p.y) * k);
    if (x < 0 || y < 0 || x >= tex->pixelWidth() || y >= tex->pixelHeight()) return 0;
    const std::vector<uint8_t>& rgba = tex->pixels();
    return rgba[(static_cast<std::size_t>(y) * tex->pixelWidth() + x) * 4 + 3];
}

// The box, in the sprite's parent, around every pixel of its picture that
// is not fully transparent.
eng::Rect drawnBox(const eng::Sprite& sprite) {
    const eng::Texture* tex = sprite.getTexture();
    if (tex == nullptr) return {};
    const std::vector<uint8_t>& rgba = tex->pixels();
    const int w = tex->pixelWidth(), h = tex->pixelHeight(), k = tex->density();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    const float s = 1.0f / static_cast<float>(k), top = static_cast<float>(tex->height);
    const eng::Rect local(x0 * s, top - (y1 + 1) * s, (x1 + 1 - x0) * s, (y1 + 1 - y0) * s);
    return sprite.nodeToParentTransform().applyToRect(local);
}

// How far apart two boxes are (0 when they touch or overlap).
float gap(const eng::Rect& a, const eng::Rect& b) {
    const float dx = std::max({0.0f, b.minX() - a.maxX(), a.minX() - b.maxX()});
    const float dy = std::max({0.0f, b.minY() - a.maxY(), a.minY() - b.maxY()});
    return std::max(dx, dy);
}
bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// A target's box as it is when the child sees it: one that grows from
// nothing (a flower) at its full size.
eng::Rect targetBox(eng::Sprite& target) {
    if (target.getScaleX() != 0) return target.getBoundingBox();
    target.setScale(1);
    const eng::Rect box = target.getBoundingBox();
    target.setScale(0);
    return box;
}

// The arrow at a point of its bob: 0 at its top, 1 at the bottom.
void placeInBob(eng::Sprite& arrow, const kit::ArrowHint& hint, float t) {
    const eng::Vec2 over = hint.over->getPosition();
    const float lift = hint.placement.lift + (hint.placement.sink - hint.placement.lift) * t;
    arrow.setPosition(over.x, over.y + lift);
}

const eng::Sprite* spriteBelow(const eng::Node* layer, const std::string& name) {
    return dynamic_cast<const eng::Sprite*>(players::findBelow(layer, name));
}

TEST_F(TargetsTest, HintArrowsNeverCoverTheirOwnTargetThroughTheBob) {
    for (int density : {1, 2}) {
        eng::TextureCache::instance().setDensity(density);
        for (const RoomInfo& room : gameRooms()) {
            auto* layer = dynamic_cast<kit::Room*>(open(room));
            ASSERT_NE(layer, nullptr) << room.className;
            float least = 1e9f;
            for (const kit::Stage& stage : layer->stageTable())
                for (const kit::ArrowHint& hint : stage.hints) {
                    SCOPED_TRACE(std::string(room.className) + " stage " + std::to_string(stage.number) +
                                 " " + hint.arrow->getName() + " over " + hint.over->getName() +
                                 " at density " + std::to_string(density));
                    const eng::Rect target = targetBox(*hint.over);
                    for (float t : {0.0f, 1.0f}) {
                        placeInBob(*hint.arrow, hint, t);
                        const eng::Rect drawn = drawnBox(*hint.arrow);
                        ASSERT_GT(drawn.size.width, 0);
                        EXPECT_FALSE(overlaps(drawn, target))
                            << "arrow at " << drawn.minY() << ".." << drawn.maxY() << ", target at "
                            << target.minY() << ".." << target.maxY();
                        least = std::min(least, gap(drawn, target));
                    }
                }
            if (density == 1)
                std::printf("[ figures  ] %s: arrows clear their targets by %.1f points or more\n",
                            room.className, least);
        }
    }
}

TEST_F(TargetsTest, HintArrowsLeaveTheTargetsUnderThemInSight) {
    for (const RoomInfo& room : gameRooms()) {
        auto* layer = dynamic_cast<kit::Room*>(open(room));
        ASSERT_NE(layer, nullptr) << room.className;
        float worst = 0;
        for (const kit::Stage& stage : layer->stageTable()) {
            // All of a stage's arrows start together and bob in step.
            for (const kit::ArrowHint& under : stage.hints) {
                const eng::Rect box = targetBox(*under.over);
                if (under.over->getScaleX() == 0) continue;  // nothing drawn yet
                float hidden = 0;
                for (int s = 0; s < kBobSamples; ++s) {
                    const float t = static_cast<float>(s) / (kBobSamples - 1);
                    for (const kit::ArrowHint& hint : stage.hints) placeInBob(*hint.arrow, hint, t);
                    int drawn = 0, covered = 0;
                    for (float y = box.minY() + 0.5f; y < box.maxY(); y += 1)
                        for (float x = box.minX() + 0.5f; x < box.maxX(); x += 1) {
                            if (alphaAt(*under.over, {x, y}) < 128) continue;
                            ++drawn;
                            for (const kit::ArrowHint& hint : stage.hints)
                                if (hint.over != under.over && alphaAt(*hint.arrow, {x, y}) >= 128) {
                                    ++covered;
                                    break;
                                }
                        }
                    if (drawn > 0) hidden = std::max(hidden, static_cast<float>(covered) / drawn);
                }
                EXPECT_LE(hidden, kHiddenShareMax) << room.className << " stage " << stage.number << ": "
                                                   << under.over->getName() << " is hidden under the arrows";
                worst = std::max(worst, hidden);
            }
        }
        std::printf("[ figures  ] %s: the arrows hide at most %.0f %% of a target under them\n",
                    room.className, 100 * worst);
    }
}

// Whether a box of w x h round `at` keeps every other middle outside it by
// the clearance, and stays on the canvas.
bool roomFor(eng::Vec2 at, float w, float h, const std::vector<eng::Vec2>& others) {
    if (at.x - w / 2 < 0 || at.x + w / 2 > 1024 || at.y - h / 2 < 0 || at.y + h / 2 > 768) return false;
    for (eng::Vec2 o : others)
        if (std::abs(o.x - at.x) < w / 2 + kMiddleClearance &&
            std::abs(o.y - at.y) < h / 2 + kMiddleClearance)
            return false;
    return true;
}

TEST_F(TargetsTest, RubbishFillsABoxAsLargeAsTheOthersAllow) {
    for (const RoomInfo& room : gameRooms()) {
        const eng::Node* layer = open(room);
        ASSERT_NE(layer, nullptr);
        for (const players::StagePlan& stage : players::planOf(layer).stages) {
            if (stage.task != Task::Bin) continue;
            std::vector<const eng::Sprite*> items;
            for (const std::string& name : stage.targets) items.push_back(spriteBelow(layer, name));
            for (std::size_t i = 0; i < items.size(); ++i) {
                SCOPED_TRACE(std::string(room.className) + " " + stage.targets[i]);
                ASSERT_NE(items[i], nullptr);
                const eng::Rect box = items[i]->getBoundingBox();
                const eng::Vec2 at = items[i]->getPosition();
                std::vector<eng::Vec2> others;
                for (std::size_t j = 0; j < items.size(); ++j)
                    if (j != i) others.push_back(items[j]->getPosition());
                EXPECT_GE(box.size.width, kOldSide);
                EXPECT_GE(box.size.height, kOldSide);
                for (eng::Vec2 o : others) EXPECT_FALSE(box.containsPoint(o)) << "another item's middle";
                // As large as allowed: a little wider or taller would be past
                // 90 points, off the canvas or too near another middle.
                const float w = box.size.width, h = box.size.height;
                if (w + 4 <= kRubbishSide) {
                    EXPECT_FALSE(roomFor(at, w + 4, h, others)) << "could be wider";
                }
                if (h + 4 <= kRubbishSide) {
                    EXPECT_FALSE(roomFor(at, w, h + 4, others)) << "could be taller";
                }
                const eng::Rect drawn = drawnBox(*items[i]);
                EXPECT_GE(drawn.size.width, kFillShare * w) << "the drawing leaves its box half empty";
                EXPECT_GE(drawn.size.height, kFillShare * h) << "the drawing leaves its box half empty";
            }
        }
    }
}

TEST_F(TargetsTest, PiecesLandOverAPlaceHalfAsLargeAgainAsThemselves) {
    int places = 0;
    for (const RoomInfo& room : gameRooms()) {
        const eng::Node* layer = open(room);
        ASSERT_NE(layer, nullptr);
        for (const players::StagePlan& stage : players::planOf(layer).stages) {
            if (stage.task != Task::Place) continue;
            for (std::size_t i = 0; i < stage.targets.size(); ++i) {
                SCOPED_TRACE(std::string(room.className) + " " + stage.targets[i]);
                const eng::Sprite* piece = spriteBelow(layer, stage.targets[i]);
                const eng::Sprite* place = spriteBelow(layer, stage.places[i]);
                ASSERT_NE(piece, nullptr);
                ASSERT_NE(place, nullptr);
                const eng::Rect drawn = drawnBox(*piece), zone = place->getBoundingBox();
                EXPECT_GE(zone.size.width, kDropZoneFactor * drawn.size.width);
                EXPECT_GE(zone.size.height, kDropZoneFactor * drawn.size.height);
                EXPECT_GE(piece->getBoundingBox().size.width, kOldSide);
                // A tap on a piece's middle takes that piece.
                for (const std::string& other : stage.targets) {
                    if (other == stage.targets[i]) continue;
                    EXPECT_FALSE(
                        spriteBelow(layer, other)->getBoundingBox().containsPoint(piece->getPosition()))
                        << other << " covers its middle";
                }
                ++places;
            }
        }
    }
    EXPECT_GT(places, 0);
}

}  // namespace
