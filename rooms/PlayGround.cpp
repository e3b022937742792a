/*
 * Sets up the playground and describes its play as a table of stages, numbered from 0, that
 * kit::Room works through. init() places the scenery, flowers, tools and arrows, then
 * buildStages() ties them together, so the sprites must exist first. The hooks after it show a
 * ring on the crack while the welder is wanted, and completeRoom() replaces the usual ending with
 * one that also opens the unwatered flowers. One set of arrows, wallDirtArrow, serves both the
 * wall stains and the flower beds.
 */
#include "rooms/PlayGround.h"

#include "kit/Hint.h"
#include "kit/Particle.h"

using kit::Scale;
using kit::Shown;

namespace {

constexpr int kJunkCount = 8;
// Covers wallDirt[1] to wallDirt[5], the stains wiped in stage 2. The array has a sixth entry,
// which is not one of that stage's targets.
constexpr int kStainCount = 5;
// Flowers 1 to 6 of both beds are watered, which makes 12 targets; flowers 7 to 10 are left to
// completeRoom().
constexpr int kWateredFlowers = 6;  // of each bed; the rest bloom with the room's end
constexpr int kFlowerCount = 10;
constexpr kit::Point kCleanerRest{563, 428};
constexpr float kCleanerInDelay = 0.3f;  // seconds from set-up to the cleaner's slide in
constexpr float kRoundHintDelay = 0.3f;  // seconds from the welder's call-in to the ring

// Flower beds: flowerA i and flowerB i.
struct FlowerBed {
    kit::Point a, b;
};
// Entry 0 is an empty filler so that bed i lines up with flowerA[i] and flowerB[i], which are used
// from 1; hence the size of kFlowerCount + 1.
constexpr FlowerBed kFlowerBeds[kFlowerCount + 1] = {
    {},
    {{119, 40}, {148, 28}},
    {{200, 20}, {230, 18}},
    {{298, 17}, {340, 12}},
    {{892, 30}, {832, 23}},
    {{984, 28}, {926, 27}},
    {{795, 17}, {637, 154}},
    {{671, 161}, {665, 152}},
    {{668, 140}, {888, 163}},
    {{692, 162}, {952, 163}},
    {{927, 166}, {919, 158}},
};

}  // namespace

eng::Scene* PlayGround::createScene() { return createScreenScene<PlayGround>(); }

PlayGround* PlayGround::create() { return createLayer<PlayGround>("PlayGround"); }

