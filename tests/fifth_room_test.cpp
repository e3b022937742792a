// A room beyond the four: the list is all the game needs to know of a room.
// These tests register a fifth room, for the tests only (the classroom's
// tables under a new class, at a new place on the room selection, opened
// by the reward video like the playground and the bedroom), and the game's
// own player and the random player finish all five. Anything that still
// counts four rooms, or knows them by name, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/base/room_registry.h"
#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "harness_util.h"
#include "room_list.h"
#include "rooms/ClassRoomView.h"
#include "tools/players/random_player.h"

namespace {

namespace fs = std::filesystem;
using harness::Event;

constexpr const char* kFifth = "TestKitchen";

// The classroom's scene with its layer under the new class name: the
// players know a room by its layer's name and learn it from its tables.
eng::Scene* kitchenScene() {
    eng::Scene* scene = ClassRoomView::createScene();
    if (!scene->getChildren().empty()) scene->getChildren().front()->setName(kFifth);
    return scene;
}

// The game's rooms and the fifth, on the free middle of the room selection
// (a small icon: the big ones leave no room for a fifth).
const std::vector<RoomInfo>& fiveRooms() {
    static const std::vector<RoomInfo> rooms = [] {
        std::vector<RoomInfo> list(gameRooms().begin(), gameRooms().end());
        list.push_back({.number = static_cast<int>(list.size()) + 1,
                        .className = kFifth,
                        .createScene = kitchenScene,
                        .name = "kitchen",
                        .icon = "lvl_bord_3.png",
                        .iconAt = {520, 390},
                        .board = "lock_1.png",
                        .boardAt = {470, 245},
                        .sparkleWaitSeconds = 0.8f,
                        .lockBadge = "lock_2.png"});
        return list;
    }();
    return rooms;
}

// The game as the program launches it, with the five rooms registered.
eng::GameHooks fiveRoomGame() {
    eng::GameHooks hooks = gameHooks();
    hooks.entryPoint = [] {
        nativeEntryPoint();
        registerRooms(fiveRooms());
    };
    return hooks;
}

TEST(FifthRoom, TheTestsRoomKeepsToWhatEveryListKeepsTo) {
    ASSERT_EQ(fiveRooms().size(), gameRooms().size() + 1);
    EXPECT_EQ(roomListProblems(fiveRooms()), std::vector<std::string>{});
}

// The autoplay, in this process, through the title, the room selection and
// each of the five rooms in turn, praised in each, back to the title.
TEST(FifthRoom, TheAutoplayCleansAllFiveRooms) {
    harness::TempDir dir;
    eng::LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    options.assets = ROOMCLEAN_RESOURCES;
    options.traceFile = dir.file("trace.jsonl").string();
    const eng::GameHooks game = fiveRoomGame();
    ::testing::internal::CaptureStderr();
    const int status = eng::headless::runHarness(options, game);
    const std::string said = ::testing::internal::GetCapturedStderr();
    eng::resetProcess(game);
    ASSERT_EQ(status, 0) << said;
    EXPECT_NE(said.find("all 5 rooms cleaned"), std::string::npos) << said;

    const std::vector<Event> trace = harness::parseTrace(harness::detail::slurp(dir.file("trace.jsonl")));
    std::vector<std::string> screens;
    for (const Event& e : harness::events(trace, "scene")) screens.push_back(e.str("to"));
    std::vector<std::string> expected{"Mainscreen", "LevelScreen"};
    for (const RoomInfo& room : fiveRooms()) expected.insert(expected.end(), {room.className, "LevelScreen"});
    expected.push_back("Mainscreen");
    EXPECT_EQ(screens, expected);
    for (const RoomInfo& room : fiveRooms()) {
        const std::string clean = "\"text\":\"" + std::string(room.className) + " is clean\"";
        const bool cleaned = std::any_of(trace.begin(), trace.end(), [&](const Event& e) {
            return e.line.find(clean) != std::string::npos;
        });
        EXPECT_TRUE(cleaned) << room.className;
    }
}

// Seeds heading for each room in turn, each long enough to clean it most
// of the time: every room is celebrated in one of a few runs, and every
// check of the random player holds in all of them.
TEST(FifthRoom, TheRandomPlayerFinishesAllFiveRooms) {
    const fs::path dir = fs::temp_directory_path();
    for (const RoomInfo& room : fiveRooms()) {
        SCOPED_TRACE(room.className);
        int celebrated = 0, deepest = 0;
        for (uint32_t attempt = 0; attempt < 8 && celebrated == 0; ++attempt) {
            players::Options o;
            o.game = fiveRoomGame();
            o.seed = 7000 + 10 * static_cast<uint32_t>(room.number) + attempt;
            o.assets = ROOMCLEAN_RESOURCES;
            o.seconds = 600;
            o.focusRoom = room.number;
            o.script = (dir / ("roomclean-fifth-room-" + std::to_string(o.seed) + ".txt")).string();
            const players::Report r = players::playInChild(o, 300);
            for (const std::string& f : r.findings) ADD_FAILURE() << "seed " << o.seed << ": " << f;
            for (const std::string& f : r.playerFaults) ADD_FAILURE() << "seed " << o.seed << ": " << f;
            if (r.findings.empty() && r.playerFaults.empty()) fs::remove(o.script);
            celebrated += r.room(room.number).celebrated;
            deepest = std::max(deepest, r.room(room.number).deepest);
        }
        EXPECT_GT(celebrated, 0) << "the deepest stage finished: " << deepest;
    }
}

}  // namespace
