/*
 * Sets up a bedroom that is cleaned in six stages and adds this room's own effects to the play
 * that kit::Room runs. init places the sprites first and then builds the stage table from their
 * pointers; a row gives the kind of work, the goal and the hint arrows, and where needed a tool
 * and targets. Three hooks then act by stage number: onToolCalledIn stops the mist or lays the
 * bedsheet, onTargetHit starts the mist and the drips of a sprayed stain, and onGoalReached stops
 * the mist. One windowCleaner sprite serves both spraying and wiping, so the mist it carries must
 * be switched off in between.
 */
#include "rooms/BedRoomview.h"

#include <string>
#include <vector>

#include "kit/Particle.h"

using kit::Scale;
using kit::Shown;

namespace {

// The numbers start at 1 and follow the order of play. The hooks below choose their effects by
// them, so they must agree with the rows in buildStages.
enum StageNumber { kJunkStage = 1, kCobwebStage, kSprayStage, kWipeStage, kWaterStage, kBedStage };

constexpr int kJunkCount = 7;
constexpr int kCobwebCount = 2;
constexpr int kStainCount = 2;
constexpr int kPuddleCount = 3;
constexpr int kToyCount = 6;
constexpr int kDripCount = 3;

// Entry 0 is a filler here and in the tables below, so piece i, its array entry and its picture
// number agree: bed_obj_3.png stands at {785, 252}.
constexpr kit::Point kJunkAt[kJunkCount + 1] = {{},        {622, 204}, {737, 99},  {785, 252},
                                                {253, 58}, {516, 204}, {314, 185}, {475, 379}};
constexpr kit::Point kCobwebAt[kCobwebCount + 1] = {{}, {215, 586}, {524, 580}};
// The cobwebs already use wall pictures 1 and 2, so stain 1 needs number 3. The names are listed
// because the stain's own index in a file pattern would pick a cobweb.
constexpr const char* kStainImage[kStainCount + 1] = {"", "bed_wallD_3.png", "bed_wallD_4.png"};
constexpr kit::Point kStainAt[kStainCount + 1] = {{}, {443, 505}, {708, 549}};
constexpr kit::Point kPuddleAt[kPuddleCount + 1] = {{}, {898, 69}, {149, 64}, {325, 111}};
// Each toy and its place on the shelf.
constexpr kit::Point kToyAt[kToyCount + 1] = {{},        {82, 137},  {179, 132}, {290, 350},
                                              {164, 39}, {432, 136}, {493, 72}};
// Slot i belongs to toy i, so both tables must keep the same order: toy 1 goes from {82, 137} to
// {47, 514}.
constexpr kit::Point kToySlotAt[kToyCount + 1] = {{},        {47, 514}, {100, 259}, {89, 432},
                                                  {58, 351}, {36, 254}, {29, 429}};
// The drips beside each stain: right of the window stain, left of the other.
constexpr kit::Point kDripsRightAt[kDripCount + 1] = {{}, {696, 595}, {722, 619}, {748, 603}};
constexpr kit::Point kDripsLeftAt[kDripCount + 1] = {{}, {429, 527}, {450, 540}, {472, 515}};
constexpr int kDripZ = 20;                  // over everything, the overlays too
constexpr float kDripFrameSeconds = 0.02f;  // each picture of the drip
// Three pictures at 0.02 s each make one round of the drip last 0.06 s.
const std::vector<std::string> kDripFrames{"Water_Drop1_animation.png", "Water_Drop2_animation.png",
                                           "Water_Drop3_animation.png"};

constexpr int kArrowTags = 10;  // arrow i carries tag 10 + i
constexpr kit::ArrowPlacement kArrowOver{.firstTag = kArrowTags};
// The cobweb arrows hang under their webs, upside down, and bob downward.
constexpr kit::ArrowPlacement kArrowUnder{.lift = -60, .sink = -80, .rotation = 180, .firstTag = kArrowTags};

constexpr float kSheetSparkleDelay = 0.3f;  // seconds from the sheet's laying to its sparkle
constexpr float kPanelInDelay = 0.3f;       // seconds from set-up to the panel's slide in

}  // namespace

eng::Scene* BedRoomview::createScene() { return createScreenScene<BedRoomview>(); }

BedRoomview* BedRoomview::create() { return createLayer<BedRoomview>("BedRoomview"); }

// The order of the steps matters. buildStages copies sprite pointers and toy home positions into
// the table, and one target takes its sparkle point from dripsRight[2], so it has to run after the
// three place methods.
bool BedRoomview::init() {
    if (!beginSetUp(kJunkStage)) return false;
    placeRoom();
    placeTools();
    placeDrips();
    buildStages();
    scheduleUpdate();
    endSetUp();
    return true;
}

void BedRoomview::update(float dt) { (void)dt; }

void BedRoomview::EntrySound() {}

