#include "engine/headless/harness.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/render/renderer.h"
#include "engine/run/dump.h"
#include "engine/run/input_recorder.h"
#include "engine/run/recording.h"
#include "engine/run/script.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace eng::headless {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

class Player {
public:
    Player(run::JsonTraceSink& sink, const GameHooks& hooks) : sink_(sink), hooks_(hooks) {}

    // Plays the commands until the end, quit or the game's own end.
    void play(const std::vector<run::ScriptCommand>& commands) {
        for (const run::ScriptCommand& cmd : commands) {
            if (Director::instance().hasEnded() || !run(cmd)) return;
            if (Director::instance().hasEnded()) return;
        }
    }

private:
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
                if (cmd.kind == Kind::Back || cmd.kind == Kind::Key)
                    pressKey(cmd.kind == Kind::Back ? kKeyBack : static_cast<int>(cmd.number));
                else
                    input.dispatchTouches(phase(cmd.kind), touches(cmd));
                break;
            case Kind::Reward:
                // What the host activity does once the reward video was earned.
                Settings::instance().setBool("AllowApplovin", true);
                Settings::instance().flush();
                break;
            // Only a change of state reaches the app, as on a device.
            case Kind::Background:
                if (background_) break;
                background_ = true;
                if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
                break;
            case Kind::Foreground:
                if (!background_) break;
                background_ = false;
                if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
                break;
            case Kind::Dump:
                run::writeDump(sink_, cmd.text.empty() ? nullptr : &cmd.text);
                break;
            case Kind::Flags: {
                run::JsonLine line("flags");
                if (hooks_.flags)
                    for (const auto& [name, value] : hooks_.flags()) line.boolean(name.c_str(), value);
                sink_.write(line);
                break;
            }
            case Kind::Setting:
                sink_.write(run::JsonLine("setting")
                                .text("key", cmd.text)
                                .boolean("value", Settings::instance().getBool(cmd.text)));
                break;
            case Kind::Screenshot:
                if (!render::saveScreenshot(cmd.text))
                    log("harness", "screenshot " + cmd.text + " could not be written");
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

    static void pressKey(int code) {
        EventDispatcher::instance().dispatchKey(code, true);
        EventDispatcher::instance().dispatchKey(code, false);
    }

    run::JsonTraceSink& sink_;
    const GameHooks& hooks_;
    bool background_ = false;
};

// With --autoplay the harness also plays the host's reward video: asked
// for, it is earned before the next frame.
class RewardingHost : public HostBridge {
public:
    explicit RewardingHost(HostBridge& inner) : inner_(inner) {}
    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out) override {
        return inner_.findStaticMethod(classPath, name, signature, out);
    }
    void callStaticVoid(const HostMethod& method) override {
        inner_.callStaticVoid(method);
        if (method.name == "ApplovinInterstitial") rewardDue_ = true;
    }
    void releaseClass(HostMethod& method) override { inner_.releaseClass(method); }
    bool takeReward() { return std::exchange(rewardDue_, false); }

private:
    HostBridge& inner_;
    bool rewardDue_ = false;
};

void grantReward() {
    Settings::instance().setBool("AllowApplovin", true);
    Settings::instance().flush();
}

// The game's own player stands in for the script: before every frame its
// input is delivered as the script's would be, and with --record written
// down as a script that replays this run.
int playAlone(const LaunchOptions& options, const GameHooks& hooks, RewardingHost& host) {
    run::InputRecorder recorder;
    if (!options.recordFile.empty() && !recorder.open(options.recordFile))
        log("harness", "cannot write the recording to " + options.recordFile);
    FramePlayer player = hooks.autoplay(options);
    std::vector<PlayerInput> input;
    Director& director = Director::instance();
    int status = kKeepPlaying;
    while (!director.hasEnded()) {
        if (host.takeReward()) {
            grantReward();
            recorder.reward();
        }
        input.clear();
        status = player(input);
        for (const PlayerInput& in : input) {
            const Touches touch{{0, in.point}};
            switch (in.kind) {
                case PlayerInput::Kind::Down:
                case PlayerInput::Kind::Move:
                case PlayerInput::Kind::Up: {
                    const TouchPhase phase = in.kind == PlayerInput::Kind::Down   ? TouchPhase::Began
                                             : in.kind == PlayerInput::Kind::Move ? TouchPhase::Moved
                                                                                  : TouchPhase::Ended;
                    recorder.touches(phase, touch);
                    EventDispatcher::instance().dispatchTouches(phase, touch);
                    break;
                }
                case PlayerInput::Kind::Back:
                    recorder.back();
                    EventDispatcher::instance().dispatchKey(kKeyBack, true);
                    EventDispatcher::instance().dispatchKey(kKeyBack, false);
                    break;
                case PlayerInput::Kind::Screenshot:
                    if (!render::saveScreenshot(in.file))
                        log("harness", "screenshot " + in.file + " could not be written");
                    break;
            }
        }
        if (status != kKeepPlaying) break;
        director.stepFrame(kFrameSeconds);
    }
    recorder.close();
    // The game ended before the player was done.
    return status == kKeepPlaying ? 1 : status;
}

}  // namespace

int runHarness(const LaunchOptions& options, const GameHooks& hooks) {
    const bool alone = options.autoplay && hooks.autoplay;
    if (options.autoplay && !alone) {
        std::fprintf(stderr, "roomclean: this game has no player of its own for --autoplay\n");
        return 2;
    }
    std::string text, error;
    if (!alone && !run::readScript(options.script, text, error)) {
        std::fprintf(stderr, "roomclean: %s\n", error.c_str());
        return 2;
    }
    std::vector<run::ScriptCommand> commands;
    if (!run::parseScript(text, commands, &error)) {
        const std::string where = options.script == "-" ? "standard input" : options.script;
        std::fprintf(stderr, "%s (in %s)\n", error.c_str(), where.c_str());
        return 2;
    }
    std::FILE* out = options.traceFile.empty() ? stdout : run::openTraceFile(options.traceFile);
    if (out == nullptr) return 2;
    if (out == stdout) std::setvbuf(out, nullptr, _IOLBF, 1 << 16);
    run::JsonTraceSink sink(out);
    setTraceSink(&sink);

    static run::RecordingAudio audio;
    static run::RecordingHost recordingHost(options.noHost);
    static RewardingHost host(recordingHost);
    if (options.settingsFile.empty())
        Settings::instance().setStorage(std::make_unique<MemoryStorage>());
    else
        Settings::instance().setStorage(std::make_unique<FileStorage>(options.settingsFile));
    Host::instance().setBridge(&host);
    Audio::instance().setDevice(&audio);
    View::setPlatformFrameSize(options.frameSize);

    if (hooks.entryPoint) hooks.entryPoint();
    if (Application* app = Application::getInstance()) {
        app->initContextAttributes();
        app->applicationDidFinishLaunching();
    } else {
        log("harness", "the game created no application");
    }
    int status = 0;
    if (alone)
        status = playAlone(options, hooks, host);
    else
        Player(sink, hooks).play(commands);

    sink.flush();
    setTraceSink(nullptr);
    if (out != stdout) std::fclose(out);
    return status;
}

}  // namespace eng::headless
