// The random player (random_player.h). Sections, each under its
// "// ---- name ----" line:
//   the replay options, broken assets and the report
//   where a run is: in the game's code or the player's own
//   the script it writes as it plays
//   the player: RandomPlayer, in these parts:
//     the game, started as the harness starts it
//     what the platform delivers, each followed by the checks
//     the checks (and the room's tracker, closeRoom)
//     chance
//     gestures: taps, drags, rubs, several fingers, the back key, on each
//       screen and in a room
//   playInChild: a run in a process of its own
#include "tools/players/random_player.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "app/base/globals.h"
#include "app/base/room_registry.h"
#include "app/base/screen.h"
#include "engine/engine.h"
#include "engine/run/recording.h"
#include "tools/players/oracle.h"
#include "tools/players/room_plan.h"

namespace players {

// ---- the replay options, broken assets and the report ----

std::string Options::harnessOptions() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "--headless --seed %u --frame-size %gx%g%s", seed,
                  static_cast<double>(frameSize.width), static_cast<double>(frameSize.height),
                  noHost ? " --no-host" : "");
    return brokenAssets ? buf + (" --assets " + assets) : buf;
}

// Breaks an asset file: gone, empty, cut short (a picture or description to
// a third, a sound to less than its header, since a sound cut short still
// plays) or replaced by noise of the same length that no format accepts.
void damageFile(const std::filesystem::path& file, Damage how) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (how == Damage::Missing) {
        std::filesystem::remove(file);
        return;
    }
    if (how == Damage::Empty) bytes.clear();
    if (how == Damage::Truncated) bytes.resize(file.extension() == ".mp3" ? 3 : bytes.size() / 3);
    if (how == Damage::Garbage) {
        std::mt19937 rng(static_cast<unsigned>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = i == 0 ? '\0' : static_cast<char>(rng());
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of the assets in `to` with about one file in `every` broken, the
// files and the damage chosen by the seed.
void copyWithBrokenFiles(const std::string& from, const std::string& to, uint32_t seed, int every) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::mt19937 rng(seed);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(to))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        if (rng() % static_cast<unsigned>(every) == 0) damageFile(f, static_cast<Damage>(rng() % 4));
}

// Varied by seed: phones small and large, tablets, and a host without the
// advertisement methods.
Options variedBySeed(Options o) {
    static const eng::Size kFrames[] = {{1024, 768}, {1136, 640}, {2048, 1536},
                                        {480, 320},  {1280, 720}, {640, 960}};
    o.frameSize = kFrames[o.seed % std::size(kFrames)];
    o.noHost = o.seed % 7 == 3;
    return o;
}

std::string Report::serialize() const {
    std::ostringstream out;
    out << "events " << events << "\ngestures " << gestures << "\nframes " << frames << "\nscenes " << scenes
        << "\nsounds " << sounds << "\ngrowth " << nodeGrowth << "\nended " << ended << "\nstall " << stall
        << " " << stallAt << "\n";
    for (const auto& [n, c] : rooms)
        out << "room " << n << " " << c.visits << " " << c.celebrated << " " << c.deepest << "\n";
    for (std::string f : findings) {
        std::replace(f.begin(), f.end(), '\n', ' ');
        out << "finding " << f << "\n";
    }
    return out.str();
}

Report Report::parse(const std::string& text) {
    Report r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "events") words >> r.events;
        if (key == "gestures") words >> r.gestures;
        if (key == "frames") words >> r.frames;
        if (key == "scenes") words >> r.scenes;
        if (key == "sounds") words >> r.sounds;
        if (key == "growth") words >> r.nodeGrowth;
        if (key == "ended") words >> r.ended;
        if (key == "stall") words >> r.stall >> r.stallAt;
        if (key == "room") {
            int n = 0;
            RoomCounts c;
            if (words >> n >> c.visits >> c.celebrated >> c.deepest) r.rooms[n] = c;
        }
        if (key == "finding") r.findings.push_back(line.substr(8));
    }
    return r;
}

