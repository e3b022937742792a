// The random player (tools/players): a short run of a few seeds on every
// screen and into every room, the checks it makes shown to catch the faults
// they are for, and the long soak that tools/players/soak.sh runs.
#include "tools/players/random_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/base/globals.h"
#include "app/base/screen.h"
#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "harness_util.h"
#include "tools/players/oracle.h"
#include "tools/players/room_plan.h"

namespace {

namespace fs = std::filesystem;

// A run of this seed over the game's own assets, its frame size and host
// varied by the seed.
players::Options optionsFor(uint32_t seed) {
    players::Options o;
    o.game = gameHooks();
    o.seed = seed;
    // The seed must be in place before this call, which varies the options by it. The assets are
    // set afterwards, so they are the game's own whatever comes back.
    o = players::variedBySeed(o);
    o.assets = ROOMCLEAN_RESOURCES;
    return o;
}

std::string describe(const players::Report& r, const players::Options& o) {
    std::string out = "seed " + std::to_string(r.seed) + ", " + std::to_string(r.events) + " events, " +
                      std::to_string(r.seconds()) + " simulated s; replay: roomclean " + o.harnessOptions() +
                      " --script " + o.script;
    for (const std::string& f : r.findings) out += "\n  " + f;
    for (const std::string& f : r.playerFaults) out += "\n  " + f;
    return out;
}

// Seed k heads for room k, one more seed goes anywhere.
TEST(RandomPlay, AFewSeedsOnEveryScreenKeepEveryInvariant) {
    const fs::path dir = fs::temp_directory_path();
    std::map<int, players::RoomCounts> seen;
    const uint32_t rooms = static_cast<uint32_t>(gameRooms().size());
    for (uint32_t seed = 1; seed <= rooms + 1; ++seed) {
        players::Options o = optionsFor(seed);
        o.seconds = 150;
        o.focusRoom = seed <= rooms ? static_cast<int>(seed) : 0;
        o.script = (dir / ("roomclean-random-" + std::to_string(seed) + ".txt")).string();
        const players::Report r = players::playInChild(o, 120);
        EXPECT_TRUE(r.findings.empty()) << describe(r, o);
        EXPECT_TRUE(r.playerFaults.empty()) << describe(r, o);
        EXPECT_GT(r.events, 500u) << describe(r, o);
        if (r.findings.empty() && r.playerFaults.empty()) fs::remove(o.script);
        for (const RoomInfo& room : gameRooms()) {
            seen[room.number].visits += r.room(room.number).visits;
            seen[room.number].deepest = std::max(seen[room.number].deepest, r.room(room.number).deepest);
        }
    }
    // It gets into every room and past its first stage.
    for (const RoomInfo& room : gameRooms()) {
        SCOPED_TRACE(room.className);
        EXPECT_GT(seen[room.number].visits, 0);
        EXPECT_GE(seen[room.number].deepest, 1);
    }
}

// The soak's seed 5109 (600 simulated seconds, heading for room 4) taps the
// settings panel's home button in the middle of a rub: the room and its
// plan are gone while the gesture goes on. Under the address sanitizer the
// player read the freed plan there and stopped; now it plays to its end.
TEST(RandomPlay, AGestureThatLeavesTheRoomReadsNothingOfTheRoomsPlan) {
    players::Options o = optionsFor(5109);
    o.seconds = 600;
    o.focusRoom = 4;
    const players::Report r = players::playInChild(o, 300);
    EXPECT_TRUE(r.findings.empty()) << describe(r, o);
    EXPECT_TRUE(r.playerFaults.empty()) << describe(r, o);
    EXPECT_GT(r.room(4).visits, 1);
}

// What the player did, played again by the harness from the script it
// wrote, comes out the same: the same frames, scenes and sounds.
TEST(RandomPlay, ItsScriptReplaysTheRunInTheHarness) {
    harness::TempDir dir;
    players::Options o = optionsFor(11);
    o.seconds = 90;
    o.script = dir.file("replay.txt").string();
    const players::Report r = players::playInChild(o, 120);
    ASSERT_TRUE(r.findings.empty()) << describe(r, o);
    {
        // The script is opened for appending so that the recorded play is kept. The added command
        // makes the harness report its frame count at the end, and the block closes the file
        // before the harness reads it.
        std::ofstream script(o.script, std::ios::app);
        script << "flags\n";
    }
    std::vector<std::string> args;
    // Splits at white space, so neither an option nor the script's path may contain a space.
    std::istringstream words(o.harnessOptions() + " --script " + o.script);
    for (std::string w; words >> w;) args.push_back(w);
    const harness::Run replay = harness::runArgs(args);
    ASSERT_EQ(replay.status, 0) << replay.err;
    ASSERT_NE(harness::lastFlags(replay.trace), nullptr);
    // The trace gives its numbers as doubles, which hold a whole number of this size exactly, so
    // plain equality will do.
    EXPECT_EQ(harness::lastFlags(replay.trace)->num("f"), static_cast<double>(r.frames));
    EXPECT_EQ(harness::events(replay.trace, "scene").size(), r.scenes);
    EXPECT_EQ(harness::events(replay.trace, "sound").size(), r.sounds);
    // Two runs that never left the first screens would agree too easily, so the run must have
    // changed scene at least four times.
    EXPECT_GT(r.scenes, 3u);
}

// ---- the checks catch what they are for ----

// The playground's plan, learnt from the real room; the fixture plants a
// scene of plain nodes with its targets' names to fault them one by one.
players::RoomPlan playgroundPlan() {
    // The rooms have to be registered before one can be created by number. The scene is retained
    // while its first child, the room's layer, is read; the plan is held by value and outlives it.
    // The closing reset clears the engine before the fixture builds its own scene.
    eng::resetForScenes(ROOMCLEAN_RESOURCES, gameHooks());
    registerRooms(gameRooms());
    eng::Scene* real = createRoomScene(findRoom("PlayGround")->number);
    real->retain();
    players::RoomPlan plan = players::planOf(real->getChildren().front());
    real->release();
    eng::resetProcess(gameHooks());
    return plan;
}

// A test changes a planted node and calls observe(), which scans the scene anew and returns what
// the checks object to. The tracker remembers earlier scans, so the order of changes and calls
// matters.
class Planted : public ::testing::Test {
public:
    // Learning the plan means building a real room, so it is done once and shared by the tests,
    // which only read it.
    static void SetUpTestSuite() { plan = new players::RoomPlan(playgroundPlan()); }
    static void TearDownTestSuite() { delete plan; }
    void SetUp() override {
        // These flags are globals that the checks compare with the pop-ups on screen; one left up
        // by an earlier case would be reported as a fault here.
        isExitShow = isEndPopShow = false;
        scene = eng::Scene::create();
        scene->retain();
        room = eng::Layer::create();
        room->setName("PlayGround");
        scene->addChild(room);
        add("wallStain", 255);
        for (int i = 1; i <= 8; ++i) add("junkItem[" + std::to_string(i) + "]", 255);
        for (int i = 1; i <= 5; ++i) add("wallDirt[" + std::to_string(i) + "]", 255);
        add("crackSprite", 255);
        // The flowers start at scale 0, not yet grown, and count as done at scale 1, while the
        // other targets are judged by opacity. Two rows of six bring the planted targets to 27.
        for (const char* row : {"flowerA", "flowerB"})
            for (int i = 1; i <= 6; ++i)
                add(std::string(row) + "[" + std::to_string(i) + "]", 255)->setScale(0);
        // Comes last because this scan is the tracker's starting point: every target has to be in
        // the scene already.
        tracker = std::make_unique<players::RoomTracker>(*plan, players::scan(scene));
    }
    // Also called by hand between cases, so it must leave everything ready for another SetUp().
    // Releasing the scene drops the fixture's own reference, and draining the pool drops those
    // left from create().
    void TearDown() override {
        isExitShow = isEndPopShow = false;
        tracker.reset();
        scene->release();
        eng::AutoreleasePool::drain();
    }
    // The opacity is narrowed to a byte, so it must lie within 0 to 255. The room owns the node;
    // the returned pointer is only borrowed.
    eng::Node* add(const std::string& name, int opacity) {
        eng::Node* n = eng::Node::create();
        n->setName(name);
        n->setContentSize({10, 10});
        n->setOpacity(static_cast<uint8_t>(opacity));
        room->addChild(n);
        return n;
    }
    // Callers use the result unchecked, so the name must be one that has been added.
    eng::Node* node(const std::string& name) { return room->getChildByName(name); }
    // Gathers the complaints of both the screen check and the room tracker. The time is in seconds
    // and should not run backwards between calls on one tracker.
    std::vector<std::string> observe(double t = 0) {
        std::vector<std::string> problems;
        const players::Scan s = players::scan(scene);
        players::checkScreen(s, problems);
        tracker->observe(s, t, problems);
        return problems;
    }

