// The room framework's mechanics. Sections, each under its
// "// ---- name ----" line:
//   set-up: the layout table, arrows, overlays
//   touches: began, moved, ended, the back key
//   the stage mechanics: call-in, pick-up, rub, spray, grow, bin, place,
//     tool return, stage completion, next-stage step
//   hints and the celebration
#include "kit/Room.h"

#include <optional>
#include <string>
#include <vector>

#include "app/base/globals.h"
#include "host/AppActivity.h"
#include "kit/Particle.h"
#include "menus/ExitPopoupView.h"
#include "menus/setting_penal.h"

namespace kit {

namespace {

// Seconds unless the name or the comment says otherwise.
constexpr float kPanelOutDelay = 0.1f;  // from the icon's tap to the panel's slide out
constexpr float kToolInDelay = 0.3f;    // from the icon's tap to the tool's (or bin's) slide in
constexpr float kSlideSeconds = 0.3f;
constexpr float kJunkReturnSeconds = 0.3f;
constexpr int kRespondsAbove = 49;  // opacity (of 255): a rubbed target responds while above this
// An item dropped on the bin rises kBinLiftPoints over it, spins
// kBinSpinDegrees and falls in, kBinStepSeconds for each of the three.
constexpr float kBinLiftPoints = 160;
constexpr float kBinSpinDegrees = 720;
constexpr float kBinStepSeconds = 0.3f;
constexpr float kBinFlightDelay = 0.2f;   // from the drop to the rise
constexpr float kBinSparkleDelay = 0.2f;  // from the end of the spin to the sparkle
constexpr float kBinLeavesAfter = 2;      // from the last drop to the bin's slide out
constexpr float kArrowStartDelay = 0.5f;  // from an arrow's showing to its first bob
constexpr float kArrowSinkSeconds = 2;
constexpr float kLevelBurstDelay = 0.4f;  // from the room's end to the level burst
constexpr uint8_t kOutlineOpacity = 180;  // of 255: a held piece's place as an outline
constexpr float kPlaceDelay = 0.3f;       // from a piece's drop on its place to its glide in
constexpr float kPlaceSeconds = 0.4f;
constexpr const char* kSprayMistFile = "sunscreenSpray.plist";
constexpr Point kSprayNozzle{153, 321};  // points, in the bottle's own picture
constexpr float kSprayRotationDegrees = -10;
constexpr float kArrowBackScale = 0.5f;  // a plain scale, as the arrows were first shown
// Between a tool brought back onto the canvas and a settings panel button,
// so that one tap never takes both.
constexpr float kButtonClearance = 10;

// How far a box from lo to hi must move to lie within 0..size (centred
// when it is larger).
float shiftInto(float lo, float hi, float size) {
    // With size 800, a box from 700 to 900 moves by -100 and one from -30 to 50 by 30. A box from
    // 0 to 1000 moves by -100 too, which leaves 100 hanging over each edge.
    if (hi - lo > size) return size / 2 - (lo + hi) / 2;
    if (lo < 0) return -lo;
    if (hi > size) return size - hi;
    return 0;
}

eng::Rect movedBy(const eng::Rect& r, eng::Vec2 by) {
    return {r.minX() + by.x, r.minY() + by.y, r.size.width, r.size.height};
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// How far a box must move to lie wholly on the canvas and at least
// kButtonClearance from every area of `keepClear`: the smallest such move,
// found by stepping past an area in the way (sideways, up or down) up to
// twice. Only onto the canvas when no such place is found.
eng::Vec2 returnShift(const eng::Rect& box, eng::Size canvas, const std::vector<eng::Rect>& keepClear) {
    const auto ontoCanvas = [&](eng::Vec2 by) {
        const eng::Rect b = movedBy(box, by);
        return by + eng::Vec2{shiftInto(b.minX(), b.maxX(), canvas.width),
                              shiftInto(b.minY(), b.maxY(), canvas.height)};
    };
    const eng::Vec2 onCanvas = ontoCanvas({0, 0});
    std::vector<eng::Vec2> tries{onCanvas};
    std::optional<eng::Vec2> best;
    const auto farther = [](eng::Vec2 a, eng::Vec2 b) {
        return a.x * a.x + a.y * a.y > b.x * b.x + b.y * b.y;
    };
    for (int steps = 0; steps <= 2 && !tries.empty(); ++steps) {
        std::vector<eng::Vec2> next;
        for (const eng::Vec2 by : tries) {
            const eng::Rect b = movedBy(box, by);
            bool clear = true;
            for (const eng::Rect& area : keepClear) {
                const float m = kButtonClearance;
                const eng::Rect near{area.minX() - m, area.minY() - m, area.size.width + 2 * m,
                                     area.size.height + 2 * m};
                if (!overlap(near, b)) continue;
                clear = false;
                for (const eng::Vec2 step :
                     {eng::Vec2{near.minX() - b.maxX(), 0}, eng::Vec2{near.maxX() - b.minX(), 0},
                      eng::Vec2{0, near.minY() - b.maxY()}, eng::Vec2{0, near.maxY() - b.minY()}})
                    next.push_back(ontoCanvas(by + step));
            }
            if (clear && (!best || farther(*best, by))) best = by;
        }
        tries = std::move(next);
    }
    return best.value_or(onCanvas);
}

// Puts the index in place of the first %d, so "a%d.png" with 3 becomes "a3.png". A name without %d
// is returned as it is, which lets single and numbered pictures share one table.
std::string fileFor(const char* format, int index) {
    std::string file = format;
    const std::size_t at = file.find("%d");
    if (at != std::string::npos) file.replace(at, 2, std::to_string(index));
    return file;
}

}  // namespace

// The shared slide of panel, tools and bin. It ends 0.3 seconds after its delay, and backOut
// carries it slightly past the goal before it settles.
eng::ActionPtr slideTo(float delay, eng::Vec2 to) {
    return eng::act::seq(eng::act::delay(delay), eng::act::backOut(eng::act::moveTo(kSlideSeconds, to)));
}

// Appends b after a and keeps both orders. The order matters in place stages, where a piece is
// known by its position in the list.
std::vector<Target> operator+(std::vector<Target> a, const std::vector<Target>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- set-up ----

bool Room::beginSetUp(int firstStage) {
    if (!eng::Layer::init()) return false;
    // Clears the flag in the store, so the host does not take a pop-up from an earlier screen as
    // still open.
    host::writeFlag(host::kKeyRectAds, false);
    registerKeyListener();
    // The scale factors must be known before any sprite is placed, because placeSprite multiplies
    // by them.
    computeScaleFactors();
    currentStage = firstStage;
    // Later steps use both overlays without a null check, so this has to run before any stage
    // mechanics.
    particleLayer = addOverlay(Particle::create(), "particleLayer");
    settingPanel = addOverlay(setting_penal::create(), "settingPanel");
    return true;
}

// Touches start only here. A room that places its sprites between beginSetUp and this call gets no
// touch while its sprite fields are still null.
void Room::endSetUp() {
    registerTouchListener();
    TouchOn();
}

eng::Sprite* Room::placeSprite(const SpriteRow& row) {
    eng::Sprite* sprite = eng::Sprite::create(fileFor(row.file, row.field.index));
    sprite->setName(entryName(row.field.name, row.field.index));
    sprite->setPosition(at(row.at));
    const SpriteLook& look = row.look;
    switch (look.scale) {
        case Scale::Canvas:
            sprite->setScale(POSX, POSY);
            break;
        case Scale::Zero:
            sprite->setScale(0);
            break;
        case Scale::Arrow:
            sprite->setScale(0.5f * POSX, 0.5f * POSY);
            break;
    }
    sprite->setVisible(look.shown == Shown::Yes);
    sprite->setOpacity(look.opacity);
    sprite->setRotation(look.rotation);
    addChild(sprite, look.z, look.tag);
    *row.field.into = sprite;
    return sprite;
}

void Room::placeSprites(std::span<const SpriteRow> rows) {
    for (const SpriteRow& row : rows) placeSprite(row);
}

void Room::placeArrows(SpriteArray arrows, eng::Sprite* const* over, int first, int last,
                       ArrowPlacement placement) {
    for (int i = first; i <= last && i < arrows.capacity; ++i) {
        if (i < 1 || over[i] == nullptr) continue;
        const eng::Vec2 target = over[i]->getPosition();
        const int tag = placement.firstTag < 0 ? -1 : placement.firstTag + i;
        // The lift is added to the placed target and is not scaled.
        eng::Sprite* arrow = placeSprite(
            {{&arrows.entries[i], arrows.name, i},
             kArrowImage,
             {0, 0},
             {.scale = Scale::Arrow, .shown = Shown::No, .tag = tag, .rotation = placement.rotation}});
        arrow->setPosition(target.x, target.y + placement.lift);
    }
}

// Call this after the junk is placed and before any of it can be dragged: returnTool sends a
// dropped item back to the place noted here.
void Room::recordJunkHomes(int count) {
    for (int i = 1; i <= count && i < kArrayCapacity; ++i)
        if (junkItem[i] != nullptr) junkHomePos[i] = junkItem[i]->getPosition();
}

// Looks a stage up by its number, not by its place in the list. Null means the current number has
// no stage, for instance after the last one, and the touch handlers then do nothing.
const Stage* Room::stageFor(int number) const {
    for (const Stage& stage : stages)
        if (stage.number == number) return &stage;
    return nullptr;
}

eng::Sprite* Room::junkAt(int index) const {
    return index >= 1 && index < kArrayCapacity ? junkItem[index] : nullptr;
}

// ---- touches ----

void Room::onTouchBegan(eng::Vec2 point) {
    // On its way out (its pop-up's yes or the panel's home came in this same
    // frame) the room takes no new touch, as its back key does not either.
    if (isExitShow || isLeavingScreen(this)) return;
    const Stage* stage = stageFor(currentStage);
    if (stage == nullptr) return;
    // A tap on the icon calls the tool in, and the same touch still goes on to pickUp.
    if (stage->callIn == CallIn::Panel && toolIcon != nullptr &&
        toolIcon->getBoundingBox().containsPoint(point))
        callIn(*stage);
    pickUp(*stage, point);
}

void Room::onTouchMoved(eng::Vec2 point) {
    if (!isToolPicked) return;
    const Stage* stage = stageFor(currentStage);
    if (stage == nullptr) return;
    workOn(*stage, point);
}

void Room::onTouchEnded(eng::Vec2 point) {
    (void)point;
    if (!isToolPicked) return;
    // The flag is already false when the drag itself finished the work, as finishStage, placePiece
    // and dropInBin clear it. The early return above then keeps a parked tool or a placed piece
    // from being sent back.
    isToolPicked = false;
    if (const Stage* stage = stageFor(currentStage)) returnTool(*stage);
}

void Room::onCleanup() {
    // A loop has no end of its own: whichever way the room was left, the
    // loops it started and nobody stopped go with it.
    for (int id : loopsStarted)
        if (eng::Audio::instance().isLooping(id)) eng::Audio::instance().stopEffect(id);
    loopsStarted.clear();
}

void Room::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack) return;
    // On its way out (its pop-up's yes came in this same frame) the room
    // neither stops the yes button's sound nor asks for a pop-up.
    if (isLeavingScreen(this)) return;
    eng::Audio::instance().stopAllEffects();
    // A pending hint must not show under the pop-up; running actions go on.
    unscheduleAllCallbacks();
    ExitPopoupView::openOver(this);
}

// ---- the stage mechanics ----

void Room::slidePanel(float delay, Point to) {
    // Panel and icon are separate sprites, so both get the same slide to stay together.
    toolPanel->runAction(slideTo(delay, at(to)));
    toolIcon->runAction(slideTo(delay, at(to)));
}

void Room::callIn(const Stage& stage) {
    playEffectAlone(kClickSound);
    slidePanel(kPanelOutDelay, kPanelHidden);
    if (stage.work == Work::Bin) {
        // The bin is two sprites that move as one; a binned item later drops in behind the front
        // one.
        dustbin->runAction(slideTo(kToolInDelay, at(kBinRest)));
        dustbinFront->runAction(slideTo(kToolInDelay, at(kBinRest)));
    } else if (stage.tool != nullptr) {
        // The picture is changed before the slide begins, so one sprite can serve as the tool of
        // several stages.
        if (stage.toolImage != nullptr) stage.tool->setTexture(stage.toolImage);
        stage.tool->runAction(slideTo(kToolInDelay, at(kToolRest)));
    }
    if (!stage.hints.empty()) scheduleOnce(&Room::ShowHint, stage.hintDelay);
    onToolCalledIn(stage);
}

bool Room::pickUp(const Stage& stage, eng::Vec2 point) {
    // currentStage moves on only after nextStageDelay, while cleanedCount is reset at once.
    // Without the finishedStage test the child could pick the tool up again in that gap.
    if (isToolPicked || finishedStage == stage.number || !canPickUp(stage)) return false;
    switch (stage.work) {
        case Work::Bin:
            // Lowest index first, so the lower of two overlapping items wins;
            // binned items (250) are never picked again.
            for (int i = 1; i <= stage.goal && i < kArrayCapacity; ++i) {
                eng::Sprite* item = junkItem[i];
                if (item == nullptr || item->getOpacity() != kUntouchedOpacity) continue;
                if (!item->getBoundingBox().containsPoint(point)) continue;
                playEffectAlone(kPickUpSound);
                pickedItemIndex = i;
                isToolPicked = true;
                return true;
            }
            return false;
        case Work::Place:
            return pickUpPiece(stage, point);
        case Work::Custom:
            return pickUpCustom(stage, point);
        default:
            if (stage.tool == nullptr || !stage.tool->getBoundingBox().containsPoint(point)) return false;
            playEffectAlone(kPickUpSound);
            if (stage.pickUpSound != nullptr) {
                const int id = eng::Audio::instance().playEffect(stage.pickUpSound, stage.pickUpSoundLoops);
                effectId = static_cast<unsigned int>(id);
                // Looping sounds are noted so that onCleanup can stop those still running when the
                // room is left.
                if (stage.pickUpSoundLoops) loopsStarted.push_back(id);
            }
            isToolPicked = true;
            return true;
    }
}

// One step of a drag. Junk and custom stages look after their own completion, while the others
// compare cleanedCount with the goal once the step is done. A goal of 0 switches that comparison
// off.
void Room::workOn(const Stage& stage, eng::Vec2 point) {
    switch (stage.work) {
        case Work::Bin:
            dragJunk(stage, point);
            return;
        case Work::Place:
            dragPiece(stage, point);
            if (stage.goal > 0 && cleanedCount >= stage.goal) reachGoal(stage);
            return;
        case Work::Custom:
            dragCustom(stage, point);
            return;
        default:
            break;
    }
    if (stage.tool == nullptr) return;
    // The tool has to move before the targets are tested, because Hit::ToolBox compares the tool's
    // new box with theirs.
    stage.tool->setPosition(point + stage.offset);
    stage.tool->setLocalZOrder(kDragZ);
    switch (stage.work) {
        case Work::Rub:
            rubTargets(stage, point);
            break;
        case Work::Spray:
            sprayTargets(stage, point);
            break;
        case Work::Grow:
            growTargets(stage);
            break;
        default:
            break;
    }
    // One step can finish several targets, so the count may jump past the goal: with goal 3 and
    // count 2, two more make 4. Hence at least, not equal.
    if (stage.goal > 0 && cleanedCount >= stage.goal) reachGoal(stage);
}

// Hit::ToolBox ignores the point and needs a tool, which workOn has checked by then. The other way
// tests the finger's point alone.
bool Room::hits(const Stage& stage, const Target& target, eng::Vec2 point) const {
    if (target.sprite == nullptr) return false;
    if (stage.hit == Hit::ToolBox)
        return stage.tool->getBoundingBox().intersectsRect(target.sprite->getBoundingBox());
    return target.sprite->getBoundingBox().containsPoint(point);
}

void Room::rubTargets(const Stage& stage, eng::Vec2 point) {
    for (const Target& target : stage.targets) {
        if (!hits(stage, target, point) || target.sprite->getOpacity() <= kRespondsAbove) continue;
        onTargetHit(stage, target);
        rubSoundGate(stage.sound, stage.gate);
        // The opacity is at least 50 here, so a step of up to 50 cannot wrap round; a step of 60
        // taken from 50 would come out as 246. At 49 or less a target stops responding, so the
        // clearing test below has to catch it on this same move.
        target.sprite->setOpacity(static_cast<uint8_t>(target.sprite->getOpacity() - stage.step));
        if (target.sprite->getOpacity() < kClearedBelow) {
            target.sprite->setOpacity(0);
            finishTarget(stage, target);
        }
    }
}

void Room::sprayTargets(const Stage& stage, eng::Vec2 point) {
    for (const Target& target : stage.targets) {
        if (!hits(stage, target, point) || target.sprite->getOpacity() != kUntouchedOpacity) continue;
        onTargetHit(stage, target);
        rubSoundGate(stage.sound, stage.gate);
        // The changed opacity is also the mark that this target is done; it keeps the next move
        // from counting it again.
        target.sprite->setOpacity(kMarkedOpacity);
        finishTarget(stage, target);
    }
}

void Room::growTargets(const Stage& stage) {
    for (const Target& target : stage.targets) {
        // Scale 0 means not yet grown, so each target counts once. The empty point passed to hits
        // carries no position, so growing relies on Hit::ToolBox.
        if (!hits(stage, target, {}) || target.sprite->getScale() != 0) continue;
        onTargetHit(stage, target);
        target.sprite->setScale(POSAVG);
        finishTarget(stage, target);
    }
}

void Room::rubSoundGate(const char* sound, float gate) {
    // While a burst sounds, further hits are dropped. With a gate of 0.5 a rub of 1.2 seconds
    // starts the sound about three times, near 0, 0.5 and 1.0.
    if (sound == nullptr || isRubSoundOn) return;
    isRubSoundOn = true;
    effectId = static_cast<unsigned int>(playEffect(sound));
    // A long rub sounds as a series of short bursts.
    runAction(eng::act::seq(eng::act::delay(gate), eng::act::call([this] {
                                eng::Audio::instance().stopEffect(static_cast<int>(effectId));
                                isRubSoundOn = false;
                            })));
}

// Counts the target but leaves the goal to workOn, so the loop over the targets runs to its end
// before the stage can close.
void Room::finishTarget(const Stage& stage, const Target& target) {
    hideArrow(target.arrow);
    ++cleanedCount;
    const eng::Sprite* sparkle = target.sparkleAt != nullptr ? target.sparkleAt : target.sprite;
    particleLayer->showParticle(sparkle->getPosition(), false, stage.sparkleDelay);
    if (stage.clearSound) playEffect(kCompletionSound);
}

void Room::dragJunk(const Stage& stage, eng::Vec2 point) {
    eng::Sprite* item = junkAt(pickedItemIndex);
    if (item == nullptr) return;
    item->setPosition(point);
    item->setLocalZOrder(kDragZ);
    // The finger's point decides, not the item's box, so an item that merely brushes the bin is
    // not dropped.
    if (dustbin->getBoundingBox().containsPoint(point)) dropInBin(stage, pickedItemIndex);
}

void Room::dropInBin(const Stage& stage, int index) {
    eng::Sprite* item = junkAt(index);
    if (item == nullptr) return;
    isToolPicked = false;
    item->setOpacity(kMarkedOpacity);
    hideArrow(junkArrow[index]);
    dustbin->setTexture(kBinOpenImage);
    ++cleanedCount;

    using namespace eng::act;
    const eng::Vec2 bin = dustbin->getPosition();
    item->runAction(seq(delay(kBinFlightDelay), moveTo(kBinStepSeconds, {bin.x, bin.y + kBinLiftPoints}),
                        rotateBy(kBinStepSeconds, kBinSpinDegrees), call([this] {
                            particleLayer->showParticle(dustbin->getPosition(), false, kBinSparkleDelay);
                            // Whichever item is held now drops behind the bin's
                            // front; normally the one in flight.
                            if (eng::Sprite* held = junkAt(pickedItemIndex)) held->setLocalZOrder(0);
                        }),
                        moveTo(kBinStepSeconds, bin), call([] { playEffect(kDustSound); }), hide()));
    if (cleanedCount == stage.goal) binStageDone(stage);
}

// The junk stage has no tool to park: the bin leaves instead.
void Room::binStageDone(const Stage& stage) {
    // This path does not go through reachGoal, so it closes the stage to new pick-ups itself.
    finishedStage = stage.number;
    playEffect(kCompletionSound);
    using namespace eng::act;
    dustbin->runAction(seq(delay(kBinLeavesAfter), call([this] { dustbin->setTexture(kBinClosedImage); }),
                           backOut(moveTo(kSlideSeconds, at(kBinHidden)))));
    dustbinFront->runAction(slideTo(kBinLeavesAfter, at(kBinHidden)));
    particleLayer->showParticle(dustbinFront->getPosition(), false, kBinLeavesAfter);
    finishStage(stage);
}

// Turns the one-based index into a list position, so 1 is targets[0]. Index 0, which nextStageStep
// sets, gives null, as does a row without a sprite.
const Target* Room::pieceAt(const Stage& stage, int index) const {
    if (index < 1 || index > static_cast<int>(stage.targets.size())) return nullptr;
    const Target& piece = stage.targets[static_cast<std::size_t>(index - 1)];
    return piece.sprite != nullptr ? &piece : nullptr;
}

bool Room::pickUpPiece(const Stage& stage, eng::Vec2 point) {
    for (int i = 1; i <= static_cast<int>(stage.targets.size()); ++i) {
        const Target* piece = pieceAt(stage, i);
        if (piece == nullptr || piece->sprite->getOpacity() != kUntouchedOpacity) continue;
        if (!piece->sprite->getBoundingBox().containsPoint(point)) continue;
        playEffectAlone(kPickUpSound);
        isToolPicked = true;
        pickedItemIndex = i;
        if (stage.slotOutline && piece->slot != nullptr) piece->slot->setOpacity(kOutlineOpacity);
        // Only the scale is changed, so the arrow's movement runs on unseen and releasePiece can
        // bring it back by scale alone.
        if (piece->arrow != nullptr) piece->arrow->setScale(0);
        return true;
    }
    return false;
}

void Room::dragPiece(const Stage& stage, eng::Vec2 point) {
    const Target* piece = pieceAt(stage, pickedItemIndex);
    if (piece == nullptr) return;
    piece->sprite->setPosition(point);
    if (stage.raiseHeld) piece->sprite->setLocalZOrder(kDragZ);
    if (piece->slotArrow != nullptr) piece->slotArrow->setVisible(true);
    // Only the piece's own place takes it.
    for (const Target& place : stage.targets) {
        if (place.slot == nullptr || !place.slot->getBoundingBox().containsPoint(point)) continue;
        // The tags decide, not the rows, so pieces with equal tags can go into each other's slots.
        // That is why placePiece takes the piece and the place separately.
        if (place.slot->getTag() != piece->sprite->getTag()) continue;
        placePiece(stage, *piece, place);
        return;
    }
}

void Room::placePiece(const Stage& stage, const Target& piece, const Target& place) {
    if (stage.clearSound) playEffect(kCompletionSound);
    ++cleanedCount;
    piece.sprite->setOpacity(kMarkedOpacity);
    // Cleared here so that lifting the finger does not call releasePiece, which would start a
    // glide home against the move into the slot.
    isToolPicked = false;
    if (stage.slotOutline) place.slot->setScale(0);
    if (place.slotArrow != nullptr) place.slotArrow->setVisible(false);
    piece.sprite->runAction(eng::act::seq(eng::act::delay(kPlaceDelay),
                                          eng::act::moveTo(kPlaceSeconds, place.slot->getPosition())));
    particleLayer->showParticle(place.slot->getPosition(), false, stage.sparkleDelay);
}

// Takes back what picking up and dragging changed: the outline, the slot's arrow and the piece's
// own arrow. A piece without a home stays where it was let go.
void Room::releasePiece(const Stage& stage) {
    const Target* piece = pieceAt(stage, pickedItemIndex);
    if (piece == nullptr) return;
    if (piece->home != nullptr) piece->sprite->runAction(eng::act::moveTo(kJunkReturnSeconds, *piece->home));
    if (stage.slotOutline && piece->slot != nullptr) piece->slot->setOpacity(0);
    if (piece->slotArrow != nullptr) piece->slotArrow->setVisible(false);
    if (piece->arrow != nullptr) piece->arrow->setScale(kArrowBackScale);
}

void Room::returnTool(const Stage& stage) {
    using namespace eng::act;
    switch (stage.work) {
        case Work::Bin:
            if (eng::Sprite* item = junkAt(pickedItemIndex))
                item->runAction(moveTo(kJunkReturnSeconds, junkHomePos[pickedItemIndex]));
            return;
        case Work::Place:
            releasePiece(stage);
            return;
        case Work::Custom:
            releaseCustom(stage);
            return;
        default:
            break;
    }
    if (stage.tool == nullptr) return;
    switch (stage.release) {
        case Release::JumpBack:
            stage.tool->runAction(seq(delay(0), backOut(moveTo(0, at(kToolRest)))));
            break;
        case Release::GlideBack:
            stage.tool->runAction(slideTo(kToolInDelay, at(kToolRest)));
            break;
        case Release::Stay:
            bringBack(*stage.tool);
            break;
    }
}

// A tool let go past the edge of the canvas (a mouse dragged out of the
// window) comes back at once, where a finger can reach it again and where
// it covers none of the settings panel's buttons; one let go on the canvas
// stays where it is.
void Room::bringBack(eng::Sprite& tool) {
    const eng::Rect box = tool.getBoundingBox();
    const eng::Size canvas = eng::Director::instance().getWinSize();
    if (box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= canvas.width && box.maxY() <= canvas.height)
        return;
    const std::vector<eng::Rect> buttons =
        settingPanel ? settingPanel->buttonAreas() : std::vector<eng::Rect>{};
    tool.setPosition(tool.getPosition() + returnShift(box, canvas, buttons));
}

void Room::reachGoal(const Stage& stage) {
    // Set before onGoalReached so the stage refuses pick-ups whichever ending follows. After the
    // room's last stage it stays set, as completeRoom does not move currentStage on.
    finishedStage = stage.number;
    onGoalReached(stage);
}

void Room::onGoalReached(const Stage& stage) {
    if (stage.endsRoom)
        completeRoom(stage);
    else
        completeStage(stage);
}

void Room::completeStage(const Stage& stage) {
    playEffect(kCompletionSound);
    finishStage(stage);
}

// Closes a stage and prepares the next: the count restarts, the tool parks, and the panel returns
// only if there is a next icon to show.
void Room::finishStage(const Stage& stage) {
    isToolPicked = false;
    cleanedCount = 0;
    if (stage.tool != nullptr) {
        // A glide home still pending from an earlier release would bring the
        // parked tool back onto the floor.
        stage.tool->stopAllActions();
        stage.tool->runAction(slideTo(stage.parkDelay, at(kToolParked)));
    }
    // The step is a running action, not a scheduled callback, so the back key's
    // unscheduleAllCallbacks does not cancel it and the room still moves on after the pop-up.
    runAction(
        eng::act::seq(eng::act::delay(stage.nextStageDelay), eng::act::call([this] { nextStageStep(); })));
    if (stage.nextIcon != nullptr) {
        toolIcon->setTexture(stage.nextIcon);
        slidePanel(stage.panelDelay, kPanelShown);
    }
}

void Room::completeRoom(const Stage& stage) {
    (void)stage;
    isToolPicked = false;
    playEffect(kCompletionSound);
    celebrate();
}

void Room::celebrate() {
    startStarShower();
    praise();
    particleLayer->showParticle(bgSprite->getPosition(), true, kLevelBurstDelay);
}

void Room::nextStageStep() {
    // Stage numbers have to follow one another, since the next one is found by adding 1.
    currentStage += 1;
    pickedItemIndex = 0;
}

// ---- hints and the celebration ----

void Room::ShowHint() {
    // The stage is looked up when the timer fires, so the arrows belong to the stage current at
    // that moment.
    const Stage* stage = stageFor(currentStage);
    if (stage == nullptr) return;
    for (const ArrowHint& hint : stage->hints) showArrow(hint);
}

void Room::showArrow(const ArrowHint& hint) {
    if (hint.arrow == nullptr || hint.over == nullptr) return;
    // hideArrow leaves an arrow at scale 0, so an arrow used again needs a resetScale of 0 or
    // more; a negative one keeps the present scale.
    if (hint.resetScale >= 0) hint.arrow->setScale(hint.resetScale);
    hint.arrow->setVisible(true);
    using namespace eng::act;
    const eng::Vec2 over = hint.over->getPosition();
    const eng::Vec2 top{over.x, over.y + hint.placement.lift};
    const eng::Vec2 bottom{over.x, over.y + hint.placement.sink};
    // With the target at y 300, a lift of 80 and a sink of 40, the arrow sinks from 380 to 340 in
    // 2 seconds, then jumps back up. The target's position is read once, so the arrow does not
    // follow it.
    hint.arrow->runAction(
        seq(delay(kArrowStartDelay), place(top),
            repeat(seq(moveTo(kArrowSinkSeconds, bottom), moveTo(0, top)), kEndlessRounds)));
}

void Room::hideArrow(eng::Sprite* arrow) {
    if (arrow == nullptr) return;
    // Also cancels an arrow still waiting out its start delay.
    arrow->stopAllActions();
    arrow->setScale(0);
}

void Room::praise() {
    settingPanel->appreciationSnd();
    settingPanel->Setting_btn_effect_Open();
}

eng::ParticleEmitter* Room::addSprayMist(eng::Sprite* bottle) {
    eng::ParticleEmitter* mist = eng::ParticleEmitter::create(kSprayMistFile);
    mist->setName("sprayEmitter");
    mist->setPosition(kSprayNozzle.x * POSX, kSprayNozzle.y * POSY);
    mist->setDuration(-1);
    bottle->addChild(mist, -1);
    mist->setRotation(kSprayRotationDegrees);
    mist->stop();
    return mist;
}

void Room::startStarShower() {
    eng::ParticleEmitter* stars = eng::ParticleEmitter::create(kStarShower);
    stars->setName(kStarShower);
    stars->setPosition(bgSprite->getPosition());
    // The shower has no end of its own and stays a child of the room.
    stars->setDuration(-1);
    addChild(stars, 0);
}

}  // namespace kit