namespace {

// ---- where a run is ----

// Where a run is at each moment: inside one of the game's calls below, or
// in the player's own code (choosing gestures, checking the scene, writing
// its script). A child keeps it in a page its parent shares, so that a
// crash, a sanitizer's stop or a hang is put on the right side.
enum class Where : int { Player, Launch, Frame, Touch, Key, Background, Reward, RoomTables, Reset };

const char* describe(Where where) {
    switch (where) {
        case Where::Player:
            return "the random player's own code";
        case Where::Launch:
            return "the game's launch";
        case Where::Frame:
            return "a frame of the game";
        case Where::Touch:
            return "the game's touch handlers";
        case Where::Key:
            return "the game's key handlers";
        case Where::Background:
            return "the game going to the background or coming back";
        case Where::Reward:
            return "the reward reaching the game";
        case Where::RoomTables:
            return "the room's own tables (read to learn its stages)";
        case Where::Reset:
            return "the game's reset";
    }
    return "an unknown place";
}

Where playedHere = Where::Player;
volatile Where* where = &playedHere;

// Marks a stretch of the run as spent in the game (or, inside the game's
// calls to the player, in the player again).
class Doing {
public:
    explicit Doing(Where now) : before_(*where) { *where = now; }
    ~Doing() { *where = before_; }
    Doing(const Doing&) = delete;
    Doing& operator=(const Doing&) = delete;

private:
    Where before_;
};

// ---- the script it writes as it plays ----

// The script that replays a run, written as the run goes so that a crash
// leaves it behind.
class ScriptLog {
public:
    ~ScriptLog() {
        if (out_ != nullptr) std::fclose(out_);
    }
    void open(const Options& o) {
        if (o.script.empty()) return;
        out_ = std::fopen(o.script.c_str(), "w");
        if (out_ != nullptr)
            std::fprintf(out_, "# random player, seed %u: roomclean %s --script %s\n", o.seed,
                         o.harnessOptions().c_str(), o.script.c_str());
    }
    void frame() { ++pending_; }
    void line(const std::string& text) {
        if (out_ == nullptr) return;
        flushFrames();
        std::fputs(text.c_str(), out_);
        std::fputc('\n', out_);
    }
    void sync() {
        if (out_ == nullptr) return;
        flushFrames();
        std::fflush(out_);
    }

private:
    void flushFrames() {
        if (pending_ > 0 && out_ != nullptr) std::fprintf(out_, "frames %lld\n", pending_);
        pending_ = 0;
    }
    std::FILE* out_ = nullptr;
    long long pending_ = 0;
};

// ---- the player ----

class RandomPlayer : public eng::TraceSink {
public:
    explicit RandomPlayer(const Options& options)
        : opt_(options), rng_(options.seed * 2654435761u + 0x9e3779b9u) {
        report_.seed = options.seed;
    }

    Report run() {
        log_.open(opt_);
        cleanStart_ = quietlyLeakFree();
        launch();
        check();
        const unsigned long long limit = static_cast<unsigned long long>(opt_.seconds * 60);
        while (!stop_ && report_.frames < limit && !eng::Director::instance().hasEnded()) {
            gesture();
            ++report_.gestures;
            if (!stop_) frames(range(0, 3) == 0 ? range(10, 120) : range(0, 12));
            log_.sync();
        }
        closeRoom();
        if (stop_) {
            log_.line("dump");
            log_.line("flags");
        }
        log_.sync();
        report_.ended = eng::Director::instance().hasEnded();
        eng::setTraceSink(nullptr);
        if (!stop_) checkLeaks();
        return report_;
    }

