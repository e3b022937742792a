// The autoplay's performance figures. A benchmark, not a test: it prints
// every figure next to its target and judges none.
//
//   build/autoplay_bench              every figure
//   build/autoplay_bench --no-window  only those that need no window
//   build/autoplay_bench --only GROUP one group: speed, frames, script,
//                                     start (cold starts) or memory
//
// - Headless autoplay of all four rooms, in simulated seconds per wall
//   second, on one core: in process (no trace written) and as the game
//   binary writing its whole trace (to /dev/null).
// - Cold start to the first frame: the game's program stepping one frame
//   of a script and stopping, and the window's first frame drawn and
//   presented (the game's program's start up to handing over, then the
//   window program's); measured from just before a process is started, so
//   loading the program counts.
// - Peak memory (resident set) of the window played by the autoplayer
//   through all four rooms (about three and a half minutes of real time).
// - Per frame in each room: the cost of the busiest half second (actions,
//   timers, particles; no drawing), and how the frame cost grows with the
//   number of running actions and live particles.
//
// The window figures run under the display in DISPLAY, or under an Xvfb
// this program starts (and stops) itself; sound goes to SDL's dummy driver.
//
// In this file: the game in this process, as the harness runs it; the
// children, one measurement per process; the parent, which starts them and
// prints the figures.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game_hooks.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "engine/native/run_engine.h"
#include "engine/run/launcher.h"
#include "engine/run/recording.h"

// POSIX leaves this declaration to the program. spawnAndWait copies the variables before changing
// any; Display hands them to Xvfb as they are.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The simulated time of one step, however long the step takes on the wall clock.
constexpr double kFrame = 1.0 / 60;
constexpr int kSpeedRuns = 5;
constexpr int kColdRuns = 10;
constexpr int kFrameRuns = 3;
constexpr int kBusyWindow = 30;  // frames: half a second

// On Linux this clock is shared by all processes, so coldStart can hand a reading to a child,
// which subtracts it from its own.
int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- the game in this process, as the harness runs it ----

class NullSink : public eng::TraceSink {
public:
    // Gives the engine a sink to call while adding no formatting or writing of its own to the
    // timings.
    void event(const char*, std::initializer_list<eng::TraceField>) override {}
};

// Where the wall time of a run goes.
struct Split {
    // launchNs is set once per play, while the other three add up over the frames: the player
    // choosing its input, the delivery of that input, and the frame step.
    int64_t launchNs = 0, playerNs = 0, inputNs = 0, stepNs = 0;
};
// Kept outside playInProcess because childSpeed prints it after the play. The sums are not set
// back to zero, so a process should play once.
Split split;

struct FrameSample {
    std::string screen;
    int64_t costNs = 0;
    long actions = 0, particles = 0;
};

// Adds to the two totals instead of setting them, so the caller starts them at zero. It walks the
// whole subtree, and an emitter counts with both its actions and its particles.
void countWork(const eng::Node& n, long& actions, long& particles) {
    actions += static_cast<long>(n.getNumberOfRunningActions());
    if (const auto* e = dynamic_cast<const eng::ParticleEmitter*>(&n))
        particles += static_cast<long>(e->getParticleCount());
    for (const eng::Node* child : n.getChildren()) countWork(*child, actions, particles);
}

// createScreenScene puts a layer named after its class into the scene, so the first child's name
// tells the screen. No scene, or an empty one, gives an empty string.
std::string screenName() {
    const eng::Scene* s = eng::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->getName() : std::string();
}

