// The one reset (eng::resetProcess, engine/reset.h) leaves nothing of a run
// behind: in one process, every room's playthrough played twice in turn
// (each second time after all the others) traces byte for byte as it does
// in a fresh process. Anything the reset forgets (a flag, a cache, a
// counter of sound ids, a random generator, a registry) shows up here as a
// difference in the room that comes after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/headless/harness.h"
#include "harness_util.h"
#include "room_script.h"

namespace {

namespace fs = std::filesystem;

TEST(OneReset, EachRoomPlayedAfterTheOthersInOneProcessTracesAsInAFreshOne) {
    const std::span<const RoomInfo> rooms = gameRooms();
    ASSERT_GE(rooms.size(), 2u);
    std::vector<std::string> fresh;
    for (const RoomInfo& room : rooms) {
        const harness::Run run = room::play(room::script(room.name));
        ASSERT_GT(run.trace.size(), 100u) << room.className;
        fresh.push_back(run.traceText);
    }

    harness::TempDir dir;
    const eng::GameHooks game = gameHooks();
    for (int round = 1; round <= 2; ++round)
        for (std::size_t k = 0; k < rooms.size(); ++k) {
            SCOPED_TRACE(std::string(rooms[k].className) + ", round " + std::to_string(round));
            eng::LaunchOptions options;
            options.headless = true;
            options.assets = ROOMCLEAN_RESOURCES;
            options.script =
                (fs::path(ROOMCLEAN_SOURCE_DIR) / "tests/scripts" / rooms[k].name / "full.txt").string();
            options.traceFile = dir.file("trace.jsonl").string();
            ASSERT_EQ(eng::headless::runHarness(options, game), 0);
            EXPECT_TRUE(harness::detail::slurp(options.traceFile) == fresh[k]) << "the traces differ";
        }
    eng::resetProcess(game);
}

}  // namespace
