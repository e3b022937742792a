// The classroom, played through the headless harness: the whole room from
// tests/scripts/classroom/full.txt, and the edge cases of its stages, each
// replaying the room up to the stage it needs: the whole room, its layout,
// then each stage's cases from the junk to the furniture, and the room
// after its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "room_layout.h"
#include "room_script.h"

namespace {

using harness::Event;

std::string fullScript() { return room::script("classroom"); }
// Returns script text rather than a run, so each test appends its own steps to it and plays the
// whole in one go.
std::string upTo(const std::string& section) { return room::upTo("classroom", section); }
using room::get;
using room::play;
using room::takeTool;

// Rubbing on one spot: n moves, a frame apart.
std::string moves(float x, float y, int n) {
    // Writes moves and nothing else, so a finger must already be down when this text is reached.
    // The frame after each move lets the room handle it before the next, which is what makes n
    // moves count as n separate steps.
    std::string out;
    for (int i = 0; i < n; ++i) out += "move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n";
    return out;
}

std::string repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Every dump's node lines, in order, with the frame it was taken at.
struct Dump {
    // The dump's frame number, not seconds: at 60 frames a second, divide a difference of two by
    // 60 to get the time between them.
    double frame;
    std::vector<Event> nodes;
};
// Splits the flat trace into dumps: a dump event opens an entry and the node lines after it go
// into that entry. Node lines ahead of the first dump are dropped, and a dump without nodes gives
// an empty entry, so the tests check the number of dumps before they index into them.
std::vector<Dump> dumps(const std::vector<Event>& trace) {
    std::vector<Dump> out;
    for (const Event& e : trace) {
        if (e.ev() == "dump") out.push_back({e.num("f"), {}});
        if (e.ev() == "node" && !out.empty()) out.back().nodes.push_back(e);
    }
    return out;
}

int countNamed(const std::vector<Event>& nodes, const std::string& name) {
    int n = 0;
    for (const Event& e : nodes) n += e.str("name") == name;
    return n;
}

// Here from is an index into the trace, not a frame or a time. Tests pass the index of a marker
// event, such as a flags line, to leave out the sounds of the stages replayed before it. A start
// at or past the end gives an empty list.
std::vector<Event> sounds(const std::vector<Event>& trace, std::size_t from = 0) {
    std::vector<Event> out;
    for (std::size_t i = from; i < trace.size(); ++i)
        if (trace[i].ev() == "sound") out.push_back(trace[i]);
    return out;
}

int count(const std::vector<Event>& played, const std::string& file) {
    int n = 0;
    for (const Event& e : played) n += e.str("file") == file;
    return n;
}

// Starting points of the junk items. Entry 0 is a blank, here and in the tables below, so that an
// index equals the number in the node's name: kJunk[1] belongs to junkItem[1].
const float kJunk[10][2] = {{},         {284, 67},  {570, 131}, {766, 264}, {404, 168},
                            {527, 182}, {195, 229}, {471, 74},  {559, 49},  {117, 218}};
const float kPiece[5][2] = {{}, {624, 83}, {163, 133}, {347, 92}, {314, 120}};
// Centres of the outlines. Piece i has to end exactly on kSlot[i], so the table serves both the
// outlines' layout and the placed pieces.
const float kSlot[5][2] = {{}, {117, 228}, {254, 291}, {748, 284}, {187, 231}};

}  // namespace

