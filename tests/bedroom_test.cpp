// The bedroom, played through the headless harness: the whole room from
// tests/scripts/bedroom/full.txt, and the edge cases of its stages, each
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

std::string fullScript() { return room::script("bedroom"); }
// The cut falls before the stage's own icon tap, so a test that needs the tool or the hints has to
// add that tap itself, usually through kCallIn.
std::string upTo(const std::string& section) { return room::upTo("bedroom", section); }
using room::count;
using room::dumps;
using room::moves;
using room::play;
using room::soundFiles;

// Right after a stage's last hit: the panel is back 2.3 s later, its icon
// calls the next tool in, and the tool waits at its rest point 0.6 s later.
const char* const kCallIn = "wait 2.5\ndown 963 428\nup 963 428\nwait 1\n";
// There is no matching "up", so the tool stays under the finger and the moves that follow are made
// with it.
const char* const kPickTool = "down 915 191\n";

// std::to_string writes a float with six decimals, so 215 and 586 become "215.000000 586.000000"
// in the script.
std::string point(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }

// Picks what lies at `from` and lets it go at `to` after one move there.
std::string drag(float fromX, float fromY, float toX, float toY) {
    // The move puts the finger at the target before the release, and the closing "up" leaves no
    // touch open, so several drags can be joined in one script.
    return "down " + point(fromX, fromY) + "\nmove " + point(toX, toY) + "\nup " + point(toX, toY) + "\n";
}

// Where the last tool call-in (the icon's click) begins in the trace.
std::size_t lastCallIn(const std::vector<Event>& trace) {
    // Zero also stands for "no click found", so a caller that depends on a real click must check
    // for it, as the bedsheet test does.
    std::size_t at = 0;
    for (std::size_t i = 0; i < trace.size(); ++i)
        if (trace[i].ev() == "sound" && trace[i].str("file") == "btnClick.mp3") at = i;
    return at;
}

// Which voice is played is left open: the tests ask whether a sound belongs to this set and do not
// expect a particular one.
const std::set<std::string> kPraiseVoices{"excellent.mp3", "great.mp3",   "fantastic.mp3", "very_nice.mp3",
                                          "well_done.mp3", "awesome.mp3", "correct.mp3"};

struct Place {
    float x, y;
};
// Entry 0 is a blank so that the index equals the toy's number: kToyHome[1] is where toyItem[1]
// lies after set-up. The layout and the drags both read this table, so a toy moved here moves in
// both.
const Place kToyHome[7] = {{}, {82, 137}, {179, 132}, {290, 350}, {164, 39}, {432, 136}, {493, 72}};
// Numbered like kToyHome. A placed toy must stand exactly on these coordinates, wherever in reach
// of its place it was let go.
const Place kToySlot[7] = {{}, {47, 514}, {100, 259}, {89, 432}, {58, 351}, {36, 254}, {29, 429}};

}  // namespace