bool PlayGround::init() {
    // Play starts at stage 0 here, while the other rooms start at 1. The number must match the
    // first entry in buildStages().
    if (!beginSetUp(0)) return false;
    hintLayer = addOverlay(Hint::create(), "hintLayer");

    const kit::SpriteRow ground[] = {
        {KIT_FIELD(bgSprite), "play_bg.png", {512, 384}},
        {KIT_ENTRY(playEquipment, 1), "playG_tools_%d.png", {202, 456}},
        {KIT_ENTRY(playEquipment, 2), "playG_tools_%d.png", {481, 524}},
        {KIT_ENTRY(playEquipment, 3), "playG_tools_%d.png", {828, 492}},
        {KIT_ENTRY(playEquipment, 4), "playG_tools_%d.png", {766, 193}},
        {KIT_FIELD(crackSprite), "play_crack.png", {185, 484}},
        {KIT_FIELD(toolPanel), kit::kPanelImage, kit::kPanelHidden, {.z = 5}},
        {KIT_FIELD(toolIcon), kit::kFirstIcon, kit::kPanelHidden, {.z = 5}},
        {KIT_ENTRY(wallDirt, 1), "Play_WallD_%d.png", {820, 523}},
        {KIT_ENTRY(wallDirt, 2), "Play_WallD_%d.png", {500, 550}},
        {KIT_ENTRY(wallDirt, 3), "Play_WallD_%d.png", {288, 351}},
        {KIT_ENTRY(wallDirt, 4), "Play_WallD_%d.png", {868, 539}},
        {KIT_ENTRY(wallDirt, 5), "Play_WallD_%d.png", {770, 126}},
        // The stage-0 stain is wallStain; this copy of it is never shown.
        {KIT_ENTRY(wallDirt, 6), "Play_WallD_%d.png", {517, 371}, {.shown = Shown::No}},
        {KIT_FIELD(wallStain), "Play_WallD_6.png", {517, 371}},
        {KIT_ENTRY(junkItem, 1), "play_obj_%d.png", {341, 552}},
        {KIT_ENTRY(junkItem, 2), "play_obj_%d.png", {578, 332}},
        {KIT_ENTRY(junkItem, 3), "play_obj_%d.png", {412, 417}},
        {KIT_ENTRY(junkItem, 4), "play_obj_%d.png", {738, 258}},
        {KIT_ENTRY(junkItem, 5), "play_obj_%d.png", {596, 75}},
        {KIT_ENTRY(junkItem, 6), "play_obj_%d.png", {470, 164}},
        {KIT_ENTRY(junkItem, 7), "play_obj_%d.png", {397, 246}},
        {KIT_ENTRY(junkItem, 8), "play_obj_%d.png", {310, 174}},
    };
    placeSprites(ground);
    // All flowers start at scale zero, so they are in place but cannot be seen. The watering stage
    // grows the first six of each bed and completeRoom() sets the scale of the rest.
    for (int i = 1; i <= kFlowerCount; ++i)
        placeSprite({KIT_ENTRY(flowerB, i), "play_flower_2.png", kFlowerBeds[i].b, {.scale = Scale::Zero}});
    for (int i = 1; i <= kFlowerCount; ++i)
        placeSprite({KIT_ENTRY(flowerA, i), "play_flower_1.png", kFlowerBeds[i].a, {.scale = Scale::Zero}});
    const kit::SpriteRow tools[] = {
        {KIT_FIELD(dustbin), kit::kBinClosedImage, kit::kBinHidden},
        {KIT_FIELD(dustbinFront), kit::kBinFrontImage, kit::kBinHidden, {.z = 1}},
        {KIT_FIELD(floorTool), "floor_tool_1_1.png", kit::kToolHidden},
        {KIT_FIELD(weldingTool), "wlding_1.png", kit::kToolHidden},
        {KIT_FIELD(waterCan), "waterCan.png", kit::kToolHidden},
    };
    placeSprites(tools);

    // The can sprays wherever it is, parked or not.
    sprayEmitter = eng::ParticleEmitter::create("sprayParticles.plist");
    // A duration of -1 keeps the emitter running without end, so no hook has to start or stop it.
    // As a child of waterCan it moves with the can, and its position is measured within the can,
    // not on the screen.
    sprayEmitter->setName("sprayEmitter");
    sprayEmitter->setPosition(33 * POSX, 152 * POSY);
    sprayEmitter->setDuration(-1);
    sprayEmitter->setRotation(-20);
    waterCan->addChild(sprayEmitter);

    recordJunkHomes(kJunkCount);
    placeArrows(KIT_ARRAY(junkArrow), junkItem, 1, kJunkCount);
    // Six arrows, although only five stains are wiped: the watering stage needs one for each of
    // its six flower pairs. The hidden wallDirt[6] gives the sixth arrow a sprite to be placed
    // over.
    placeArrows(KIT_ARRAY(wallDirtArrow), wallDirt, 1, 6);

    // The first stage has no panel: its cleaner comes in by itself.
    placeSprite({KIT_FIELD(wallCleaner), "wallCleaner.png", kit::kToolHidden});
    // Stage 0 has CallIn::None, so nothing in the table brings its tool in; without this slide the
    // cleaner would stay at its hidden position.
    wallCleaner->runAction(kit::slideTo(kCleanerInDelay, at(kCleanerRest)));

    buildStages();
    endSetUp();
    return true;
}

