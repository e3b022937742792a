// The room framework on a small room of its own: the mechanics that the
// playground does not use (spray, place) and the index guards, driven in
// process by touches and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "engine/engine.h"
#include "kit/Room.h"

namespace {

// Each test sets the room's public state to the stage it needs, sends touches through the event
// dispatcher, steps the director by hand and then compares sprite properties with expected
// numbers. Sounds are not heard but read back from the trace sink, which the fixture owns and
// installs after the engine reset. Time moves only through stepFrame, so 60 frames are one second
// and every delay can be counted exactly. Tests with a table of cases rebuild the engine and the
// room for each case by calling SetUp and TearDown themselves.
constexpr double kFrame = 1.0 / 60;

// Ids let a test match the start of a loop with the stop of that same loop.
class SoundLog : public eng::TraceSink {
public:
    // The fields are read first and sorted by event name afterwards, so their order in the list
    // does not matter. std::get throws if a field of one of these names holds another type.
    void event(const char* ev, std::initializer_list<eng::TraceField> fields) override {
        const std::string name = ev;
        long long id = 0;
        bool loop = false;
        for (const eng::TraceField& f : fields) {
            // A file name is kept for whatever event carries one, not only for "sound".
            if (std::string(f.key) == "file") files.push_back(std::get<std::string>(f.value));
            if (std::string(f.key) == "id") id = std::get<long long>(f.value);
            if (std::string(f.key) == "loop") loop = std::get<bool>(f.value);
        }
        if (name == "sound" && loop) loops.push_back(id);
        if (name == "stopEffect") stopped.push_back(id);
    }
    int count(const std::string& file) const {
        int n = 0;
        for (const std::string& f : files) n += f == file;
        return n;
    }
    std::vector<std::string> files;
    std::vector<long long> loops, stopped;  // ids
};

// Stage 1 bins one item, stage 2 sprays two stains, stage 3 puts two pieces
// on their places and ends the room.
class TestRoom : public kit::Room {
public:
    static TestRoom* create() { return createLayer<TestRoom>("TestRoom"); }

    // The order matters: homes, arrows and stages read the sprite members, so they must come after
    // placeSprites has filled them.
    bool init() override {
        if (!beginSetUp(1)) return false;
        using kit::Scale, kit::Shown;
        // A piece and its slot share the last number, 11 or 12. The slots start at opacity 0, so
        // they are not seen until a piece is picked up.
        const kit::SpriteRow rows[] = {
            {KIT_FIELD(bgSprite), "play_bg.png", {512, 384}},
            {KIT_FIELD(toolPanel), kit::kPanelImage, kit::kPanelShown, 5},
            {KIT_FIELD(toolIcon), kit::kFirstIcon, kit::kPanelShown, 5},
            {KIT_ENTRY(junkItem, 1), "play_obj_3.png", {300, 150}},
            {KIT_ENTRY(stain, 1), "Play_WallD_%d.png", {200, 320}},
            {KIT_ENTRY(stain, 2), "Play_WallD_%d.png", {500, 320}},
            {KIT_ENTRY(piece, 1), "play_obj_%d.png", {150, 600}, 0, Scale::Canvas, Shown::Yes, 255, 11},
            {KIT_ENTRY(piece, 2), "play_obj_%d.png", {350, 600}, 0, Scale::Canvas, Shown::Yes, 255, 12},
            {KIT_ENTRY(slot, 1), "play_obj_%d.png", {650, 600}, 0, Scale::Canvas, Shown::Yes, 0, 11},
            {KIT_ENTRY(slot, 2), "play_obj_%d.png", {850, 600}, 0, Scale::Canvas, Shown::Yes, 0, 12},
            {KIT_FIELD(dustbin), kit::kBinClosedImage, kit::kBinRest},
            {KIT_FIELD(dustbinFront), kit::kBinFrontImage, kit::kBinRest, 1},
            {KIT_FIELD(sprayer), "wlding_1.png", kit::kToolRest},
        };
        placeSprites(rows);
        recordJunkHomes(1);
        // Homes are copied while the pieces still stand where the rows put them, so piece 1 gets
        // (150, 600), the point a wrong drop returns to.
        for (int i = 1; i <= 2; ++i) pieceHome[i] = piece[i]->getPosition();
        placeArrows(KIT_ARRAY(pieceArrow), piece, 1, 2);
        using kit::Work;
        // Stages count from 1 but the list from 0, so stages[1] is stage 2. Each goal equals the
        // number of entries set up for that stage: one item, two stains, two pieces.
        stages = {
            {.number = 1, .work = Work::Bin, .goal = 1, .nextIcon = "icon_spray.png"},
            {.number = 2,
             .work = Work::Spray,
             .tool = sprayer,
             .targets = kit::targets(stain, 1, 2),
             .sound = "tool_6_spray.mp3",
             .gate = 1,
             .clearSound = false,
             .goal = 2,
             .parkDelay = 1.5f,
             .nextIcon = "icon_towel.png"},
            {.number = 3,
             .work = Work::Place,
             .targets = kit::pieces(piece, slot, pieceArrow, pieceHome, 2),
             .clearSound = false,
             .goal = 2,
             .endsRoom = true},
        };
        endSetUp();
        return true;
    }

