// What a child's hands can do at the edges of a moment: touch a room in the
// frame in which it leaves, hold a finger down while a pop-up opens under
// it, press a tool again right after letting it go, let it go past the
// canvas's edge. Nothing may outlive its moment: no sound its room started,
// no tap that began before its pop-up, no tool left under a button.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "room_script.h"

namespace {

using harness::Event;

// Looped effects started and neither stopped by id nor by a stop-all later.
std::vector<std::string> loopsStillSounding(const std::vector<Event>& trace) {
    std::vector<std::pair<long, std::string>> loops;  // (id, file)
    for (const Event& e : trace) {
        if (e.ev() == "sound" && e.flag("loop"))
            loops.emplace_back(static_cast<long>(e.num("id")), e.str("file"));
        if (e.ev() == "stopAllEffects") loops.clear();
        if (e.ev() == "stopEffect")
            std::erase_if(loops, [&e](const auto& l) { return l.first == static_cast<long>(e.num("id")); });
    }
    std::vector<std::string> files;
    for (const auto& l : loops) files.push_back(l.second);
    return files;
}

std::string lastScene(const std::vector<Event>& trace) {
    const std::vector<Event> scenes = harness::events(trace, "scene");
    return scenes.empty() ? "" : scenes.back().str("to");
}

// The playground's watering-can stage, the can called in and waiting at its
// rest point (915, 191).
std::string playgroundCanWaiting() {
    return room::upTo("playground", "stage 4") + "wait 2.5\ndown 963 428\nup 963 428\nwait 1\n";
}

// Two ways out of the playground with a finger landing on the can in the
// frame in which the room is already leaving: a second finger as the first
// lifts off the exit pop-up's yes, and a tap in the frame in which the
// settings panel's home switch runs (0.2 s after its tap: 12 frames).
TEST(LeavingARoom, ATouchOnItsWayOutStartsNoSoundThatOutlivesIt) {
    struct Case {
        const char* name;
        const char* way;
        const char* to;
    } cases[] = {
        {"exit pop-up's yes", "back\nwait 1\ndown 259 601\nup 259 601\ndown 915 191\n", "LevelScreen"},
        {"settings panel's home",
         "down 60 610\nup 60 610\nwait 1\ndown 150 610\nup 150 610\nframes 12\n"
         "down 915 191\n",
         "Mainscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run = room::play(playgroundCanWaiting() + c.way + "wait 2\nup 915 191\nwait 1\n");
        ASSERT_EQ(lastScene(run.trace), c.to);
        EXPECT_EQ(loopsStillSounding(run.trace), std::vector<std::string>{});
        EXPECT_EQ(room::count(room::soundFiles(run.trace), "shower.mp3"), 0)
            << "the leaving room took the touch";
    }
}

// The settings panel is part of the room: a tap on its home button in the
// frame in which the pop-up's yes leaves must not turn the way to the room
// selection into a way to the title.
TEST(LeavingARoom, ItsSettingsPanelTakesNoTapOnTheWayOut) {
    const harness::Run run = room::play(playgroundCanWaiting() +
                                        "down 60 610\nup 60 610\nwait 1\nback\nwait 1\n"
                                        "down 259 601\nup 259 601\ndown 150 610\nup 150 610\nwait 2\n");
    EXPECT_EQ(lastScene(run.trace), "LevelScreen");
    EXPECT_EQ(room::count(room::soundFiles(run.trace), "menu-item-click.mp3"), 1) << "only the gear's";
}

// In the washroom, past the settings panel's first 1.5 s.
std::string inTheWashroom() { return room::upTo("washroom", "stage 1") + "wait 1\n"; }

// A child holds the panel's room-list button: 0.4 s later the exit pop-up
// opens with its yes under the finger. Lifting that finger must not leave
// the room unasked; a fresh tap on yes still does.
TEST(PopUps, AFingerDownBeforeThePopUpOpenedIsNoTapOnIt) {
    const std::string held = inTheWashroom() + "down 60 610\nup 60 610\nwait 1\ndown 240 610\nwait 1\n";
    const harness::Run lifted = room::play(held + "up 240 610\nwait 1\nflags\n");
    EXPECT_EQ(lastScene(lifted.trace), "WashRoomView");
    ASSERT_NE(harness::lastFlags(lifted.trace), nullptr);
    EXPECT_TRUE(harness::lastFlags(lifted.trace)->flag("isEndPopShow")) << "the pop-up stays open";

    const harness::Run tapped = room::play(held + "up 240 610\nwait 1\ndown 259 601\nup 259 601\nwait 1\n");
    EXPECT_EQ(lastScene(tapped.trace), "LevelScreen");
}

// A touch the system cancels (a call comes in, a system sheet slides over)
// was never lifted: on the pop-up's buttons it does nothing.
TEST(PopUps, ACancelledTouchActsOnNoButton) {
    struct Case {
        const char* button;
        const char* at;
    } cases[] = {{"yesButton", "259 601"}, {"noButton", "785 601"}, {"moreButton", "528 601"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string at = c.at;
        const harness::Run run = room::play(inTheWashroom() + "back\nwait 1\ndown " + at + "\ncancel " + at +
                                            "\nwait 1.5\nflags\n");
        EXPECT_EQ(lastScene(run.trace), "WashRoomView");
        EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isEndPopShow")) << "the pop-up stays open";
        EXPECT_EQ(harness::findEvent(run.trace, "url"), nullptr);
    }
}

// In a room a cancelled drag lets go of what it held, as a lifted finger
// does: the junk item glides home and can be picked again.
TEST(PopUps, ACancelledDragInARoomLetsGoOfTheItem) {
    const harness::Run run =
        room::play(inTheWashroom() + "down 276 117\nmove 600 600\ncancel 600 600\n" + "wait 0.5\ndump\n");
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    EXPECT_EQ(room::get(nodes, "junkItem[1]").num("x"), 276);
    EXPECT_EQ(room::get(nodes, "junkItem[1]").num("y"), 117);
}

// Every place a settings panel button can take: the gear, the row folded
// under it and fanned out (90 points apart), the top-right more-apps button.
std::vector<eng::Rect> panelButtonPlaces(const std::vector<Event>& nodes) {
    std::vector<eng::Rect> places{room::box(room::get(nodes, "moreAppsButton"))};
    for (int i = 1; i <= 4; ++i) {
        const eng::Rect folded = room::box(room::get(nodes, entryName("panelButtons", i)));
        places.push_back(folded);
        places.push_back({folded.minX() + 90.0f * static_cast<float>(i - 1), folded.minY(), folded.size.width,
                          folded.size.height});
    }
    return places;
}

// A mouse held down can leave the window: the tool let go out there comes
// back on the canvas, but never under a settings panel button, where one
// tap would take the tool and press the button too. In every room, past
// each corner and edge at the top.
TEST(LettingGo, AToolLetGoPastTheCanvasComesBackClearOfTheSettingsPanelsButtons) {
    struct Case {
        const char* room;
        std::string holdingTheTool;  // the finger down on it
        const char* tool;
    } cases[] = {
        {"playground", room::upTo("playground", "stage 0") + "down 563 428\n", "wallCleaner"},
        {"washroom", room::upTo("washroom", "stage 2") + room::takeTool(2.5f), "windowCleaner"},
        {"classroom", room::upTo("classroom", "stage 2") + room::takeTool(3.5f), "windowCleaner"},
        {"bedroom", room::upTo("bedroom", "stage 2") + room::takeTool(2.5f), "floorTool"},
    };
    // Far past the canvas, and at its corners, where the window's touches stop.
    const char* const letGoAt[] = {"-300 900", "1302 900", "512 1000", "0 768", "1024 768", "1100 610"};
    const eng::Rect canvas{0, 0, 1024, 768};
    for (const Case& c : cases) {
        for (const char* at : letGoAt) {
            SCOPED_TRACE(std::string(c.room) + ", let go at " + at);
            const std::string letGo = c.holdingTheTool + "wait 2\nmove " + at + "\nup " + at + "\nwait 0.5\n";
            const harness::Run run = room::play(letGo + "dump\n");
            const std::vector<Event> nodes = harness::lastDump(run.trace);
            const eng::Rect tool = room::box(room::get(nodes, c.tool));
            EXPECT_TRUE(canvas.containsPoint(tool.origin) && canvas.containsPoint({tool.maxX(), tool.maxY()}))
                << tool.minX() << ", " << tool.minY() << " to " << tool.maxX() << ", " << tool.maxY();
            for (const eng::Rect& button : panelButtonPlaces(nodes))
                EXPECT_FALSE(tool.intersectsRect(button))
                    << "over the button at " << button.centre().x << ", " << button.centre().y;

            // A tap on it takes the tool, and nothing of the panel.
            const std::string centre =
                std::to_string(tool.centre().x) + " " + std::to_string(tool.centre().y) + "\n";
            const harness::Run tap =
                room::play(letGo + "flags\ndown " + centre + "up " + centre + "wait 1\n");
            const auto from = static_cast<std::size_t>(harness::indexOf(tap.trace, "flags"));
            EXPECT_EQ(room::soundFiles(tap.trace, from), std::vector<std::string>{"tool_pick_up.mp3"});
            EXPECT_EQ(harness::indexOf(tap.trace, "url", from), -1);
        }
    }
}

}  // namespace
