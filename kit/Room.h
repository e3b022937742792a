// The room framework: what every cleaning room shares, written once.
//
// A room is one full-screen layer. It builds its sprites from a layout table
// and plays a table of stages in order. Each stage hands the child one tool
// (or the dustbin): the icon on the tool panel calls it in, the child picks
// it up and drags it, rubs the stage's targets away (or drops junk into the
// bin), and when the stage's goal is reached the tool is parked, the panel
// comes back with the next icon and the next-stage step runs after a delay.
// The last stage ends the room: the praise voice, the settings panel's
// buttons and the star shower.
//
// Invariants:
// - `currentStage` names a stage of the table; a number with no stage (after
//   the last one) ignores every touch.
// - The sprite arrays are used from index 1; entry 0 stays empty, and an
//   index that names no entry (such as `pickedItemIndex` 0) touches nothing.
// - Everything is driven by touch handlers, one-shot timers and call-backs
//   at the end of action sequences; call-backs read the fields when they run.
//
// A room differs from the others in its tables and in a few named hooks
// (call-in, target hit, goal reached, room completion, next-stage step).
// Its set-up reads: beginSetUp(first stage); its own overlays; placeSprites
// over its layout table; recordJunkHomes and placeArrows; `stages` = its
// stage table; endSetUp().
//
// Sections, each under its "// ---- name ----" line:
//   the room's named points, pictures, sounds and opacities
//   the layout table: FieldRef, SpriteLook, SpriteRow, ArrowPlacement
//   the stage table: Work, Hit, CallIn, Release, Target, ArrowHint, Stage
//   building the tables: targets, pieces, arrows, wipeStage, slideTo
//   Room: set-up, the shared mechanics, the hooks, the fields
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "app/base/screen.h"

class Particle;
class setting_penal;