    void event(const char* ev, std::initializer_list<eng::TraceField> fields) override {
        const Doing listening(Where::Player);
        const std::string name = ev;
        report_.scenes += name == "scene";
        report_.sounds += name == "sound";
        if (name != "log") return;
        std::string tag, text;
        for (const eng::TraceField& f : fields) {
            if (const auto* s = std::get_if<std::string>(&f.value)) {
                if (std::string(f.key) == "tag") tag = *s;
                if (std::string(f.key) == "text") text = *s;
            }
        }
        // The game's own start-up line is the only log line it writes; any
        // other means it opened a file the game does not ship.
        if (tag != "main" && !opt_.brokenAssets && seenLogs_.insert(tag + ": " + text).second)
            report_.findings.push_back("log " + tag + ": " + text);
    }

private:
    using Phase = eng::TouchPhase;
    using Points = std::vector<eng::Vec2>;

    // ---- the game, started as the harness starts it ----

    void launch() {
        static eng::run::RecordingAudio audio;
        static eng::run::RecordingHost host(false), noHost(true);
        eng::Platform platform;
        platform.audio = &audio;
        platform.host = opt_.noHost ? &noHost : &host;
        platform.trace = this;
        platform.frameSize = opt_.frameSize;
        platform.seed = opt_.seed;
        platform.assets = opt_.assets;
        const Doing launching(Where::Launch);
        eng::launchGame(std::move(platform), opt_.game);
    }

    // ---- what the platform delivers, each followed by the checks ----

    void frames(int n) {
        eng::Director& director = eng::Director::instance();
        for (int i = 0; i < n && !stop_; ++i) {
            // In the background the loop stands still, as in the harness.
            if (!director.isAnimating() || director.hasEnded()) return;
            {
                const Doing frame(Where::Frame);
                director.stepFrame(1.0 / 60);
            }
            ++report_.frames;
            log_.frame();
            check();
        }
    }

    void touch(Phase phase, const Points& points) {
        if (stop_ || eng::Director::instance().hasEnded()) return;
        static const char* const kWords[] = {"down", "move", "up", "cancel"};
        std::string line = kWords[static_cast<int>(phase)];
        eng::Touches list;
        for (std::size_t i = 0; i < points.size(); ++i) {
            list.push_back({static_cast<int>(i), points[i]});
            line += " " + number(points[i].x) + " " + number(points[i].y);
        }
        log_.line(line);
        {
            const Doing touching(Where::Touch);
            eng::EventDispatcher::instance().dispatchTouches(phase, list);
        }
        ++report_.events;
        check();
    }

    void key(int code) {
        if (stop_ || eng::Director::instance().hasEnded()) return;
        log_.line(code == eng::kKeyBack ? "back" : "key " + std::to_string(code));
        {
            const Doing pressing(Where::Key);
            eng::EventDispatcher::instance().dispatchKey(code, true);
            eng::EventDispatcher::instance().dispatchKey(code, false);
        }
        ++report_.events;
        check();
    }

    void backgroundAndBack() {
        eng::Application* app = eng::Application::getInstance();
        if (stop_ || app == nullptr) return;
        log_.line("background");
        {
            const Doing leaving(Where::Background);
            app->applicationDidEnterBackground();
        }
        ++report_.events;
        check();
        // Time passes outside the app: nothing runs.
        frames(range(0, 200));
        if (stop_) return;
        log_.line("foreground");
        {
            const Doing coming(Where::Background);
            app->applicationWillEnterForeground();
        }
        ++report_.events;
        check();
    }

    void reward() {
        if (stop_) return;
        log_.line("reward");
        {
            const Doing rewarding(Where::Reward);
            eng::grantRewardVideo();
        }
        ++report_.events;
        check();
    }

    static std::string number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        return buf;
    }

    // ---- the checks ----