// Plays the full script once, then reads its trace from front to back: the host calls on entry,
// the sounds, the closing effects, and last the state of the nodes in the final dump.
TEST(ClassRoom, WholeRoomFromJunkToFurniture) {
    const harness::Run run = play(fullScript());

    // Room 3 asks the host for an advertisement before the room is shown.
    std::vector<std::string> entry;
    // Starting afresh at each write of "rectads" leaves just the host calls between the last such
    // write and the scene change to the classroom. Without the break, calls made later in the room
    // would be added to the list.
    for (const Event& e : run.trace) {
        if (e.ev() == "setBool" && e.str("key") == "rectads") entry.clear();
        if (e.ev() == "host") entry.push_back(e.str("method"));
        if (e.ev() == "scene" && e.str("to") == "ClassRoomView") break;
    }
    EXPECT_EQ(entry, (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));

    const std::vector<Event> played = sounds(run.trace);
    // One for each stage and one for the room: stains and dirt clear silently.
    EXPECT_EQ(count(played, "completion.mp3"), 5);
    EXPECT_EQ(count(played, "dust.mp3"), 9);
    // The ninth drop ends the junk stage while the last items are still flying.
    const auto junkDone = std::find_if(played.begin(), played.end(),
                                       [](const Event& e) { return e.str("file") == "completion.mp3"; });
    // Counts from the first completion sound onward. Were there no completion at all, the range
    // would be empty and the count 0, so this check fails in that case too.
    EXPECT_GT(count(std::vector<Event>(junkDone, played.end()), "dust.mp3"), 0);

    // The vacuum sound, started at pick-up, is stopped by its stage's end.
    const Event* vacuum = harness::findEvent(run.trace, "sound", "file", "vacuum_cleaner_03 (1).mp3");
    ASSERT_NE(vacuum, nullptr);
    // The effect is not looped, and yet it has to be stopped by its id rather than be left to run
    // out.
    EXPECT_FALSE(vacuum->flag("loop"));
    EXPECT_NE(harness::findEvent(run.trace, "stopEffect", "id", vacuum->str("id")), nullptr);

    // "completion.mp3", then the praise voice that cuts it short.
    std::vector<std::string> files;
    for (const Event& e : played) files.push_back(e.str("file"));
    const std::set<std::string> voices{"excellent.mp3", "great.mp3",   "fantastic.mp3", "very_nice.mp3",
                                       "well_done.mp3", "awesome.mp3", "correct.mp3"};
    // Guards the index files.size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(files.size(), 2u);
    // Any one of the seven voices will do; what is fixed is that a voice comes last, with the
    // completion sound directly before it.
    EXPECT_TRUE(voices.count(files.back())) << files.back();
    EXPECT_EQ(files[files.size() - 2], "completion.mp3");

    const Event* stars = harness::dumpNode(run.trace, "ClassRoomView/starParticle.plist");
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->flag("active"));
    EXPECT_EQ(stars->num("duration"), -1);
    EXPECT_EQ(stars->num("z"), 0);
    EXPECT_EQ(stars->num("x"), 512);
    EXPECT_EQ(stars->num("y"), 384);
    const Event* burst = harness::dumpNode(run.trace, "ClassRoomView/particleLayer/success (7).plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->num("x"), 512);
    EXPECT_EQ(burst->num("y"), 384);
    // The buttons stand 90 points apart, counted from x = 60: numbers 2, 3 and 4 come to 150, 240
    // and 330.
    for (int i = 2; i <= 4; ++i) {
        const Event* button =
            harness::dumpNode(run.trace, "ClassRoomView/settingPanel/" + entryName("panelButtons", i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->num("x"), 60 + 90 * (i - 1));
        EXPECT_EQ(button->num("tag"), 10);
    }

    const std::vector<Event> nodes = harness::lastDump(run.trace);
    for (int i = 1; i <= 9; ++i) {
        const Event& junk = get(nodes, entryName("junkItem", i));
        // Opacity 250 instead of the initial 255 marks an item as dealt with. Sprayed stains and
        // placed pieces carry the same mark, and other tests rely on it to tell a handled node
        // from an untouched one.
        EXPECT_EQ(junk.num("opacity"), 250) << i;
        EXPECT_FALSE(junk.flag("visible")) << i;
    }
    for (const std::string& name :
         {entryName("sprayDirt", 1), entryName("sprayDirt", 2), entryName("sprayDirt", 3),
          entryName("wallDirt", 1), entryName("wallDirt", 2)})
        EXPECT_EQ(get(nodes, name).num("opacity"), 0) << name;
    // A placed piece sits exactly on its outline's centre, while the outline itself is gone by
    // scale, not by opacity or visibility.
    for (int i = 1; i <= 4; ++i) {
        const Event& piece = get(nodes, entryName("setPiece", i));
        EXPECT_EQ(piece.num("opacity"), 250) << i;
        EXPECT_EQ(piece.num("x"), kSlot[i][0]) << i;
        EXPECT_EQ(piece.num("y"), kSlot[i][1]) << i;
        EXPECT_EQ(get(nodes, entryName("setSlot", i)).num("sx"), 0) << i;
    }
    // One node serves both the spray and the wipe stage. It starts with windowCleaner_1.png, so
    // the different image here shows that the swap took place.
    EXPECT_EQ(get(nodes, "windowCleaner").str("image"), "wallCleaner.png");
    EXPECT_FALSE(get(nodes, "sprayEmitter").flag("active"));
    for (const char* tool : {"windowCleaner", "vacuumTool"}) {
        EXPECT_EQ(get(nodes, tool).num("x"), 1846) << tool;
        EXPECT_EQ(get(nodes, tool).num("y"), 173) << tool;
    }
    // The panel stays out after the vacuum stage.
    EXPECT_EQ(get(nodes, "toolPanel").num("x"), 1963);

    const Event* flags = harness::lastFlags(run.trace);
    ASSERT_NE(flags, nullptr);
    EXPECT_FALSE(flags->flag("isExitShow"));
}

namespace {

// Right after set-up (checked in tests/each_room_test.cpp), in the order
// the sprites are made.
room::Layout layoutAfterSetUp() {
    room::Layout l;
    l.overlays = {"particleLayer", "settingPanel"};
    l.add("bgSprite", "classBg.png", 512, 384);
    l.add("toolPanel", "panel.png", 963, 428);
    l.add("toolIcon", "icon_dust.png", 963, 428);
    const float dirt[3][2] = {{}, {464, 107}, {691, 55}};
    l.addEntries("wallDirt", "class_wallD_%d.png", dirt, 2);
    l.addEntries("junkItem", "class_obj_%d.png", kJunk, 9);
    l.addEntries("setPiece", "class_set_%d.png", kPiece, 4);
    // Each piece's place, drawn as its outline only while it is held.
    l.addEntries("setSlot", "class_set_%d.png", kSlot, 4);
    for (int i = 1; i <= 4; ++i) {
        l.row(entryName("setPiece", i)).tag = l.row(entryName("setSlot", i)).tag = 10 + i;
        l.row(entryName("setSlot", i)).opacity = 0;
    }
    const float stain[4][2] = {{}, {565, 340}, {67, 101}, {961, 253}};
    l.addEntries("sprayDirt", "class_SparayD_%d.png", stain, 3);
    l.add("dustbin", "dustbin_1.png", 1915, 91);
    l.add("dustbinFront", "dustbin_front.png", 1915, 91, 1);
    l.add("windowCleaner", "windowCleaner_1.png", 1915, 191);
    l.add("vacuumTool", "cleanerTool.png", 1915, 191);
    // Arrows 60 points over their targets, tagged 10 + i, hidden.
    l.arrowsOver("junkArrow", "junkItem", 9, 10);
    l.arrowsOver("setArrow", "setPiece", 4, 10);
    l.arrowsOver("wallDirtArrow", "wallDirt", 2, 10);
    l.arrowsOver("sprayDirtArrow", "sprayDirt", 3, 10);
    l.emitters.push_back(room::sprayMistOf("windowCleaner"));
    return l;
}
const bool kLayoutRegistered = room::expectLayout("ClassRoomView", layoutAfterSetUp);

}  // namespace

// Ends each of the first four stages, then samples the room every quarter second and compares each
// sample with the delays in the table. Samples taken while something is sliding are left
// unchecked.
TEST(ClassRoom, EachStageEndsWithItsOwnTimings) {
    // After each completion: the icon switches at once, the finished tool is
    // parked after its delay, the panel comes back after its delay (or not).
    struct Case {
        const char* endOf;  // the section that follows the completing stage
        const char* tool;
        float parkedX, parkedY;
        // Seconds from the stage's completion sound until the tool starts to move off.
        float parkDelay;
        const char* nextIcon;
        float panelDelay;  // negative: the panel stays out
    } cases[] = {
        {"stage 2", "dustbin", 1915, 91, 2, "icon_spray.png", 3},
        {"stage 3", "windowCleaner", 1846, 173, 1.5f, "icon_towel.png", 2},
        {"stage 4", "windowCleaner", 1846, 173, 0.5f, "icon_veccum.png", 2},
        {"stage 5", "vacuumTool", 1846, 173, 0, "icon_veccum.png", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endOf);
        // Sixteen samples cover 4 s, enough for the longest case: the panel that starts back after
        // 3 s and needs 0.3 s more for its slide.
        const harness::Run run = play(upTo(c.endOf) + repeat("wait 0.25\ndump\n", 16));
        double done = -1;  // the frame of the stage's "completion.mp3"
        // The replay holds the completions of the earlier stages as well. Each overwrites the one
        // before, so the last ahead of the first dump remains, which is the one that ended this
        // stage.
        for (const Event& e : run.trace) {
            if (e.ev() == "dump") break;
            if (e.ev() == "sound" && e.str("file") == "completion.mp3") done = e.num("f");
        }
        ASSERT_GE(done, 0);
        // The slide takes 0.3 s; one frame is added as tolerance, so arrival is demanded from
        // about 0.317 s after the start.
        const double slide = 0.3 + 1.0 / 60;
        for (const Dump& d : dumps(run.trace)) {
            const double after = (d.frame - done) / 60;
            SCOPED_TRACE(after);
            EXPECT_EQ(get(d.nodes, "toolIcon").str("image"), c.nextIcon);
            const Event& tool = get(d.nodes, c.tool);
            // For the bottle after the spray stage the delay is 1.5 s: up to then it must not be
            // at its parked x, and past about 1.817 s it must be there. With the vacuum's delay of
            // 0 this first check never applies.
            if (after < c.parkDelay) {
                EXPECT_NE(tool.num("x"), c.parkedX);
            }
            if (after > c.parkDelay + slide) {
                EXPECT_EQ(tool.num("x"), c.parkedX);
                EXPECT_EQ(tool.num("y"), c.parkedY);
            }
            const double panelX = get(d.nodes, "toolPanel").num("x");
            // A negative delay demands the panel's outer position in every sample. The matching
            // test for >= 0 further down is needed because any sample would otherwise lie past -1
            // plus the slide and be expected at 963.
            if (c.panelDelay < 0 || after < c.panelDelay) {
                EXPECT_EQ(panelX, 1963);
            }
            if (c.panelDelay >= 0 && after > c.panelDelay + slide) {
                EXPECT_EQ(panelX, 963);
            }
        }
        // The bin is made of two nodes, so its front has to have left together with it, and its
        // image must be back to the initial one.
        if (std::string(c.tool) == "dustbin") {
            const std::vector<Event> last = harness::lastDump(run.trace);
            EXPECT_EQ(get(last, "dustbin").str("image"), "dustbin_1.png");
            EXPECT_EQ(get(last, "dustbinFront").num("x"), 1915);
        }
    }
}

TEST(ClassRoom, JunkGlidesHomeOutsideTheBinAndIsBinnedOnce) {
    // The glide home takes 0.3 s, or 18 frames. The two waits of 9 frames place the first dump
    // halfway along it and the second at its end.
    const harness::Run run = play(upTo("stage 1") +
                                  "down 963 428\nup 963 428\nwait 1\n"
                                  // let go outside the bin: home in 0.3 s, then picked again
                                  "down 284 67\nmove 600 600\nup 600 600\nframes 9\ndump junkItem[1]\n"
                                  "frames 9\ndump junkItem[1]\ndown 284 67\nmove 400 400\ndump junkItem[1]\n"
                                  // into the bin; tapped where it fell and after its flight
                                  "move 915 91\nup 915 91\ndown 915 91\nmove 500 500\nup 500 500\n"
                                  "wait 2\ndown 915 91\nmove 500 500\nup 500 500\ndump junkItem[1]\n");
    const std::vector<Dump> d = dumps(run.trace);
    ASSERT_EQ(d.size(), 4u);
    // Strictly between the point of release and home: the item glides, it does not jump.
    EXPECT_GT(d[0].nodes[0].num("x"), 284);
    EXPECT_LT(d[0].nodes[0].num("x"), 600);
    EXPECT_NEAR(d[1].nodes[0].num("x"), 284, 1e-3);
    EXPECT_NEAR(d[1].nodes[0].num("y"), 67, 1e-3);
    EXPECT_EQ(d[2].nodes[0].num("x"), 400);
    const Event& binned = d[3].nodes[0];
    EXPECT_EQ(binned.num("opacity"), 250);
    EXPECT_EQ(binned.num("x"), 915);
    EXPECT_EQ(binned.num("y"), 91);
    EXPECT_FALSE(binned.flag("visible"));
    // One pick-up for the drag that missed the bin and one for the drag that hit it. The two later
    // presses at (915, 91), during and after the item's flight, must not pick it up again.
    EXPECT_EQ(count(sounds(run.trace), "tool_pick_up.mp3"), 2);
    EXPECT_EQ(count(sounds(run.trace), "dust.mp3"), 1);
}

TEST(ClassRoom, SprayMarksEachStainOnceWithTheSoundAtMostOnceASecond) {
    const harness::Run run =
        play(upTo("stage 2") + takeTool(3.5f) + "dump sprayEmitter\n" +
             // the finger held on stain 1: one spray, the bottle 20 left and 80 below
             moves(565, 340, 5) + "dump\n" +
             // stain 2 within the second: no new sound
             "wait 0.5\n" + moves(67, 101, 1) +
             // let go, picked again: stain 1 does not count twice
             "up 67 101\nwait 0.25\ndump\ndown 915 191\nwait 0.6\n" + moves(565, 340, 3) + "dump toolIcon\n" +
             // more than a second after the first, the sound comes again
             moves(961, 253, 1) + "dump toolIcon\nwait 1.1\n");
    const std::vector<Dump> d = dumps(run.trace);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_FALSE(d[0].nodes[0].flag("active"));

    const std::vector<Event>& sprayed = d[1].nodes;
    // Five moves over the stain take it from 255 to 250 once; it does not fade further while the
    // finger stays.
    EXPECT_EQ(get(sprayed, entryName("sprayDirt", 1)).num("opacity"), 250);
    EXPECT_EQ(get(sprayed, entryName("sprayDirt", 2)).num("opacity"), 255);
    EXPECT_EQ(get(sprayed, "windowCleaner").num("x"), 545);
    EXPECT_EQ(get(sprayed, "windowCleaner").num("y"), 260);
    EXPECT_EQ(get(sprayed, "windowCleaner").num("z"), 5);
    // The spray came on and travels with the bottle.
    const Event& spray = get(sprayed, "sprayEmitter");
    EXPECT_TRUE(spray.flag("active"));
    // The emitter's own point (153, 321) counts from a corner 100 left of and 170 below the
    // bottle's position. With the bottle at (545, 260) that gives (598, 411).
    EXPECT_EQ(spray.num("wx"), 545 - 100 + 153);
    EXPECT_EQ(spray.num("wy"), 260 - 170 + 321);
    // The stain's arrow goes on bobbing; its sparkle comes 0.2 s after the hit.
    EXPECT_TRUE(get(sprayed, entryName("sprayDirtArrow", 1)).flag("visible"));
    EXPECT_EQ(get(sprayed, entryName("sprayDirtArrow", 1)).num("sx"), 0.5);
    auto sparklesAt = [](const std::vector<Event>& nodes, double x, double y) {
        int n = 0;
        for (const Event& e : nodes)
            n += e.str("name") == "fruit.plist" && e.num("x") == x && e.num("y") == y;
        return n;
    };
    // This dump comes 5 frames after the hit, short of the 12 frames that 0.2 s take. The next one
    // comes 16 frames after the hit on stain 2, so by then both sparkles are there.
    EXPECT_EQ(sparklesAt(sprayed, 565, 340), 0);
    EXPECT_EQ(sparklesAt(d[2].nodes, 565, 340), 1);
    EXPECT_EQ(sparklesAt(d[2].nodes, 67, 101), 1);

    // Let go, the bottle is back at its rest point at once.
    EXPECT_EQ(get(d[2].nodes, "windowCleaner").num("x"), 915);
    EXPECT_EQ(get(d[2].nodes, "windowCleaner").num("y"), 191);
    // Two stains counted: the stage goes on until the third.
    EXPECT_EQ(d[3].nodes[0].str("image"), "icon_spray.png");
    EXPECT_EQ(d[4].nodes[0].str("image"), "icon_towel.png");

    std::vector<Event> spraySounds;
    for (const Event& e : sounds(run.trace))
        if (e.str("file") == "tool_6_spray.mp3") spraySounds.push_back(e);
    // Three stains but two sounds: stain 2 is hit about 0.6 s after stain 1, while the first
    // sound's second is still running.
    ASSERT_EQ(spraySounds.size(), 2u);
    EXPECT_GE(spraySounds[1].num("t") - spraySounds[0].num("t"), 1);
    // Each is cut off a second after it began.
    for (const Event& s : spraySounds) {
        const Event* stop = harness::findEvent(run.trace, "stopEffect", "id", s.str("id"));
        ASSERT_NE(stop, nullptr);
        EXPECT_NEAR(stop->num("t") - s.num("t"), 1, 1.0 / 60);
    }
}

TEST(ClassRoom, WipedAndVacuumedTargetsClearSilentlyOnTheirLastStep) {
    struct Case {
        const char* section;
        float x, y;  // the finger over the target
        const char* target;
        const char* arrow;
        float targetX, targetY;
        // The opacity at the start, and the number of moves needed to clear the target. Each move
        // takes 2 away, and the move that brings it below 80 sets it to 0. From 250, 85 moves
        // leave 80 and the 86th clears; from 255, 87 moves leave 81 and the 88th clears.
        int from, steps;
        int rubSounds;  // "rub.mp3" bursts: the wipe has them, the vacuum has no gate
    } cases[] = {
        {"stage 3", 565, 340, "sprayDirt[1]", "sprayDirtArrow[1]", 565, 340, 250, 86, 3},
        // The vacuum is drawn 40 right and 100 above the finger.
        {"stage 4", 424, 50, "wallDirt[1]", "wallDirtArrow[1]", 464, 107, 255, 88, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string name = c.target;
        // The five dumps are taken one move before the clear, right after it, 4 and 8 frames
        // later, and after three more moves over the cleared target.
        const harness::Run run =
            play(upTo(c.section) + "flags\n" + takeTool(2.5f) + moves(c.x, c.y, c.steps - 1) + "dump " +
                 name + "\n" + moves(c.x, c.y, 1) + "dump\nframes 4\ndump\n" + "frames 4\ndump\nwait 0.6\n" +
                 moves(c.x, c.y, 3) + "dump " + name + "\n");
        const std::vector<Dump> d = dumps(run.trace);
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0].nodes[0].num("opacity"), c.from - 2 * (c.steps - 1));
        EXPECT_EQ(get(d[1].nodes, name).num("opacity"), 0);
        // Clearing shrinks the arrow to nothing and ends its bobbing. Spraying the same stain
        // earlier does neither.
        EXPECT_EQ(get(d[1].nodes, c.arrow).num("sx"), 0);
        EXPECT_EQ(get(d[1].nodes, c.arrow).num("actions"), 0);
        // A cleared target is rubbed no more.
        EXPECT_EQ(d[4].nodes[0].num("opacity"), 0);

        // Its sparkle comes 0.1 s after the clear, with no sound of its own.
        auto sparkles = [&](const Dump& dump) {
            int n = 0;
            for (const Event& e : dump.nodes)
                n += e.str("name") == "fruit.plist" && e.num("x") == c.targetX && e.num("y") == c.targetY;
            return n;
        };
        // Compared with the count at the clear rather than with 0, so a sparkle already present at
        // that point does no harm. The delay of 0.1 s is 6 frames, which falls between these two
        // dumps.
        EXPECT_EQ(sparkles(d[2]), sparkles(d[1]));
        EXPECT_EQ(sparkles(d[3]), sparkles(d[1]) + 1);
        const std::vector<Event> played =
            sounds(run.trace, static_cast<std::size_t>(harness::indexOf(run.trace, "flags")));
        // One target of several is cleared here, so the stage is not over and no completion may
        // sound.
        EXPECT_EQ(count(played, "completion.mp3"), 0);
        EXPECT_EQ(count(played, "rub.mp3"), c.rubSounds);
    }
}