// Plays the autoplay; `samples` (when set) gets every frame's cost, and
// `goOn` (when set) may stop the play after any frame.
int playInProcess(std::vector<FrameSample>* samples, const std::function<bool()>& goOn = {}) {
    // Static because the platform is given plain pointers to these objects, and childGrowth goes
    // on stepping frames after this function has returned.
    static eng::run::RecordingAudio audio;
    static eng::run::RecordingHost recordingHost;
    static eng::run::RewardingHost host(recordingHost);
    static NullSink sink;
    eng::Platform platform;
    platform.audio = &audio;
    platform.host = &host;
    platform.trace = &sink;
    platform.assets = ROOMCLEAN_RESOURCES;
    const eng::GameHooks hooks = gameHooks();
    const int64_t launch = monotonicNs();
    eng::launchGame(std::move(platform), hooks);
    split.launchNs = monotonicNs() - launch;

    eng::LaunchOptions options;
    options.headless = options.autoplay = true;
    eng::FramePlayer player = hooks.autoplay(options);
    eng::Director& director = eng::Director::instance();
    std::vector<eng::PlayerInput> in;
    int status = eng::kKeepPlaying;
    while (!director.hasEnded()) {
        // A reward is granted at the start of a frame, before the player chooses its input and
        // outside the three timed parts.
        if (host.takeReward()) eng::grantRewardVideo();
        in.clear();
        const int64_t asked = monotonicNs();
        status = player(in);
        const int64_t delivered = monotonicNs();
        // Delivered before `start` is read, so building a new screen counts as input time and does
        // not raise the frame's own cost.
        for (const eng::PlayerInput& p : in) eng::deliverPlayerInput(p, nullptr, {});
        const int64_t start = monotonicNs();
        split.playerNs += delivered - asked;
        split.inputNs += start - delivered;
        // The call that ends the play is still timed, but no frame is stepped after it.
        if (status != eng::kKeepPlaying) break;
        director.stepFrame(kFrame);
        const int64_t cost = monotonicNs() - start;
        split.stepNs += cost;
        if (samples != nullptr) {
            // Counting the nodes comes after the cost is taken, so the walk over the tree is not
            // part of the sample.
            FrameSample s{screenName(), cost, 0, 0};
            if (const eng::Scene* scene = director.getRunningScene())
                countWork(*scene, s.actions, s.particles);
            samples->push_back(std::move(s));
        }
        if (goOn && !goOn()) return 0;
    }
    // If the director ended while the player still wanted to go on, the play counts as failed and
    // gives 1. Otherwise the player's own status is the result.
    return status == eng::kKeepPlaying ? 1 : status;
}

// ---- children: one measurement per process, so every start is cold ----

int childSpeed() {
    const int64_t start = monotonicNs();
    const int status = playInProcess(nullptr);
    const double wall = static_cast<double>(monotonicNs() - start) / 1e9;
    // The order must match the sscanf in speedFigures: status, simulated seconds, wall, launch,
    // player, input and step seconds, frame count. The status travels in the line, so the exit
    // code is 0 even when the play failed.
    std::printf("%d %.6f %.6f %.6f %.6f %.6f %.6f %llu\n", status, eng::Director::instance().getTotalTime(),
                wall, static_cast<double>(split.launchNs) / 1e9, static_cast<double>(split.playerNs) / 1e9,
                static_cast<double>(split.inputNs) / 1e9, static_cast<double>(split.stepNs) / 1e9,
                static_cast<unsigned long long>(eng::Director::instance().getFrameCount()));
    return 0;
}

int childFrames(const std::string& file) {
    std::vector<FrameSample> samples;
    const int status = playInProcess(&samples);
    std::ofstream out(file);
    // An empty name is written as "-", because frameSamples reads fields separated by spaces and a
    // missing one would shift the rest of the line.
    for (const FrameSample& s : samples)
        out << (s.screen.empty() ? "-" : s.screen) << ' ' << s.costNs << ' ' << s.actions << ' '
            << s.particles << '\n';
    return status;
}