    void check() {
        if (stop_) return;
        const Scan s = scan(false);
        std::vector<std::string> problems;
        checkScreen(s, problems);
        if (room_ && room_->scene() != s.scene) closeRoom();
        // A room on screen is learnt from its own table when it comes.
        if (!room_ && findRoom(s.screen) != nullptr) {
            RoomPlan plan = [&] {
                const Doing reading(Where::RoomTables);
                return planOf(s.layer);
            }();
            if (plan.unplayable.empty()) {
                ++report_.rooms[plan.number].visits;
                room_ = std::make_unique<RoomTracker>(std::move(plan), s);
            }
        }
        if (room_) room_->observe(s, eng::Director::instance().getTotalTime(), problems);
        if (problems.empty()) return;
        char where[96];
        std::snprintf(where, sizeof where,
                      "t %.3f s, event %llu, on %s: ", eng::Director::instance().getTotalTime(),
                      report_.events, s.screen.c_str());
        for (const std::string& p : problems) report_.findings.push_back(where + p);
        stop_ = true;
    }

    // Everything the game made is gone once its scenes are: what is left
    // and unreachable leaked. Only told when the process this one was forked
    // from had no leaks of its own (a test run may carry a library's).
    void checkLeaks() {
        {
            const Doing resetting(Where::Reset);
            eng::resetProcess(opt_.game);
        }
#if defined(__SANITIZE_ADDRESS__)
        if (cleanStart_ && __lsan_do_recoverable_leak_check() != 0)
            report_.findings.push_back("the game leaked memory (the leak report is above)");
#endif
    }

    static bool quietlyLeakFree() {
#if defined(__SANITIZE_ADDRESS__)
        std::fflush(stderr);
        const int saved = ::dup(2), quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        const bool clean = __lsan_do_recoverable_leak_check() == 0;
        ::dup2(saved, 2);
        ::close(saved);
        ::close(quiet);
        return clean;
#else
        return true;
#endif
    }

    void closeRoom() {
        if (!room_) return;
        RoomCounts& counts = report_.rooms[room_->plan().number];
        counts.deepest = std::max(counts.deepest, room_->stagesDone());
        counts.celebrated += room_->celebrated();
        report_.nodeGrowth = std::max(report_.nodeGrowth, room_->nodeGrowth());
        if (room_->longestStall() > report_.stall) {
            report_.stall = room_->longestStall();
            report_.stallAt = room_->plan().screen + "/" + std::to_string(room_->stallStage() + 1);
        }
        room_.reset();
    }

    // ---- chance ----

    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    static eng::Vec2 clamp(eng::Vec2 p) {
        return {std::clamp(p.x, 0.f, 1024.f), std::clamp(p.y, 0.f, 768.f)};
    }
    eng::Vec2 randomPoint() {
        // A few land just off the canvas: edges of odd screens, rounding.
        if (chance(0.03)) return {uniform(-40, 1064), uniform(-40, 808)};
        return {uniform(0, 1024), uniform(0, 768)};
    }
    eng::Vec2 pointIn(const eng::Rect& r) {
        return clamp({r.origin.x + uniform(0, 1) * r.size.width, r.origin.y + uniform(0, 1) * r.size.height});
    }
    eng::Vec2 jitter(eng::Vec2 p, float by) { return {p.x + uniform(-by, by), p.y + uniform(-by, by)}; }

    // A node that a finger can reach: shown ones mostly, hidden ones too,
    // since their boxes still count in hit tests.
    const NodeView* someNode(const Scan& s) {
        std::vector<const NodeView*> pool;
        for (const NodeView& v : s.nodes)
            if (v.onCanvas() && (v.shown || chance(0.2))) pool.push_back(&v);
        if (pool.empty()) return nullptr;
        return pool[static_cast<std::size_t>(range(0, static_cast<int>(pool.size()) - 1))];
    }
    eng::Vec2 somePoint(const Scan& s) {
        if (chance(0.5))
            if (const NodeView* v = someNode(s)) return chance(0.5) ? clamp(v->centre()) : pointIn(v->wbox);
        return randomPoint();
    }
    eng::Vec2 centreOf(const Scan& s, const std::string& name) {
        const NodeView* v = s.find(name);
        return v ? clamp(jitter(v->centre(), 3)) : randomPoint();
    }
    bool onCanvas(const Scan& s, const std::string& name) {
        const NodeView* v = s.find(name);
        return v != nullptr && v->onCanvas();
    }