    static players::RoomPlan* plan;
    eng::Scene* scene = nullptr;
    eng::Layer* room = nullptr;
    std::unique_ptr<players::RoomTracker> tracker;
};

players::RoomPlan* Planted::plan = nullptr;

TEST_F(Planted, ATargetThatComesBackOrMovesOutOfTurnIsCaught) {
    struct Case {
        const char* name;
        // The first function brings the scene to a state that is still allowed, or is null if the
        // planted scene will do; the second makes the one change that must be reported.
        std::function<void(Planted&)> before, fault;
        const char* expect;
    } cases[] = {
        {"a cleared stain comes back", [](Planted& p) { p.node("wallStain")->setOpacity(0); },
         [](Planted& p) { p.node("wallStain")->setOpacity(255); }, "rose"},
        {"a stain is rubbed before the stage before it is done", nullptr,
         [](Planted& p) { p.node("wallDirt[2]")->setOpacity(247); }, "while stage 1"},
        {"a binned item is picked out of the bin",
         [](Planted& p) {
             // The stain is cleared first because junk handled before it would be out of turn.
             // Opacity 250 marks an item as binned, so showing it again elsewhere with that mark
             // still on is the only fault.
             p.node("wallStain")->setOpacity(0);
             p.node("junkItem[3]")->setOpacity(250);
             p.node("junkItem[3]")->setVisible(false);
         },
         [](Planted& p) {
             p.node("junkItem[3]")->setVisible(true);
             p.node("junkItem[3]")->setPosition(400, 400);
         },
         "left the place"},
        {"a rub leaves a stain half cleared", nullptr,
         [](Planted& p) { p.node("wallStain")->setOpacity(70); }, "rubbed to 70"},
        {"a piece of junk is rubbed instead of binned",
         [](Planted& p) { p.node("wallStain")->setOpacity(0); },
         [](Planted& p) { p.node("junkItem[2]")->setOpacity(248); }, "marks its targets 250"},
        {"the star shower before the last flower", nullptr,
         [](Planted& p) { p.add("starParticle.plist", 255); }, "star shower"},
        {"two exit pop-ups",
         [](Planted& p) {
             // One pop-up with both flags up is allowed, which leaves the second pop-up as the
             // only thing wrong.
             p.add("ExitPopoupView", 255);
             isExitShow = isEndPopShow = true;
         },
         [](Planted& p) { p.add("ExitPopoupView", 255); }, "2 exit pop-ups"},
        {"a pop-up with its flag down", nullptr, [](Planted& p) { p.add("ExitPopoupView", 255); },
         "isEndPopShow is false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once, so each case first takes down the scene
        // before it. The framework's own TearDown() then clears up after the last case.
        TearDown();
        SetUp();
        if (c.before) c.before(*this);
        // The state before the fault must raise nothing; otherwise a complaint about the
        // preparation could pass for the fault being caught.
        const std::vector<std::string> clean = observe();
        EXPECT_TRUE(clean.empty()) << (clean.empty() ? "" : clean.front());
        c.fault(*this);
        const std::vector<std::string> problems = observe(0.1);
        ASSERT_FALSE(problems.empty());
        // One fault may upset several checks, so the expected words may be in any of the messages.
        const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.expect) != std::string::npos;
        });
        EXPECT_TRUE(named) << problems.front();
    }
}