// At the end of a room (its star shower has run for a second), extra nodes
// each with one endless tween join the room, and the frame is measured with
// each number of them: how the frame grows with the running actions.
int childGrowth(const std::string& room) {
    int showering = 0;
    playInProcess(nullptr, [&] {
        const eng::Scene* scene = eng::Director::instance().getRunningScene();
        const eng::Node* layer =
            scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
        // Frames in other screens, or before the shower's node exists, let the play go on without
        // being counted.
        if (layer == nullptr || layer->getName() != room ||
            layer->getChildByName("starParticle.plist") == nullptr)
            return true;
        // The 60th frame with the shower gives false and stops the play: 60 frames of 1/60 s are
        // the one second.
        return ++showering < 60;
    });
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    // A play that ended earlier, or a name that matches no room, never counts to 60 and gives 1,
    // with no figures printed.
    if (scene == nullptr || scene->getChildren().empty() || showering < 60) return 1;
    eng::Node* layer = scene->getChildren().front();
    // The round with 0 is the baseline. Each round takes its nodes out again, so 500 means 500
    // extra nodes and not 250 + 500.
    for (int extra : {0, 250, 500, 1000, 2000, 4000}) {
        std::vector<eng::Node*> added;
        for (int i = 0; i < extra; ++i) {
            eng::Node* n = eng::Node::create();
            // Spreads the nodes over the canvas: node 1100 lands at x 76, y 332.
            const eng::Vec2 at{static_cast<float>(i % 1024), static_cast<float>(i % 768)};
            n->setPosition(at);
            // Half a second to a point 20 units to the right and half a second back, without end,
            // so no tween runs out while the frames are measured.
            n->runAction(eng::act::repeatForever(
                eng::act::seq(eng::act::moveTo(0.5, {at.x + 20, at.y}), eng::act::moveTo(0.5, at))));
            layer->addChild(n);
            added.push_back(n);
        }
        // Half a simulated second goes by unmeasured, which keeps the new nodes' first frames out
        // of the mean.
        for (int i = 0; i < 30; ++i) eng::Director::instance().stepFrame(kFrame);
        long actions = 0, particles = 0;
        countWork(*scene, actions, particles);
        constexpr int kMeasured = 240;
        const int64_t start = monotonicNs();
        for (int i = 0; i < kMeasured; ++i) eng::Director::instance().stepFrame(kFrame);
        // Nanoseconds divided by the frames and then by 1e3 give microseconds per frame:
        // 48,000,000 ns over 240 frames is 200 us. frameFigures reads these three numbers back.
        std::printf("%ld %ld %.3f\n", actions, particles,
                    static_cast<double>(monotonicNs() - start) / kMeasured / 1e3);
        for (eng::Node* n : added) n->removeFromParent();
    }
    return 0;
}

// The window program's own start, stopped by a player that reports the
// first frame once it has been stepped, drawn and presented. The player is
// asked at the start of each turn of the window's loop; the first turn ends
// without waiting for the second frame's time, so the figure is the frame
// shown, not the frame's slot.
int childFirstFrame(int64_t spawnedAt, const std::string& settings) {
    eng::GameHooks hooks = gameHooks();
    hooks.autoplay = [spawnedAt](const eng::LaunchOptions&) -> eng::FramePlayer {
        return [spawnedAt, calls = 0](std::vector<eng::PlayerInput>&) mutable {
            if (++calls < 2) {
                eng::Director::instance().setAnimationInterval(1e-9);
                return eng::kKeepPlaying;
            }
            std::printf("%.3f\n", static_cast<double>(monotonicNs() - spawnedAt) / 1e6);
            std::fflush(stdout);
            return 0;
        };
    };
    std::vector<std::string> args{"roomclean", "--autoplay", "--settings", settings, "--no-ads"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return eng::runEngine(static_cast<int>(args.size()), argv.data(), hooks);
}

// ---- the parent ----

struct Outcome {
    // Stays -1 when the program could not be started, so callers that test for 0 see a failure.
    int status = -1;
    double wallSeconds = 0;
    // In kilobytes, the unit in which Linux reports ru_maxrss; the figures divide by 1024 for MB.
    long maxRssKb = 0;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one program to its end, with no input and with its output caught in files. Unlike pipes,
// files need no reader while the child runs, so a child that prints a lot cannot block on a full
// pipe.
Outcome spawnAndWait(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    Outcome o;
    // Named by the process id alone and removed at the end, so two calls in one process must not
    // overlap.
    const fs::path dir = fs::temp_directory_path() / ("autoplay_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out", err = dir / "err";
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
    for (const std::string& e : env) {
        // The key keeps its equals sign. "DISPLAY=:90" gives "DISPLAY=", which removes an
        // inherited DISPLAY but spares a variable whose name merely begins the same way.
        const std::string key = e.substr(0, e.find('=') + 1);
        std::erase_if(envText, [&](const std::string& x) { return x.rfind(key, 0) == 0; });
        envText.push_back(e);
    }
    // The pointers are gathered once envText has stopped growing, since a reallocation could move
    // the strings they point into.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int64_t start = monotonicNs();
    // Searches PATH when the name holds no slash, as with "Xvfb". Errors come back as the return
    // value, and 0 means started.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return o;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage for all children would carry the
    // highest peak over from earlier runs.
    wait4(pid, &status, 0, &usage);
    o.wallSeconds = static_cast<double>(monotonicNs() - start) / 1e9;
    // Follows the shell's habit for a death by signal: SIGKILL, number 9, becomes 137.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.maxRssKb = usage.ru_maxrss;
    o.out = slurp(out);
    o.err = slurp(err);
    fs::remove_all(dir);
    return o;
}

// The path of this program, set at the start of main before any child is spawned; the parent runs
// it again with --child.
std::string self;

// Takes a copy because it sorts. An even count gives the upper of the two middle values: for ten
// runs that is v[5], the sixth smallest.
double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// All of this process's children on one core, as the speed figure asks.
class OneCore {
public:
    OneCore() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the lowest-numbered CPU this process is already allowed to use, as CPU 0 may lie
        // outside that set.
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &saved_)) {
                CPU_SET(c, &one);
                break;
            }
        // Spawned processes inherit the affinity, which is how pinning the parent pins its
        // children.
        sched_setaffinity(0, sizeof one, &one);
    }
    // Gives the saved set back when speedFigures returns, early or not, so later figures are not
    // held to one core.
    ~OneCore() { sched_setaffinity(0, sizeof saved_, &saved_); }

private:
    cpu_set_t saved_{};
};