// One run of the full script is checked twice over: its sounds, cut into stages at the icon
// clicks, and then the state of the nodes in the last dump.
TEST(BedRoomview, WholeRoomFromJunkToToys) {
    const harness::Run run = play(fullScript());
    const Event* scene = nullptr;
    // There is no break, so the pointer ends on the last scene change: the bedroom must still be
    // the current scene when the script ends.
    for (const Event& e : run.trace)
        if (e.ev() == "scene") scene = &e;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->str("to"), "BedRoomview");

    // The sounds of each stage, from its icon tap to the next one.
    std::vector<std::size_t> taps;
    for (std::size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i].ev() == "sound" && run.trace[i].str("file") == "btnClick.mp3") taps.push_back(i);
    ASSERT_EQ(taps.size(), 6u);
    // The end of the trace closes the sixth stage, so that taps[s + 1] exists for s = 5 as well.
    taps.push_back(run.trace.size());
    // A count of -1 means "at least once", for rubbing sounds whose number is not pinned down. For
    // stage 2 the three completions are one for the first cobweb and two for the second.
    struct Expect {
        int completions;
        const char* sound;
        int times;
    } stage[] = {
        {1, "dust.mp3", 7},         {3, "tool_10_wiper.mp3", -1},  // a clear each, the second cobweb's twice
        {1, "tool_6_spray.mp3", 1}, {1, "rub.mp3", -1},            // the wiped stains clear silently
        {4, "rub.mp3", -1},                                        // a clear each, the third puddle's twice
        {2, "tool_pick_up.mp3", 6},                                // the bedsheet and the room
    };
    for (std::size_t s = 0; s < 6; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        const std::vector<std::string> sounds = soundFiles(run.trace, taps[s], taps[s + 1]);
        EXPECT_EQ(count(sounds, "completion.mp3"), stage[s].completions);
        if (stage[s].times >= 0)
            EXPECT_EQ(count(sounds, stage[s].sound), stage[s].times);
        else
            EXPECT_GT(count(sounds, stage[s].sound), 0);
    }

    // "completion.mp3", then the praise voice after stopping all effects.
    const std::vector<std::string> sounds = soundFiles(run.trace);
    // Has to stop the test here: with fewer than two sounds the index size() - 2 below would wrap
    // round.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_TRUE(kPraiseVoices.count(sounds.back())) << sounds.back();
    EXPECT_EQ(sounds[sounds.size() - 2], "completion.mp3");

    const Event* stars = harness::dumpNode(run.trace, "BedRoomview/starParticle.plist");
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->flag("active"));
    EXPECT_EQ(stars->num("duration"), -1);
    EXPECT_EQ(stars->num("x"), 512);
    EXPECT_EQ(stars->num("y"), 384);
    EXPECT_EQ(stars->num("z"), 0);
    const Event* burst = harness::dumpNode(run.trace, "BedRoomview/particleLayer/success (7).plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->num("x"), 512);
    for (int i = 2; i <= 4; ++i) {
        const Event* button =
            harness::dumpNode(run.trace, "BedRoomview/settingPanel/panelButtons[" + std::to_string(i) + "]");
        ASSERT_NE(button, nullptr) << i;
        // The buttons stand 90 points apart: numbers 2, 3 and 4 come to x = 150, 240 and 330.
        EXPECT_EQ(button->num("x"), 60 + 90 * (i - 1));
    }

    const std::vector<Event> nodes = harness::lastDump(run.trace);
    for (int i = 1; i <= 7; ++i) {
        // Opacity 250 is the mark of a sprite that has been dealt with. Junk, sprayed stains and
        // placed toys all end on it, while an untouched stain or toy shows 255.
        EXPECT_EQ(room::get(nodes, entryName("junkItem", i)).num("opacity"), 250) << i;
        EXPECT_FALSE(room::get(nodes, entryName("junkItem", i)).flag("visible")) << i;
    }
    for (const char* cleared : {"cobweb[1]", "cobweb[2]", "sprayDirt[1]", "sprayDirt[2]", "waterDirt[1]",
                                "waterDirt[2]", "waterDirt[3]"})
        EXPECT_EQ(room::get(nodes, cleared).num("opacity"), 0) << cleared;
    EXPECT_TRUE(room::get(nodes, "bedsheet").flag("visible"));
    for (int i = 1; i <= 6; ++i) {
        const Event& toy = room::get(nodes, entryName("toyItem", i));
        EXPECT_EQ(toy.num("opacity"), 250) << i;
        EXPECT_EQ(toy.num("x"), kToySlot[i].x) << i;
        EXPECT_EQ(toy.num("y"), kToySlot[i].y) << i;
        // The place stays hidden even with its toy on it; what the player sees there is the toy
        // itself, moved to the same point.
        EXPECT_FALSE(room::get(nodes, entryName("toySlot", i)).flag("visible")) << i;
        EXPECT_FALSE(room::get(nodes, entryName("toySlotArrow", i)).flag("visible")) << i;
    }
    // The drips never stop.
    for (const char* group : {"dripsLeft", "dripsRight"})
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(room::get(nodes, entryName(group, i)).flag("visible")) << group << i;
            // One running action per drip: 0 would mean the dripping had stopped, 2 that it had
            // been started a second time on top of the first.
            EXPECT_EQ(room::get(nodes, entryName(group, i)).num("actions"), 1) << group << i;
        }
    // The same node serves the spraying and the wiping stage. It starts as windowCleaner_1.png, so
    // the image here shows that the swap for the wiping took place.
    EXPECT_EQ(room::get(nodes, "windowCleaner").str("image"), "wallCleaner.png");
    EXPECT_FALSE(room::get(nodes, "sprayEmitter").flag("active"));
    for (const char* tool : {"floorTool", "windowCleaner", "waterTool"}) {
        // Used tools leave for (1846, 173), not for the (1915, 191) where set-up put them, so the
        // two off-screen points must not be mixed up in a check.
        EXPECT_EQ(room::get(nodes, tool).num("x"), 1846) << tool;
        EXPECT_EQ(room::get(nodes, tool).num("y"), 173) << tool;
    }
    EXPECT_EQ(room::get(nodes, "dustbin").num("x"), 1915);
    // The panel does not come back after the last stage.
    EXPECT_EQ(room::get(nodes, "toolPanel").num("x"), 1963);
}

