// The washroom, played through the headless harness: the whole room from
// tests/scripts/washroom/full.txt, and the edge cases of its stages, each
// replaying the room up to the stage it needs: the whole room, its layout,
// then each stage's cases from the junk to the set pieces, and the room
// after its end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "room_layout.h"
#include "room_script.h"

namespace {

using harness::Event;

std::string fullScript() { return room::script("washroom"); }
// Gives the part of the washroom script that comes before the named section, so a test can append
// its own commands there. The appended text decides when the next input falls, and several tests
// depend on that timing to a fraction of a second.
std::string upTo(const std::string& section) { return room::upTo("washroom", section); }
using room::count;
using room::dumps;
using room::get;
using room::moves;
using room::node;
using room::play;
using room::soundFiles;
using room::takeTool;

}  // namespace

// Plays the script once and then reads the result three ways: the order of host calls on entry,
// the tally of sounds, and the state of the nodes in the last dump. A change to any stage can
// therefore show up here as well as in that stage's own test.
TEST(WashRoom, WholeRoomFromJunkToSetPieces) {
    const harness::Run run = play(fullScript());

    // Entering asks the host for an advertisement before the room is shown.
    std::vector<std::string> entry;
    // Host calls are collected until the scene changes to the washroom, and the list is emptied at
    // each "rectads" setting on the way. What remains is the calls made between the last such
    // setting and the room, so calls made earlier in the run do not count.
    for (const Event& e : run.trace) {
        if (e.ev() == "setBool" && e.str("key") == "rectads") entry.clear();
        if (e.ev() == "host") entry.push_back(e.str("method"));
        if (e.ev() == "scene" && e.str("to") == "WashRoomView") break;
    }
    EXPECT_EQ(entry, (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));

    const std::vector<std::string> sounds = soundFiles(run.trace);
    // Junk: stage; spots: stage only; puddle: clear + stage; wall: two
    // clears + stage; cracks: two clears; pieces: two placed.
    EXPECT_EQ(count(sounds, "completion.mp3"), 1 + 1 + 2 + 3 + 2 + 2);
    // One dust sound for each of the eight junk items.
    EXPECT_EQ(count(sounds, "dust.mp3"), 8);
    // The praise voice cuts off the last piece's "completion.mp3".
    const std::set<std::string> voices{"excellent.mp3", "great.mp3",   "fantastic.mp3", "very_nice.mp3",
                                       "well_done.mp3", "awesome.mp3", "correct.mp3"};
    // Stops the test before back() and size() - 2 are used: with fewer than two sounds the
    // unsigned subtraction would wrap round and index far outside the vector.
    ASSERT_GE(sounds.size(), 2u);
    // Any voice of the set will do, since which one is spoken is not fixed by the room's rules;
    // only its place as the very last sound is.
    EXPECT_TRUE(voices.count(sounds.back())) << sounds.back();
    EXPECT_EQ(sounds[sounds.size() - 2], "completion.mp3");

    const std::vector<Event> nodes = harness::lastDump(run.trace);
    const Event* stars = harness::dumpNode(run.trace, "WashRoomView/starParticle.plist");
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->flag("active"));
    EXPECT_EQ(stars->num("duration"), -1);
    EXPECT_EQ(stars->num("x"), 512);
    EXPECT_EQ(stars->num("y"), 384);
    const Event* burst = harness::dumpNode(run.trace, "WashRoomView/particleLayer/success (7).plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->num("x"), 512);
    EXPECT_EQ(burst->num("y"), 384);
    for (int i = 2; i <= 4; ++i) {
        const Event* button =
            harness::dumpNode(run.trace, "WashRoomView/settingPanel/panelButtons[" + std::to_string(i) + "]");
        ASSERT_NE(button, nullptr) << i;
        // Buttons 2, 3 and 4 stand 90 points apart: x is 150, 240 and 330.
        EXPECT_EQ(button->num("x"), 60 + 90 * (i - 1));
        EXPECT_EQ(button->num("tag"), 10);
    }

    // Junk that went into the bin is left at opacity 250 and hidden, while an item still to be
    // handled has 255. The difference is too small to see but lets a test tell the two apart;
    // placed set pieces carry the same 250.
    for (int i = 1; i <= 8; ++i) {
        const Event& item = get(nodes, "junkItem[" + std::to_string(i) + "]");
        EXPECT_EQ(item.num("opacity"), 250) << i;
        EXPECT_FALSE(item.flag("visible")) << i;
    }
    std::vector<std::string> cleared{"waterDirt", "wallDirt[1]", "wallDirt[2]", "crackSprite[1]",
                                     "crackSprite[2]"};
    for (int i = 1; i <= 7; ++i) cleared.push_back("brushDirt[" + std::to_string(i) + "]");
    for (const std::string& name : cleared) EXPECT_EQ(get(nodes, name).num("opacity"), 0) << name;
    // Row 0 is empty because the node names count from 1, so slots[i] belongs to setPiece[i].
    const float slots[3][2] = {{}, {110, 363}, {54, 316}};
    for (int i = 1; i <= 2; ++i) {
        const Event& piece = get(nodes, "setPiece[" + std::to_string(i) + "]");
        EXPECT_EQ(piece.num("opacity"), 250) << i;
        EXPECT_EQ(piece.num("x"), slots[i][0]) << i;
        EXPECT_EQ(piece.num("y"), slots[i][1]) << i;
    }
    // A used tool ends at (1846, 173), not at (1915, 191) where set-up puts it, so this also
    // proves that each of the four was really brought in and sent away.
    for (const char* tool : {"windowCleaner", "waterTool", "floorTool", "weldingTool"}) {
        EXPECT_EQ(get(nodes, tool).num("x"), 1846) << tool;
        EXPECT_EQ(get(nodes, tool).num("y"), 173) << tool;
    }
    // Set-up gives this node "windowCleaner_1.png"; the picture has been swapped by the end of the
    // room while the node and its name stayed.
    EXPECT_EQ(get(nodes, "windowCleaner").str("image"), "wallCleaner.png");
    // The panel stays away after the welder.
    EXPECT_EQ(get(nodes, "toolPanel").num("x"), 1963);
    // Unlike the tools, the bin goes back to exactly the x it had at set-up.
    EXPECT_EQ(get(nodes, "dustbin").num("x"), 1915);
}