TEST_F(Planted, AFinishedRoomWithoutItsStarShowerIsCaught) {
    node("wallStain")->setOpacity(0);
    for (int i = 1; i <= 8; ++i) node("junkItem[" + std::to_string(i) + "]")->setOpacity(250);
    for (int i = 1; i <= 5; ++i) node("wallDirt[" + std::to_string(i) + "]")->setOpacity(0);
    node("crackSprite")->setOpacity(0);
    for (const char* row : {"flowerA", "flowerB"})
        for (int i = 1; i <= 6; ++i) node(std::string(row) + "[" + std::to_string(i) + "]")->setScale(1);
    // The finished room is first seen at 10 s. Two seconds later a missing shower is still
    // tolerated, but at 13.5 s, after 3.5 seconds, it must be reported, and as the only problem.
    EXPECT_TRUE(observe(10).empty());
    EXPECT_TRUE(observe(12).empty());
    const std::vector<std::string> late = observe(13.5);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NE(late.front().find("no star shower"), std::string::npos);
}

TEST(RandomPlayScreens, TheExitFlagOnTheTitleIsCaught) {
    eng::Scene* scene = eng::Scene::create();
    scene->retain();
    eng::Layer* title = eng::Layer::create();
    title->setName("Mainscreen");
    scene->addChild(title);
    std::vector<std::string> problems;
    players::checkScreen(players::scan(scene), problems);
    EXPECT_TRUE(problems.empty());
    isExitShow = true;
    players::checkScreen(players::scan(scene), problems);
    // Lowered before the assertion, which leaves the test on failure and would otherwise leave the
    // global up for later tests.
    isExitShow = false;
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find("isExitShow is true on Mainscreen"), std::string::npos);
    scene->release();
    eng::AutoreleasePool::drain();
}