    // ---- gestures ----

    void tap(eng::Vec2 p) {
        touch(Phase::Began, {p});
        frames(range(0, 6));
        touch(chance(0.05) ? Phase::Cancelled : Phase::Ended, {p});
    }

    void longPress(eng::Vec2 p) {
        touch(Phase::Began, {p});
        for (int i = range(0, 4); i > 0; --i) {
            frames(range(10, 40));
            touch(Phase::Moved, {jitter(p, 2)});
        }
        frames(range(20, 90));
        touch(Phase::Ended, {p});
    }

    void drag(eng::Vec2 from, eng::Vec2 to, int steps) {
        touch(Phase::Began, {from});
        for (int i = 1; i <= steps && !stop_; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            touch(Phase::Moved, {jitter(from + (to - from) * f, 4)});
            frames(range(0, 2));
            interrupt(from);
        }
        touch(chance(0.1) ? Phase::Cancelled : Phase::Ended, {to});
    }

    // Now and then something cuts into a drag: the back key, the app going
    // to the background, a second finger.
    void interrupt(eng::Vec2 finger) {
        if (!chance(0.002)) return;
        switch (range(0, 2)) {
            case 0:
                // On the title the back key would end the game, and the run.
                if (scan(false).screen != "Mainscreen") key(eng::kKeyBack);
                return;
            case 1:
                return backgroundAndBack();
            default:
                touch(Phase::Began, {finger, randomPoint()});
        }
    }

    // Picks up what lies at `from` and works it over `target`: the finger
    // itself over the target, or the thing it carries (its offset is read
    // from where that thing is drawn), or both by turns.
    void rub(eng::Vec2 from, const NodeView& target, const std::string& carried, int moves) {
        const eng::Rect box = target.wbox;
        touch(Phase::Began, {from});
        frames(range(0, 1));
        const eng::Vec2 aim = target.centre();
        for (int i = 1; i <= 4 && !stop_; ++i) {
            touch(Phase::Moved, {clamp(from + (aim - from) * (static_cast<float>(i) / 4))});
            frames(range(0, 1));
        }
        eng::Vec2 offset{0, 0};
        const Scan now = scan();
        if (const NodeView* tool = now.find(carried)) {
            const eng::Vec2 last = clamp(from + (aim - from));
            offset = tool->centre() - last;
        }
        const bool byTool = chance(0.5);
        for (int i = 0; i < moves && !stop_; ++i) {
            eng::Vec2 p = pointIn(box);
            if (byTool && chance(0.7)) p = clamp(jitter(aim - offset, 12));
            touch(Phase::Moved, {p});
            frames(range(0, 3) == 0 ? 0 : 1);
            interrupt(p);
        }
        touch(chance(0.1) ? Phase::Cancelled : Phase::Ended, {pointIn(box)});
    }

    void multiTouch(const Scan& s) {
        const int fingers = range(2, 4);
        Points pts;
        for (int i = 0; i < fingers; ++i) pts.push_back(somePoint(s));
        if (chance(0.5)) {
            touch(Phase::Began, pts);
            for (int i = range(1, 12); i > 0 && !stop_; --i) {
                for (eng::Vec2& p : pts) p = clamp(jitter(p, 25));
                touch(Phase::Moved, pts);
                frames(range(0, 2));
            }
            touch(chance(0.2) ? Phase::Cancelled : Phase::Ended, pts);
        } else {
            // Fingers that come and go one by one.
            touch(Phase::Began, {pts[0]});
            frames(range(0, 3));
            touch(Phase::Began, {pts[1]});
            touch(Phase::Moved, {clamp(jitter(pts[0], 20)), clamp(jitter(pts[1], 20))});
            frames(range(0, 3));
            touch(Phase::Ended, {pts[1]});
            touch(Phase::Moved, {clamp(jitter(pts[0], 20))});
            touch(Phase::Ended, {pts[0]});
        }
    }

