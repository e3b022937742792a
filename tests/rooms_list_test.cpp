// The one list of rooms (app/rooms.cpp): what the program says of it
// (--list-rooms), that every entry has what the game needs of it, and that
// the room selection screen lays out and opens each listed room as its
// entry says.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/room_registry.h"
#include "app/rooms.h"
#include "harness_util.h"
#include "room_list.h"

namespace {

namespace fs = std::filesystem;
using harness::Event;

std::string menusScript(const std::string& name) {
    return harness::detail::slurp(fs::path(ROOMCLEAN_SOURCE_DIR) / "tests/scripts/menus" / name);
}

std::string tap(eng::Vec2 at) {
    std::ostringstream s;
    s << "down " << at.x << " " << at.y << "\nup " << at.x << " " << at.y << "\n";
    return s.str();
}

TEST(RoomsList, TheProgramListsEachRoomOnALineOfItsOwn) {
    const harness::Run run = harness::runArgs({"--list-rooms"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    std::string expected;
    for (const RoomInfo& room : gameRooms())
        expected += std::to_string(room.number) + " " + room.className +
                    (room.lockBadge ? " locked " : " open ") + room.name + "\n";
    EXPECT_EQ(run.out, expected);
}

TEST(RoomsList, EveryEntryHasItsPicturesItsPlaythroughAndAPlaceOfItsOwn) {
    EXPECT_EQ(roomListProblems(gameRooms()), std::vector<std::string>{});
    for (const RoomInfo& room : gameRooms()) {
        const fs::path full = fs::path(ROOMCLEAN_SOURCE_DIR) / "tests/scripts" / room.name / "full.txt";
        EXPECT_TRUE(fs::is_regular_file(full)) << room.className << ": no playthrough " << full;
    }
}

// One test for each listed room.
class EachListedRoom : public ::testing::TestWithParam<RoomInfo> {};

// Its icon and its board open it, or the watch-video pop-up while it is
// locked; after the reward video the pop-up is gone for good and the room opens.
TEST_P(EachListedRoom, OpensFromItsIconAndItsBoardAsTheProgramListsIt) {
    const RoomInfo& room = GetParam();
    const std::string listed = harness::runArgs({"--list-rooms"}).out;
    const std::string line = std::to_string(room.number) + " " + room.className + " ";
    const std::size_t at = listed.find(line);
    ASSERT_NE(at, std::string::npos) << listed;
    const bool locked = listed.compare(at + line.size(), 6, "locked") == 0;

    // Just above the bottom centre, where the swinging board stays.
    const eng::Vec2 board{room.boardAt.x, room.boardAt.y + 30};
    for (const eng::Vec2 point : {room.iconAt, board}) {
        SCOPED_TRACE(point.y == board.y ? "its board" : "its icon");
        const harness::Run run =
            harness::runScript(menusScript("to_level.txt") + tap(point) + "wait 0.3\ndump videoPopup\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const Event* click = harness::findEvent(run.trace, "sound", "file", "levelButtonClick.mp3");
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(run.trace[static_cast<std::size_t>(click - run.trace.data() - 1)].ev(), "stopAllEffects");
        const Event* to = harness::findEvent(run.trace, "scene", "to", room.className);
        if (locked) {
            EXPECT_EQ(to, nullptr);
            const Event* popup = harness::dumpNode(run.trace, "videoPopup");
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->num("sx"), 1);
        } else {
            ASSERT_NE(to, nullptr);
            EXPECT_EQ(to->num("fade"), 0.5);
        }
    }
    if (!locked) return;
    const harness::Run rewarded =
        harness::runScript(menusScript("to_level.txt") + tap(room.iconAt) + "wait 0.3\n" + tap({645, 294}) +
                           "wait 0.3\nreward\n" + "wait 0.3\n" + tap(room.iconAt) + "wait 0.6\n");
    ASSERT_EQ(rewarded.status, 0) << rewarded.err;
    EXPECT_NE(harness::findEvent(rewarded.trace, "scene", "to", room.className), nullptr);
}

// The room selection shows every listed room: its icon and board where its
// entry puts them, the badge of a locked room on its icon, sparkles over it.
TEST_P(EachListedRoom, StandsOnTheRoomSelectionWhereItsEntrySays) {
    const RoomInfo& room = GetParam();
    const harness::Run run = harness::runScript(menusScript("to_level.txt") + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string n = "[" + std::to_string(room.number) + "]";
    const Event* icon = harness::dumpNode(run.trace, "LevelScreen/roomIcons" + n);
    const Event* board = harness::dumpNode(run.trace, "LevelScreen/roomBoards" + n);
    const Event* sparkles = harness::dumpNode(run.trace, "LevelScreen/sparkleEmitters" + n);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(icon->str("image"), room.icon);
    EXPECT_EQ(icon->num("x"), room.iconAt.x);
    EXPECT_EQ(icon->num("y"), room.iconAt.y);
    EXPECT_EQ(board->str("image"), room.board);
    EXPECT_EQ(board->num("x"), room.boardAt.x);
    EXPECT_EQ(board->num("y"), room.boardAt.y);
    EXPECT_EQ(sparkles->num("x"), room.iconAt.x);
    EXPECT_EQ(sparkles->num("y"), room.iconAt.y);
    int badges = 0;
    for (const Event& e : harness::lastDump(run.trace))
        if (e.str("path").rfind("LevelScreen/roomIcons" + n + "/lockBadges[", 0) == 0) {
            ++badges;
            EXPECT_EQ(e.str("image"), room.lockBadge);
            EXPECT_TRUE(e.flag("visible"));
        }
    EXPECT_EQ(badges, room.lockBadge ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(RoomSelection, EachListedRoom, ::testing::ValuesIn(gameRooms()), RoomName());

}  // namespace