    using kit::Room::cleanedCount;
    using kit::Room::currentStage;
    using kit::Room::isToolPicked;
    using kit::Room::junkItem;
    using kit::Room::pickedItemIndex;
    using kit::Room::stages;
    // Entries are numbered from 1. Index 0 of these arrays stays null.
    eng::Sprite* stain[kit::kArrayCapacity] = {};
    eng::Sprite* piece[kit::kArrayCapacity] = {};
    eng::Sprite* slot[kit::kArrayCapacity] = {};
    eng::Sprite* pieceArrow[kit::kArrayCapacity] = {};
    eng::Vec2 pieceHome[kit::kArrayCapacity];
    eng::Sprite* sprayer = nullptr;
};

class KitRoomTest : public ::testing::Test {
protected:
    // The reset comes first, so the sink and the scene belong to the fresh engine. It does not
    // empty the sound log, which a test with several cases must do itself if it counts.
    void SetUp() override {
        eng::resetForScenes(ROOMCLEAN_RESOURCES, gameHooks());
        eng::setTraceSink(&sounds);
        eng::Scene* scene = eng::Scene::create();
        room = TestRoom::create();
        scene->addChild(room);
        eng::Director::instance().runWithScene(scene);
        frames(1);
    }
    // The sink is a member of the fixture, and gtest destroys the fixture only after TearDown, so
    // it outlives this reset.
    void TearDown() override { eng::resetProcess(gameHooks()); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::instance().stepFrame(kFrame);
    }
    // The touch id is always 0, so successive phases belong to one finger.
    static void touch(eng::TouchPhase phase, float x, float y) {
        eng::EventDispatcher::instance().dispatchTouches(phase, {eng::Touch{0, {x, y}}});
    }
    static void drag(eng::Vec2 from, eng::Vec2 to) {
        touch(eng::TouchPhase::Began, from.x, from.y);
        touch(eng::TouchPhase::Moved, to.x, to.y);
        touch(eng::TouchPhase::Ended, to.x, to.y);
    }

    TestRoom* room = nullptr;
    SoundLog sounds;
};

}  // namespace

// Opacity 250 instead of 255 is the mark of a finished stain, barely visible but enough to tell it
// from an untouched one.
TEST_F(KitRoomTest, SprayMarksEachStainOnceAndEndsTheStage) {
    room->currentStage = 2;
    touch(eng::TouchPhase::Began, 915, 191);
    ASSERT_TRUE(room->isToolPicked);
    // Five moves over one stain must count once and sound once.
    for (int i = 0; i < 5; ++i) touch(eng::TouchPhase::Moved, 200, 320);
    EXPECT_EQ(room->stain[1]->getOpacity(), 250);
    EXPECT_EQ(room->cleanedCount, 1);
    EXPECT_EQ(sounds.count("tool_6_spray.mp3"), 1);
    EXPECT_EQ(room->stain[2]->getOpacity(), 255);

    touch(eng::TouchPhase::Moved, 500, 320);
    EXPECT_EQ(room->stain[2]->getOpacity(), 250);
    // The second stain reaches the goal of 2, and the count goes back to 0 for the next stage.
    EXPECT_EQ(room->cleanedCount, 0);
    EXPECT_FALSE(room->isToolPicked);
    EXPECT_EQ(sounds.count("completion.mp3"), 1);
    // The sprayer waits 1.5 s before it leaves; the next stage begins then too.
    frames(60);
    // After 1.0 s of the 1.5 s delay the sprayer is still where the last move left it.
    EXPECT_EQ(room->sprayer->getPositionX(), 500);
    // This makes 108 frames, or 1.8 s: the delay of 90 frames and 18 more for the way to the
    // parking point.
    frames(30 + 18);
    EXPECT_EQ(room->currentStage, 3);
    EXPECT_FLOAT_EQ(room->sprayer->getPositionX(), kit::kToolParked.x);
}

