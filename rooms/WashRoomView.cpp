#include "rooms/WashRoomView.h"

#include "host/AppActivity.h"
#include "kit/Particle.h"
#include "menus/setting_penal.h"

using kit::Scale;
using kit::Shown;

namespace {

constexpr int kJunkCount = 8;
constexpr int kBrushDirtCount = 7;
constexpr int kWallDirtCount = 2;
constexpr int kCrackCount = 2;
constexpr int kPieceCount = 2;
constexpr int kPieceTag = 10;  // piece i and its slot share tag 10 + i

constexpr int kWeldStage = 5;
// There is no stage 6: the welder hands straight over to the set pieces.
constexpr int kPiecesStage = 7;
constexpr float kPiecesHintDelay = 2;  // seconds from the welder's goal to the pieces' arrows

constexpr float kPanelInDelay = 0.3f;  // seconds from set-up to the panel's slide in
// The icon's pulse: to 1.1 times its scale and back, 0.3 s each way.
constexpr float kPulseGrowth = 1.1f;
constexpr float kPulseSeconds = 0.3f;

constexpr kit::ArrowPlacement kArrowOver{.firstTag = kPieceTag};
// The wall patches sit high up: their arrows hang below, upside down.
constexpr kit::ArrowPlacement kArrowUnder{.lift = -60, .sink = -90, .rotation = 180, .firstTag = kPieceTag};

}  // namespace

eng::Scene* WashRoomView::createScene() { return createScreenScene<WashRoomView>(); }

WashRoomView* WashRoomView::create() { return createLayer<WashRoomView>("WashRoomView"); }

bool WashRoomView::init() {
    if (!beginSetUp(1)) return false;
    // Every visit asks the host for a full-screen advertisement first.
    host::showInterstitial();
    host::cacheInterstitial();

    const kit::SpriteRow room[] = {
        {KIT_FIELD(bgSprite), "wash_bg.png", {512, 384}},
        {KIT_FIELD(toolPanel), kit::kPanelImage, kit::kPanelHidden},
        {KIT_FIELD(toolIcon), kit::kFirstIcon, kit::kPanelHidden},
        {KIT_ENTRY(junkItem, 1), "wash_obj_%d.png", {276, 117}},
        {KIT_ENTRY(junkItem, 2), "wash_obj_%d.png", {371, 152}},
        {KIT_ENTRY(junkItem, 3), "wash_obj_%d.png", {394, 108}},
        {KIT_ENTRY(junkItem, 4), "wash_obj_%d.png", {358, 89}},
        {KIT_ENTRY(junkItem, 5), "wash_obj_%d.png", {390, 36}},
        {KIT_ENTRY(junkItem, 6), "wash_obj_%d.png", {619, 110}},
        {KIT_ENTRY(junkItem, 7), "wash_obj_%d.png", {585, 172}},
        {KIT_ENTRY(junkItem, 8), "wash_obj_%d.png", {507, 58}},
        {KIT_ENTRY(setPiece, 1), "wash_set_%d.png", {183, 186}, {.tag = 11}},
        {KIT_ENTRY(setPiece, 2), "wash_set_%d.png", {490, 145}, {.tag = 12}},
        // Invisible copies of the pieces where they belong, paired by tag.
        {KIT_ENTRY(setSlot, 1), "wash_set_%d.png", {110, 363}, {.opacity = 0, .tag = 11}},
        {KIT_ENTRY(setSlot, 2), "wash_set_%d.png", {54, 316}, {.opacity = 0, .tag = 12}},
        {KIT_ENTRY(wallDirt, 1), "wash_WallD_%d.png", {775, 579}},
        {KIT_ENTRY(wallDirt, 2), "wash_WallD_%d.png", {153, 584}},
        {KIT_ENTRY(brushDirt, 1), "class_brushD_%d.png", {713, 161}},
        {KIT_ENTRY(brushDirt, 2), "class_brushD_%d.png", {340, 248}},
        {KIT_ENTRY(brushDirt, 3), "class_brushD_%d.png", {589, 550}},
        {KIT_ENTRY(brushDirt, 4), "class_brushD_%d.png", {906, 123}},
        {KIT_ENTRY(brushDirt, 5), "class_brushD_%d.png", {984, 224}},
        {KIT_ENTRY(brushDirt, 6), "class_brushD_%d.png", {117, 388}},
        {KIT_ENTRY(brushDirt, 7), "class_brushD_%d.png", {175, 75}},
        {KIT_FIELD(waterDirt), "wash_waterD_1.png", {688, 58}},
        {KIT_ENTRY(crackSprite, 1), "wash_crack_%d.png", {98, 79}},
        {KIT_ENTRY(crackSprite, 2), "wash_crack_%d.png", {807, 345}},
        {KIT_FIELD(dustbin), kit::kBinClosedImage, kit::kBinHidden},
        {KIT_FIELD(dustbinFront), kit::kBinFrontImage, kit::kBinHidden, {.z = 1}},
        // Shows "wallCleaner.png" once it is called in.
        {KIT_FIELD(windowCleaner), "windowCleaner_1.png", kit::kToolHidden},
        {KIT_FIELD(waterTool), "waterTool.png", kit::kToolHidden},
        {KIT_FIELD(floorTool), "floor_tool_1_1.png", kit::kToolHidden},
        {KIT_FIELD(weldingTool), "wlding_1.png", kit::kToolHidden},
    };
    placeSprites(room);
    slidePanel(kPanelInDelay, kit::kPanelShown);
    startIconPulse();

    recordJunkHomes(kJunkCount);
    for (int i = 1; i <= kPieceCount; ++i) setHomePos[i] = setPiece[i]->getPosition();
    placeArrows(KIT_ARRAY(junkArrow), junkItem, 1, kJunkCount, kArrowOver);
    placeArrows(KIT_ARRAY(setArrow), setPiece, 1, kPieceCount, kArrowOver);
    placeArrows(KIT_ARRAY(wallDirtArrow), wallDirt, 1, kWallDirtCount, kArrowUnder);
    placeArrows(KIT_ARRAY(brushDirtArrow), brushDirt, 1, kBrushDirtCount, kArrowOver);
    placeSprite(
        {KIT_FIELD(waterDirtArrow), kit::kArrowImage, {0, 0}, {.scale = Scale::Arrow, .shown = Shown::No}});
    const eng::Vec2 puddle = waterDirt->getPosition();
    waterDirtArrow->setPosition(puddle.x, puddle.y + kit::kArrowAbove.lift);

    buildStages();
    scheduleUpdate();
    endSetUp();
    return true;
}