namespace {

// Right after set-up (checked in tests/each_room_test.cpp).
room::Layout layoutAfterSetUp() {
    room::Layout l;
    // No hint layer: every hint here is an arrow.
    l.overlays = {"particleLayer", "settingPanel"};
    l.add("bgSprite", "wash_bg.png", 512, 384);
    // In by now: 0.3 s delay, 0.3 s slide. The icon pulses between its
    // scale and 1.1 times it.
    l.add("toolPanel", "panel.png", 963, 428);
    room::SpriteLayout& icon = l.add("toolIcon", "icon_dust.png", 963, 428);
    // The pulse makes the scale depend on the moment of the dump, so no single value can be
    // expected. The one running action is expected instead.
    icon.scale = std::nullopt;
    icon.actions = 1;
    // Nine rows for eight items: row 0 is a filler, because entries are numbered from 1. The same
    // holds for the other position tables below.
    const float junk[9][2] = {{},        {276, 117}, {371, 152}, {394, 108}, {358, 89},
                              {390, 36}, {619, 110}, {585, 172}, {507, 58}};
    l.addEntries("junkItem", "wash_obj_%d.png", junk, 8);
    const float piece[3][2] = {{}, {183, 186}, {490, 145}};
    const float slot[3][2] = {{}, {110, 363}, {54, 316}};
    l.addEntries("setPiece", "wash_set_%d.png", piece, 2);
    // Invisible copies of the pieces where they belong, paired by tag.
    l.addEntries("setSlot", "wash_set_%d.png", slot, 2);
    for (int i = 1; i <= 2; ++i) {
        // Piece and slot i share the tag 10 + i, so pair 1 has tag 11 and pair 2 has tag 12.
        // Giving both pieces one tag would lose the pairing that keeps a piece out of the other's
        // slot.
        l.row(entryName("setPiece", i)).tag = l.row(entryName("setSlot", i)).tag = 10 + i;
        l.row(entryName("setSlot", i)).opacity = 0;
    }
    const float wall[3][2] = {{}, {775, 579}, {153, 584}};
    l.addEntries("wallDirt", "wash_WallD_%d.png", wall, 2);
    const float spots[8][2] = {{},         {713, 161}, {340, 248}, {589, 550},
                               {906, 123}, {984, 224}, {117, 388}, {175, 75}};
    l.addEntries("brushDirt", "class_brushD_%d.png", spots, 7);
    l.add("waterDirt", "wash_waterD_1.png", 688, 58);
    l.add("crackSprite[1]", "wash_crack_1.png", 98, 79);
    l.add("crackSprite[2]", "wash_crack_2.png", 807, 345);
    // The bin and the tools wait 1000 points to the right of where they are used: x is 1915 here
    // and 915 once they are in, beyond the right edge of a picture centred on 512.
    l.add("dustbin", "dustbin_1.png", 1915, 91);
    l.add("dustbinFront", "dustbin_front.png", 1915, 91, 1);
    l.add("windowCleaner", "windowCleaner_1.png", 1915, 191);
    l.add("waterTool", "waterTool.png", 1915, 191);
    l.add("floorTool", "floor_tool_1_1.png", 1915, 191);
    l.add("weldingTool", "wlding_1.png", 1915, 191);
    // Hint arrows, hidden, 60 points over their targets; the wall's hang
    // upside down under theirs. The puddle's carries no tag.
    l.arrowsOver("junkArrow", "junkItem", 8, 10);
    l.arrowsOver("setArrow", "setPiece", 2, 10);
    // With -60 the arrows hang below the dirt, at y 579 - 60 = 519 and 584 - 60 = 524, and 180
    // turns them round to point up at it.
    l.arrowsOver("wallDirtArrow", "wallDirt", 2, 10, -60, 180);
    l.arrowsOver("brushDirtArrow", "brushDirt", 7, 10);
    // Written out by hand because it has no tag to give; its y is the puddle's 58 plus the usual
    // 60.
    l.sprites.push_back({.name = "waterDirtArrow",
                         .image = "commonHint_arrow.png",
                         .x = 688,
                         .y = 118,
                         .scale = 0.5f,
                         .visible = false});
    return l;
}
// The initialiser does the work: it registers the function under the scene's name during static
// initialisation, before the tests run. The bool exists only to give that call a place at
// namespace scope.
const bool kLayoutRegistered = room::expectLayout("WashRoomView", layoutAfterSetUp);

}  // namespace

