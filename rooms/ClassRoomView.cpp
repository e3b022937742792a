/*
 * Sets up the classroom and describes its play as a table of stages that kit::Room works through.
 * init() places the sprites, notes where junk and furniture start, adds the arrows and then calls
 * buildStages(), which reads those sprite pointers, so the table has to come after the placing.
 * The hooks at the end add what the table does not hold: the spray mist, a guard on picking up the
 * shared bottle, the end of the vacuum's hum and the late furniture arrows. calledInStage links
 * two of them: onToolCalledIn() writes it and canPickUp() reads it.
 */
#include "rooms/ClassRoomView.h"

#include "host/AppActivity.h"

using kit::Scale;
using kit::Shown;

namespace {

constexpr int kJunkStage = 1, kSprayStage = 2, kWipeStage = 3, kVacuumStage = 4, kFurnitureStage = 5;
// The sprite arrays are filled from index 1, so each count is also the last index in use: junk
// runs from junkItem[1] to junkItem[9].
constexpr int kJunkCount = 9;
constexpr int kStainCount = 3;
constexpr int kDirtCount = 2;
constexpr int kPieceCount = 4;
// Pieces, their outlines and every arrow carry 10 + their index; a piece
// only fits the outline with its own tag.
constexpr int kFirstTag = 10;
constexpr kit::ArrowPlacement kArrowOverTarget{.firstTag = kFirstTag};

constexpr float kPanelInDelay = 0.3f;  // seconds from set-up to the panel's slide in
// The stage-5 arrows come by themselves 1.5 s after the vacuum is done,
// right after the next-stage step (actions step before timers within a frame).
constexpr float kFurnitureHintDelay = 1.5f;

}  // namespace

eng::Scene* ClassRoomView::createScene() { return createScreenScene<ClassRoomView>(); }

ClassRoomView* ClassRoomView::create() { return createLayer<ClassRoomView>("ClassRoomView"); }

