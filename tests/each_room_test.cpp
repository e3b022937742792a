// What holds in every room of the list, one test for each listed room: its
// layout right after set-up (the one its own test file registers, see
// tests/room_layout.h), a finished room that answers no touch, and its
// playthrough as the game's own player makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "kit/Room.h"
#include "room_layout.h"
#include "room_list.h"
#include "room_script.h"

namespace {

using harness::Event;

class EachRoom : public ::testing::TestWithParam<RoomInfo> {};

// The room layer's own children, in drawing order.
std::vector<std::string> childrenOf(const std::vector<Event>& nodes, const std::string& layer) {
    std::vector<std::string> names;
    const std::string prefix = layer + "/";
    for (const Event& e : nodes) {
        const std::string& path = e.str("path");
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
            names.push_back(e.str("name"));
    }
    return names;
}

TEST_P(EachRoom, LayoutAfterSetUp) {
    const RoomInfo& info = GetParam();
    const auto expected = room::layouts().find(info.className);
    ASSERT_NE(expected, room::layouts().end())
        << info.className << " has no expected layout: its test file registers one (tests/room_layout.h)";
    const room::Layout layout = expected->second();
    const harness::Run run = room::play(room::reached(info.name) + "dump\n");
    const std::vector<Event> nodes = harness::lastDump(run.trace);

    // By z, then in the order they were added: the overlays come first, in set-up.
    std::vector<std::pair<int, std::string>> order;
    for (const std::string& overlay : layout.overlays) order.emplace_back(kit::kOverlayZ, overlay);
    for (const room::SpriteLayout& s : layout.sprites) order.emplace_back(s.z, s.name);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> drawn;
    for (const auto& [z, name] : order) drawn.push_back(name);
    EXPECT_EQ(childrenOf(nodes, info.className), drawn);

    for (const room::SpriteLayout& row : layout.sprites) {
        SCOPED_TRACE(row.name);
        const Event* e = harness::dumpNode(run.trace, std::string(info.className) + "/" + row.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->str("kind"), "sprite");
        if (!row.image.empty()) {
            EXPECT_EQ(e->str("image"), row.image);
        }
        EXPECT_NEAR(e->num("x"), row.x, 1e-3);
        EXPECT_NEAR(e->num("y"), row.y, 1e-3);
        EXPECT_EQ(e->num("z"), row.z);
        EXPECT_EQ(e->num("tag"), row.tag);
        EXPECT_EQ(e->num("opacity"), row.opacity);
        EXPECT_EQ(e->num("rot"), row.rotation);
        if (row.scale) {
            EXPECT_EQ(e->num("sx"), *row.scale);
            EXPECT_EQ(e->num("sy"), *row.scale);
        }
        EXPECT_EQ(e->flag("visible"), row.visible);
        if (row.actions >= 0) {
            EXPECT_EQ(e->num("actions"), row.actions);
        }
    }
    for (const room::EmitterLayout& row : layout.emitters) {
        SCOPED_TRACE(row.path);
        const Event* e = harness::dumpNode(run.trace, std::string(info.className) + "/" + row.path);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->str("kind"), "emitter");
        EXPECT_EQ(e->str("file"), row.file);
        EXPECT_EQ(e->num("x"), row.x);
        EXPECT_EQ(e->num("y"), row.y);
        EXPECT_EQ(e->num("z"), row.z);
        EXPECT_EQ(e->num("rot"), row.rotation);
        EXPECT_EQ(e->num("sx"), 1);
        EXPECT_EQ(e->num("duration"), -1);
        EXPECT_EQ(e->flag("active"), row.active);
        if (!row.active) {
            EXPECT_EQ(e->num("particles"), 0);
        }
    }
}

// A finger down at `from`, over to `to`, lifted there.
std::string drag(eng::Vec2 from, eng::Vec2 to) {
    std::ostringstream s;
    s << "down " << from.x << " " << from.y << "\nmove " << (from.x + to.x) / 2 << " " << (from.y + to.y) / 2
      << "\nmove " << to.x << " " << to.y << "\nup " << to.x << " " << to.y << "\n";
    return s.str();
}

eng::Rect boxOf(const Event& e) {
    const std::vector<double> b = e.list("wbox");
    if (b.size() != 4) return {};
    return {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
            static_cast<float>(b[3])};
}