void WashRoomView::buildStages() {
    using kit::Hit, kit::Release, kit::Work;
    stages = {
        {.number = 1,
         .work = Work::Bin,
         .goal = kJunkCount,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_towel.png",
         .panelDelay = 2,
         .hints = kit::arrows(junkArrow, junkItem, 1, kJunkCount)},
        // One move can rub every spot that the cleaner's box overlaps; a
        // cleared spot only sparkles.
        kit::wipeStage({.number = 2, .nextStageDelay = 1.5f, .nextIcon = "icon_water.png", .panelDelay = 2},
                       windowCleaner, brushDirt, brushDirtArrow, kBrushDirtCount),
        // The mop is drawn above the finger, but the puddle is rubbed where
        // the finger is.
        {.number = 3,
         .work = Work::Rub,
         .tool = waterTool,
         .offset = {0, 140},
         .targets = {{.sprite = waterDirt, .arrow = waterDirtArrow}},
         .step = 2,
         .sound = "rub.mp3",
         .gate = 0.5f,
         .goal = 1,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_web.png",
         .panelDelay = 2,
         .hints = {{.arrow = waterDirtArrow, .over = waterDirt}}},
        {.number = 4,
         .work = Work::Rub,
         .tool = floorTool,
         .offset = {30, -140},
         .targets = kit::targets(wallDirt, wallDirtArrow, 1, kWallDirtCount),
         .step = 6,
         .sound = "tool_10_wiper.mp3",
         .gate = 0.5f,
         .goal = kWallDirtCount,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_welding.png",
         .panelDelay = 3,
         .hints = kit::arrows(wallDirtArrow, wallDirt, 1, kWallDirtCount, kArrowUnder)},
        // The cracks have no arrows. The panel does not come back after it.
        {.number = kWeldStage,
         .work = Work::Rub,
         .tool = weldingTool,
         .offset = {50, -50},
         .release = Release::GlideBack,
         .targets = kit::targets(crackSprite, 1, kCrackCount),
         .step = 2,
         .sound = "tool_4_drill.mp3",
         .gate = 1,
         .goal = kCrackCount,
         .nextStageDelay = 1.5f},
        {.number = kPiecesStage,
         .work = Work::Place,
         .callIn = kit::CallIn::None,
         .targets = kit::pieces(setPiece, setSlot, setArrow, setHomePos, kPieceCount),
         .goal = kPieceCount,
         .endsRoom = true,
         .hints = kit::arrows(setArrow, setPiece, 1, kPieceCount),
         .hintDelay = kPiecesHintDelay},
    };
}

// The pause before each pulse is drawn once per visit.
void WashRoomView::startIconPulse() {
    const float pause = static_cast<float>(eng::randomInt(1, 2));
    using namespace eng::act;
    toolIcon->runAction(repeat(
        seq(delay(pause), scaleTo(kPulseSeconds, kPulseGrowth * POSAVG), scaleTo(kPulseSeconds, POSAVG)),
        kit::kEndlessRounds));
}

void WashRoomView::update(float dt) { (void)dt; }

void WashRoomView::EntrySound() {}

void WashRoomView::onGoalReached(const kit::Stage& stage) {
    if (stage.number != kWeldStage) {
        Room::onGoalReached(stage);
        return;
    }
    // No second "completion.mp3" and no panel: the set pieces can be picked
    // at once, and the welder's step follows 1.5 s later as its tail.
    finishStage(stage);
    currentStage = kPiecesStage;
    if (const kit::Stage* pieces = stageFor(kPiecesStage)) scheduleOnce(&Room::ShowHint, pieces->hintDelay);
}

void WashRoomView::nextStageStep() {
    if (currentStage != kPiecesStage) {
        Room::nextStageStep();
        return;
    }
    // The welder's tail comes when the pieces may already be in hand: a
    // held piece keeps its index, or the drag would lose it.
    if (!isToolPicked) pickedItemIndex = 0;
}

// Placing the last piece has just sounded "completion.mp3"; the praise voice
// cuts it off.
void WashRoomView::completeRoom(const kit::Stage& stage) {
    (void)stage;
    celebrate();
}