// ---- a stop is put on the side where it came ----

// A game of one screen that aborts where its case asks: in its launch, in
// its touch handler or in a frame. Its layer hears touches as the game's
// screens do.
enum class AbortIn { Launch, Touch, Frame };
AbortIn abortIn = AbortIn::Launch;

class Aborting : public GameLayer {
public:
    bool init() override {
        if (!eng::Layer::init()) return false;
        registerTouchListener();
        TouchOn();
        if (abortIn == AbortIn::Frame) scheduleUpdate();
        return true;
    }
    void update(float) override { std::abort(); }

protected:
    void onTouchBegan(eng::Vec2) override {
        if (abortIn == AbortIn::Touch) std::abort();
    }
};

class AbortingGame : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        if (abortIn == AbortIn::Launch) std::abort();
        eng::Director& director = eng::Director::instance();
        if (director.getView() == nullptr) director.setView(eng::View::create("test"));
        director.getView()->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(createLayer<Aborting>("Aborting"));
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The child's end is put on the side where it came: the game's code, or the
// player's own. The crashes come at once, whatever the load; the player
// waits on its script before the game is even launched, so the time it is
// given to hang changes nothing but the test's length.
TEST(RandomPlay, AStopInTheGamesCodeIsTheGamesAndOneInThePlayersOwnIsThePlayers) {
    harness::TempDir dir;
    // Nobody reads this pipe: the player waits for ever to open its script there.
    const fs::path pipe = dir.file("script-nobody-reads");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        AbortIn game;
        bool playerWaits;
        double wallSeconds;
        const char* expect;
    } cases[] = {
        {"the game aborts in its launch", AbortIn::Launch, false, 300,
         "the game crashed with signal 6, in the game's launch"},
        {"the game aborts when touched", AbortIn::Touch, false, 300,
         "the game crashed with signal 6, in the game's touch handlers"},
        {"the game aborts in a frame", AbortIn::Frame, false, 300,
         "the game crashed with signal 6, in a frame of the game"},
        {"the player never gets to open its script", AbortIn::Launch, true, 2,
         "the random player hung: no end after 2 s, in its own code: a fault of the player, not of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        abortIn = c.game;
        players::Options o = optionsFor(1);
        o.noHost = true;
        o.game.entryPoint = [] { new AbortingGame(); };
        if (c.playerWaits) o.script = pipe.string();
        const players::Report r = players::playInChild(o, c.wallSeconds);
        const std::vector<std::string>& said = c.playerWaits ? r.playerFaults : r.findings;
        ASSERT_EQ(said.size(), 1u) << describe(r, o);
        EXPECT_NE(said.front().find(c.expect), std::string::npos) << said.front();
        EXPECT_TRUE((c.playerWaits ? r.findings : r.playerFaults).empty()) << describe(r, o);
    }
}