namespace {

// Right after set-up (checked in tests/each_room_test.cpp), in the order
// the sprites are made: each group's arrows right after it.
room::Layout layoutAfterSetUp() {
    room::Layout l;
    l.overlays = {"particleLayer", "settingPanel"};
    l.add("bgSprite", "bed_bg.png", 512, 384);
    // The sheet is on the bed from the start but hidden; the icon of stage 6 makes it visible.
    l.add("bedsheet", "bedsheet.png", 352, 319).visible = false;
    // At z 0 like the room, made early so the room draws over it.
    l.add("toolPanel", "panel.png", 963, 428);
    l.add("toolIcon", "icon_dust.png", 963, 428);
    // As in the toy tables, the first pair is a blank, so junk[1] belongs to junkItem[1]. The
    // count passed to addEntries is therefore 7 and not the array's 8.
    const float junk[8][2] = {{},        {622, 204}, {737, 99},  {785, 252},
                              {253, 58}, {516, 204}, {314, 185}, {475, 379}};
    l.addEntries("junkItem", "bed_obj_%d.png", junk, 7);
    l.arrowsOver("junkArrow", "junkItem", 7, 10);
    const float webs[3][2] = {{}, {215, 586}, {524, 580}};
    l.addEntries("cobweb", "bed_wallD_%d.png", webs, 2);
    // Under their webs, upside down.
    l.arrowsOver("cobwebArrow", "cobweb", 2, 10, -60, 180);
    l.add("sprayDirt[1]", "bed_wallD_3.png", 443, 505);
    l.add("sprayDirt[2]", "bed_wallD_4.png", 708, 549);
    l.arrowsOver("sprayDirtArrow", "sprayDirt", 2, 10);
    const float puddles[4][2] = {{}, {898, 69}, {149, 64}, {325, 111}};
    l.addEntries("waterDirt", "bed_waterD_%d.png", puddles, 3);
    l.arrowsOver("waterDirtArrow", "waterDirt", 3, 10);
    l.addEntries("toyItem", "bed-_toy_%d.png", kToyHome, 6);
    // Toy and place of the same number carry the same tag, so the two loops over toyItem and
    // toySlot have to stay in step.
    for (int i = 1; i <= 6; ++i) l.row(entryName("toyItem", i)).tag = i;
    l.arrowsOver("toyArrow", "toyItem", 6, 10);
    // Never shown: the places are drop zones only.
    l.addEntries("toySlot", "bed-_toy_%d.png", kToySlot, 6);
    for (int i = 1; i <= 6; ++i) {
        l.row(entryName("toySlot", i)).tag = i;
        l.row(entryName("toySlot", i)).visible = false;
    }
    l.arrowsOver("toySlotArrow", "toySlot", 6, 10);
    l.add("dustbin", "dustbin_1.png", 1915, 91);
    l.add("dustbinFront", "dustbin_front.png", 1915, 91, 1);
    l.add("floorTool", "floor_tool_1_1.png", 1915, 191);
    l.add("windowCleaner", "windowCleaner_1.png", 1915, 191);
    l.add("waterTool", "waterTool.png", 1915, 191);
    // The drips stand over everything, the overlays too, at half size.
    const float right[4][2] = {{}, {696, 595}, {722, 619}, {748, 603}};
    const float left[4][2] = {{}, {429, 527}, {450, 540}, {472, 515}};
    l.addEntries("dripsRight", "Water.png", right, 3);
    l.addEntries("dripsLeft", "Water.png", left, 3);
    // Has to run after both drip groups are added, since it changes rows already in the list.
    // rfind with position 0 tests for a name that begins with "drips", which takes in the left and
    // the right group.
    for (room::SpriteLayout& s : l.sprites)
        if (s.name.rfind("drips", 0) == 0) {
            s.z = 20;
            s.scale = 0.5f;
            s.visible = false;
        }
    l.emitters.push_back(room::sprayMistOf("windowCleaner"));
    return l;
}
// The constant exists for its initializer, which registers the layout under the room's name before
// the tests run. Without this line the bedroom would have no expected layout to be compared with.
const bool kLayoutRegistered = room::expectLayout("BedRoomview", layoutAfterSetUp);

}  // namespace