    void chaos(const Scan& s, double backWeight) {
        const double weights[] = {30, 4, 16, 10, 8, 3, backWeight, 2, 2, 2, 10, 5, backWeight};
        switch (std::discrete_distribution<int>(std::begin(weights), std::end(weights))(rng_)) {
            case 0:
                tap(somePoint(s));
                break;
            case 1:
                longPress(somePoint(s));
                break;
            case 2:
                drag(somePoint(s), somePoint(s), range(1, 25));
                break;
            case 3:
                if (const NodeView* v = someNode(s)) {
                    const NodeView target = *v;
                    rub(somePoint(s), target, "", range(5, 100));
                }
                break;
            case 4:
                multiTouch(s);
                break;
            case 5: {
                // Stray events: a move, end or cancel with no touch begun.
                static const Phase kStray[] = {Phase::Moved, Phase::Ended, Phase::Cancelled};
                touch(kStray[range(0, 2)], {somePoint(s)});
                break;
            }
            case 6:
                key(eng::kKeyBack);
                break;
            case 7:
                key(range(0, 300));
                break;
            case 8:
                backgroundAndBack();
                break;
            case 9:
                reward();
                break;
            case 10:
                frames(range(6, 200));
                break;
            case 11: {
                const eng::Vec2 p = somePoint(s);
                for (int i = range(2, 6); i > 0 && !stop_; --i) {
                    tap(p);
                    frames(range(0, 3));
                }
                break;
            }
            default:
                // A tap and the back key hard on its heels: inside the short
                // delays of buttons, hints and fades.
                tap(somePoint(s));
                // Often within the same frame, before a switch it asked for begins.
                frames(chance(0.3) ? 0 : range(1, 40));
                key(eng::kKeyBack);
                if (chance(0.3)) tap(somePoint(s));
        }
    }

    void gesture() {
        const Scan s = scan();
        if (s.popups > 0 && chance(0.45)) return popupGesture(s);
        if (s.screen == "Mainscreen") {
            // The back key here ends the game, and with it the run.
            if (chance(0.7)) return tap(centreOf(s, chance(0.85) ? "playButton" : "videoButton"));
            return chaos(s, 0.05);
        }
        if (s.screen == "LevelScreen") {
            if (chance(0.7)) return levelGesture(s);
            return chaos(s, 1);
        }
        if (room_ && chance(0.6)) return roomGesture(s);
        chaos(s, 4);
    }

    void popupGesture(const Scan& s) {
        const double r = uniform(0, 1);
        const char* button = r < 0.6 ? "noButton" : r < 0.85 ? "yesButton" : "moreButton";
        if (chance(0.1)) return key(eng::kKeyBack);
        tap(centreOf(s, button));
    }

    void levelGesture(const Scan& s) {
        const NodeView* popup = s.find("videoPopup");
        if (popup != nullptr && popup->node->getScaleX() == 1.0f) {
            if (chance(0.65)) {
                tap(centreOf(s, "watchButton"));
                rewardDue_ = true;
            } else {
                tap(centreOf(s, "closeButton"));
            }
            return;
        }
        if (rewardDue_ && chance(0.6)) {
            rewardDue_ = false;
            return reward();
        }
        const int rooms = static_cast<int>(registeredRooms().size());
        const int room = opt_.focusRoom >= 1 && chance(0.8) ? opt_.focusRoom : range(1, rooms);
        tap(centreOf(s, entryName(chance(0.8) ? "roomIcons" : "roomBoards", room)));
    }