void speedFigures() {
    std::printf(
        "Headless autoplay of all four rooms, one core (target: the game binary with its whole trace\n"
        "over 10000x real time)\n");
    OneCore pinned;
    std::vector<double> inProcess, binary, steady;
    double played = 0, launch = 0, playerS = 0, inputS = 0, stepS = 0, wallS = 0;
    unsigned long long frames = 0;
    long rss = 0;
    for (int i = 0; i < kSpeedRuns; ++i) {
        const Outcome o = spawnAndWait({self, "--child", "speed"});
        int status = 1;
        double sim = 0, wall = 0;
        if (std::sscanf(o.out.c_str(), "%d %lf %lf %lf %lf %lf %lf %llu", &status, &sim, &wall, &launch,
                        &playerS, &inputS, &stepS, &frames) != 8 ||
            status != 0) {
            std::printf("  in process: the autoplay did not finish (%s)\n", o.err.c_str());
            return;
        }
        played = sim;
        wallS = wall;
        inProcess.push_back(sim / wall);
        steady.push_back(sim / (playerS + stepS));
        const Outcome b = spawnAndWait({ROOMCLEAN_BIN, "--headless", "--autoplay", "--trace", "/dev/null"});
        if (b.status != 0) {
            std::printf("  binary: the autoplay did not finish (%s)\n", b.err.c_str());
            return;
        }
        binary.push_back(sim / b.wallSeconds);
        rss = std::max(rss, b.maxRssKb);
    }
    std::printf("  %.1f s of play; %d runs each\n", played, kSpeedRuns);
    std::printf("  in process, no trace:                    median %7.0fx  best %7.0fx real time\n",
                median(inProcess), *std::max_element(inProcess.begin(), inProcess.end()));
    std::printf("  game binary, whole trace, process start: median %7.0fx  best %7.0fx real time\n",
                median(binary), *std::max_element(binary.begin(), binary.end()));
    std::printf("  frames only (the player and the frame step, without building screens): median %7.0fx\n",
                median(steady));
    std::printf(
        "  where a run's %.1f ms go (the last run): launch %.1f, the player %.1f (%.2f us a frame),\n"
        "    delivering input (building each screen and decoding its pictures the first time) %.1f,\n"
        "    stepping %llu frames %.1f (%.2f us a frame)\n",
        wallS * 1e3, launch * 1e3, playerS * 1e3, playerS * 1e6 / static_cast<double>(frames), inputS * 1e3,
        frames, stepS * 1e3, stepS * 1e6 / static_cast<double>(frames));
    std::printf("  (peak memory of the headless run: %.1f MB)\n\n", static_cast<double>(rss) / 1024);
}

// Ten starts of something, in ms; prints its median, fastest and slowest.
void printStarts(const char* what, std::vector<double> ms, int target, const std::string& why) {
    if (ms.empty()) {
        std::printf("  %s: no first frame (%s)\n", what, why.c_str());
        return;
    }
    std::printf("  %-8s median %6.1f ms  fastest %6.1f  slowest %6.1f   (target: under %d ms)\n", what,
                median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                target);
}