void BedRoomview::placeRoom() {
    // The panel comes right after the bed, so the room draws over it.
    const kit::SpriteRow bed[] = {
        {KIT_FIELD(bgSprite), "bed_bg.png", {512, 384}},
        {KIT_FIELD(bedsheet), "bedsheet.png", {352, 319}, {.shown = Shown::No}},
        {KIT_FIELD(toolPanel), kit::kPanelImage, kit::kPanelHidden},
        {KIT_FIELD(toolIcon), kit::kFirstIcon, kit::kPanelHidden},
    };
    // The bedsheet is made hidden at this point, not in the last stage, so that junk and toys
    // added later are drawn over it once it is shown.
    placeSprites(bed);
    slidePanel(kPanelInDelay, kit::kPanelShown);

    for (int i = 1; i <= kJunkCount; ++i) placeSprite({KIT_ENTRY(junkItem, i), "bed_obj_%d.png", kJunkAt[i]});
    // Called after the loop, when all seven pieces stand in their places.
    recordJunkHomes(kJunkCount);
    placeArrows(KIT_ARRAY(junkArrow), junkItem, 1, kJunkCount, kArrowOver);

    for (int i = 1; i <= kCobwebCount; ++i)
        placeSprite({KIT_ENTRY(cobweb, i), "bed_wallD_%d.png", kCobwebAt[i]});
    // kArrowUnder is given here and again in the hints of the cobweb stage; change both together,
    // or the hints will not match these arrows.
    placeArrows(KIT_ARRAY(cobwebArrow), cobweb, 1, kCobwebCount, kArrowUnder);

    for (int i = 1; i <= kStainCount; ++i)
        placeSprite({KIT_ENTRY(sprayDirt, i), kStainImage[i], kStainAt[i]});
    placeArrows(KIT_ARRAY(sprayDirtArrow), sprayDirt, 1, kStainCount, kArrowOver);

    for (int i = 1; i <= kPuddleCount; ++i)
        placeSprite({KIT_ENTRY(waterDirt, i), "bed_waterD_%d.png", kPuddleAt[i]});
    placeArrows(KIT_ARRAY(waterDirtArrow), waterDirt, 1, kPuddleCount, kArrowOver);

    for (int i = 1; i <= kToyCount; ++i)
        placeSprite({KIT_ENTRY(toyItem, i), "bed-_toy_%d.png", kToyAt[i], {.tag = i}});
    // Read back from the placed sprites, so a home is in the same coordinates the toy moves in,
    // not in the units of kToyAt.
    for (int i = 1; i <= kToyCount; ++i) toyHomePos[i] = toyItem[i]->getPosition();
    placeArrows(KIT_ARRAY(toyArrow), toyItem, 1, kToyCount, kArrowOver);

    // Never shown: the places are drop zones only.
    for (int i = 1; i <= kToyCount; ++i)
        placeSprite(
            {KIT_ENTRY(toySlot, i), "bed-_toy_%d.png", kToySlotAt[i], {.shown = Shown::No, .tag = i}});
    // The slots themselves stay hidden, so these arrows are what points out a toy's place.
    placeArrows(KIT_ARRAY(toySlotArrow), toySlot, 1, kToyCount, kArrowOver);
}

void BedRoomview::placeTools() {
    // The bin is two sprites, and its front has z 1 so that it is drawn over the body and over
    // sprites left at z 0.
    const kit::SpriteRow tools[] = {
        {KIT_FIELD(dustbin), kit::kBinClosedImage, kit::kBinHidden},
        {KIT_FIELD(dustbinFront), kit::kBinFrontImage, kit::kBinHidden, {.z = 1}},
        {KIT_FIELD(floorTool), "floor_tool_1_1.png", kit::kToolHidden},
        {KIT_FIELD(windowCleaner), "windowCleaner_1.png", kit::kToolHidden},
    };
    // Has to come before addSprayMist, which is handed the windowCleaner made here.
    placeSprites(tools);

    // The mist waits for the spray stage.
    sprayEmitter = addSprayMist(windowCleaner);

    placeSprite({KIT_FIELD(waterTool), "waterTool.png", kit::kToolHidden});
}

void BedRoomview::placeDrips() {
    // Both groups of drips get one scale for both axes, half of POSAVG, so a drop keeps its shape
    // where POSX and POSY differ. They stay hidden until startDrips.
    for (int i = 1; i <= kDripCount; ++i)
        placeSprite(
            {KIT_ENTRY(dripsRight, i), "Water.png", kDripsRightAt[i], {.z = kDripZ, .shown = Shown::No}})
            ->setScale(0.5f * POSAVG);
    for (int i = 1; i <= kDripCount; ++i)
        placeSprite(
            {KIT_ENTRY(dripsLeft, i), "Water.png", kDripsLeftAt[i], {.z = kDripZ, .shown = Shown::No}})
            ->setScale(0.5f * POSAVG);
}

