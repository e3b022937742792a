// Broken asset files: every picture, sound and particle description missing,
// empty, truncated or garbage, one at a time and all at once. The game runs
// on through the menus and into every room, and logs each broken file once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/rooms.h"
#include "harness_util.h"
#include "tools/players/random_player.h"

namespace {

namespace fs = std::filesystem;
using harness::Event;
using GameRun = harness::Run;

using players::Damage;
constexpr Damage kDamages[] = {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Garbage};
const char* const kDamageNames[] = {"missing", "empty", "truncated", "garbage"};

// A private copy of resources/ to break.
class Assets {
public:
    Assets() { fs::copy(ROOMCLEAN_RESOURCES, root(), fs::copy_options::recursive); }
    fs::path root() const { return dir_.path() / "assets"; }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root()))
            if (e.is_regular_file()) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void breakFile(const std::string& name, Damage how) const { players::damageFile(root() / name, how); }

private:
    harness::TempDir dir_;
};

std::string script(const std::string& path) {
    return harness::detail::slurp(fs::path(ROOMCLEAN_SOURCE_DIR) / "tests" / "scripts" / path);
}

GameRun play(const std::string& text, const Assets& assets) {
    return harness::runScript(text, {"--assets", assets.root().string()});
}

// How often each file was logged as broken.
std::map<std::string, int> brokenLogged(const GameRun& run) {
    std::map<std::string, int> files;
    for (const Event& e : harness::events(run.trace, "log"))
        if (e.str("tag") == "assets") ++files[e.str("text").substr(0, e.str("text").find(": "))];
    return files;
}

// The pictures and descriptions the dumps show and the sounds that played.
std::set<std::string> shown(const GameRun& run, std::size_t lastDump = SIZE_MAX) {
    std::set<std::string> files;
    std::size_t dumps = 0;
    for (const Event& e : run.trace) {
        if (e.ev() == "dump" && ++dumps > lastDump + 1 && lastDump != SIZE_MAX) break;
        if (e.ev() == "node" && !e.str("image").empty()) files.insert(e.str("image"));
        if (e.ev() == "node" && !e.str("file").empty()) files.insert(e.str("file"));
        if (e.ev() == "sound" && lastDump == SIZE_MAX) files.insert(e.str("file"));
    }
    return files;
}

// The game did not stop on its own account.
bool ranOn(const GameRun& run) { return run.status == 0 && !run.trace.empty(); }

// The tour ran to its end, or to the game's own end (a back key that lands on
// the title once the way on is broken).
bool toured(const GameRun& run) {
    return ranOn(run) && (harness::lastFlags(run.trace) != nullptr || harness::findEvent(run.trace, "end"));
}

// Runs the jobs a few at a time: each is a whole game under the sanitizers.
std::vector<GameRun> inParallel(const std::vector<std::function<GameRun()>>& jobs) {
    std::vector<GameRun> runs(jobs.size());
    const std::size_t width = std::max(2u, std::thread::hardware_concurrency() / 2);
    for (std::size_t start = 0; start < jobs.size(); start += width) {
        std::vector<std::future<GameRun>> batch;
        for (std::size_t i = start; i < std::min(jobs.size(), start + width); ++i)
            batch.push_back(std::async(std::launch::async, jobs[i]));
        for (std::size_t i = 0; i < batch.size(); ++i) runs[start + i] = batch[i].get();
    }
    return runs;
}

TEST(BrokenAssets, OneAtATimeEachIsLoggedOnceAndTheTourRunsOn) {
    const std::string tour = script("reliability/tour.txt");
    const GameRun intact = play(tour, Assets());
    ASSERT_TRUE(toured(intact));
    ASSERT_TRUE(brokenLogged(intact).empty());
    const std::set<std::string> opened = shown(intact);
    ASSERT_GT(opened.size(), 60u);

    // Every fifth file the tour opens, broken one way each, and the first
    // picture, sound and description broken every way.
    struct Case {
        std::string file;
        Damage how;
    };
    std::vector<Case> cases;
    std::size_t i = 0;
    for (const std::string& f : opened)
        if (i++ % 5 == 0) cases.push_back({f, kDamages[(i / 5) % 4]});
    for (const char* ext : {".png", ".mp3", ".plist"}) {
        auto it = std::find_if(opened.begin(), opened.end(),
                               [&](const std::string& f) { return fs::path(f).extension() == ext; });
        ASSERT_NE(it, opened.end());
        for (Damage d : kDamages) cases.push_back({*it, d});
    }
    std::vector<std::function<GameRun()>> jobs;
    for (const Case& c : cases)
        jobs.push_back([&tour, c] {
            Assets assets;
            assets.breakFile(c.file, c.how);
            return play(tour, assets);
        });
    const std::vector<GameRun> runs = inParallel(jobs);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].file + " " + kDamageNames[static_cast<int>(cases[k].how)]);
        EXPECT_TRUE(toured(runs[k])) << runs[k].err;
        EXPECT_EQ(brokenLogged(runs[k]), (std::map<std::string, int>{{cases[k].file, 1}}));
    }
}