// ---- the long soak (tools/players/soak.sh) ----

// ROOMCLEAN_RANDOM_SEEDS=A-B, ROOMCLEAN_RANDOM_SECONDS=simulated seconds per
// seed, ROOMCLEAN_RANDOM_OUT=folder for the replay scripts of findings
// (ROOMCLEAN_RANDOM_KEEP=1: of every seed).
TEST(RandomPlay, DISABLED_Soak) {
    const char* seeds = std::getenv("ROOMCLEAN_RANDOM_SEEDS");
    const char* seconds = std::getenv("ROOMCLEAN_RANDOM_SECONDS");
    const char* out = std::getenv("ROOMCLEAN_RANDOM_OUT");
    unsigned first = 1, last = 10;
    if (seeds != nullptr && std::sscanf(seeds, "%u-%u", &first, &last) != 2) first = last = std::atoi(seeds);
    const double perSeed = seconds != nullptr ? std::atof(seconds) : 600;
    const fs::path dir = out != nullptr ? fs::path(out) : fs::temp_directory_path();
    const bool keep = std::getenv("ROOMCLEAN_RANDOM_KEEP") != nullptr;
    for (unsigned seed = first; seed <= last; ++seed) {
        players::Options o = optionsFor(seed);
        o.seconds = perSeed;
        o.focusRoom = static_cast<int>(seed % (gameRooms().size() + 1));
        // One seed in four plays over a copy with a few files broken.
        const fs::path broken = dir / ("assets-" + std::to_string(seed));
        if (seed % 4 == 2) {
            players::copyWithBrokenFiles(ROOMCLEAN_RESOURCES, broken.string(), seed, 8);
            o.assets = broken.string();
            o.brokenAssets = true;
        }
        o.script = (dir / ("random-" + std::to_string(seed) + ".txt")).string();
        const players::Report r = players::playInChild(o, 120 + perSeed);
        std::printf("seed %u frames %llu events %llu gestures %llu growth %d ended %d", seed, r.frames,
                    r.events, r.gestures, r.nodeGrowth, r.ended ? 1 : 0);
        for (const RoomInfo& room : gameRooms()) {
            const players::RoomCounts c = r.room(room.number);
            std::printf(" room%d %d/%d/%d", room.number, c.visits, c.celebrated, c.deepest);
        }
        std::printf(" stall %.0f %s findings %zu player-faults %zu\n", r.stall, r.stallAt.c_str(),
                    r.findings.size(), r.playerFaults.size());
        for (const std::string& f : r.findings) std::printf("finding seed %u: %s\n", seed, f.c_str());
        for (const std::string& f : r.playerFaults)
            std::printf("player fault seed %u: %s\n", seed, f.c_str());
        std::fflush(stdout);
        EXPECT_TRUE(r.findings.empty()) << describe(r, o);
        EXPECT_TRUE(r.playerFaults.empty()) << describe(r, o);
        const bool clean = r.findings.empty() && r.playerFaults.empty();
        if (clean && !keep) fs::remove(o.script);
        if (clean) fs::remove_all(broken);
    }
}

}  // namespace
