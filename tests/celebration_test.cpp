// A finished room is a party: the celebration's stars and confetti cover a
// good part of the room, all over it, for as long as the child stays, and
// they stand out from every room's own colours. Each room is played to its
// end in this process and drawn twice at the same moment, with and without
// the celebration's emitters; the pixels that differ plainly are what the
// child sees of the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/render/renderer.h"
#include "engine/run/launcher.h"
#include "engine/run/script.h"
#include "room_list.h"
#include "room_script.h"
#include "tools/players/scene.h"

namespace {

using eng::Node;

constexpr int kPlainDifference = 48;  // in one colour channel of 255
struct Moment {
    float seconds;       // after the room is finished
    bool burst;          // only where the room throws its level burst
    float coveredShare;  // of the canvas, at least
    float quarterShare;  // of each quarter of the canvas, at least
};
// The level burst in full flight, then the endless confetti.
constexpr Moment kMoments[] = {
    {1.5f, true, 0.25f, 0.15f}, {3, false, 0.1f, 0.04f}, {10, false, 0.1f, 0.04f}, {30, false, 0.1f, 0.04f}};

void play(const std::string& text) {
    std::vector<eng::run::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(eng::run::parseScript(text, commands, &error)) << error;
    eng::headless::playScript(commands, gameHooks(), nullptr);
}

// The celebration's emitters in the room: the confetti over the room and
// the level burst in its particle layer.
std::vector<Node*> celebration(Node* room) {
    std::vector<Node*> out;
    for (const char* name : {"starParticle.plist", "success (7).plist"})
        if (Node* n = players::findBelow(room, name)) out.push_back(n);
    return out;
}

struct Coverage {
    float whole = 0;
    float leastQuarter = 1;
};

Coverage measure(Node* room) {
    eng::render::OffscreenCanvas with(1024, 768), without(1024, 768);
    with.draw();
    const std::vector<Node*> party = celebration(room);
    for (Node* n : party) n->setVisible(false);
    without.draw();
    for (Node* n : party) n->setVisible(true);
    int covered = 0, quarter[4] = {};
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const eng::Rgba a = with.pixel(x, y), b = without.pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d < kPlainDifference) continue;
            ++covered;
            ++quarter[(y >= 384 ? 2 : 0) + (x >= 512 ? 1 : 0)];
        }
    Coverage c;
    c.whole = covered / (1024.0f * 768.0f);
    for (int q : quarter) c.leastQuarter = std::min(c.leastQuarter, q / (512.0f * 384.0f));
    return c;
}

class CelebrationTest : public ::testing::TestWithParam<RoomInfo> {
protected:
    void TearDown() override { eng::resetProcess(gameHooks()); }
};

TEST_P(CelebrationTest, CoversTheWholeRoomPlainlyForAsLongAsTheChildStays) {
    const std::string room = GetParam().name;
    eng::Platform platform;
    platform.assets = ROOMCLEAN_RESOURCES;
    eng::launchGame(std::move(platform), gameHooks());
    // Line by line, to start the clock within a frame or two of the end.
    std::istringstream lines(room::upTo(room, "end"));
    Node* layer = nullptr;
    for (std::string line; std::getline(lines, line);) {
        play(line + "\n");
        layer = players::settledScreen();
        if (layer != nullptr && !celebration(layer).empty()) break;
    }
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(celebration(layer).empty()) << "the room is not finished";
    float waited = 0;
    for (const Moment& m : kMoments) {
        play("wait " + std::to_string(m.seconds - waited) + "\n");
        waited = m.seconds;
        // The playground has no level burst: its confetti alone must do.
        if (m.burst && players::findBelow(layer, "success (7).plist") == nullptr) continue;
        const Coverage c = measure(layer);
        std::printf(
            "[ figures  ] %s, %.1f s after its end: the celebration covers %.0f %% of the room "
            "(%.0f %% of its emptiest quarter)\n",
            room.c_str(), m.seconds, 100 * c.whole, 100 * c.leastQuarter);
        EXPECT_GE(c.whole, m.coveredShare) << m.seconds << " s after the end";
        EXPECT_GE(c.leastQuarter, m.quarterShare) << m.seconds << " s after the end";
    }
}

// The room's busiest frame is drawn with them: big pictures, not many.
TEST(CelebrationDescriptions, StayWithinFourHundredParticlesOfTwoHundredPointsEach) {
    eng::resetForScenes(ROOMCLEAN_RESOURCES, gameHooks());
    for (const char* file : {"starParticle.plist", "success (7).plist"}) {
        const eng::ParticleDescription d = eng::loadParticleDescription(file);
        ASSERT_TRUE(d.valid) << file;
        EXPECT_LE(d.maxParticles, 400) << file;
        EXPECT_LE(d.startSize + d.startSizeVar, 200) << file;
        EXPECT_LE(d.endSize + d.endSizeVar, 200) << file;
    }
    eng::resetProcess(gameHooks());
}

INSTANTIATE_TEST_SUITE_P(Listed, CelebrationTest, ::testing::ValuesIn(gameRooms()), RoomName());

}  // namespace