// The game's program as the harness: a script of one frame, and out.
void harnessStart() {
    const fs::path script = fs::temp_directory_path() / ("autoplay_bench_frame_" + std::to_string(getpid()));
    std::ofstream(script) << "frames 1\n";
    std::vector<double> ms;
    std::string why;
    for (int i = 0; i < kColdRuns; ++i) {
        const Outcome o =
            spawnAndWait({ROOMCLEAN_BIN, "--headless", "--script", script.string(), "--trace", "/dev/null"});
        if (o.status == 0)
            ms.push_back(o.wallSeconds * 1e3);
        else
            why = o.err;
    }
    fs::remove(script);
    printStarts("harness", ms, 5, why);
}

// The window: the game's program hands over to the window program (its
// start up to that point is timed as --version), which opens the window and
// presents the first frame (timed in this program's child, linked as the
// window program is).
void windowStart(const std::vector<std::string>& env) {
    const fs::path settings =
        fs::temp_directory_path() / ("autoplay_bench_settings_" + std::to_string(getpid()));
    std::vector<double> ms;
    std::string why;
    for (int i = 0; i < kColdRuns; ++i) {
        fs::remove(settings);
        const Outcome hop = spawnAndWait({ROOMCLEAN_BIN, "--version"});
        const Outcome o =
            spawnAndWait({self, "--child", "window", std::to_string(monotonicNs()), settings.string()}, env);
        double t = 0;
        if (hop.status != 0 || o.status != 0 || std::sscanf(o.out.c_str(), "%lf", &t) != 1) {
            why = o.err;
            continue;
        }
        ms.push_back(hop.wallSeconds * 1e3 + t);
    }
    fs::remove(settings);
    printStarts("window", ms, 50, why);
}

// A display for the window figures: the one we have, or an Xvfb of our own.
// Ours never resets: an X server left by its last client starts afresh,
// and the next client waits about 30 ms for it, which a desktop (whose
// window manager stays) never does; one cold start after another would
// each pay for it.
class Display {
public:
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d != nullptr && *d != '\0') {
            name_ = d;
            return;
        }
        for (int n = 90; n < 100; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string display = ":" + std::to_string(n);
            std::vector<std::string> args{"Xvfb",         display,     "-screen", "0",
                                          "1280x1024x24", "-nolisten", "tcp",     "-noreset"};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            const int spawned = posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) return;
            for (int i = 0; i < 100 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fs::exists(socket)) name_ = display;
            return;
        }
    }
    ~Display() {
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t xvfb_ = 0;
};

void peakMemory(const std::vector<std::string>& env) {
    std::printf("Peak memory of the window through all four rooms (target: under 80 MB)\n");
    const fs::path dir = fs::temp_directory_path() / ("autoplay_bench_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const Outcome o = spawnAndWait({ROOMCLEAN_BIN, "--autoplay", "--settings", (dir / "settings").string(),
                                    "--trace", (dir / "trace.jsonl").string()},
                                   env);
    fs::remove_all(dir);
    if (o.status != 0) {
        std::printf("  the window's autoplay did not finish (status %d): %s\n\n", o.status, o.err.c_str());
        return;
    }
    std::printf("  %.1f MB resident at most, over %.0f s of real time (all four rooms cleaned)\n\n",
                static_cast<double>(o.maxRssKb) / 1024, o.wallSeconds);
}

// A script is checked whole before it runs, then read again as it plays:
// its cost in memory is the text, not a record per line.
void scriptMemory() {
    constexpr std::size_t kScriptBytes = std::size_t{64} << 20;
    std::printf(
        "Peak memory of the harness on a 64 MiB script of `back` lines (target: under 3 times the file)\n");
    const fs::path file = fs::temp_directory_path() / ("autoplay_bench_script_" + std::to_string(getpid()));
    {
        // The inner block closes the file, which flushes it, before the child opens it.
        std::ofstream out(file, std::ios::binary);
        const std::string line = "back\n";
        // Stops before a line would pass the limit, so no line is cut: 13,421,772 lines of 5 bytes
        // make 67,108,860 bytes, 4 short of 64 MiB.
        for (std::size_t n = 0; n + line.size() <= kScriptBytes; n += line.size()) out << line;
    }
    const Outcome o =
        spawnAndWait({ROOMCLEAN_BIN, "--headless", "--script", file.string(), "--trace", "/dev/null"});
    // The size has to be read before the file is removed.
    const double fileMb = static_cast<double>(fs::file_size(file)) / (1 << 20);
    fs::remove(file);
    std::printf("  %.0f MB resident at most for %.0f MB of script (%.1f times), %.1f s, status %d\n\n",
                static_cast<double>(o.maxRssKb) / 1024, fileMb,
                static_cast<double>(o.maxRssKb) / 1024 / fileMb, o.wallSeconds, o.status);
}