// Each case plays all steps but the last, then the last, then one too many, with a dump after each
// part. That shows the target still there, cleared, and unchanged by further rubbing.
TEST(BedRoomview, RubbedTargetsClearOnTheirLastStep) {
    struct Case {
        const char* section;
        float x, y;
        const char* target;
        // The steps follow from a clearing point just under 80. The cobweb is at 255 - 43 * 4 = 83
        // after 43 moves, and the 44th would make it 79, so it goes to 0. The stain starts at 250
        // because the spray already took 5; at 80 after 85 moves it still stands, and the 86th
        // clears it.
        int from, steps, step;
        const char* tool;
        // The tools are not drawn centred on the finger, apart from the wiper of stage 4: at the
        // cobweb (215, 586) the floor tool must stand at (245, 446).
        float dx, dy;  // where the tool is drawn, from the finger
        int clearSounds;
    } cases[] = {
        {"stage 2", 215, 586, "cobweb[1]", 255, 44, 4, "floorTool", 30, -140, 1},
        {"stage 4", 443, 505, "sprayDirt[1]", 250, 86, 2, "windowCleaner", 0, 0, 0},
        {"stage 5", 898, 69, "waterDirt[1]", 255, 88, 2, "waterTool", 0, 140, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string name = c.target;
        // The first two dumps list the whole room because the tool is checked as well; the last
        // names the target alone, so d[2][0] is that target.
        const harness::Run run =
            play(upTo(c.section) + kCallIn + kPickTool + moves(c.x, c.y, c.steps - 1) + "dump\n" +
                 moves(c.x, c.y, 1) + "dump\n" + moves(c.x, c.y, 1) + "dump " + name + "\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(room::get(d[0], name).num("opacity"), c.from - (c.steps - 1) * c.step);
        EXPECT_EQ(room::get(d[0], c.tool).num("x"), c.x + c.dx);
        EXPECT_EQ(room::get(d[0], c.tool).num("y"), c.y + c.dy);
        EXPECT_EQ(room::get(d[1], name).num("opacity"), 0);
        const long first = harness::indexOf(run.trace, "dump");
        // The search starts one past the first dump, or it would find that same dump again. The
        // sounds between the two belong to the clearing step alone.
        const long second = harness::indexOf(run.trace, "dump", static_cast<std::size_t>(first) + 1);
        const std::vector<std::string> clear =
            soundFiles(run.trace, static_cast<std::size_t>(first), static_cast<std::size_t>(second));
        EXPECT_EQ(count(clear, "completion.mp3"), c.clearSounds);
        // A cleared target takes no more rubbing.
        EXPECT_EQ(d[2][0].num("opacity"), 0);
        // Not even the rubbing sound may follow: a move over a cleared target must have no effect
        // at all.
        EXPECT_TRUE(soundFiles(run.trace, static_cast<std::size_t>(second)).empty());
    }
}

TEST(BedRoomview, EachStageHintsItsOwnTargets) {
    // 1.2 s after the icon tap the stage's arrows have begun their bob: over
    // their targets, sinking from 60 to 40 points above (under the cobwebs
    // from 60 to 80 below).
    struct Case {
        const char* section;
        const char* arrow;
        const char* over;
        int count;
        // Bounds relative to the target's y, both exclusive. For junk 1 at y 204 the arrow must be
        // between 244 and 264; for cobweb 1 at y 586 the negative values give 506 to 526.
        float top, bottom;
    } cases[] = {
        {"stage 1", "junkArrow", "junkItem", 7, 60, 40},
        {"stage 2", "cobwebArrow", "cobweb", 2, -60, -80},
        {"stage 3", "sprayDirtArrow", "sprayDirt", 2, 60, 40},
        {"stage 5", "waterDirtArrow", "waterDirt", 3, 60, 40},
        {"stage 6", "toyArrow", "toyItem", 6, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // In stage 1 the panel is already in place after set-up. In the later stages it has to
        // come back first, and a tap before that would find no icon.
        const std::string wait = std::string(c.section) == "stage 1" ? "" : "wait 2.5\n";
        const harness::Run run =
            play(upTo(c.section) + wait + "down 963 428\nup 963 428\nwait 0.3\ndump\nwait 0.9\ndump\n");
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        for (int i = 1; i <= c.count; ++i) {
            SCOPED_TRACE(i);
            // 0.3 s after the tap the arrows must still be hidden, which shows that they come with
            // a delay and not with the tap itself.
            EXPECT_FALSE(room::get(d[0], entryName(c.arrow, i)).flag("visible"));
            const Event& arrow = room::get(d[1], entryName(c.arrow, i));
            const Event& over = room::get(d[1], entryName(c.over, i));
            EXPECT_TRUE(arrow.flag("visible"));
            EXPECT_EQ(arrow.num("x"), over.num("x"));
            EXPECT_LT(arrow.num("y"), over.num("y") + c.top);
            EXPECT_GT(arrow.num("y"), over.num("y") + c.bottom);
        }
    }
}

// The first dump is taken with one stain sprayed, the second just after the other, and the third 3
// s later, when the bottle has gone and the next stage is waiting.
TEST(BedRoomview, EachStainIsSprayedOnceAndDripsForever) {
    const harness::Run run = play(upTo("stage 3") + kCallIn + kPickTool + moves(443, 505, 6) + "frames 2\n" +
                                  "dump\nmove 708 549\nframes 20\ndump\nwait 3\ndump\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 3u);
    // Six moves were made over this stain, yet it has lost 5 and not 30: spraying counts once for
    // a stain.
    EXPECT_EQ(room::get(d[0], "sprayDirt[1]").num("opacity"), 250);
    EXPECT_EQ(room::get(d[0], "sprayDirt[2]").num("opacity"), 255);
    EXPECT_EQ(room::get(d[0], "windowCleaner").num("x"), 443 - 20);
    EXPECT_EQ(room::get(d[0], "windowCleaner").num("y"), 505 - 80);
    EXPECT_TRUE(room::get(d[0], "sprayEmitter").flag("active"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(room::get(d[0], entryName("dripsLeft", i)).flag("visible")) << i;
        // Each stain has its own drips: the first, at x 443, starts the left group, and the right
        // group waits for the stain at x 708.
        EXPECT_FALSE(room::get(d[0], entryName("dripsRight", i)).flag("visible")) << i;
    }
    // A second stain ends the stage; the spray stops, the bottle leaves after 0.5 s.
    EXPECT_EQ(room::get(d[1], "sprayDirt[2]").num("opacity"), 250);
    EXPECT_FALSE(room::get(d[1], "sprayEmitter").flag("active"));
    // 20 frames after the last hit the bottle still stands by the finger, although the icon has
    // already changed for the next stage. A longer wait here would catch the bottle on its way
    // out.
    EXPECT_EQ(room::get(d[1], "windowCleaner").num("x"), 708 - 20);
    EXPECT_EQ(room::get(d[1], "toolIcon").str("image"), "icon_towel.png");
    // Only the stage's end plays "completion.mp3"; the spray plays once within its gate.
    const std::vector<std::string> sounds = soundFiles(run.trace, lastCallIn(run.trace));
    // Counting from the last icon click leaves out the sounds of the earlier stages, which the
    // script also had to play through.
    EXPECT_EQ(count(sounds, "completion.mp3"), 1);
    EXPECT_EQ(count(sounds, "tool_6_spray.mp3"), 1);
    // The stain arrows bob on into the wiping stage.
    EXPECT_TRUE(room::get(d[2], "sprayDirtArrow[1]").flag("visible"));
    EXPECT_EQ(room::get(d[2], "sprayDirtArrow[1]").num("sx"), 0.5);
    for (const char* group : {"dripsLeft", "dripsRight"})
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(room::get(d[2], entryName(group, i)).num("actions"), 1) << group << i;
    EXPECT_EQ(room::get(d[2], "windowCleaner").num("x"), 1846);
}

// Covers a toy held over a wrong place, a toy let go over no place, and a toy already placed. One
// dump follows the first, one the second, and one the last two drags together.
TEST(BedRoomview, ToysGoOnlyOntoTheirOwnPlaces) {
    // Toy 1 held over toy 2's place, then let go away from its own.
    const harness::Run run =
        play(upTo("stage 6") + kCallIn + "down " + point(kToyHome[1].x, kToyHome[1].y) + "\nmove " +
             point(kToySlot[2].x, kToySlot[2].y) + "\ndump\nmove 300 300\nup 300 300\nwait 0.5\ndump\n" +
             // Toy 2 on its place; then it cannot be picked again.
             drag(kToyHome[2].x, kToyHome[2].y, kToySlot[2].x, kToySlot[2].y) + "wait 1\n" +
             drag(kToySlot[2].x, kToySlot[2].y, 300, 300) + "wait 0.5\ndump\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(room::get(d[0], "toyItem[1]").num("x"), kToySlot[2].x);
    // Still 255 while over toy 2's place: the toy follows the finger there but is not taken.
    EXPECT_EQ(room::get(d[0], "toyItem[1]").num("opacity"), 255);
    EXPECT_EQ(room::get(d[0], "toyItem[1]").num("z"), 0);
    // While toy 1 is held, the arrow over its own place shows the way, and that of the place it is
    // hovering over stays hidden.
    EXPECT_TRUE(room::get(d[0], "toySlotArrow[1]").flag("visible"));
    EXPECT_FALSE(room::get(d[0], "toySlotArrow[2]").flag("visible"));
    // The arrow over a held toy is scaled to 0, not made invisible, so a check of its visible flag
    // would not tell the two states apart. Letting go brings it back to 0.5.
    EXPECT_EQ(room::get(d[0], "toyArrow[1]").num("sx"), 0);

    // After a miss the toy is back at its starting point within the 0.5 s wait, ready to be picked
    // again.
    EXPECT_EQ(room::get(d[1], "toyItem[1]").num("x"), kToyHome[1].x);
    EXPECT_EQ(room::get(d[1], "toyItem[1]").num("y"), kToyHome[1].y);
    EXPECT_FALSE(room::get(d[1], "toySlotArrow[1]").flag("visible"));
    EXPECT_EQ(room::get(d[1], "toyArrow[1]").num("sx"), 0.5);
    EXPECT_EQ(room::get(d[1], "toyArrow[1]").num("sy"), 0.5);

    EXPECT_EQ(room::get(d[2], "toyItem[2]").num("opacity"), 250);
    EXPECT_EQ(room::get(d[2], "toyItem[2]").num("x"), kToySlot[2].x);
    EXPECT_EQ(room::get(d[2], "toyItem[2]").num("y"), kToySlot[2].y);
    // A third pick-up sound would mean that the press on the placed toy 2 had lifted it again.
    EXPECT_EQ(count(soundFiles(run.trace, lastCallIn(run.trace)), "tool_pick_up.mp3"), 2)
        << "toy 1, and toy 2 only once";
}

// The toys may go home before the sheet is laid: the stage's pick-up asks
// nothing of the icon. The icon still lays the sheet afterwards, even on a
// finished room.
TEST(BedRoomview, ToysGoHomeBeforeTheBedsheetIsLaid) {
    // One toy leaves the stage unfinished when the icon is tapped; six finish the room first, so
    // the tap lands on a finished room.
    for (int before : {1, 6}) {
        SCOPED_TRACE(std::to_string(before) + " toys before the sheet");
        // The "flags" line leaves an event in the trace that serves as a start mark, so pick-up
        // sounds from before this point are not counted. The wait lets the panel come back.
        std::string script = upTo("stage 6") + "wait 2.5\nflags\n";
        for (int i = 1; i <= before; ++i)
            script += drag(kToyHome[i].x, kToyHome[i].y, kToySlot[i].x, kToySlot[i].y) + "wait 1\n";
        script += "dump\ndown 963 428\nup 963 428\nwait 1\ndump\n";
        const harness::Run run = play(script);
        const auto d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        EXPECT_FALSE(room::get(d[0], "bedsheet").flag("visible"));
        EXPECT_EQ(room::get(d[0], "toolIcon").num("x"), 963) << "the sheet's icon still waits";
        for (int i = 1; i <= 6; ++i) {
            const Event& toy = room::get(d[0], entryName("toyItem", i));
            EXPECT_EQ(toy.num("opacity"), i <= before ? 250 : 255) << i;
            EXPECT_EQ(toy.num("x"), i <= before ? kToySlot[i].x : kToyHome[i].x) << i;
        }
        const std::size_t tap = lastCallIn(run.trace);
        ASSERT_GT(tap, 0u);
        const long start = harness::indexOf(run.trace, "flags");
        ASSERT_GT(start, 0);
        // Runs from the mark to the icon click, so it holds the sounds of the drags and, with six
        // toys, the praise, but nothing that the sheet brings.
        const std::vector<std::string> beforeTap =
            soundFiles(run.trace, static_cast<std::size_t>(start), tap);
        EXPECT_EQ(count(beforeTap, "tool_pick_up.mp3"), before);
        EXPECT_EQ(kPraiseVoices.count(beforeTap.back()), before == 6 ? 1u : 0u)
            << "the praise once the sixth is home";
        EXPECT_EQ(room::node(d[0], "starParticle.plist") != nullptr, before == 6);

        EXPECT_TRUE(room::get(d[1], "bedsheet").flag("visible"));
        // The whole list is compared, so laying the sheet on a finished room must not set off a
        // second praise voice.
        EXPECT_EQ(soundFiles(run.trace, tap), (std::vector<std::string>{"btnClick.mp3", "completion.mp3"}));
        // The icon tap also starts the arrows of the toys. Those of toys already home have to stay
        // at scale 0, or they would point at something that can no longer be picked.
        for (int i = 1; i <= before; ++i)
            EXPECT_EQ(room::get(d[1], entryName("toyArrow", i)).num("sx"), 0) << "no arrow over a placed toy";
    }
}

// Dumps at 0, 1.9 and 2.4 s after the last junk enclose the panel's return: the new image is set
// at once, the icon is still away at 1.9 s and in place at 2.4 s.
TEST(BedRoomview, PanelBringsTheWebIconTwoSecondsAfterTheLastJunk) {
    const harness::Run run =
        play(upTo("stage 2") + "dump toolIcon\nwait 1.9\ndump toolIcon\nwait 0.5\ndump\n");
    const auto d = dumps(run.trace);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0][0].str("image"), "icon_web.png");
    EXPECT_EQ(d[1][0].num("x"), 1963);
    EXPECT_EQ(room::get(d[2], "toolIcon").num("x"), 963);
    EXPECT_EQ(room::get(d[2], "dustbin").num("x"), 1915);
    EXPECT_EQ(room::get(d[2], "dustbin").str("image"), "dustbin_1.png");
}

// The tap falls on the icon's own position, where it would normally call the dustbin in. With the
// popup open the panel must stay, the dustbin must not move and no click may sound.
TEST(BedRoomview, TouchesWaitWhileTheExitPopupIsOpen) {
    const harness::Run run =
        play(upTo("stage 1") + "back\nwait 0.5\ndown 963 428\nup 963 428\nwait 1\nflags\ndump\n");
    // Shows first that the popup really was open; without that, a tap that merely missed would
    // satisfy the checks below.
    const Event* flags = harness::lastFlags(run.trace);
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->flag("isExitShow"));
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    EXPECT_EQ(room::get(nodes, "toolPanel").num("x"), 963);
    EXPECT_EQ(room::get(nodes, "dustbin").num("x"), 1915);
    EXPECT_EQ(count(soundFiles(run.trace), "btnClick.mp3"), 0);
}
