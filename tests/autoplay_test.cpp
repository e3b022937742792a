// The game's own player: headless, it cleans every listed room by touches
// alone and closes the game; its recording (the desktop's script writer)
// replays to the same trace; and where a room cannot be finished it says
// where it got stuck.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "tests/harness_util.h"

namespace {

using harness::Event;

// One autoplay with its recording, shared by the tests that read it.
class AutoplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new harness::TempDir();
        run = new harness::Run(
            harness::runArgs({"--headless", "--autoplay", "--record", dir->file("recording.txt").string(),
                              "--trace", dir->file("trace.jsonl").string()}));
    }
    static void TearDownTestSuite() {
        delete run;
        delete dir;
    }
    static harness::TempDir* dir;
    static harness::Run* run;
};

harness::TempDir* AutoplayTest::dir = nullptr;
harness::Run* AutoplayTest::run = nullptr;

bool isPraise(const std::string& file) {
    static const std::set<std::string> voices{"excellent.mp3", "great.mp3",     "fantastic.mp3",
                                              "very_nice.mp3", "well_done.mp3", "awesome.mp3",
                                              "correct.mp3"};
    return voices.count(file) != 0;
}

TEST_F(AutoplayTest, CleansEveryRoomInTurnAndClosesTheGameFromTheTitle) {
    ASSERT_EQ(run->status, 0) << run->err;

    // The rooms in the order of the list, each from the room selection and back to it.
    std::vector<std::string> screens;
    for (const Event& e : harness::events(run->trace, "scene")) screens.push_back(e.str("to"));
    std::vector<std::string> expected{"Mainscreen", "LevelScreen"};
    std::set<std::string> rooms;
    for (const RoomInfo& room : gameRooms()) {
        expected.insert(expected.end(), {room.className, "LevelScreen"});
        rooms.insert(room.className);
    }
    expected.push_back("Mainscreen");
    EXPECT_EQ(screens, expected);

    // Each room is praised (its completion) before it is left.
    std::string room;
    std::set<std::string> praised;
    for (const Event& e : run->trace) {
        if (e.ev() == "scene") room = e.str("to");
        if (e.ev() == "sound" && isPraise(e.str("file"))) praised.insert(room);
    }
    EXPECT_EQ(praised, rooms);

    // The locked rooms opened through the reward video the game asked for.
    long asked = -1, earned = -1;
    for (std::size_t i = 0; i < run->trace.size(); ++i) {
        const Event& e = run->trace[i];
        if (asked < 0 && e.ev() == "host" && e.str("method") == "ApplovinInterstitial")
            asked = static_cast<long>(i);
        if (earned < 0 && e.ev() == "setBool" && e.str("key") == "AllowApplovin" && e.flag("value"))
            earned = static_cast<long>(i);
    }
    ASSERT_GE(asked, 0);
    EXPECT_GT(earned, asked);

    ASSERT_FALSE(run->trace.empty());
    EXPECT_EQ(run->trace.back().ev(), "end");
    const std::string all = "all " + std::to_string(gameRooms().size()) + " rooms cleaned";
    EXPECT_NE(run->err.find(all), std::string::npos) << run->err;
}

TEST_F(AutoplayTest, ItsRecordingReplaysToTheSameTrace) {
    ASSERT_EQ(run->status, 0) << run->err;
    const harness::Run replay =
        harness::runArgs({"--headless", "--script", dir->file("recording.txt").string()});
    ASSERT_EQ(replay.status, 0) << replay.err;

    // The player's own progress lines are all the replay lacks.
    std::string played;
    for (const Event& e : run->trace)
        if (!(e.ev() == "log" && e.str("tag") == "autoplay")) played += e.line + "\n";
    EXPECT_EQ(replay.traceText, played);
}

// Without a host there is no reward video, so the child cleans the rooms
// before the first locked one and then finds that one locked for good.
TEST(AutoplayStuckTest, WithoutTheHostItStopsAtTheLockedRoomAndSaysSo) {
    const harness::Run run =
        harness::runArgs({"--headless", "--autoplay", "--no-host", "--trace", "/dev/null"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("stuck in LevelScreen"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the reward video"), std::string::npos) << run.err;
    std::size_t open = 0;
    while (open < gameRooms().size() && gameRooms()[open].lockBadge == nullptr) ++open;
    const std::string clean =
        std::to_string(open) + " of " + std::to_string(gameRooms().size()) + " rooms clean";
    EXPECT_NE(run.err.find(clean), std::string::npos) << run.err;
}

// Any room may be a child's first: --rooms picks which rooms the player
// cleans and in what order (a locked one after the reward video).
TEST(AutoplayRoomsTest, CleansTheRoomsAskedForInTheirOrder) {
    const struct {
        const char* rooms;
        std::vector<std::string> screens;
    } cases[] = {
        {"3", {"Mainscreen", "LevelScreen", "ClassRoomView", "LevelScreen", "Mainscreen"}},
        {"4,1",
         {"Mainscreen", "LevelScreen", "BedRoomview", "LevelScreen", "WashRoomView", "LevelScreen",
          "Mainscreen"}},
    };
    for (const auto& c : cases) {
        const harness::Run run =
            harness::runArgs({"--headless", "--autoplay", "--seed", "3", "--", "--rooms", c.rooms});
        ASSERT_EQ(run.status, 0) << c.rooms << ": " << run.err;
        std::vector<std::string> screens;
        for (const Event& e : harness::events(run.trace, "scene")) screens.push_back(e.str("to"));
        EXPECT_EQ(screens, c.screens) << c.rooms;
    }
}

TEST(AutoplayRoomsTest, RefusesWhatIsNoRoomOfTheList) {
    for (const char* rooms : {"5", "0", "x", "", "1,", "2,,3", "1234"}) {
        const harness::Run run = harness::runArgs({"--headless", "--autoplay", "--", "--rooms", rooms});
        EXPECT_EQ(run.status, 2) << rooms;
        EXPECT_NE(run.err.find("--rooms wants room numbers"), std::string::npos) << rooms << ": " << run.err;
    }
}

TEST(AutoplayOptionsTest, AutoplayTakesNoScript) {
    const harness::Run run = harness::runArgs({"--headless", "--autoplay", "--script", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--autoplay"), std::string::npos) << run.err;
}

}  // namespace