// A failed beginSetUp() ends here, before the advertisement is requested or a sprite is placed.
// After that the order matters: sprites, then homes and arrows that read sprite positions, then
// the stage table, then endSetUp().
bool ClassRoomView::init() {
    if (!beginSetUp(kJunkStage)) return false;
    host::showInterstitial();
    host::cacheInterstitial();

    const kit::SpriteRow panel[] = {
        {KIT_FIELD(bgSprite), "classBg.png", {512, 384}},
        {KIT_FIELD(toolPanel), kit::kPanelImage, kit::kPanelHidden},
        {KIT_FIELD(toolIcon), kit::kFirstIcon, kit::kPanelHidden},
    };
    placeSprites(panel);
    slidePanel(kPanelInDelay, kit::kPanelShown);

    // The tags are written out here rather than built from kFirstTag, so a change to that constant
    // must be repeated in these rows. Piece 3, for example, starts at (347, 92) with tag 13 and
    // belongs at (748, 284), where the slot has tag 13 too.
    const kit::SpriteRow room[] = {
        {KIT_ENTRY(wallDirt, 1), "class_wallD_%d.png", {464, 107}},
        {KIT_ENTRY(wallDirt, 2), "class_wallD_%d.png", {691, 55}},
        {KIT_ENTRY(junkItem, 1), "class_obj_%d.png", {284, 67}},
        {KIT_ENTRY(junkItem, 2), "class_obj_%d.png", {570, 131}},
        {KIT_ENTRY(junkItem, 3), "class_obj_%d.png", {766, 264}},
        {KIT_ENTRY(junkItem, 4), "class_obj_%d.png", {404, 168}},
        {KIT_ENTRY(junkItem, 5), "class_obj_%d.png", {527, 182}},
        {KIT_ENTRY(junkItem, 6), "class_obj_%d.png", {195, 229}},
        {KIT_ENTRY(junkItem, 7), "class_obj_%d.png", {471, 74}},
        {KIT_ENTRY(junkItem, 8), "class_obj_%d.png", {559, 49}},
        {KIT_ENTRY(junkItem, 9), "class_obj_%d.png", {117, 218}},
        {KIT_ENTRY(setPiece, 1), "class_set_%d.png", {624, 83}, {.tag = 11}},
        {KIT_ENTRY(setPiece, 2), "class_set_%d.png", {163, 133}, {.tag = 12}},
        {KIT_ENTRY(setPiece, 3), "class_set_%d.png", {347, 92}, {.tag = 13}},
        {KIT_ENTRY(setPiece, 4), "class_set_%d.png", {314, 120}, {.tag = 14}},
        // Each piece's place, drawn as its outline only while it is held.
        {KIT_ENTRY(setSlot, 1), "class_set_%d.png", {117, 228}, {.opacity = 0, .tag = 11}},
        {KIT_ENTRY(setSlot, 2), "class_set_%d.png", {254, 291}, {.opacity = 0, .tag = 12}},
        {KIT_ENTRY(setSlot, 3), "class_set_%d.png", {748, 284}, {.opacity = 0, .tag = 13}},
        {KIT_ENTRY(setSlot, 4), "class_set_%d.png", {187, 231}, {.opacity = 0, .tag = 14}},
        {KIT_ENTRY(sprayDirt, 1), "class_SparayD_%d.png", {565, 340}},
        {KIT_ENTRY(sprayDirt, 2), "class_SparayD_%d.png", {67, 101}},
        {KIT_ENTRY(sprayDirt, 3), "class_SparayD_%d.png", {961, 253}},
        {KIT_FIELD(dustbin), kit::kBinClosedImage, kit::kBinHidden},
        {KIT_FIELD(dustbinFront), kit::kBinFrontImage, kit::kBinHidden, {.z = 1}},
        {KIT_FIELD(windowCleaner), "windowCleaner_1.png", kit::kToolHidden},
    };
    placeSprites(room);

    // Quiet until a stain is hit.
    sprayEmitter = addSprayMist(windowCleaner);

    placeSprite({KIT_FIELD(vacuumTool), "cleanerTool.png", kit::kToolHidden});

    recordJunkHomes(kJunkCount);
    placeArrows(KIT_ARRAY(junkArrow), junkItem, 1, kJunkCount, kArrowOverTarget);
    // Homes are read from the sprites just placed, so this must run before a piece can be dragged,
    // and before buildStages() hands setHomePos to the furniture stage.
    for (int i = 1; i <= kPieceCount; ++i) setHomePos[i] = setPiece[i]->getPosition();
    placeArrows(KIT_ARRAY(setArrow), setPiece, 1, kPieceCount, kArrowOverTarget);
    placeArrows(KIT_ARRAY(wallDirtArrow), wallDirt, 1, kDirtCount, kArrowOverTarget);
    placeArrows(KIT_ARRAY(sprayDirtArrow), sprayDirt, 1, kStainCount, kArrowOverTarget);

    // The table takes windowCleaner, vacuumTool and the sprite arrays as they are now; built any
    // earlier, it would pick up null tools.
    buildStages();
    scheduleUpdate();
    endSetUp();
    return true;
}