TEST_F(KitRoomTest, PieceGoesOnlyOntoItsOwnPlace) {
    struct Case {
        const char* name;
        eng::Vec2 dropAt;
        bool taken;
    } cases[] = {{"own place", {650, 600}, true}, {"the other piece's place", {850, 600}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once; running it again gives each case an untouched room.
        SetUp();
        room->currentStage = 3;
        touch(eng::TouchPhase::Began, 150, 600);
        // Picking the piece up reveals its slot at 180 and shrinks its arrow to nothing.
        EXPECT_EQ(room->slot[1]->getOpacity(), 180);
        EXPECT_EQ(room->pieceArrow[1]->getScaleX(), 0);
        touch(eng::TouchPhase::Moved, c.dropAt.x, c.dropAt.y);
        touch(eng::TouchPhase::Ended, c.dropAt.x, c.dropAt.y);
        // 45 frames, 0.75 s, let the piece settle before its position is read.
        frames(45);
        eng::Sprite* piece = room->piece[1];
        if (c.taken) {
            EXPECT_EQ(piece->getOpacity(), 250);
            EXPECT_EQ(room->cleanedCount, 1);
            EXPECT_EQ(room->slot[1]->getScaleX(), 0);
            EXPECT_FLOAT_EQ(piece->getPositionX(), 650);
            // A placed piece is never picked again.
            drag({650, 600}, {100, 100});
            EXPECT_FLOAT_EQ(piece->getPositionX(), 650);
        } else {
            EXPECT_EQ(piece->getOpacity(), 255);
            EXPECT_EQ(room->cleanedCount, 0);
            // A refused piece is back at its home, and slot and arrow return to their resting
            // look.
            EXPECT_FLOAT_EQ(piece->getPositionX(), 150);
            EXPECT_EQ(room->slot[1]->getOpacity(), 0);
            EXPECT_EQ(room->pieceArrow[1]->getScaleX(), 0.5f);
        }
        TearDown();
    }
}

// The stage number stays 3 even two seconds later, because a stage with endsRoom set has no
// successor to start.
TEST_F(KitRoomTest, LastPieceEndsTheRoom) {
    room->currentStage = 3;
    drag({150, 600}, {650, 600});
    drag({350, 600}, {850, 600});
    frames(2);
    EXPECT_NE(room->getChildByName("starParticle.plist"), nullptr);
    EXPECT_EQ(sounds.count("completion.mp3"), 1);
    EXPECT_EQ(room->currentStage, 3);
    frames(120);
    EXPECT_EQ(room->currentStage, 3);
}

// Valid entries are 1 for the item and 1 to 2 for the pieces. The cases try zero, negatives, the
// capacity itself, which is one past the last element, and 3, which lies inside the array but
// names no piece.
TEST_F(KitRoomTest, HeldIndexThatNamesNoEntryTouchesNothing) {
    struct Case {
        int stage, index;
    } cases[] = {{1, 0}, {1, -1}, {1, kit::kArrayCapacity}, {1, 99}, {3, 0}, {3, 3}, {3, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " index " << c.index);
        SetUp();
        room->currentStage = c.stage;
        // The held state is forced by hand, since no real pick-up would yield such an index.
        room->isToolPicked = true;
        room->pickedItemIndex = c.index;
        // The moves cross both the bin's drop point and the first slot, so each stage meets its
        // own target.
        touch(eng::TouchPhase::Moved, 915, 91);
        touch(eng::TouchPhase::Moved, 650, 600);
        touch(eng::TouchPhase::Ended, 650, 600);
        frames(60);
        EXPECT_FLOAT_EQ(room->junkItem[1]->getPositionX(), 300);
        EXPECT_FLOAT_EQ(room->piece[1]->getPositionX(), 150);
        EXPECT_EQ(room->cleanedCount, 0);
        TearDown();
    }
}

TEST_F(KitRoomTest, BinFlightWithNoItemHeldLeavesTheOthersAlone) {
    drag({300, 150}, {915, 91});
    // The item is marked as binned at release, before the flight ends.
    EXPECT_EQ(room->junkItem[1]->getOpacity(), 250);
    // Nothing is held when the flight's call-back runs.
    room->pickedItemIndex = 0;
    // The flight must hide the item it was started for, not look it up through the held index,
    // which is 0 by now.
    frames(75);
    EXPECT_FALSE(room->junkItem[1]->isVisible());
    EXPECT_EQ(room->junkItem[1]->getLocalZOrder(), kit::kDragZ);
    EXPECT_EQ(sounds.count("dust.mp3"), 1);
}

// A looped tool sound has no end of its own: when the room goes, with or
// without a fade, it stops the loop, unless that was stopped already.
TEST_F(KitRoomTest, ALoopedToolSoundGoesWithTheRoom) {
    struct Case {
        const char* name;
        float fade;
        bool stoppedBefore;
    } cases[] = {{"with a fade", 0.5f, false}, {"without", 0, false}, {"stopped before", 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Drops what SetUp and earlier cases logged. The object is assigned in place, so the
        // engine's pointer to the sink stays valid.
        sounds = SoundLog{};
        // The stage is changed before the pick-up, which is what starts the loop.
        room->stages[1].pickUpSound = "shower.mp3";
        room->stages[1].pickUpSoundLoops = true;
        room->currentStage = 2;
        touch(eng::TouchPhase::Began, 915, 191);
        ASSERT_EQ(sounds.loops.size(), 1u);
        const long long loop = sounds.loops.front();
        if (c.stoppedBefore) eng::Audio::instance().stopAllEffects();
        eng::Director::instance().replaceScene(eng::Scene::create(), c.fade);
        // 0.75 s outlasts the 0.5 s fade, so the old room is gone in every case.
        frames(45);
        // Exactly one stop is expected for this id, or none if stopAllEffects had already ended
        // the loop.
        EXPECT_EQ(std::count(sounds.stopped.begin(), sounds.stopped.end(), loop), c.stoppedBefore ? 0 : 1);
        TearDown();
    }
}