// Once the room is clean, a child may still touch everything: every sprite
// on the canvas dragged to the middle and back, where the panel's icon, the
// tools and the bin stood. Nothing sounds, nothing leaves, nothing moves or changes
// but what animates by itself (the settings panel's buttons answer: they
// are not tried).
TEST_P(EachRoom, NothingHappensInTheRoomAfterItsCompletion) {
    const RoomInfo& info = GetParam();
    const std::string full = room::script(info.name);
    const std::string panel = std::string(info.className) + "/settingPanel";
    const std::vector<Event> clean = harness::lastDump(room::play(full).trace);
    ASSERT_FALSE(clean.empty()) << "the playthrough ends with a dump";

    std::vector<eng::Rect> buttons;
    for (const Event& e : clean)
        if (e.str("kind") == "sprite" && e.str("path").rfind(panel, 0) == 0) buttons.push_back(boxOf(e));
    std::vector<eng::Vec2> spots;
    for (const kit::Point p : {kit::kPanelShown, kit::kToolRest, kit::kBinRest}) spots.push_back({p.x, p.y});
    for (const Event& e : clean)
        if (e.str("kind") == "sprite" && e.str("path").rfind(panel, 0) != 0)
            spots.push_back(boxOf(e).centre());
    const eng::Rect canvas{0, 0, 1024, 768};
    const eng::Vec2 middle = canvas.centre();
    std::string pokes;
    for (const eng::Vec2 spot : spots) {
        const bool onAButton = std::any_of(buttons.begin(), buttons.end(),
                                           [&](const eng::Rect& b) { return b.containsPoint(spot); });
        // A finger reaches what is on the glass only.
        if (canvas.containsPoint(spot) && !onAButton) pokes += drag(spot, middle) + drag(middle, spot);
    }
    ASSERT_GT(pokes.size(), 1000u) << "there is something to touch";
    const harness::Run run = room::play(full + pokes + "wait 1\ndump\n");
    const auto d = room::dumps(run.trace);
    ASSERT_EQ(d.size(), 2u);
    const std::size_t firstDump = static_cast<std::size_t>(harness::indexOf(run.trace, "dump"));
    for (const std::string& file : room::soundFiles(run.trace, firstDump))
        ADD_FAILURE() << "sound after completion: " << file;
    EXPECT_EQ(harness::indexOf(run.trace, "scene", firstDump), -1) << "a screen opened";

    std::map<std::string, const Event*> after;
    for (const Event& e : d[1]) after.emplace(e.str("path"), &e);
    for (const Event& before : d[0]) {
        const std::string& path = before.str("path");
        if (before.str("kind") != "sprite" || path.rfind(panel, 0) == 0) continue;
        SCOPED_TRACE(path);
        const auto it = after.find(path);
        ASSERT_NE(it, after.end());
        const Event& now = *it->second;
        EXPECT_EQ(now.num("opacity"), before.num("opacity"));
        EXPECT_EQ(now.flag("visible"), before.flag("visible"));
        // The bobbing arrows, the drips and the pulsing icon go on by themselves.
        if (before.num("actions") > 0) continue;
        EXPECT_EQ(now.num("x"), before.num("x"));
        EXPECT_EQ(now.num("y"), before.num("y"));
        EXPECT_EQ(now.num("sx"), before.num("sx"));
        EXPECT_EQ(now.num("sy"), before.num("sy"));
        EXPECT_EQ(now.str("image"), before.str("image"));
    }
}

std::vector<std::string> sections(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("# == ", 0) == 0) names.push_back(line);
    return names;
}

// The documented way to make a room's playthrough (README: adding a room):
// the game's own player plays the room, and the script it leaves has the
// sections of the kept one and plays the room to its star shower.
TEST_P(EachRoom, ItsPlaythroughIsMadeByTheGamesOwnPlayer) {
    const RoomInfo& info = GetParam();
    const harness::Run made =
        harness::runArgs({std::string(ROOMCLEAN_SOURCE_DIR) + "/tools/players/playthrough.sh",
                          std::to_string(info.number), harness::binary()},
                         "", "/bin/sh");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(sections(made.out), sections(room::script(info.name)));
    const harness::Run run = room::play(made.out);
    EXPECT_NE(harness::findEvent(run.trace, "scene", "to", info.className), nullptr);
    const std::vector<Event> end = harness::lastDump(run.trace);
    EXPECT_TRUE(std::any_of(end.begin(), end.end(), [](const Event& e) {
        return e.str("name") == kit::kStarShower && e.flag("active");
    })) << "the star shower over the clean room";
}

INSTANTIATE_TEST_SUITE_P(Listed, EachRoom, ::testing::ValuesIn(gameRooms()), RoomName());

}  // namespace
