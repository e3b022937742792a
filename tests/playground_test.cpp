// The playground, played through the headless harness: the whole room from
// tests/scripts/playground/full.txt, and the edge cases of its stages, each
// replaying the room up to the stage it needs.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "room_layout.h"
#include "room_script.h"

namespace {

using harness::Event;

// The room's name is fixed here and in upTo, so the tests below pass only section names.
std::string fullScript() { return room::script("playground"); }
// The named section is where the replay stops, not the last one played: upTo("stage 1") leaves
// stage 0 finished and stage 1 not yet begun.
std::string upTo(const std::string& section) { return room::upTo("playground", section); }
using room::count;
using room::dumps;
using room::moves;
using room::node;
using room::play;
using room::soundFiles;

// How a stage begins once the previous one is done: the panel is back after
// 2.3 s, the icon calls the tool in, and it arrives 0.6 s later.
const char* const kCallIn = "wait 2.5\ndown 963 428\nup 963 428\nwait 1\n";

}  // namespace

// One full replay is checked from two sides: the trace gives the order and number of sounds, and
// the last dump gives the state the room is left in.
TEST(PlayGround, WholeRoomFromFirstStainToFlowerBeds) {
    const harness::Run run = play(fullScript());
    const Event* scene = nullptr;
    // The pointer is overwritten at each scene event, so the last scene entered is the one
    // checked. It points into run.trace and is valid as long as run is.
    for (const Event& e : run.trace)
        if (e.ev() == "scene") scene = &e;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->str("to"), "PlayGround");

    // The file names come in the order they were played, which both the counts and the checks on
    // the last two sounds rely on.
    const std::vector<std::string> sounds = soundFiles(run.trace);
    // Stain: clear + stage; junk: stage; five stains + stage; crack; the room.
    EXPECT_EQ(count(sounds, "completion.mp3"), 2 + 1 + 6 + 1 + 1);
    // One for each of the eight junk items dropped in the bin.
    EXPECT_EQ(count(sounds, "dust.mp3"), 8);
    // The shower loops, so watering both beds to the end starts it once rather than once per
    // flower.
    EXPECT_EQ(count(sounds, "shower.mp3"), 1);

    // The shower stops, then a praise voice, then "completion.mp3" last.
    const Event* shower = harness::findEvent(run.trace, "sound", "file", "shower.mp3");
    // The checks below dereference this pointer, so a missing shower has to end the test here.
    ASSERT_NE(shower, nullptr);
    EXPECT_TRUE(shower->flag("loop"));
    // Matching the stop by the id of this very play, not by file name, proves that the looping
    // sound itself was ended.
    EXPECT_NE(harness::findEvent(run.trace, "stopEffect", "id", shower->str("id")), nullptr);
    const std::set<std::string> voices{"excellent.mp3", "great.mp3",   "fantastic.mp3", "very_nice.mp3",
                                       "well_done.mp3", "awesome.mp3", "correct.mp3"};
    // Without two sounds, size() - 2 would wrap around to a huge unsigned index in the next check.
    ASSERT_GE(sounds.size(), 2u);
    // Which praise voice is played is left open, so any of the seven is accepted in the place
    // before the last.
    EXPECT_TRUE(voices.count(sounds[sounds.size() - 2])) << sounds[sounds.size() - 2];
    EXPECT_EQ(sounds.back(), "completion.mp3");

    const std::vector<Event> nodes = harness::lastDump(run.trace);
    const Event* stars = harness::dumpNode(run.trace, "PlayGround/starParticle.plist");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->str("kind"), "emitter");
    EXPECT_TRUE(stars->flag("active"));
    EXPECT_EQ(stars->num("duration"), -1);
    // The stars sit at the middle of the 1024 by 768 canvas.
    EXPECT_EQ(stars->num("x"), 512);
    EXPECT_EQ(stars->num("y"), 384);

    for (int i = 2; i <= 4; ++i) {
        const Event* button =
            harness::dumpNode(run.trace, "PlayGround/settingPanel/panelButtons[" + std::to_string(i) + "]");
        ASSERT_NE(button, nullptr) << i;
        // The buttons stand 90 apart: i = 2, 3 and 4 give x = 150, 240 and 330.
        EXPECT_EQ(button->num("x"), 60 + 90 * (i - 1));
        EXPECT_EQ(button->num("tag"), 10);
    }

    // wallDirt[6] is left out on purpose: it starts hidden at the same point as wallStain, (517,
    // 371), so it is not one of the stains to be rubbed.
    for (const char* cleared : {"wallStain", "wallDirt[1]", "wallDirt[2]", "wallDirt[3]", "wallDirt[4]",
                                "wallDirt[5]", "crackSprite"})
        EXPECT_EQ(node(nodes, cleared)->num("opacity"), 0) << cleared;
    // A binned item is hidden but keeps an opacity of 250, not 0. Other tests use the same value
    // to tell a binned item from an untouched one, which has 255.
    for (int i = 1; i <= 8; ++i) {
        const Event* item = node(nodes, "junkItem[" + std::to_string(i) + "]");
        EXPECT_EQ(item->num("opacity"), 250) << i;
        EXPECT_FALSE(item->flag("visible")) << i;
    }
    // Flowers start at scale 0, so a scale of 1 on all twenty means that both beds were watered
    // completely.
    for (int i = 1; i <= 10; ++i)
        for (const char* bed : {"flowerA[", "flowerB["})
            EXPECT_EQ(node(nodes, bed + std::to_string(i) + "]")->num("sx"), 1) << bed << i;
    // Parked beyond the right edge of the 1024 wide canvas, at the point where the finished tools
    // of earlier stages end up too.
    EXPECT_EQ(node(nodes, "waterCan")->num("x"), 1846);
    // The panel does not come back after the last stage.
    EXPECT_EQ(node(nodes, "toolPanel")->num("x"), 1963);
}