void BedRoomview::buildStages() {
    using kit::Hit, kit::Work;
    // A toy's own place, the arrow over it while the toy is held, its way home.
    std::vector<kit::Target> toys = kit::pieces(toyItem, toySlot, toyArrow, toyHomePos, kToyCount);
    // The vector holds toy 1 at entry 0 while the arrays count from 1, so toy 6 is toys[5].
    for (int i = 1; i <= kToyCount; ++i) toys[static_cast<std::size_t>(i - 1)].slotArrow = toySlotArrow[i];

    // Each row's nextIcon announces the work of the row after it, so moving a row means changing
    // the icon of its neighbour too; the last row sets endsRoom instead. Goals use the same
    // constants as the placing loops, so a changed count reaches both.
    stages = {
        {.number = kJunkStage,
         .work = Work::Bin,
         .goal = kJunkCount,
         .nextIcon = "icon_web.png",
         .hints = kit::arrows(junkArrow, junkItem, 1, kJunkCount)},
        {.number = kCobwebStage,
         .work = Work::Rub,
         .tool = floorTool,
         .offset = {30, -140},
         .targets = kit::targets(cobweb, cobwebArrow, 1, kCobwebCount),
         .step = 4,
         .sound = "tool_10_wiper.mp3",
         .gate = 0.5f,
         .goal = kCobwebCount,
         .nextIcon = "icon_spray.png",
         .hints = kit::arrows(cobwebArrow, cobweb, 1, kCobwebCount, kArrowUnder)},
        // A sprayed stain keeps its arrow: it is wiped in the next stage.
        {.number = kSprayStage,
         .work = Work::Spray,
         .tool = windowCleaner,
         .offset = {-20, -80},
         .targets = {{.sprite = sprayDirt[1]}, {.sprite = sprayDirt[2], .sparkleAt = dripsRight[2]}},
         .sound = "tool_6_spray.mp3",
         .gate = 1,
         .clearSound = false,
         .goal = kStainCount,
         .parkDelay = 0.5f,
         .nextIcon = "icon_towel.png",
         .hints = kit::arrows(sprayDirtArrow, sprayDirt, 1, kStainCount)},
        kit::wipeStage({.number = kWipeStage, .nextIcon = "icon_water.png"}, windowCleaner, sprayDirt,
                       sprayDirtArrow, kStainCount),
        {.number = kWaterStage,
         .work = Work::Rub,
         .tool = waterTool,
         .offset = {0, 140},
         .targets = kit::targets(waterDirt, waterDirtArrow, 1, kPuddleCount),
         .step = 2,
         .sound = "rub.mp3",
         .gate = 0.5f,
         .goal = kPuddleCount,
         .nextIcon = "icon_bedsheet.png",
         .hints = kit::arrows(waterDirtArrow, waterDirt, 1, kPuddleCount)},
        // No tool: the icon lays the sheet, then the toys go home by tag.
        {.number = kBedStage,
         .work = Work::Place,
         .targets = toys,
         .clearSound = false,
         .raiseHeld = false,
         .slotOutline = false,
         .goal = kToyCount,
         .endsRoom = true,
         .hints = kit::arrows(toyArrow, toyItem, 1, kToyCount)},
    };
}

void BedRoomview::onToolCalledIn(const kit::Stage& stage) {
    if (stage.number == kWipeStage) {
        // Wiping is done with the sprite that carries the mist, so the mist must be off. Hits in
        // the wipe stage do not restart it, because onTargetHit returns early for them.
        sprayEmitter->stop();
    } else if (stage.number == kBedStage) {
        playEffect(kit::kCompletionSound);
        bedsheet->setVisible(true);
        // The sheet is visible at once, and the sparkle at its centre follows 0.3 s later.
        particleLayer->showParticle(bedsheet->getPosition(), false, kSheetSparkleDelay);
    }
}

void BedRoomview::onTargetHit(const kit::Stage& stage, const kit::Target& target) {
    if (stage.number != kSprayStage) return;
    sprayEmitter->restart();
    // Stain 1 at {443, 505} has the drips at x 429 to 472 just above it; stain 2 at {708, 549} has
    // those at x 696 to 748.
    startDrips(target.sprite == sprayDirt[1] ? dripsLeft : dripsRight);
}

// The water keeps dripping for as long as the room lives.
void BedRoomview::startDrips(eng::Sprite* const (&drips)[30]) {
    // The arrays have room for 30, but placeDrips fills only entries 1 to kDripCount, so the loop
    // must not go further.
    for (int i = 1; i <= kDripCount; ++i) {
        drips[i]->setOpacity(255);
        drips[i]->setVisible(true);
        drips[i]->runAction(eng::act::repeatForever(eng::act::animate(kDripFrames, kDripFrameSeconds)));
    }
}

void BedRoomview::onGoalReached(const kit::Stage& stage) {
    if (stage.number == kSprayStage) sprayEmitter->stop();
    // This override replaces the base method, so the call has to stay, and for all stages: without
    // it the base's own handling of a reached goal would not run.
    kit::Room::onGoalReached(stage);
}