TEST(ClassRoom, VacuumSoundRunsFromPickUpToTheStageEnd) {
    // Let go halfway and picked again: the first sound is not stopped at the
    // let-go, only by the second pick-up's stop-all.
    const harness::Run run =
        play(upTo("stage 4") + takeTool(2.5f) + moves(424, 50, 10) + "up 424 50\nwait 0.5\ndown 915 191\n" +
             moves(424, 50, 78) + moves(651, 50, 88) + "up 651 50\nwait 0.5\n");
    std::vector<std::size_t> vacuums;
    for (std::size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i].str("file") == "vacuum_cleaner_03 (1).mp3") vacuums.push_back(i);
    ASSERT_EQ(vacuums.size(), 2u);
    for (std::size_t at : vacuums) {
        // Keeps the two unsigned subtractions below from wrapping around. The three events must
        // directly follow one another: stop-all, pick-up sound, vacuum sound. With the stop-all
        // later, it would silence the sound just started.
        ASSERT_GE(at, 2u);
        EXPECT_EQ(run.trace[at - 1].str("file"), "tool_pick_up.mp3");
        EXPECT_EQ(run.trace[at - 2].ev(), "stopAllEffects");
    }
    const std::string first = run.trace[vacuums[0]].str("id"), second = run.trace[vacuums[1]].str("id");
    EXPECT_EQ(harness::findEvent(run.trace, "stopEffect", "id", first), nullptr);
    // The stage's end stops the latest, then sounds its completion.
    long stop = -1;
    for (std::size_t i = vacuums[1]; i < run.trace.size(); ++i)
        if (run.trace[i].ev() == "stopEffect" && run.trace[i].str("id") == second)
            stop = static_cast<long>(i);
    ASSERT_GE(stop, 0);
    const std::vector<Event> after = sounds(run.trace, static_cast<std::size_t>(stop));
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().str("file"), "completion.mp3");
    EXPECT_EQ(count(sounds(run.trace, vacuums[0]), "rub.mp3"), 0);
}