namespace {

// Right after set-up (checked in tests/each_room_test.cpp), in the order
// the sprites are made.
room::Layout layoutAfterSetUp() {
    room::Layout l;
    l.overlays = {"particleLayer", "settingPanel", "hintLayer"};
    l.add("bgSprite", "play_bg.png", 512, 384);
    const float equipment[5][2] = {{}, {202, 456}, {481, 524}, {828, 492}, {766, 193}};
    l.addEntries("playEquipment", "playG_tools_%d.png", equipment, 4);
    l.add("crackSprite", "play_crack.png", 185, 484);
    // Over the room, and out of sight until the first stain is gone.
    l.add("toolPanel", "panel.png", 1963, 428, 5);
    l.add("toolIcon", "icon_dust.png", 1963, 428, 5);
    const float stains[7][2] = {{}, {820, 523}, {500, 550}, {288, 351}, {868, 539}, {770, 126}, {517, 371}};
    l.addEntries("wallDirt", "Play_WallD_%d.png", stains, 6);
    l.row("wallDirt[6]").visible = false;
    l.add("wallStain", "Play_WallD_6.png", 517, 371);
    const float junk[9][2] = {{},        {341, 552}, {578, 332}, {412, 417}, {738, 258},
                              {596, 75}, {470, 164}, {397, 246}, {310, 174}};
    l.addEntries("junkItem", "play_obj_%d.png", junk, 8);
    const float bedB[11][2] = {{},         {148, 28},  {230, 18},  {340, 12},  {832, 23}, {926, 27},
                               {637, 154}, {665, 152}, {888, 163}, {952, 163}, {919, 158}};
    const float bedA[11][2] = {{},        {119, 40},  {200, 20},  {298, 17},  {892, 30}, {984, 28},
                               {795, 17}, {671, 161}, {668, 140}, {692, 162}, {927, 166}};
    l.addEntries("flowerB", "play_flower_2.png", bedB, 10);
    l.addEntries("flowerA", "play_flower_1.png", bedA, 10);
    for (room::SpriteLayout& s : l.sprites)
        if (s.name.rfind("flower", 0) == 0) s.scale = 0;
    l.add("dustbin", "dustbin_1.png", 1915, 91);
    l.add("dustbinFront", "dustbin_front.png", 1915, 91, 1);
    l.add("floorTool", "floor_tool_1_1.png", 1915, 191);
    l.add("weldingTool", "wlding_1.png", 1915, 191);
    l.add("waterCan", "waterCan.png", 1915, 191);
    // Hint arrows 60 points over their targets, hidden.
    l.arrowsOver("junkArrow", "junkItem", 8);
    l.arrowsOver("wallDirtArrow", "wallDirt", 6);
    // Made last, and already arrived at its own point.
    l.add("wallCleaner", "wallCleaner.png", 563, 428);
    // The can sprays from the start, in its own coordinates, wherever it is.
    l.emitters.push_back({.path = "waterCan/sprayEmitter",
                          .file = "sprayParticles.plist",
                          .x = 33,
                          .y = 152,
                          .rotation = -20,
                          .active = true});
    return l;
}
const bool kLayoutRegistered = room::expectLayout("PlayGround", layoutAfterSetUp);

}  // namespace