namespace kit {

// ---- the room's named points, pictures, sounds and opacities ----

// A design point on the 1024 x 768 canvas; placed through the scale factors.
struct Point {
    float x, y;
};

// Where the panel, the tools and the bin wait, arrive and leave.
inline constexpr Point kPanelHidden{1963, 428};
inline constexpr Point kPanelShown{963, 428};
inline constexpr Point kToolHidden{1915, 191};
inline constexpr Point kToolRest{915, 191};
inline constexpr Point kToolParked{1846, 173};
inline constexpr Point kBinHidden{1915, 91};
inline constexpr Point kBinRest{915, 91};

inline constexpr const char* kPanelImage = "panel.png";
inline constexpr const char* kFirstIcon = "icon_dust.png";
inline constexpr const char* kBinClosedImage = "dustbin_1.png";
inline constexpr const char* kBinOpenImage = "dustbin_2.png";
inline constexpr const char* kBinFrontImage = "dustbin_front.png";
inline constexpr const char* kArrowImage = "commonHint_arrow.png";
inline constexpr const char* kStarShower = "starParticle.plist";

inline constexpr const char* kClickSound = "btnClick.mp3";
inline constexpr const char* kPickUpSound = "tool_pick_up.mp3";
inline constexpr const char* kCompletionSound = "completion.mp3";
inline constexpr const char* kDustSound = "dust.mp3";

// What a target's opacity says of it: untouched, marked done (binned, sprayed
// or placed, never taken again), or cleared to 0 once a rub leaves it below
// kClearedBelow. The players read the room by these.
inline constexpr uint8_t kUntouchedOpacity = 255;
inline constexpr uint8_t kMarkedOpacity = 250;
inline constexpr int kClearedBelow = 80;

// Rounds of a repeat that runs for as long as the room is on screen.
inline constexpr int kEndlessRounds = 1000000;

// Capacity of a room's sprite and point arrays (entries 1 .. 19 are used).
inline constexpr int kArrayCapacity = 20;

// Draw order inside a room: a dragged tool or item rises over the room.
inline constexpr int kDragZ = 5;
inline constexpr int kOverlayZ = 10;

// ---- the layout table ----

// The field a sprite of the layout table is kept in, and the name it shows
// in dumps: the field's name, with the index for array entries ("junkItem[3]").
struct FieldRef {
    eng::Sprite** into;
    const char* name;
    int index;  // 0 for a plain field
};
#define KIT_FIELD(f) \
    ::kit::FieldRef { &(f), #f, 0 }
#define KIT_ENTRY(a, i) \
    ::kit::FieldRef { &(a)[i], #a, (i) }

// A room's sprite array with its field name, for the arrow rows.
struct SpriteArray {
    eng::Sprite** entries;
    const char* name;
    int capacity;
};
#define KIT_ARRAY(a) \
    ::kit::SpriteArray { (a), #a, static_cast<int>(std::size(a)) }

enum class Scale {
    Canvas,  // (POSX, POSY)
    Zero,    // invisible until a stage sets its scale
    Arrow,   // (0.5 x POSX, 0.5 x POSY)
};

enum class Shown { Yes, No };

// What a layout row sets beyond its field, picture and place, each by its
// name and only where it differs: {.z = 1}, {.opacity = 0, .tag = 11}.
struct SpriteLook {
    int z = 0;
    Scale scale = Scale::Canvas;
    Shown shown = Shown::Yes;
    uint8_t opacity = 255;
    int tag = -1;
    float rotation = 0;  // degrees, clockwise
};

// One row of a room's layout: created in table order (which is also the
// drawing order among equal z). A "%d" in the file takes the entry's index.
//   {KIT_ENTRY(setSlot, 1), "wash_set_%d.png", {110, 363}, {.opacity = 0, .tag = 11}}
struct SpriteRow {
    FieldRef field;
    const char* file;
    Point at;  // design points
    SpriteLook look{};
};

// How hint arrows stand over their targets: placed `lift` points above the
// target (below when negative) and sinking to `sink` points, unscaled.
struct ArrowPlacement {
    float lift = 60;     // points
    float sink = 40;     // points
    float rotation = 0;  // degrees
    int firstTag = -1;   // tag of entry i is firstTag + i; -1 for none
};
inline constexpr ArrowPlacement kArrowAbove{};

// ---- the stage table ----

// What a stage's targets ask of the tool.
enum class Work {
    Rub,     // opacity falls by the step while the tool works on it
    Spray,   // one hit marks an untouched target (255 -> 250)
    Grow,    // a target at scale 0 springs to full size
    Bin,     // junkItem 1..goal are dragged into the dustbin
    Place,   // pieces 1..n are dragged onto their own places
    Custom,  // the room's own hooks do the work
};

enum class Hit {
    TouchPoint,  // the touch point lies in the target's box
    ToolBox,     // the tool's box meets the target's box
};

enum class CallIn {
    Panel,  // the icon on the tool panel calls the tool (or the bin) in
    None,   // the tool came in by itself; there is no icon test
};

enum class Release {
    JumpBack,   // the tool is back at its rest point at once
    GlideBack,  // 0.3 s delay, 0.3 s move to the rest point
    Stay,       // the tool stays where it was let go
};

struct Target {
    eng::Sprite* sprite = nullptr;
    eng::Sprite* arrow = nullptr;      // hidden when the target is done (Place: while it is held)
    eng::Sprite* sparkleAt = nullptr;  // where its sparkle shows; null: the target itself
    // Place: the piece's own place (the same tag), the arrow over that place
    // while the piece is held, and where a piece let go glides back to.
    eng::Sprite* slot = nullptr;
    eng::Sprite* slotArrow = nullptr;
    const eng::Vec2* home = nullptr;
};

// One bobbing arrow of `ShowHint`, over a sprite read where it lies then.
struct ArrowHint {
    eng::Sprite* arrow = nullptr;
    eng::Sprite* over = nullptr;
    ArrowPlacement placement{};
    float resetScale = -1;  // set first (a plain scale) when not negative
};

// One stage of a room. Every delay is in seconds, counted from the moment
// its comment names.
struct Stage {
    int number = 0;
    Work work = Work::Rub;
    eng::Sprite* tool = nullptr;  // none in the junk stage: the bin is called in
    CallIn callIn = CallIn::Panel;
    const char* toolImage = nullptr;  // the tool's picture from its call-in on
    eng::Vec2 offset{};               // the tool is drawn at the touch plus this (points, unscaled)
    Release release = Release::JumpBack;
    std::vector<Target> targets{};
    Hit hit = Hit::TouchPoint;
    int step = 0;                       // opacity (of 255) taken by one rub step
    const char* sound = nullptr;        // the working sound, cut off after `gate`
    float gate = 0.5f;                  // seconds the working sound plays before it may start again
    const char* pickUpSound = nullptr;  // started at pick-up, its id kept in `effectId`
    bool pickUpSoundLoops = false;
    bool clearSound = true;  // "completion.mp3" for each finished target
    // Place: a held piece rises over the room and its place shows an outline.
    bool raiseHeld = true;
    bool slotOutline = true;
    float sparkleDelay = 0.2f;  // from a target's finish to its sparkle
    int goal = 0;               // targets to finish
    bool endsRoom = false;
    float parkDelay = 0;             // from the goal to the tool's slide to its parked point
    float nextStageDelay = 1.5f;     // from the goal to the next-stage step
    const char* nextIcon = nullptr;  // null: the panel does not come back
    float panelDelay = 2;            // from the goal to the panel's slide in with `nextIcon`
    std::vector<ArrowHint> hints{};
    float hintDelay = 0.6f;  // from the call-in to the arrows (without a call-in: when a hook says)
};

// ---- building the tables ----

// Targets i = first..last of a sprite array, with their arrows (or none).
template <std::size_t N, std::size_t M>
std::vector<Target> targets(eng::Sprite* const (&sprites)[N], eng::Sprite* const (&arrows)[M], int first,
                            int last) {
    std::vector<Target> out;
    for (int i = first; i <= last && i < static_cast<int>(std::min(N, M)); ++i)
        if (i >= 1) out.push_back({sprites[i], arrows[i], nullptr});
    return out;
}
template <std::size_t N>
std::vector<Target> targets(eng::Sprite* const (&sprites)[N], int first, int last) {
    std::vector<Target> out;
    for (int i = first; i <= last && i < static_cast<int>(N); ++i)
        if (i >= 1) out.push_back({sprites[i], nullptr, nullptr});
    return out;
}
// Place: piece i with its place, arrow and home, i = 1..count (the stage's
// pieces are listed from 1, so `pickedItemIndex` names the same entry).
template <std::size_t N>
std::vector<Target> pieces(eng::Sprite* const (&piece)[N], eng::Sprite* const (&slot)[N],
                           eng::Sprite* const (&arrow)[N], const eng::Vec2 (&home)[N], int count) {
    std::vector<Target> out;
    for (int i = 1; i <= count && i < static_cast<int>(N); ++i)
        out.push_back(
            {.sprite = piece[i], .arrow = arrow[i], .sparkleAt = slot[i], .slot = slot[i], .home = &home[i]});
    return out;
}
std::vector<Target> operator+(std::vector<Target> a, const std::vector<Target>& b);

// Arrow i over sprite i, for i = first..last.
template <std::size_t N, std::size_t M>
std::vector<ArrowHint> arrows(eng::Sprite* const (&arrow)[N], eng::Sprite* const (&over)[M], int first,
                              int last, ArrowPlacement placement = kArrowAbove, float resetScale = -1) {
    std::vector<ArrowHint> out;
    for (int i = first; i <= last && i < static_cast<int>(std::min(N, M)); ++i)
        if (i >= 1) out.push_back({arrow[i], over[i], placement, resetScale});
    return out;
}

// The stage that wipes what was sprayed (or smeared) away, dirt i with its
// arrow i for i = 1..count: the spray bottle, re-skinned as the towel
// ("wallCleaner.png"), rubs every target its box touches, 2 of 255 a step,
// to "rub.mp3" gated at 0.5 s; a target sparkles 0.1 s after it is gone,
// with no sound of its own. `timing` holds the rest: the stage's number,
// its delays and its next icon.
template <std::size_t N, std::size_t M>
Stage wipeStage(Stage timing, eng::Sprite* bottle, eng::Sprite* const (&dirt)[N],
                eng::Sprite* const (&dirtArrows)[M], int count) {
    Stage stage = std::move(timing);
    stage.work = Work::Rub;
    stage.tool = bottle;
    stage.toolImage = "wallCleaner.png";
    stage.targets = targets(dirt, dirtArrows, 1, count);
    stage.hit = Hit::ToolBox;
    stage.step = 2;
    stage.sound = "rub.mp3";
    stage.gate = 0.5f;
    stage.clearSound = false;
    stage.sparkleDelay = 0.1f;
    stage.goal = count;
    stage.hints = arrows(dirtArrows, dirt, 1, count);
    return stage;
}

// A delay (seconds), then a 0.3 s move with back-out easing: how the panel,
// the tools and the bin come and go.
eng::ActionPtr slideTo(float delay, eng::Vec2 to);

// ---- Room ----

// The base of every room.
class Room : public GameLayer {
public:
    // Shows the current stage's hint arrows (a one-shot timer's target).
    void ShowHint();
    // The stages in playing order; the players read what a child would see
    // of them from here (tools/players/room_plan.h).
    const std::vector<Stage>& stageTable() const { return stages; }

protected:
    // Set-up, first part: base layer, "rectads" off, key listener, scale
    // factors, the stage counter, the particle layer and the settings panel.
    bool beginSetUp(int firstStage);
    // Set-up, last part: the touch listener and the dispatcher switch.
    void endSetUp();

    eng::Sprite* placeSprite(const SpriteRow& row);
    void placeSprites(std::span<const SpriteRow> rows);
    // Hint arrows i = first..last over sprite i of `over`, hidden.
    void placeArrows(SpriteArray arrows, eng::Sprite* const* over, int first, int last,
                     ArrowPlacement placement = kArrowAbove);
    // `junkHomePos` i := the position of `junkItem` i, i = 1..count.
    void recordJunkHomes(int count);
    // Names an overlay layer after its field and adds it over the room.
    template <class T>
    T* addOverlay(T* layer, const char* name) {
        if (layer != nullptr) {
            layer->setName(name);
            addChild(layer, kOverlayZ);
        }
        return layer;
    }

    eng::Vec2 at(Point p) const { return designPoint(p.x, p.y); }
    const Stage* stageFor(int number) const;

    // The shared mechanics, for the hooks to reuse.
    void slidePanel(float delay, Point to);
    void callIn(const Stage& stage);
    bool pickUp(const Stage& stage, eng::Vec2 point);
    void workOn(const Stage& stage, eng::Vec2 point);
    void rubSoundGate(const char* sound, float gate);
    void finishTarget(const Stage& stage, const Target& target);
    void dropInBin(const Stage& stage, int index);
    void returnTool(const Stage& stage);
    void bringBack(eng::Sprite& tool);
    void reachGoal(const Stage& stage);
    // "completion.mp3", then finishStage.
    void completeStage(const Stage& stage);
    // Tool parked, counters reset, the next-stage step and the panel timed.
    void finishStage(const Stage& stage);
    void showArrow(const ArrowHint& hint);
    static void hideArrow(eng::Sprite* arrow);
    // The settings panel's praise voice, then its buttons fan out.
    void praise();
    void startStarShower();
    // The star shower, the praise and the level burst: the room is clean.
    void celebrate();
    // The spray bottle's mist: it leaves the nozzle, travels with the bottle
    // drawn behind it, and is quiet until restarted.
    eng::ParticleEmitter* addSprayMist(eng::Sprite* bottle);
    // `junkItem` i when i names an entry, else null.
    eng::Sprite* junkAt(int index) const;

    // Hooks where a room differs.
    virtual void onToolCalledIn(const Stage& stage) { (void)stage; }
    // Default: a stage's tool or items may be picked up whenever it runs.
    virtual bool canPickUp(const Stage& stage) const {
        (void)stage;
        return true;
    }
    virtual void onTargetHit(const Stage& stage, const Target& target) {
        (void)stage;
        (void)target;
    }
    // Default: the room completion after a stage that ends the room, the stage
    // completion after any other.
    virtual void onGoalReached(const Stage& stage);
    // Default: "completion.mp3", then celebrate(); the stage counter stays
    // where it is.
    virtual void completeRoom(const Stage& stage);
    // Default: `currentStage` + 1, `pickedItemIndex` := 0.
    virtual void nextStageStep();
    // Work::Custom: the room's own pick-up, drag and release.
    virtual bool pickUpCustom(const Stage& stage, eng::Vec2 point) {
        (void)stage;
        (void)point;
        return false;
    }
    virtual void dragCustom(const Stage& stage, eng::Vec2 point) {
        (void)stage;
        (void)point;
    }
    virtual void releaseCustom(const Stage& stage) { (void)stage; }

    void onTouchBegan(eng::Vec2 point) override;
    void onTouchMoved(eng::Vec2 point) override;
    void onTouchEnded(eng::Vec2 point) override;
    // A cancelled touch lets go of what it held, as a lifted one does.
    void onTouchCancelled(eng::Vec2 point) override { onTouchEnded(point); }
    void onKeyReleased(int keyCode) override;
    void onCleanup() override;

    int currentStage = 0;
    Particle* particleLayer = nullptr;
    setting_penal* settingPanel = nullptr;
    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* toolPanel = nullptr;
    eng::Sprite* toolIcon = nullptr;
    eng::Sprite* dustbin = nullptr;
    eng::Sprite* dustbinFront = nullptr;
    eng::Sprite* junkItem[kArrayCapacity] = {};
    eng::Vec2 junkHomePos[kArrayCapacity];
    eng::Sprite* junkArrow[kArrayCapacity] = {};
    bool isToolPicked = false;
    int pickedItemIndex = 0;
    int cleanedCount = 0;
    bool isRubSoundOn = false;
    unsigned int effectId = 0;

    std::vector<Stage> stages;

private:
    void rubTargets(const Stage& stage, eng::Vec2 point);
    void sprayTargets(const Stage& stage, eng::Vec2 point);
    void growTargets(const Stage& stage);
    void dragJunk(const Stage& stage, eng::Vec2 point);
    const Target* pieceAt(const Stage& stage, int index) const;
    bool pickUpPiece(const Stage& stage, eng::Vec2 point);
    void dragPiece(const Stage& stage, eng::Vec2 point);
    void placePiece(const Stage& stage, const Target& piece, const Target& place);
    void releasePiece(const Stage& stage);
    void binStageDone(const Stage& stage);
    bool hits(const Stage& stage, const Target& target, eng::Vec2 point) const;

    // The stage whose goal was reached; its tool, on its way to the parked
    // point, cannot be picked up again before the next stage begins.
    int finishedStage = -1;
    // Ids of the looped tool sounds this room started.
    std::vector<int> loopsStarted;
};

}  // namespace kit
