#include "engine/headless/harness.h"

#include <cstdio>
#include <utility>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/render/screenshot.h"
#include "engine/run/dump.h"
#include "engine/run/failed_writes.h"
#include "engine/run/input_recorder.h"
#include "engine/run/recording.h"
#include "engine/run/script.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace eng::headless {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A picture the script or the player asked for. One that cannot be written
// is logged in the trace and said on standard error.
void screenshot(const std::string& file, run::FailedWrites* failures) {
    std::string why;
    if (render::saveScreenshot(file, 0, 0, &why)) return;
    log("harness", "screenshot " + file + " could not be written: " + why);
    if (failures != nullptr) failures->report("the screenshot", file, why);
}

class ScriptPlayer {
public:
    ScriptPlayer(run::JsonTraceSink* sink, const GameHooks& hooks, run::FailedWrites* failures)
        : sink_(sink), hooks_(hooks), failures_(failures) {}

    // Plays the commands until the end, quit or the game's own end.
    void play(const std::vector<run::ScriptCommand>& commands) {
        for (const run::ScriptCommand& cmd : commands)
            if (!playOne(cmd)) return;
    }
    // The same, reading each command as it comes to it.
    void play(run::ScriptReader& script) {
        run::ScriptCommand cmd;
        while (script.next(cmd, nullptr))
            if (!playOne(cmd)) return;
    }

private:
    // False once the script or the game has stopped.
    bool playOne(const run::ScriptCommand& cmd) {
        return !Director::instance().hasEnded() && run(cmd) && !Director::instance().hasEnded();
    }

    // False when the script asks to stop.
    bool run(const run::ScriptCommand& cmd) {
        using Kind = run::ScriptCommand::Kind;
        EventDispatcher& input = EventDispatcher::instance();
        switch (cmd.kind) {
            case Kind::Wait:
            case Kind::Frames:
                frames(cmd.number);
                break;
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Cancel:
            case Kind::Back:
            case Kind::Key:
                if (background_) {
                    // A device delivers no touches or keys to an app in the background.
                    log("harness",
                        "line " + std::to_string(cmd.line) + ": input in the background is dropped");
                    break;
                }
                if (cmd.kind == Kind::Back || cmd.kind == Kind::Key) {
                    pressKey(cmd.kind == Kind::Back ? kKeyBack : static_cast<int>(cmd.number));
                } else {
                    const Touches list = touches(cmd);
                    follow(phase(cmd.kind), list);
                    input.dispatchTouches(phase(cmd.kind), list);
                }
                break;
            case Kind::Reward:
                grantRewardVideo();
                break;
            // Only a change of state reaches the app, as on a device.
            case Kind::Background:
                if (background_) break;
                background_ = true;
                cancelHeldTouches();
                if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
                break;
            case Kind::Foreground:
                if (!background_) break;
                background_ = false;
                if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
                break;
            case Kind::Dump:
                if (sink_) run::writeDump(*sink_, cmd.text.empty() ? nullptr : &cmd.text);
                break;
            case Kind::Flags: {
                run::JsonLine line("flags");
                if (hooks_.flags)
                    for (const auto& [name, value] : hooks_.flags()) line.boolean(name.c_str(), value);
                if (sink_) sink_->write(line);
                break;
            }
            case Kind::Setting:
                if (sink_)
                    sink_->write(run::JsonLine("setting")
                                     .text("key", cmd.text)
                                     .boolean("value", Settings::instance().getBool(cmd.text)));
                break;
            case Kind::Screenshot:
                screenshot(cmd.text, failures_);
                break;
            case Kind::Quit:
                return false;
        }
        return true;
    }

    // While the app is in the background (or has stopped its own loop) the
    // frame loop stands still: no frame runs and the clock does not move.
    void frames(long long n) const {
        Director& director = Director::instance();
        for (long long i = 0; i < n && !background_ && director.isAnimating() && !director.hasEnded(); ++i)
            director.stepFrame(kFrameSeconds);
    }

    static TouchPhase phase(run::ScriptCommand::Kind kind) {
        using Kind = run::ScriptCommand::Kind;
        return kind == Kind::Down   ? TouchPhase::Began
               : kind == Kind::Move ? TouchPhase::Moved
               : kind == Kind::Up   ? TouchPhase::Ended
                                    : TouchPhase::Cancelled;
    }

    static Touches touches(const run::ScriptCommand& cmd) {
        Touches list;
        for (std::size_t i = 0; i < cmd.points.size(); ++i)
            list.push_back({static_cast<int>(i), cmd.points[i]});
        return list;
    }