TEST(PlayGround, EachStageEndBringsThePanelWithTheNextIcon) {
    struct Case {
        const char* nextSection;  // starts right after the stage's end
        const char* icon;
        const char* tool;  // parked on its way out; none for the bin
    } cases[] = {
        {"stage 1", "icon_dust.png", "wallCleaner"},
        {"stage 2", "icon_web.png", nullptr},
        {"stage 3", "icon_welding.png", "floorTool"},
        {"stage 4", "icon_waterCan.png", "weldingTool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // The panel waits 2 s, then slides in for 0.3 s.
        const harness::Run run = play(upTo(c.nextSection) + "wait 1.6\ndump\nwait 0.8\ndump\n");
        // The first dump comes 1.6 s after the stage's end, inside the 2 s pause; the second comes
        // at 2.4 s, just after the slide ends at 2.3 s.
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        for (const char* name : {"toolPanel", "toolIcon"}) {
            EXPECT_EQ(room::get(d[0], name).num("x"), 1963) << name;
            EXPECT_NEAR(room::get(d[1], name).num("x"), 963, 1e-3) << name;
            EXPECT_NEAR(room::get(d[1], name).num("y"), 428, 1e-3) << name;
        }
        // The icon already has its new picture while it is still outside, so the change is not
        // seen as the panel slides in.
        EXPECT_EQ(room::get(d[0], "toolIcon").str("image"), c.icon);
        // A finished tool parks at (1846, 173), not at the (1915, 191) it started from.
        if (c.tool != nullptr) {
            EXPECT_NEAR(room::get(d[0], c.tool).num("x"), 1846, 1e-3);
            EXPECT_NEAR(room::get(d[0], c.tool).num("y"), 173, 1e-3);
        } else {
            // The bin goes back to its starting x instead of the tools' parking point, and it is
            // read from the later dump. Its picture must be the starting one again too.
            EXPECT_NEAR(room::get(d[1], "dustbin").num("x"), 1915, 1e-3);
            EXPECT_EQ(room::get(d[1], "dustbin").str("image"), "dustbin_1.png");
        }
    }
}

TEST(PlayGround, OnlyTheFirstBedsFlowersTakeTheArrowsAway) {
    // The can is drawn 30 right of and 50 below the finger; (570, 250) puts
    // it over flowerB[6] alone, (20, 110) over flowerA[1] and flowerB[1].
    const harness::Run run = play(upTo("stage 4") + kCallIn + "down 915 191\nwait 1\nmove 570 250\ndump\n" +
                                  "move 20 110\nwait 1\ndump\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 2u);
    // The can is then at (600, 200), near flowerB[6] at (637, 154) and far from flowerA[6] at
    // (795, 17). No wait precedes the dump, so the flower has to be at full size straight away.
    EXPECT_EQ(room::get(d[0], "flowerB[6]").num("sx"), 1);
    EXPECT_EQ(room::get(d[0], "flowerA[6]").num("sx"), 0);
    // flowerB[6] has grown by now, yet the arrow with its number is still bobbing. The arrow
    // numbered 1 below is gone, since flowerA[1] has grown as well.
    const Event& bobbing = room::get(d[1], "wallDirtArrow[6]");
    EXPECT_EQ(bobbing.num("sx"), 0.5);
    EXPECT_TRUE(bobbing.flag("visible"));
    EXPECT_GT(bobbing.num("actions"), 0);
    // One event grows a flower of each bed.
    EXPECT_EQ(room::get(d[1], "flowerA[1]").num("sx"), 1);
    EXPECT_EQ(room::get(d[1], "flowerB[1]").num("sx"), 1);
    EXPECT_EQ(room::get(d[1], "wallDirtArrow[1]").num("sx"), 0);
    // A scale of 0 alone could hide an arrow that is still being animated; having no actions left
    // shows that its bobbing was stopped.
    EXPECT_EQ(room::get(d[1], "wallDirtArrow[1]").num("actions"), 0);
    // With the can at (50, 60), the neighbours from flowerA[2] at (200, 20) onward are out of
    // reach and must not grow along with the first.
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(room::get(d[1], entryName("flowerA", i)).num("sx"), 0) << i;
    // Flowers pop up silently; only the shower plays.
    const std::size_t from = static_cast<std::size_t>(harness::indexOf(run.trace, "dump"));
    EXPECT_TRUE(soundFiles(run.trace, from).empty());
}

// The last rub does not take one more step off but clears the target outright. wallStain loses 2 a
// rub: after 87 rubs it is at 255 - 174 = 81, and the 88th makes it 0. wallDirt[3] loses 8 a rub:
// 255 - 168 = 87 after 21, then 0.
TEST(PlayGround, RubbedTargetsClearOnTheirLastStep) {
    struct Case {
        const char* section;
        std::string reachTool;  // from the section's start to the tool in hand
        float x, y;
        const char* target;
        int steps, step;
    } cases[] = {
        {"stage 0", "down 563 428\n", 517, 371, "wallStain", 88, 2},
        {"stage 2", std::string(kCallIn) + "down 915 191\n", 288, 351, "wallDirt[3]", 22, 8},
        {"stage 3", std::string(kCallIn) + "down 915 191\n", 185, 484, "crackSprite", 88, 2},
    };
    // The rubs are split into all but the last and the last one, with a dump after each part, so a
    // target clearing one rub early or late fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string name = c.target;
        const harness::Run run = play(upTo(c.section) + c.reachTool + moves(c.x, c.y, c.steps - 1) + "dump " +
                                      name + "\n" + moves(c.x, c.y, 1) + "dump " + name + "\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        // A dump given a name holds just that node, which is why index 0 is enough below.
        ASSERT_EQ(d[0].size(), 1u);
        EXPECT_EQ(d[0][0].num("opacity"), 255 - (c.steps - 1) * c.step);
        EXPECT_EQ(d[1][0].num("opacity"), 0);
    }
}

// Unlike a junk item, the cleaner does not glide home. The second touch goes down at the point of
// release, so it can take hold only if the cleaner really stayed there.
TEST(PlayGround, WallCleanerStaysWhereItIsLetGo) {
    const harness::Run run = play(upTo("stage 0") +
                                  "down 563 428\nmove 300 300\nup 300 300\nwait 1\ndump wallCleaner\n"
                                  "down 300 300\nmove 320 310\nframes 1\ndump wallCleaner\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0][0].num("x"), 300);
    EXPECT_EQ(d[0][0].num("y"), 300);
    // The held cleaner is centred on the finger, without the offset that the water can has.
    EXPECT_EQ(d[1][0].num("x"), 320);
    EXPECT_EQ(d[1][0].num("y"), 310);
    // One sound for each of the two times it was taken up.
    EXPECT_EQ(count(soundFiles(run.trace), "tool_pick_up.mp3"), 2);
}

// A mouse dragged out of the window lets the cleaner go off the canvas;
// it comes back within it, where the child can take it up again.
TEST(PlayGround, WallCleanerLetGoPastTheEdgeComesBackWhereItCanBeReached) {
    // Four points lie off the canvas. The last, (1023, 767), is still on it, but a cleaner centred
    // there would stick out at the top and right.
    const char* const pastTheEdge[] = {"1302 -206", "-500 400", "512 2000", "-3000 -3000", "1023 767"};
    for (const char* at : pastTheEdge) {
        SCOPED_TRACE(at);
        // The same opening is played twice: once to find where the cleaner comes to rest, and once
        // more to touch it there.
        const std::string letGo =
            upTo("stage 0") + "down 563 428\nmove " + at + "\nup " + at + "\nframes 1\n";
        const auto d = dumps(play(letGo + "dump wallCleaner\n").trace);
        ASSERT_EQ(d.size(), 1u);
        // The box is x, y, width and height, as the sums below use it. Checking it and not the
        // position requires the whole picture to be inside the canvas.
        const std::vector<double> box = d[0][0].list("wbox");
        ASSERT_EQ(box.size(), 4u);
        EXPECT_GE(box[0], 0);
        EXPECT_GE(box[1], 0);
        EXPECT_LE(box[0] + box[2], 1024);
        EXPECT_LE(box[1] + box[3], 768);
        // Taken up again where it lies now, it follows the finger.
        const std::string centre =
            std::to_string(box[0] + box[2] / 2) + " " + std::to_string(box[1] + box[3] / 2);
        const harness::Run again =
            play(letGo + "down " + centre + "\nmove 300 300\nframes 1\ndump wallCleaner\n");
        const auto moved = dumps(again.trace);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0][0].num("x"), 300);
        EXPECT_EQ(moved[0][0].num("y"), 300);
        // The first sound is from the original grab; the second proves that the touch at the box's
        // centre caught the cleaner.
        EXPECT_EQ(count(soundFiles(again.trace), "tool_pick_up.mp3"), 2);
    }
}

// Going to the background ends a drag in progress, as a phone cancels its
// touches: after foreground, the finger's later moves carry nothing.
TEST(PlayGround, GoingToTheBackgroundMidDragLetsTheHeldThingGo) {
    // The two cases differ in what letting go means: the cleaner stays at (300, 300), while the
    // junk item returns to its home at (341, 552).
    struct Case {
        const char* name;
        std::string upTo;
        const char* grab;  // touch down there and drag to 300 300
        const char* held;
        double x, y;  // where the held thing is once let go
    } cases[] = {
        {"the wall cleaner (it stays)", upTo("stage 0"), "563 428", "wallCleaner", 300, 300},
        {"a junk item (it glides home)", upTo("stage 1") + kCallIn, "341 552", "junkItem[1]", 341, 552},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finger stays down across the pause and moves to (200, 200) afterwards without a new
        // touch. Anything still held would follow it there, so ending up at that point is the
        // failure looked for.
        const harness::Run run =
            play(c.upTo + "down " + c.grab + "\nmove 300 300\nbackground\nwait 1\nforeground\n" +
                 "move 200 200\nwait 1\nup 200 200\nwait 1\ndump " + c.held + "\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_NEAR(d[0][0].num("x"), c.x, 1e-3);
        EXPECT_NEAR(d[0][0].num("y"), c.y, 1e-3);
    }
}

// The glide is sampled twice: after 9 frames the item must be between the release point and its
// home, and after 18 it must have arrived.
TEST(PlayGround, JunkLetGoOutsideTheBinGlidesHomeAndCanBePickedAgain) {
    const harness::Run run = play(
        upTo("stage 1") + kCallIn +
        "down 341 552\nmove 600 600\nup 600 600\nframes 9\ndump junkItem[1]\nframes 9\ndump junkItem[1]\n"
        "down 341 552\nmove 400 400\ndump junkItem[1]\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_GT(d[0][0].num("x"), 341);
    EXPECT_LT(d[0][0].num("x"), 600);
    EXPECT_NEAR(d[1][0].num("x"), 341, 1e-3);
    EXPECT_NEAR(d[1][0].num("y"), 552, 1e-3);
    // The third dump shows the item under the finger again, so the glide leaves it free to be
    // taken up.
    EXPECT_EQ(d[2][0].num("x"), 400);
    EXPECT_EQ(d[2][0].num("y"), 400);
}

TEST(PlayGround, BinnedItemIsNeverPickedAgain) {
    // Tapped where it fell in, right away and after its flight.
    const harness::Run run =
        play(upTo("stage 1") + kCallIn +
             "down 341 552\nmove 915 91\nup 915 91\ndown 915 91\nmove 500 500\nup 500 500\n"
             "wait 2\ndown 915 91\nmove 500 500\nup 500 500\ndump junkItem[1]\n");
    // The item is still a node after being binned, only hidden, so its last position can be read.
    // It must be the bin's point, not the (500, 500) that both later drags went to.
    const Event* item = harness::dumpNode(run.trace, "junkItem[1]");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->num("opacity"), 250);
    EXPECT_EQ(item->num("x"), 915);
    EXPECT_EQ(item->num("y"), 91);
    EXPECT_FALSE(item->flag("visible"));
    // A third sound would mean that one of the two later touches had taken hold of something.
    EXPECT_EQ(count(soundFiles(run.trace), "tool_pick_up.mp3"), 2) << "the wall cleaner's and junkItem[1]'s";
}

// The two cases together rule out other orders. Item 8 dropped on 6 yields the one that lay there,
// and item 3 dropped on 7 yields the one just moved, so neither "last moved" nor "lying below"
// explains both.
TEST(PlayGround, OverlappingJunkGoesToTheLowerIndex) {
    struct Case {
        int moved, onto, picked;
    } cases[] = {{8, 6, 6}, {3, 7, 3}};
    const float home[9][2] = {{},        {341, 552}, {578, 332}, {412, 417}, {738, 258},
                              {596, 75}, {470, 164}, {397, 246}, {310, 174}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        // The bin is not called in for this test: junk can be dragged without it, and these
        // touches start before the panel is back.
        const std::string onto = std::to_string(home[c.onto][0]) + " " + std::to_string(home[c.onto][1]);
        const std::string from = std::to_string(home[c.moved][0]) + " " + std::to_string(home[c.moved][1]);
        // The let-go item is still lying over the other one when the next touch comes.
        const harness::Run run = play(upTo("stage 1") + "wait 2\ndown " + from + "\nmove " + onto + "\nup " +
                                      onto + "\ndown " + onto + "\nmove 600 600\ndump\n");
        const std::vector<Event> nodes = harness::lastDump(run.trace);
        const Event* picked = node(nodes, "junkItem[" + std::to_string(c.picked) + "]");
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->num("x"), 600);
        // The item not picked: 8 in the first case, 7 in the second.
        const int other = c.picked == c.moved ? c.onto : c.moved;
        // The other item may be gliding home at this moment, so the check is that it is not at the
        // finger's x, not where exactly it is.
        EXPECT_NE(node(nodes, "junkItem[" + std::to_string(other) + "]")->num("x"), 600);
    }
}

// The back key comes 0.3 s after the icon is tapped, halfway through the tool's 0.6 s arrival. The
// second case runs the same script without the key, to show that the arrows would otherwise
// appear.
TEST(PlayGround, BackKeySoonAfterCallInCancelsTheHint) {
    struct Case {
        const char* name;
        const char* between;
        bool arrowsShown;
    } cases[] = {{"back at 0.3 s", "wait 0.3\nback\n", false}, {"no back key", "wait 0.3\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run =
            play(upTo("stage 1") + "wait 2.5\ndown 963 428\nup 963 428\n" + c.between + "wait 1.5\ndump\n");
        const std::vector<Event> nodes = harness::lastDump(run.trace);
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(node(nodes, "junkArrow[" + std::to_string(i) + "]")->flag("visible"), c.arrowsShown)
                << i;
        // The call-in itself goes on.
        EXPECT_EQ(node(nodes, "dustbin")->num("x"), 915);
        EXPECT_EQ(node(nodes, "toolPanel")->num("x"), 1963);
        // Only the case with the back key hides the arrows, so arrowsShown also tells whether the
        // popup should be open. The name is spelled as the node carries it.
        EXPECT_EQ(node(nodes, "ExitPopoupView") != nullptr, !c.arrowsShown);
    }
}

// The popup opens while the bin is on its way in. Once the tap at (785, 601) has closed it, an
// item is binned to show that the bin arrived and junk can still be dropped in it.
TEST(PlayGround, StageGoesOnAfterTheExitPopupIsClosed) {
    const harness::Run run = play(upTo("stage 1") +
                                  "wait 2.5\ndown 963 428\nup 963 428\nwait 0.3\nback\nwait 1\n"
                                  "down 785 601\nup 785 601\nwait 0.1\n"
                                  "down 341 552\nmove 915 91\nup 915 91\nwait 1.5\ndump\n");
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    EXPECT_EQ(node(nodes, "ExitPopoupView"), nullptr);
    EXPECT_EQ(node(nodes, "junkItem[1]")->num("opacity"), 250);
    EXPECT_EQ(count(soundFiles(run.trace), "dust.mp3"), 1);
}

// Each line sends two touches in one event. With the cleaner under the first finger, one move over
// the stain takes off one step, 255 - 2 = 253; under the second it is not picked up and the stain
// stays at 255.
TEST(PlayGround, OnlyTheFirstTouchOfAnEventCounts) {
    struct Case {
        const char* name;
        const char* down;
        const char* move;
        int stainOpacity;
    } cases[] = {
        {"cleaner under the first finger", "down 563 428 100 100\n", "move 517 371 100 100\n", 253},
        {"cleaner under the second finger", "down 100 100 563 428\n", "move 100 100 517 371\n", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run = play(upTo("stage 0") + c.down + c.move + "dump wallStain\n");
        const Event* stain = harness::dumpNode(run.trace, "wallStain");
        ASSERT_NE(stain, nullptr);
        EXPECT_EQ(stain->num("opacity"), c.stainOpacity);
    }
}

TEST(PlayGround, FinishedToolCannotBeHeldIntoTheNextStage) {
    // Right after the last rub the cleaner is still under the finger. Caught
    // on its way out and held into the junk stage, it would leave a held tool
    // with no junk item picked.
    const harness::Run run = play(upTo("stage 0") + "down 563 428\n" + moves(517, 371, 88) +
                                  "up 517 371\ndown 517 371\nwait 1.6\nmove 341 552\nmove 915 91\nup 915 91\n"
                                  "dump\n");
    // The one sound is the first grab, so the touch right after the last rub caught nothing.
    EXPECT_EQ(count(soundFiles(run.trace), "tool_pick_up.mp3"), 1);
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    EXPECT_EQ(node(nodes, "wallStain")->num("opacity"), 0);
    // Opacity 255 means untouched; an item that had reached the bin would have 250.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(node(nodes, "junkItem[" + std::to_string(i) + "]")->num("opacity"), 255) << i;
    // The finger passed over this item while already down. Junk is picked by a touch going down on
    // it, not by a finger sliding across, so it must still be at home.
    EXPECT_EQ(node(nodes, "junkItem[1]")->num("x"), 341);
}