TEST(WashRoom, EachStageEndBringsThePanelWithTheNextIcon) {
    struct Case {
        const char* nextSection;  // starts right after the stage's end
        const char* icon;
        float panelDelay;
        const char* tool;  // parked on its way out; none for the bin
    } cases[] = {
        {"stage 2", "icon_towel.png", 2, nullptr},
        {"stage 3", "icon_water.png", 2, "windowCleaner"},
        {"stage 4", "icon_web.png", 2, "waterTool"},
        {"stage 5", "icon_welding.png", 3, "floorTool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // Hidden shortly before the panel's delay is over, in 0.3 s after it.
        const harness::Run run = play(upTo(c.nextSection) + "wait " + std::to_string(c.panelDelay - 0.4f) +
                                      "\ndump\nwait 0.8\ndump\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        for (const char* name : {"toolPanel", "toolIcon"}) {
            EXPECT_EQ(get(d[0], name).num("x"), 1963) << name;
            EXPECT_NEAR(get(d[1], name).num("x"), 963, 1e-3) << name;
            EXPECT_NEAR(get(d[1], name).num("y"), 428, 1e-3) << name;
        }
        // Read from the first dump on purpose: the icon must already show the next tool while it
        // is still off screen, or the player would see it change.
        EXPECT_EQ(get(d[0], "toolIcon").str("image"), c.icon);
        // A tool must have parked by the first dump, before the panel returns. The bin is checked
        // in the second dump, back at its starting place and with its first picture.
        if (c.tool != nullptr) {
            EXPECT_NEAR(get(d[0], c.tool).num("x"), 1846, 1e-3);
            EXPECT_NEAR(get(d[0], c.tool).num("y"), 173, 1e-3);
        } else {
            EXPECT_NEAR(get(d[1], "dustbin").num("x"), 1915, 1e-3);
            EXPECT_EQ(get(d[1], "dustbin").str("image"), "dustbin_1.png");
        }
    }
}

TEST(WashRoom, IconPulsePauseIsDrawnOncePerVisit) {
    // Title, play, room 1; sampled from the moment the room is built.
    std::string script = "wait 1\ndown 539 427\nup 539 427\nwait 1\ndown 291 524\nup 291 524\n";
    // At 60 frames a second, a sample every 3 frames is one every 0.05 s, and 120 of them cover 6
    // s. That is enough for two pulses even with the longer pause, which start at about 2 s and
    // 4.6 s.
    for (int i = 0; i < 120; ++i) script += "dump toolIcon\nframes 3\n";
    std::set<int> pauses;
    // Several seeds are needed because one visit shows only one pause; the last check wants both
    // values to have turned up among the six.
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const harness::Run run = play(script, {"--seed", std::to_string(seed)});
        const Event* entered = harness::findEvent(run.trace, "scene", "to", "WashRoomView");
        ASSERT_NE(entered, nullptr);
        // Times at which a pulse begins to grow the icon.
        std::vector<double> starts;
        double previous = 1;
        for (const Event& e : harness::events(run.trace, "node")) {
            // A start is a rising edge: this sample is above the resting scale and the one before
            // was not. The margin of 0.0001 keeps rounding at rest from counting as growth. Times
            // are taken relative to the entry into the room.
            if (e.num("sx") > 1.0001 && previous <= 1.0001) starts.push_back(e.num("t") - entered->num("t"));
            previous = e.num("sx");
        }
        ASSERT_GE(starts.size(), 2u);
        const double period = starts[1] - starts[0];
        // A pulse takes 0.6 s to grow and shrink, so the period is the pause plus 0.6: 1.6 s gives
        // 1 and 2.6 s gives 2. Rounding absorbs the error of the 0.05 s sampling.
        const int pause = static_cast<int>(std::lround(period - 0.6));
        EXPECT_TRUE(pause == 1 || pause == 2) << period;
        EXPECT_NEAR(starts[0], pause, 0.1);
        // Starts at 2 because the first interval defined the period. A pause drawn anew for each
        // pulse would make later intervals differ by a whole second, far more than the 0.06
        // allowed for one sampling step.
        for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], period, 0.06);
        pauses.insert(pause);
    }
    EXPECT_EQ(pauses, (std::set<int>{1, 2}));
}