    // The fingers on the screen, as the script has put them there.
    void follow(TouchPhase phase, const Touches& list) {
        for (const Touch& t : list) {
            if (phase == TouchPhase::Began || (phase == TouchPhase::Moved && held_.count(t.id) != 0))
                held_[t.id] = t.location;
            else if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
                held_.erase(t.id);
        }
    }

    // Going to the background ends every touch in progress, as a phone does:
    // the game hears them cancelled, and no drag lives on after foreground.
    void cancelHeldTouches() {
        if (held_.empty()) return;
        Touches list;
        for (const auto& [id, at] : held_) list.push_back({id, at});
        held_.clear();
        EventDispatcher::instance().dispatchTouches(TouchPhase::Cancelled, list);
    }

    static void pressKey(int code) {
        EventDispatcher::instance().dispatchKey(code, true);
        EventDispatcher::instance().dispatchKey(code, false);
    }

    run::JsonTraceSink* sink_;
    const GameHooks& hooks_;
    run::FailedWrites* failures_;
    bool background_ = false;
    std::map<int, Vec2> held_;
};

// The game's own player stands in for the script: before every frame its
// input is delivered as the script's would be, and with --record written
// down as a script that replays this run. Its reward videos are watched to
// the end at once.
int playAlone(const LaunchOptions& options, const GameHooks& hooks, run::RewardingHost& host,
              run::FailedWrites& failures) {
    run::InputRecorder recorder;
    if (!options.recordFile.empty() && !recorder.open(options.recordFile, &failures))
        log("harness", "cannot write the recording to " + options.recordFile);
    auto picture = [&failures](const std::string& file) { screenshot(file, &failures); };
    FramePlayer player = hooks.autoplay(options);
    std::vector<PlayerInput> input;
    Director& director = Director::instance();
    int status = kKeepPlaying;
    while (!director.hasEnded()) {
        if (host.takeReward()) {
            grantRewardVideo();
            recorder.reward();
        }
        input.clear();
        status = player(input);
        for (const PlayerInput& in : input) deliverPlayerInput(in, &recorder, picture);
        if (status != kKeepPlaying) break;
        director.stepFrame(kFrameSeconds);
    }
    recorder.close();
    // The game ended before the player was done.
    return status == kKeepPlaying ? 1 : status;
}

}  // namespace

void playScript(const std::vector<run::ScriptCommand>& commands, const GameHooks& hooks,
                run::JsonTraceSink* sink, run::FailedWrites* failures) {
    ScriptPlayer(sink, hooks, failures).play(commands);
}

int runHarness(const LaunchOptions& options, const GameHooks& hooks) {
    const bool alone = options.autoplay && hooks.autoplay;
    if (options.autoplay && !alone) {
        std::fprintf(stderr, "%s: this game has no player of its own for --autoplay\n", hooks.name.c_str());
        return 2;
    }
    std::string text, error;
    if (!alone && !run::readScript(options.script, text, error)) {
        std::fprintf(stderr, "%s: %s\n", hooks.name.c_str(), error.c_str());
        return 2;
    }
    // Checked whole before anything runs; then read again as it plays, so
    // that a long script costs its text and no more.
    if (!run::checkScript(text, &error)) {
        const std::string where = options.script == "-" ? "standard input" : options.script;
        std::fprintf(stderr, "%s (in %s)\n", error.c_str(), where.c_str());
        return 2;
    }
    run::FailedWrites failures;
    std::FILE* out = options.traceFile.empty() ? run::traceToStandardOutput()
                                               : run::openTraceFile(options.traceFile, failures);
    if (out == nullptr) return 2;
    run::JsonTraceSink sink(out, out == stdout ? "standard output" : options.traceFile, &failures);
    setTraceSink(&sink);

    static run::RecordingAudio audio;
    static run::RecordingHost recordingHost(options.noHost);
    static run::RewardingHost host(recordingHost);
    Platform platform = platformFor(options);
    if (!options.settingsFile.empty())
        platform.storage = std::make_unique<BackgroundFileStorage>(options.settingsFile);
    platform.audio = &audio;
    platform.host = &host;
    platform.trace = &sink;
    if (!launchGame(std::move(platform), hooks)) log("harness", "the game created no application");
    int status = 0;
    run::ScriptReader script(text);
    if (alone)
        status = playAlone(options, hooks, host, failures);
    else
        ScriptPlayer(&sink, hooks, &failures).play(script);
    run::finishSavingSettings(options.settingsFile, failures);

    setTraceSink(nullptr);
    sink.close();
    // What the run still holds (a scene request superseded in the last
    // frame, the scenes) goes now, untraced, rather than with the process.
    resetProcess(hooks);
    return failures.exitStatus(status);
}

}  // namespace eng::headless