void PlayGround::buildStages() {
    using kit::CallIn, kit::Hit, kit::Release, kit::Work;
    // Each goal matches the work listed: 1 stain, 8 pieces of junk, 5 wall stains, 1 crack and 2 *
    // 6 = 12 flowers. In the last stage wallDirtArrow[i] is attached to flowerA[i] as a target but
    // hangs over flowerB[i] as a hint, so the two index ranges must stay equal.
    stages = {
        {.number = 0,
         .work = Work::Rub,
         .tool = wallCleaner,
         .callIn = CallIn::None,
         .release = Release::Stay,
         .targets = {{.sprite = wallStain, .sparkleAt = bgSprite}},
         .step = 2,
         .sound = "rub.mp3",
         .gate = 0.5f,
         .goal = 1,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_dust.png"},
        {.number = 1,
         .work = Work::Bin,
         .goal = kJunkCount,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_web.png",
         .hints = kit::arrows(junkArrow, junkItem, 1, kJunkCount)},
        {.number = 2,
         .work = Work::Rub,
         .tool = floorTool,
         .offset = {30, -140},
         .targets = kit::targets(wallDirt, wallDirtArrow, 1, kStainCount),
         .step = 8,
         .sound = "tool_10_wiper.mp3",
         .gate = 0.5f,
         .goal = kStainCount,
         .nextStageDelay = 2,
         .nextIcon = "icon_welding.png",
         .hints = kit::arrows(wallDirtArrow, wallDirt, 1, kStainCount)},
        // Marked by the round hint instead of arrows (the hooks below).
        {.number = 3,
         .work = Work::Rub,
         .tool = weldingTool,
         .offset = {50, -50},
         .targets = {{.sprite = crackSprite}},
         .step = 2,
         .sound = "tool_4_drill.mp3",
         .gate = 1,
         .clearSound = false,
         .goal = 1,
         .nextStageDelay = 1.5f,
         .nextIcon = "icon_waterCan.png"},
        // The arrows stand over the empty second bed but only the first bed's
        // flowers take them away.
        {.number = 4,
         .work = Work::Grow,
         .tool = waterCan,
         .offset = {30, -50},
         .targets = kit::targets(flowerA, wallDirtArrow, 1, kWateredFlowers) +
                    kit::targets(flowerB, 1, kWateredFlowers),
         .hit = Hit::ToolBox,
         .pickUpSound = "shower.mp3",
         .pickUpSoundLoops = true,
         .clearSound = false,
         .goal = 2 * kWateredFlowers,
         .endsRoom = true,
         .nextStageDelay = 1,
         .hints = kit::arrows(wallDirtArrow, flowerB, 1, kWateredFlowers, kit::kArrowAbove, 0.5f)},
    };
}

// The crack has no arrow in the table, so the ring is its only marker. Testing the tool is enough
// to tell the stage, since weldingTool belongs to stage 3 alone.
void PlayGround::onToolCalledIn(const kit::Stage& stage) {
    if (stage.tool == weldingTool) hintLayer->ShowRoundHint(kRoundHintDelay, crackSprite->getPosition());
}

void PlayGround::onTargetHit(const kit::Stage& stage, const kit::Target& target) {
    (void)target;
    // Runs for every hit reported in the welding stage, not just the first, so HideRoundHint() has
    // to accept being called again when the ring is already gone.
    if (stage.tool == weldingTool) hintLayer->HideRoundHint();
}

// Does not call the base version, so everything the ending needs is done here. The shower is a
// looping pick-up sound and would play on; it is stopped first, while effectId still refers to it
// and before the completion sound starts.
void PlayGround::completeRoom(const kit::Stage& stage) {
    eng::Audio::instance().stopEffect(static_cast<int>(effectId));  // the shower
    // Flowers 7 to 10 of both beds go from scale zero to POSAVG at once, with no growing, so that
    // the beds are full when the stars start.
    for (int i = kWateredFlowers + 1; i <= kFlowerCount; ++i) {
        flowerB[i]->setScale(POSAVG);
        flowerA[i]->setScale(POSAVG);
    }
    // The stage is closed before the praise, the completion sound and the star shower, so the
    // celebration starts with the last stage already finished.
    finishStage(stage);
    praise();
    playEffect(kit::kCompletionSound);
    startStarShower();
}