TEST(ClassRoom, FurnitureArrowsComeByThemselvesAfterTheVacuum) {
    const harness::Run run = play(upTo("stage 5") + "wait 1.4\ndump\nwait 0.2\ndump\nwait 0.6\ndump\n");
    const std::vector<Dump> d = dumps(run.trace);
    ASSERT_EQ(d.size(), 3u);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const std::string arrow = entryName("setArrow", i);
        EXPECT_FALSE(get(d[0].nodes, arrow).flag("visible"));
        // Shown by the stage-5 hint, after the next-stage step.
        EXPECT_TRUE(get(d[1].nodes, arrow).flag("visible"));
        EXPECT_EQ(get(d[1].nodes, arrow).num("actions"), 1);
        const Event& bobbing = get(d[2].nodes, arrow);
        EXPECT_EQ(bobbing.num("x"), kPiece[i][0]);
        // The arrow bobs between 60 and 40 points above its piece. For piece 1 at y = 83 that
        // means from 123 up to, but not including, 143, the height at which it started.
        EXPECT_GE(bobbing.num("y"), kPiece[i][1] + 40);
        EXPECT_LT(bobbing.num("y"), kPiece[i][1] + 60);
    }
    EXPECT_EQ(get(d[2].nodes, "toolPanel").num("x"), 1963);
}