TEST(BrokenAssets, AllAtOnceEachIsLoggedOnceAndTheGameGoesAsFarWhateverTheDamage) {
    const std::string tour = script("reliability/tour.txt");
    std::vector<std::function<GameRun()>> jobs;
    for (Damage d : kDamages)
        jobs.push_back([&tour, d] {
            Assets assets;
            for (const std::string& f : assets.files()) assets.breakFile(f, d);
            return play(tour, assets);
        });
    // Everything broken but the pictures of the way in, so the tour gets into
    // every room: the four damages taken in turn over the files.
    std::set<std::string> wayIn = {"main_play.png", "VidPop_Btn_2.png", "exit_yes.png", "exit_no.png"};
    for (const RoomInfo& room : gameRooms()) wayIn.insert(room.icon);
    jobs.push_back([&tour, &wayIn] {
        Assets assets;
        int k = 0;
        for (const std::string& f : assets.files())
            if (!wayIn.count(f)) assets.breakFile(f, kDamages[k++ % 4]);
        return play(tour, assets);
    });
    jobs.push_back([&tour] { return play(tour, Assets()); });
    const std::vector<GameRun> runs = inParallel(jobs);

    for (std::size_t k = 0; k < runs.size() - 1; ++k) {
        SCOPED_TRACE(k < 4 ? kDamageNames[k] : "all but the way in");
        EXPECT_TRUE(toured(runs[k])) << runs[k].err;
        for (const auto& [file, times] : brokenLogged(runs[k])) EXPECT_EQ(times, 1) << file;
        if (k > 0 && k < 4) {
            EXPECT_EQ(brokenLogged(runs[k]), brokenLogged(runs[0]));
        }
    }
    EXPECT_GT(brokenLogged(runs[0]).size(), 20u);
    // Everything the title shows is logged, whatever the damage.
    for (const std::string& f : shown(runs.back(), 0)) EXPECT_EQ(brokenLogged(runs[0]).count(f), 1u) << f;

    // The way in still works: every room is entered, and everything each one
    // shows on entry is logged.
    const GameRun& almost = runs[4];
    for (const RoomInfo& room : gameRooms())
        EXPECT_NE(harness::findEvent(almost.trace, "scene", "to", room.className), nullptr) << room.className;
    const std::map<std::string, int> logged = brokenLogged(almost);
    EXPECT_GT(logged.size(), 100u);
    for (const std::string& f : shown(runs.back(), 5))
        if (!wayIn.count(f)) {
            EXPECT_EQ(logged.count(f), 1u) << f;
        }
}

// Sounds and particle descriptions do not change where anything is, so with
// all of them broken every room can still be played to its end.
TEST(BrokenAssets, BrokenSoundsAndParticlesLeaveEveryRoomPlayable) {
    std::vector<std::function<GameRun()>> jobs;
    const std::span<const RoomInfo> rooms = gameRooms();
    for (const RoomInfo& room : rooms)
        jobs.push_back([&room] {
            Assets assets;
            int k = 0;
            for (const std::string& f : assets.files())
                if (fs::path(f).extension() != ".png") assets.breakFile(f, kDamages[k++ % 4]);
            return play(script(std::string(room.name) + "/full.txt"), assets);
        });
    const std::vector<GameRun> runs = inParallel(jobs);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(rooms[k].className);
        const GameRun& run = runs[k];
        EXPECT_TRUE(ranOn(run)) << run.err;
        EXPECT_NE(harness::dumpNode(run.trace, "starParticle.plist"), nullptr) << "the room was not finished";
        const std::map<std::string, int> logged = brokenLogged(run);
        for (const std::string& f : shown(run)) {
            if (fs::path(f).extension() == ".png") continue;
            EXPECT_EQ(logged.count(f) ? logged.at(f) : 0, 1) << f;
        }
        for (const auto& [file, times] : logged) {
            EXPECT_EQ(times, 1) << file;
            EXPECT_NE(fs::path(file).extension(), ".png") << file;
        }
    }
}

// What sits in an asset's place may be no file at all: a pipe nobody writes
// (opening or reading it would wait for ever), a link to an endless device,
// a file of gigabytes. Each is refused at once and logged like any broken
// file.
TEST(BrokenAssets, PipesDevicesAndHugeFilesInAnAssetsPlaceAreRefusedWithoutWaiting) {
    const std::string tour = script("reliability/tour.txt");
    const std::set<std::string> opened = shown(play(tour, Assets()));
    struct Odd {
        const char* name;
        std::function<void(const fs::path&)> make;
    } odds[] = {
        {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }},
        {"a file of 2 GiB",
         [](const fs::path& p) {
             harness::detail::spit(p, "");
             fs::resize_file(p, std::uintmax_t{2} << 30);  // sparse: no disk space taken
         }},
    };
    struct Case {
        std::string file;
        const Odd* odd;
    };
    std::vector<Case> cases;
    for (const char* ext : {".png", ".mp3", ".plist"}) {
        auto it = std::find_if(opened.begin(), opened.end(),
                               [&](const std::string& f) { return fs::path(f).extension() == ext; });
        ASSERT_NE(it, opened.end());
        for (const Odd& odd : odds) cases.push_back({*it, &odd});
    }
    std::vector<std::function<GameRun()>> jobs;
    for (const Case& c : cases)
        jobs.push_back([&tour, c] {
            Assets assets;
            fs::remove(assets.root() / c.file);
            c.odd->make(assets.root() / c.file);
            return play(tour, assets);
        });
    const std::vector<GameRun> runs = inParallel(jobs);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].file + " as " + cases[k].odd->name);
        EXPECT_TRUE(toured(runs[k])) << runs[k].err;
        EXPECT_EQ(brokenLogged(runs[k]), (std::map<std::string, int>{{cases[k].file, 1}}));
    }
}

}  // namespace