    // The next thing the room asks for, done more or less the way a child
    // does it. The stage is a copy: any input may take the child out of the
    // room (the settings panel's home button, the back key), and the room's
    // plan goes with it (closeRoom).
    void roomGesture(const Scan& s) {
        const StagePlan* current = room_->currentStage();
        if (current == nullptr) {
            // Done: the star shower, then out through the panel or the back key.
            if (chance(0.5)) return chaos(s, 4);
            if (chance(0.3)) return key(eng::kKeyBack);
            return tap(centreOf(s, chance(0.5) ? "panelButtons[2]" : "panelButtons[3]"));
        }
        const StagePlan stage = *current;
        const std::vector<const NodeView*> open = room_->openTargets(s, stage);
        if (open.empty()) return frames(range(10, 60));
        const NodeView target = *open[static_cast<std::size_t>(range(0, static_cast<int>(open.size()) - 1))];

        if (!stage.tool.empty()) {
            if (!onCanvas(s, stage.tool)) return callIn(s);
            const NodeView* tool = s.find(stage.tool);
            if (tool->node->getNumberOfRunningActions() > 0 && chance(0.7)) return frames(range(5, 30));
            return rub(clamp(jitter(tool->centre(), 4)), target, stage.tool, range(20, 140));
        }
        // Junk to the bin, pieces to their places.
        if (stage.task == Task::Bin && !onCanvas(s, stage.dropOn)) return callIn(s);
        if (stage.task == Task::Place && onCanvas(s, "toolIcon") && chance(0.5)) return callIn(s);
        if (target.node->getNumberOfRunningActions() > 0 && chance(0.7)) return frames(range(5, 30));
        eng::Vec2 to = randomPoint();
        if (stage.task == Task::Bin) {
            to = centreOf(s, stage.dropOn);
        } else {
            const std::string place = placeOf(stage, target.node->getName());
            if (const NodeView* v = place.empty() ? nullptr : s.find(place))
                to = clamp(jitter(v->centre(), 5));
        }
        drag(clamp(jitter(target.centre(), 3)), to, range(4, 25));
    }

    // Where the stage takes this piece; empty when it takes it nowhere.
    static std::string placeOf(const StagePlan& stage, const std::string& piece) {
        const auto at = std::find(stage.targets.begin(), stage.targets.end(), piece);
        const auto k = static_cast<std::size_t>(at - stage.targets.begin());
        return k < stage.places.size() ? stage.places[k] : std::string();
    }

    void callIn(const Scan& s) {
        if (onCanvas(s, "toolIcon")) return tap(centreOf(s, "toolIcon"));
        frames(range(10, 40));
    }

    Options opt_;
    std::mt19937 rng_;
    Report report_;
    ScriptLog log_;
    std::unique_ptr<RoomTracker> room_;
    std::set<std::string> seenLogs_;
    bool stop_ = false;
    bool rewardDue_ = false;
    bool cleanStart_ = true;
};

}  // namespace

// ---- playInChild ----

Report playHere(const Options& options) { return RandomPlayer(options).run(); }

// Plays one run in a child process and reads its report. A crash, a
// sanitizer's stop or a hang (past `wallSeconds`) is a finding when it came
// in the game's code, a fault of the player when it came in the player's.
Report playInChild(const Options& options, double wallSeconds) {
    int fds[2];
    if (::pipe(fds) != 0) return Report{};
    // Where the child is, readable after it is gone.
    void* page = ::mmap(nullptr, sizeof(Where), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) page = nullptr;
    auto* shared = static_cast<volatile Where*>(page);
    if (shared != nullptr) *shared = Where::Player;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (shared != nullptr) where = shared;
        const std::string text = playHere(options).serialize();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    bool hung = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const Where at = shared != nullptr ? *shared : Where::Player;
    if (page != nullptr) ::munmap(page, sizeof(Where));

    Report report = Report::parse(text);
    report.seed = options.seed;
    std::string what;
    if (hung) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", wallSeconds);
        what = std::string("hung: no end after ") + seconds + " s";
    } else if (WIFSIGNALED(status))
        what = "crashed with signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        what =
            "stopped with status " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report is above)";
    if (what.empty()) return report;
    if (at == Where::Player)
        report.playerFaults.push_back("the random player " + what +
                                      ", in its own code: a fault of the player, not of the game");
    else
        report.findings.push_back("the game " + what + ", in " + describe(at));
    return report;
}

}  // namespace players