TEST(ClassRoom, PiecesFitOnlyTheirOwnOutline) {
    const harness::Run run = play(upTo("stage 5") + "wait 2.5\nflags\n" +
                                  // piece 1 held over piece 2's outline, then let go
                                  "down 624 83\nmove 254 291\ndump\nup 254 291\nwait 0.35\ndump\n"
                                  // onto its own outline
                                  "down 624 83\nmove 117 228\ndump\nwait 0.8\ndump\n"
                                  // placed pieces stay
                                  "down 117 228\nmove 500 500\nup 500 500\ndump setPiece[1]\n");
    const std::vector<Dump> d = dumps(run.trace);
    ASSERT_EQ(d.size(), 5u);
    const std::vector<Event>& held = d[0].nodes;
    EXPECT_EQ(get(held, "setPiece[1]").num("x"), 254);
    EXPECT_EQ(get(held, "setPiece[1]").num("z"), 5);
    EXPECT_EQ(get(held, "setPiece[1]").num("opacity"), 255);
    // While a piece is held its own outline shows at 180 and its arrow is shrunk away. Outline 2
    // stays dark although the piece lies right over it.
    EXPECT_EQ(get(held, "setSlot[1]").num("opacity"), 180);
    EXPECT_EQ(get(held, "setSlot[2]").num("opacity"), 0);
    EXPECT_EQ(get(held, "setArrow[1]").num("sx"), 0);

    const std::vector<Event>& home = d[1].nodes;
    EXPECT_NEAR(get(home, "setPiece[1]").num("x"), 624, 1e-3);
    EXPECT_NEAR(get(home, "setPiece[1]").num("y"), 83, 1e-3);
    EXPECT_EQ(get(home, "setSlot[1]").num("opacity"), 0);
    // Letting go in the wrong place undoes the pick-up: the outline goes dark and the arrow
    // returns at its half size.
    EXPECT_EQ(get(home, "setArrow[1]").num("sx"), 0.5);
    EXPECT_EQ(get(home, "setArrow[1]").num("sy"), 0.5);

    // The finger has not been lifted at this point, so reaching the right outline is enough to
    // place the piece.
    EXPECT_EQ(get(d[2].nodes, "setPiece[1]").num("opacity"), 250);
    EXPECT_EQ(get(d[2].nodes, "setSlot[1]").num("sx"), 0);
    const Event& placed = get(d[3].nodes, "setPiece[1]");
    EXPECT_EQ(placed.num("x"), 117);
    EXPECT_EQ(placed.num("y"), 228);
    bool sparkle = false;
    for (const Event& e : d[3].nodes) sparkle |= e.str("name") == "fruit.plist" && e.num("x") == 117;
    EXPECT_TRUE(sparkle);
    EXPECT_EQ(d[4].nodes[0].num("x"), 117);
    EXPECT_EQ(d[4].nodes[0].num("y"), 228);

    const std::vector<Event> played =
        sounds(run.trace, static_cast<std::size_t>(harness::indexOf(run.trace, "flags")));
    EXPECT_EQ(count(played, "tool_pick_up.mp3"), 2);
    EXPECT_EQ(count(played, "completion.mp3"), 0);
}

