// Races the random player found, kept as scripted scenarios.
#include <gtest/gtest.h>

#include <string>

#include "harness_util.h"

namespace {

// Into the washroom, and its exit pop-up open.
const char* const kPopupInTheWashroom =
    "wait 1\ndown 539 427\nup 539 427\nwait 1\n"
    "down 291 524\nup 291 524\nwait 2\n"
    "back\nwait 0.5\n";

// The back key in the same frame as the pop-up's yes: the room is on its way
// out but its fade has not begun, so the key still reaches it. It must not
// open a second pop-up, whose flags would outlive the room and leave the
// room selection ignoring every touch.
TEST(Races, TheBackKeyRightAfterYesLeavesTheRoomSelectionWorking) {
    const harness::Run run = harness::runScript(std::string(kPopupInTheWashroom) +
                                                "down 259 601\nup 259 601\nback\nwait 1\nflags\n"
                                                "down 249 228\nup 249 228\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const harness::Event* flags = harness::lastFlags(run.trace);
    ASSERT_NE(flags, nullptr);
    EXPECT_FALSE(flags->flag("isExitShow"));
    EXPECT_FALSE(flags->flag("isEndPopShow"));
    // A tap on the classroom's icon opens it.
    EXPECT_NE(harness::findEvent(run.trace, "scene", "to", "ClassRoomView"), nullptr);
}

// Hundreds of back presses in one frame on the room selection ask for as
// many titles; the newest wins, and only it hears the next touch.
TEST(Races, ManyBackPressesInOneFrameLeaveOneTitleThatWorks) {
    std::string presses;
    for (int i = 0; i < 500; ++i) presses += "back\n";
    const harness::Run run =
        harness::runScript("wait 1\ndown 539 427\nup 539 427\nwait 1\n" + presses +
                           "wait 1\ndump Mainscreen\ndown 539 427\nup 539 427\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    long toTitle = 0, toRooms = 0;
    for (const harness::Event& e : harness::events(run.trace, "scene")) {
        toTitle += e.str("to") == "Mainscreen";
        toRooms += e.str("to") == "LevelScreen";
    }
    EXPECT_EQ(toTitle, 1 + 500);  // the launch, then each press
    EXPECT_EQ(toRooms, 2);        // the first tap, then one for the tap on the title that won
    const harness::Event* dump = harness::findEvent(run.trace, "dump");
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(dump->str("screen"), "Mainscreen");
}

}  // namespace