// Each point lies about midway between two neighbouring items, for example (380, 130) between item
// 2 at (371, 152) and item 3 at (394, 108), and the lower number must win.
TEST(WashRoom, OverlappingJunkGoesToTheLowerIndex) {
    struct Case {
        float x, y;
        int picked;
    } cases[] = {{380, 130, 2}, {375, 100, 3}, {375, 62, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        // The finger is not lifted, so the picked item is still held at x 600 when the dump is
        // taken. No item starts at x 600, so the loop below can prove that the expected one moved
        // and that no other did.
        const harness::Run run = play(upTo("stage 1") + "down " + std::to_string(c.x) + " " +
                                      std::to_string(c.y) + "\nmove 600 600\ndump\n");
        const std::vector<Event> nodes = harness::lastDump(run.trace);
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(get(nodes, "junkItem[" + std::to_string(i) + "]").num("x") == 600, i == c.picked) << i;
    }
}

TEST(WashRoom, JunkDraggedBeforeTheBinComesGlidesHome) {
    // The item is dropped at (915, 91), where the bin will stand once it has slid in from 1915.
    // The place alone must not be enough: with no bin there, the item returns and stays unused at
    // opacity 255.
    const harness::Run run = play(upTo("stage 1") + "down 276 117\nmove 915 91\nup 915 91\nwait 0.5\ndump\n");
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    const Event& item = get(nodes, "junkItem[1]");
    EXPECT_EQ(item.num("opacity"), 255);
    EXPECT_NEAR(item.num("x"), 276, 1e-3);
    EXPECT_NEAR(item.num("y"), 117, 1e-3);
    EXPECT_EQ(count(soundFiles(run.trace), "dust.mp3"), 0);
}

TEST(WashRoom, RubbedTargetsClearOnTheirLastStep) {
    struct Case {
        const char* section;
        float panelWait;
        float x, y;
        const char* target;
        // The number of rubbing moves that clear the target, and the opacity each takes off. After
        // 87 moves of 2, or 29 of 6, the target is at 81; the next would leave 79 or 75, and
        // instead it drops straight to 0.
        int steps, step;
        int completions;  // sounded from the clearing step on
        bool sparkleWithinAFewFrames;
    } cases[] = {
        {"stage 2", 2.5f, 713, 161, "brushDirt[1]", 88, 2, 0, true},
        // The puddle is the stage's only target: the clear and the stage sound.
        {"stage 3", 2.5f, 688, 58, "waterDirt", 88, 2, 2, false},
        {"stage 4", 2.5f, 775, 579, "wallDirt[1]", 30, 6, 1, false},
        {"stage 5", 3.5f, 98, 79, "crackSprite[1]", 88, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string name = c.target;
        // Three dumps: one step before the clear, right after it, and 9 frames later. Those 9
        // frames are 0.15 s, chosen to fall between the two sparkle delays of 0.1 s and 0.2 s.
        const harness::Run run =
            play(upTo(c.section) + takeTool(c.panelWait) + moves(c.x, c.y, c.steps - 1) + "dump " + name +
                 "\n" + moves(c.x, c.y, 1) + "dump " + name + "\nframes 9\ndump\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 3u);
        ASSERT_EQ(d[0].size(), 1u);
        EXPECT_EQ(d[0][0].num("opacity"), 255 - (c.steps - 1) * c.step);
        EXPECT_EQ(d[1][0].num("opacity"), 0);
        // The first dump stands just before the clearing step, so counting from it leaves out the
        // sounds of the earlier stages.
        const std::size_t lastStep = static_cast<std::size_t>(harness::indexOf(run.trace, "dump"));
        EXPECT_EQ(count(soundFiles(run.trace, lastStep), "completion.mp3"), c.completions);
        // The spots sparkle after 0.1 s, the other targets after 0.2 s.
        bool sparkled = false;
        for (const Event& e : d[2])
            sparkled |= e.str("name") == "fruit.plist" && e.num("x") == c.x && e.num("y") == c.y;
        EXPECT_EQ(sparkled, c.sparkleWithinAFewFrames);
    }
}

TEST(WashRoom, CleanerRubsEverySpotItCoversWithOneSound) {
    // The point (945, 173) is midway between spot 4 at (906, 123) and spot 5 at (984, 224), so the
    // cleaner covers both. Three moves of 2 bring each to 249, and the six rubs together start one
    // sound.
    const harness::Run run = play(upTo("stage 2") + takeTool(2.5f) + moves(945, 173, 3) + "dump\n");
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    EXPECT_EQ(get(nodes, "brushDirt[4]").num("opacity"), 249);
    EXPECT_EQ(get(nodes, "brushDirt[5]").num("opacity"), 249);
    EXPECT_EQ(get(nodes, "brushDirt[1]").num("opacity"), 255);
    EXPECT_EQ(count(soundFiles(run.trace), "rub.mp3"), 1);
}

// The tool is drawn 140 points above the finger, yet the finger's own position decides what is
// rubbed. One move on the puddle takes 2 off, leaving 253; with the finger at y 5 the puddle keeps
// its 255.
TEST(WashRoom, WaterToolRubsWhereTheFingerIs) {
    struct Case {
        const char* name;
        float fingerY;
        int puddleOpacity;
    } cases[] = {
        {"finger on the puddle", 58, 253},
        {"tool over the puddle, finger below it", 5, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run =
            play(upTo("stage 3") + takeTool(2.5f) + "move 688 " + std::to_string(c.fingerY) + "\ndump\n");
        const std::vector<Event> nodes = harness::lastDump(run.trace);
        const Event& tool = get(nodes, "waterTool");
        EXPECT_EQ(tool.num("x"), 688);
        EXPECT_EQ(tool.num("y"), c.fingerY + 140);
        EXPECT_EQ(get(nodes, "waterDirt").num("opacity"), c.puddleOpacity);
    }
}

TEST(WashRoom, ToolsJumpBackButTheWelderGlides) {
    struct Case {
        const char* section;
        float panelWait;
        const char* tool;
        float soonX, soonY;  // 0.2 s after the finger is lifted at (400, 400)
    } cases[] = {
        {"stage 3", 2.5f, "waterTool", 915, 191},
        {"stage 4", 2.5f, "floorTool", 915, 191},
        {"stage 5", 3.5f, "weldingTool", 450, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        const std::string name = c.tool;
        // The first dump comes 0.2 s after release, inside the welder's 0.3 s delay, so it still
        // hangs at (450, 350), 50 right of and 50 below the finger. The other tools are home by
        // then. After 0.6 s more the welder is home too.
        const harness::Run run =
            play(upTo(c.section) + takeTool(c.panelWait) + "move 400 400\nup 400 400\nframes 12\ndump " +
                 name + "\nwait 0.6\ndump " + name + "\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        ASSERT_EQ(d[0].size(), 1u);
        EXPECT_NEAR(d[0][0].num("x"), c.soonX, 1e-3);
        EXPECT_NEAR(d[0][0].num("y"), c.soonY, 1e-3);
        EXPECT_NEAR(d[1][0].num("x"), 915, 1e-3);
        EXPECT_NEAR(d[1][0].num("y"), 191, 1e-3);
    }
}

// Let go and pressed again within the glide's 0.3 s delay, the welder clears
// the last crack: it parks, and the glide home still pending from the
// release must not bring it back onto the floor.
TEST(WashRoom, TheWelderParkedByAQuickSecondPressStaysParked) {
    // The first crack is cleared with 88 moves, the second is left one move short. After release
    // the welder hangs at (807 + 50, 345 - 50), so the press at (857, 295) catches it again 5
    // frames later, and one more move clears the crack. The 2 s wait outlasts the pending glide.
    const harness::Run run =
        play(upTo("stage 5") + takeTool(3.5f) + moves(98, 79, 88) + "frames 1\n" + moves(807, 345, 87) +
             "up 807 345\nframes 5\ndown 857 295\nmove 807 345\nup 807 345\nwait 2\ndump\n");
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    EXPECT_EQ(get(nodes, "crackSprite[2]").num("opacity"), 0);
    EXPECT_NEAR(get(nodes, "weldingTool").num("x"), 1846, 1e-3);
    EXPECT_NEAR(get(nodes, "weldingTool").num("y"), 173, 1e-3);
}

TEST(WashRoom, SetPiecesFollowTheCracksWithoutThePanel) {
    // The arrows must still be hidden 1.5 s after the last crack and be shown and moving at 3 s.
    const harness::Run run = play(upTo("stage 7") + "wait 1.5\ndump\nwait 1.5\ndump\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 2u);
    for (int i = 1; i <= 2; ++i) {
        const std::string arrow = "setArrow[" + std::to_string(i) + "]";
        EXPECT_FALSE(get(d[0], arrow).flag("visible")) << arrow;
        EXPECT_TRUE(get(d[1], arrow).flag("visible")) << arrow;
        EXPECT_GT(get(d[1], arrow).num("actions"), 0) << arrow;
    }
    EXPECT_EQ(get(d[1], "toolPanel").num("x"), 1963);
    EXPECT_EQ(get(d[1], "weldingTool").num("x"), 1846);
    // The cracks sound once each; the welder's stage adds nothing.
    EXPECT_EQ(count(soundFiles(run.trace, static_cast<std::size_t>(harness::indexOf(run.trace, "dump"))),
                    "completion.mp3"),
              0);
}

// The point (82, 340) is midway between the slots at (110, 363) and (54, 316). Piece 1 must find
// its own slot there even though the other is also under it.
TEST(WashRoom, PieceGoesOnlyOntoItsOwnSlot) {
    struct Case {
        const char* name;
        float x, y;
        bool placed;
    } cases[] = {
        {"its own slot", 110, 363, true},
        {"where both slots overlap", 82, 340, true},
        {"the other piece's slot", 40, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        // The wait of 2.5 s lets the welder's last step pass before the piece is touched. By then
        // the junk has sounded 1 completion, the spots 1, the puddle 2, the wall 3 and the cracks
        // 2: 9 in all.
        const harness::Run run =
            play(upTo("stage 7") + "wait 2.5\ndown 183 186\nmove " + at + "\nup " + at + "\nwait 1\ndump\n");
        const std::vector<Event> nodes = harness::lastDump(run.trace);
        const Event& piece = get(nodes, "setPiece[1]");
        // Five cleared targets and three finished stages sounded before.
        EXPECT_EQ(count(soundFiles(run.trace), "completion.mp3"), 9 + (c.placed ? 1 : 0));
        // A placed piece moves to the exact centre of its slot wherever it was let go, and the
        // slot's copy shrinks away. A refused one glides home, its slot stays invisible and its
        // arrow is back at full size, 0.5.
        if (c.placed) {
            EXPECT_EQ(piece.num("opacity"), 250);
            EXPECT_NEAR(piece.num("x"), 110, 1e-3);
            EXPECT_NEAR(piece.num("y"), 363, 1e-3);
            EXPECT_EQ(get(nodes, "setSlot[1]").num("sx"), 0);
        } else {
            EXPECT_EQ(piece.num("opacity"), 255);
            EXPECT_NEAR(piece.num("x"), 183, 1e-3);
            EXPECT_NEAR(piece.num("y"), 186, 1e-3);
            EXPECT_EQ(get(nodes, "setSlot[1]").num("opacity"), 0);
            EXPECT_EQ(get(nodes, "setArrow[1]").num("sx"), 0.5);
        }
        EXPECT_EQ(get(nodes, "setSlot[2]").num("opacity"), 0);
        EXPECT_EQ(get(nodes, "setPiece[2]").num("opacity"), 255);
    }
}

TEST(WashRoom, PieceHeldAcrossTheWeldersTailStaysInHand) {
    // The welder's step comes 1.5 s after the last crack, when the pieces
    // can already be held; the held piece must not be forgotten.
    struct Case {
        const char* name;
        const char* afterTail;
        float x, y;
        int opacity;
    } cases[] = {
        {"dropped on its slot", "move 150 300\nmove 110 363\nup 110 363\n", 110, 363, 250},
        {"let go elsewhere", "move 300 300\nup 300 300\n", 183, 186, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The piece is picked up at once and held still for 1.6 s, so the welder's step at 1.5 s
        // falls while the finger is down. The moves after it work only if the room still knows
        // which piece is held.
        const harness::Run run =
            play(upTo("stage 7") + "down 183 186\nmove 200 200\nwait 1.6\n" + c.afterTail + "wait 1\ndump\n");
        const std::vector<Event> nodes = harness::lastDump(run.trace);
        const Event& piece = get(nodes, "setPiece[1]");
        EXPECT_EQ(piece.num("opacity"), c.opacity);
        EXPECT_NEAR(piece.num("x"), c.x, 1e-3);
        EXPECT_NEAR(piece.num("y"), c.y, 1e-3);
        // Opacity 250 doubles as the sign that the piece was placed: its slot has then been raised
        // to 180, while an unfilled slot stays at 0.
        EXPECT_EQ(get(nodes, "setSlot[1]").num("opacity"), c.opacity == 250 ? 180 : 0);
        // The other piece is untouched and still to be placed.
        EXPECT_EQ(get(nodes, "setPiece[2]").num("opacity"), 255);
        EXPECT_NEAR(get(nodes, "setPiece[2]").num("x"), 490, 1e-3);
    }
}