// Per frame: the cheapest of the runs, frame by frame (the runs are the same
// game, frame for frame).
std::vector<FrameSample> frameSamples() {
    std::vector<FrameSample> best;
    const fs::path file = fs::temp_directory_path() / ("autoplay_bench_frames_" + std::to_string(getpid()));
    for (int r = 0; r < kFrameRuns; ++r) {
        // One failed run discards the earlier ones as well; the empty result tells frameFigures
        // that the play did not finish.
        if (spawnAndWait({self, "--child", "frames", file.string()}).status != 0) return {};
        std::ifstream in(file);
        std::vector<FrameSample> run;
        FrameSample s;
        while (in >> s.screen >> s.costNs >> s.actions >> s.particles) run.push_back(s);
        if (best.empty()) {
            // The first run supplies the screens, actions and particles, and later runs can only
            // lower the costs: 900, 700 and 800 ns for one frame leave 700.
            best = run;
            continue;
        }
        // Frames are matched by position, as far as the shorter of the two runs goes.
        for (std::size_t i = 0; i < std::min(best.size(), run.size()); ++i)
            best[i].costNs = std::min(best[i].costNs, run[i].costNs);
    }
    fs::remove(file);
    return best;
}

void frameFigures() {
    std::printf("Frame cost in each room: logic and particles, no drawing (cheapest of %d runs per frame)\n",
                kFrameRuns);
    const std::vector<FrameSample> frames = frameSamples();
    if (frames.empty()) {
        std::printf("  the autoplay did not finish\n");
        return;
    }
    std::printf("  %-14s %9s %13s %26s %11s\n", "room", "mean", "busiest 0.5 s", "(actions, particles then)",
                "worst frame");
    for (const RoomInfo& info : gameRooms()) {
        const char* room = info.className;
        std::vector<const FrameSample*> in;
        for (const FrameSample& f : frames)
            if (f.screen == room) in.push_back(&f);
        // A room with fewer than 30 frames has no full half second to look for, so it gets no row.
        if (in.size() < kBusyWindow) continue;
        double sum = 0, worst = 0;
        for (const FrameSample* f : in) {
            sum += static_cast<double>(f->costNs);
            worst = std::max(worst, static_cast<double>(f->costNs));
        }
        // The busiest half second: the most running actions and live particles.
        long work = 0, most = -1;
        // The first frame of the busiest stretch found so far; `most` starts at -1 so that even a
        // stretch with no work at all is accepted.
        std::size_t bestAt = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            work += in[i]->actions + in[i]->particles;
            // `work` is a running sum over the last 30 frames. At i = 29 it covers frames 0 to 29;
            // at i = 30 frame 30 has come in and frame 0 goes out, so a full stretch there starts
            // at i + 1 - 30 = 1.
            if (i >= kBusyWindow) work -= in[i - kBusyWindow]->actions + in[i - kBusyWindow]->particles;
            // A tie keeps the earlier stretch.
            if (i + 1 >= kBusyWindow && work > most) {
                most = work;
                bestAt = i + 1 - kBusyWindow;
            }
        }
        double best = 0, actions = 0, particles = 0;
        for (std::size_t i = bestAt; i < bestAt + kBusyWindow; ++i) {
            // The stretch was chosen by its work, not its time, so its mean cost can lie below
            // that of another stretch.
            best += static_cast<double>(in[i]->costNs);
            actions += static_cast<double>(in[i]->actions);
            particles += static_cast<double>(in[i]->particles);
        }
        std::printf("  %-14s %6.1f us %9.1f us %17.0f, %6.0f %7.1f us\n", room,
                    sum / static_cast<double>(in.size()) / 1e3, best / kBusyWindow / 1e3,
                    actions / kBusyWindow, particles / kBusyWindow, worst / 1e3);
    }

    // cost = a + b x actions + c x particles, by least squares over every room frame.
    double m[3][4] = {};
    for (const FrameSample& f : frames) {
        // Leaves out the menus and frames without a named screen, so that the fit rests on room
        // frames.
        if (f.screen == "-" || f.screen == "Mainscreen" || f.screen == "LevelScreen") continue;
        // The leading 1 belongs to the constant a, the other two to b and c.
        const double x[3] = {1, static_cast<double>(f.actions), static_cast<double>(f.particles)};
        for (int r = 0; r < 3; ++r) {
            // Builds the normal equations: the left 3 x 3 part sums the products of the inputs,
            // and the last column sums each input times the cost.
            for (int c = 0; c < 3; ++c) m[r][c] += x[r] * x[c];
            m[r][3] += x[r] * static_cast<double>(f.costNs);
        }
    }
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 3; ++r) {
            // Gauss-Jordan elimination clears column p in the other two rows. A zero pivot is
            // passed over, as it cannot be divided by.
            if (r == p || m[p][p] == 0) continue;
            const double k = m[r][p] / m[p][p];
            for (int c = 0; c < 4; ++c) m[r][c] -= k * m[p][c];
        }
    // With the columns cleared, each unknown is its row's last entry over its diagonal one. Costs
    // went in as nanoseconds, so only a is divided by 1e3 for printing.
    const double a = m[0][3] / m[0][0], b = m[1][3] / m[1][1], c = m[2][3] / m[2][2];
    std::printf("  growth: frame = %.2f us + %.1f ns per running action + %.1f ns per live particle\n",
                a / 1e3, b, c);
    // The same by buckets of running actions, to see the shape.
    std::map<long, std::pair<double, int>> buckets;
    for (const FrameSample& f : frames) {
        if (f.screen == "-" || f.screen == "Mainscreen" || f.screen == "LevelScreen") continue;
        // Integer division rounds down to a multiple of 20, so 47 actions fall in bucket 40,
        // printed as 40-59.
        auto& [sum, n] = buckets[f.actions / 20 * 20];
        sum += static_cast<double>(f.costNs);
        ++n;
    }
    std::printf("  running actions -> mean frame:");
    for (const auto& [from, v] : buckets)
        std::printf("  %ld-%ld: %.1f us (%d frames)", from, from + 19, v.first / v.second / 1e3, v.second);
    std::printf("\n");
    std::printf("  with extra running actions at each room's end (one endless tween per extra node):\n");
    for (const RoomInfo& info : gameRooms()) {
        const char* room = info.className;
        // Each room gets a process of its own, which plays up to that room's star shower and
        // prints one line for each number of added nodes. A child that printed nothing leaves the
        // row with just the room's name.
        const Outcome o = spawnAndWait({self, "--child", "growth", room});
        std::printf("    %-14s", room);
        std::istringstream lines(o.out);
        long actions = 0, particles = 0;
        double us = 0;
        while (lines >> actions >> particles >> us) std::printf("  %ld: %.1f us", actions, us);
        std::printf("\n");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    self = fs::canonical("/proc/self/exe").string();
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        if (mode == "speed") return childSpeed();
        if (mode == "frames" && argc >= 4) return childFrames(argv[3]);
        if (mode == "growth" && argc >= 4) return childGrowth(argv[3]);
        if (mode == "window" && argc >= 5)
            return childFirstFrame(std::strtoll(argv[3], nullptr, 10), argv[4]);
        return 2;
    }
    bool window = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-window") == 0) {
            window = false;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--no-window] [--only speed|frames|script|start|memory]\n",
                         argv[0]);
            return 2;
        }
    }
    // Each figure as soon as it is known, also into a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto wanted = [&only](const char* group) { return only.empty() || only == group; };

    if (wanted("speed")) speedFigures();
    if (wanted("frames")) frameFigures();
    if (wanted("script")) scriptMemory();
    if (wanted("start")) {
        std::printf("Cold start to the first frame, %d starts each, from just before the process starts\n",
                    kColdRuns);
        harnessStart();
    }
    if (!window || !(wanted("start") || wanted("memory"))) return 0;
    const Display display;
    if (display.name().empty()) {
        std::printf("  window: no display, and no Xvfb to start\n");
        return 0;
    }
    const std::vector<std::string> env{"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"};
    if (wanted("start")) {
        windowStart(env);
        std::printf("\n");
    }
    if (wanted("memory")) peakMemory(env);
    return 0;
}