// Each hint is tried with and without the back key. The runs without it show that the arrows would
// have come within the wait, so that their absence in the other runs is due to the pop-up.
TEST(ClassRoom, BackKeyBeforeAHintCancelsItAndTheStageGoesOn) {
    struct Case {
        const char* name;
        std::string reach;  // up to the moment the hint is pending
        bool back;
        const char* arrow;
        int arrows;
        std::string playOne;  // one target done after the pop-up is closed
        const char* done;
    } cases[] = {
        {"junk, back at 0.3 s", upTo("stage 1") + "down 963 428\nup 963 428\nwait 0.3\n", true, "junkArrow",
         9, "down 284 67\nmove 915 91\nup 915 91\n", "junkItem[1]"},
        {"junk, no back key", upTo("stage 1") + "down 963 428\nup 963 428\nwait 0.3\n", false, "junkArrow", 9,
         "down 284 67\nmove 915 91\nup 915 91\n", "junkItem[1]"},
        {"furniture, back at 1 s", upTo("stage 5") + "wait 1\n", true, "setArrow", 4,
         "down 624 83\nmove 117 228\nup 117 228\n", "setPiece[1]"},
        {"furniture, no back key", upTo("stage 5") + "wait 1\n", false, "setArrow", 4,
         "down 624 83\nmove 117 228\nup 117 228\n", "setPiece[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Presses the pop-up's no button, which closes it and keeps the room open.
        const std::string close = c.back ? "down 785 601\nup 785 601\nwait 0.1\n" : "";
        // The back key is pressed twice on purpose: the count of pop-ups below must still be 1.
        const harness::Run run = play(c.reach + (c.back ? "back\nback\n" : "") + "wait 1.5\ndump\n" + close +
                                      c.playOne + "wait 1\ndump\n");
        const std::vector<Dump> d = dumps(run.trace);
        ASSERT_EQ(d.size(), 2u);
        for (int i = 1; i <= c.arrows; ++i)
            EXPECT_EQ(get(d[0].nodes, entryName(c.arrow, i)).flag("visible"), !c.back) << i;
        EXPECT_EQ(countNamed(d[0].nodes, "ExitPopoupView"), c.back ? 1 : 0);
        EXPECT_EQ(countNamed(d[1].nodes, "ExitPopoupView"), 0);
        // Without its hint the stage can still be played: the target is marked done.
        EXPECT_EQ(get(d[1].nodes, c.done).num("opacity"), 250);
    }
}

TEST(ClassRoom, OnlyATouchBegunBeforeTheExitPopupDrags) {
    struct Case {
        const char* name;
        const char* touches;
        bool dragged;
    } cases[] = {
        {"picked before the pop-up", "down 284 67\nback\nwait 0.5\nmove 600 600\n", true},
        {"touched under the pop-up", "back\nwait 0.5\ndown 284 67\nmove 600 600\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run = play(upTo("stage 1") + "down 963 428\nup 963 428\nwait 1\n" + c.touches +
                                      "dump junkItem[1]\nflags\n");
        const Event* junk = harness::dumpNode(run.trace, "junkItem[1]");
        ASSERT_NE(junk, nullptr);
        EXPECT_EQ(junk->num("x"), c.dragged ? 600 : 284);
        EXPECT_EQ(count(sounds(run.trace), "tool_pick_up.mp3"), c.dragged ? 1 : 0);
        // Holds in both cases, so the first drag really went on under an open pop-up.
        EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isExitShow"));
    }
}

TEST(ClassRoom, BottleLeavingTheSprayStageIsNotTakenIntoTheWipe) {
    // The third spray is 30 frames before the section ends; 60 more and the
    // wipe stage has begun while the bottle has not yet moved off.
    const harness::Run run = play(upTo("stage 3") + "frames 60\ndump windowCleaner\nflags\n" +
                                  "down 941 173\nmove 961 253\nframes 1\nmove 961 253\nup 961 253\n"
                                  "wait 1\ndump sprayDirt[3]\n");
    const std::vector<Dump> d = dumps(run.trace);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].nodes[0].num("x"), 941);
    EXPECT_EQ(d[0].nodes[0].num("y"), 173);
    const std::vector<Event> played =
        sounds(run.trace, static_cast<std::size_t>(harness::indexOf(run.trace, "flags")));
    EXPECT_EQ(count(played, "tool_pick_up.mp3"), 0);
    // 250 is the value of a stain sprayed but not yet wiped; a single wiping step would have
    // lowered it.
    EXPECT_EQ(d[1].nodes[0].num("opacity"), 250);
}