void ClassRoomView::buildStages() {
    using kit::CallIn, kit::Hit, kit::Work;
    // Each goal equals the number of things to deal with: 9 pieces of junk, 3 stains to spray and
    // the same 3 to wipe, 2 dirt patches, 4 pieces of furniture. The vacuum stage names no next
    // icon because the furniture stage, with CallIn::None, has no tool to fetch from the panel.
    stages = {
        {.number = kJunkStage,
         .work = Work::Bin,
         .goal = kJunkCount,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_spray.png",
         .panelDelay = 3,
         .hints = kit::arrows(junkArrow, junkItem, 1, kJunkCount)},
        // One touch marks a stain; its arrow keeps bobbing into the wipe.
        {.number = kSprayStage,
         .work = Work::Spray,
         .tool = windowCleaner,
         .offset = {-20, -80},
         .targets = kit::targets(sprayDirt, 1, kStainCount),
         .hit = Hit::TouchPoint,
         .sound = "tool_6_spray.mp3",
         .gate = 1,
         .clearSound = false,
         .sparkleDelay = 0.2f,
         .goal = kStainCount,
         .parkDelay = 1.5f,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_towel.png",
         .panelDelay = 2,
         .hints = kit::arrows(sprayDirtArrow, sprayDirt, 1, kStainCount)},
        // The same bottle, re-skinned as the towel; 86 steps from 250.
        kit::wipeStage({.number = kWipeStage,
                        .parkDelay = 0.5f,
                        .nextStageDelay = 1.5f,
                        .nextIcon = "icon_veccum.png",
                        .panelDelay = 2},
                       windowCleaner, sprayDirt, sprayDirtArrow, kStainCount),
        // The vacuum hums from pick-up to the stage's end, with no gate.
        {.number = kVacuumStage,
         .work = Work::Rub,
         .tool = vacuumTool,
         .offset = {40, 100},
         .targets = kit::targets(wallDirt, wallDirtArrow, 1, kDirtCount),
         .hit = Hit::ToolBox,
         .step = 2,
         .pickUpSound = "vacuum_cleaner_03 (1).mp3",
         .clearSound = false,
         .sparkleDelay = 0.1f,
         .goal = kDirtCount,
         .parkDelay = 0,
         .nextStageDelay = 1.5f,
         .hints = kit::arrows(wallDirtArrow, wallDirt, 1, kDirtCount)},
        {.number = kFurnitureStage,
         .work = Work::Place,
         .callIn = CallIn::None,
         .targets = kit::pieces(setPiece, setSlot, setArrow, setHomePos, kPieceCount),
         .clearSound = false,
         .sparkleDelay = 0.2f,
         .goal = kPieceCount,
         .endsRoom = true,
         .hints = kit::arrows(setArrow, setPiece, 1, kPieceCount)},
    };
}

// Noting the stage here is what lets canPickUp() release the tool. The wipe stage uses the same
// sprite that the mist was made for, so the mist is stopped again before the sprite serves as the
// towel.
void ClassRoomView::onToolCalledIn(const kit::Stage& stage) {
    calledInStage = stage.number;
    if (stage.number == kWipeStage) sprayEmitter->stop();
}

// The bottle leaves the spray stage just as the wipe stage begins; caught on
// its way out it would wipe before it is handed out again.
bool ClassRoomView::canPickUp(const kit::Stage& stage) const {
    // Stages without a tool, such as junk and furniture, always pass. For the bottle, parkDelay
    // and nextStageDelay of the spray stage are both 1.5 s: when stage 3 begins, calledInStage is
    // still 2, so the pick-up is refused until onToolCalledIn() sets it to 3.
    return stage.tool == nullptr || calledInStage == stage.number;
}

void ClassRoomView::onTargetHit(const kit::Stage& stage, const kit::Target& target) {
    (void)target;
    // Each hit on a stain starts the mist afresh; hits in the other stages leave it alone.
    if (stage.number == kSprayStage) sprayEmitter->restart();
}

// The mist and the hum are stopped before the base step, while effectId still refers to the
// vacuum's pick-up sound. Without this the hum would run on into the furniture stage.
void ClassRoomView::onGoalReached(const kit::Stage& stage) {
    if (stage.number == kSprayStage) sprayEmitter->stop();
    if (stage.number == kVacuumStage) eng::Audio::instance().stopEffect(static_cast<int>(effectId));
    Room::onGoalReached(stage);
    // This delay must not be shorter than the vacuum stage's nextStageDelay, also 1.5 s. If that
    // one were raised to 2 s alone, the hint would fire while the vacuum stage was still the
    // current one.
    if (stage.number == kVacuumStage) scheduleOnce(&Room::ShowHint, kFurnitureHintDelay);
}
