// Hostile and absurd harness scripts: every one is refused with the number
// of its bad line, exit status 2, and nothing of the game runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/run/input_recorder.h"
#include "engine/run/launcher.h"
#include "engine/run/script.h"
#include "harness_util.h"

namespace {

namespace fs = std::filesystem;

// A harmless script with the bad line as its line 3.
std::string around(const std::string& bad) { return "# hostile\nwait 0.1\n" + bad + "\nflags\n"; }

TEST(HostileScripts, AreRefusedWithTheirLineNumberBeforeAnythingRuns) {
    struct Case {
        const char* name;
        std::string line;
    } cases[] = {
        {"a wait beyond any double", "wait 1e400"},
        {"a wait of not a number", "wait nan"},
        {"an endless wait", "wait inf"},
        {"a negative wait", "wait -0.5"},
        {"a hexadecimal wait", "wait 0x10"},
        {"a wait with a decimal comma", "wait 1,5"},
        {"frames past a 64-bit number", "frames 99999999999999999999"},
        {"negative frames", "frames -1"},
        {"half a frame", "frames 1.5"},
        {"a touch a million points away", "down 1e7 0"},
        {"a touch with half a point", "down 1 2 3"},
        {"a touch with no point", "move"},
        {"a touch at infinity", "up 1 inf"},
        {"a key below zero", "key -1"},
        {"a key past the key codes", "key 65536"},
        {"two keys at once", "key 6 6"},
        {"arguments to the back key", "back now"},
        {"arguments to quit", "quit please"},
        {"an unknown command", "explode"},
        {"a command in capitals", "WAIT 1"},
        {"a command glued to its number", "wait1"},
        {"a byte-order mark", "\xEF\xBB\xBFwait 1"},
        {"bytes that are not text", std::string("\xff\xfe\x00\x01 2", 6)},
        {"a control character", "wait\x1b[2J 1"},
        {"a megabyte of one word", std::string(1 << 20, 'x')},
        {"a number of a megabyte", "wait " + std::string(1 << 20, '9')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run = harness::runScript(around(c.line));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("line 3:"), std::string::npos) << run.err.substr(0, 200);
        // The message quotes the line, but short and as plain text: nothing
        // of it can drive the terminal it is shown on.
        EXPECT_LT(run.err.size(), 400u);
        EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(),
                                [](char c) {
                                    return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f;
                                }),
                  0);
        EXPECT_TRUE(run.trace.empty()) << run.traceText.substr(0, 200);
    }
}

// An endless script (a device that never stops giving bytes, all on one
// line) is refused once it is larger than any script, not read for ever.
TEST(HostileScripts, AnEndlessScriptIsRefusedInsteadOfReadForEver) {
    for (const char* source : {"/dev/zero", "/dev/urandom", "-"}) {
        SCOPED_TRACE(source);
        const harness::Run run =
            harness::runLimited({"--headless", "--script", source}, {.seconds = 20, .input = "/dev/zero"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("line "), std::string::npos) << run.err.substr(0, 200);
        EXPECT_TRUE(run.trace.empty());
    }
}

// A line longer than any command is refused where it starts, from a file
// or from standard input, without the reader holding the rest of it; a long
// line that is still a command plays.
TEST(HostileScripts, ALineLongerThanAnyCommandIsRefusedAsItIsRead) {
    harness::TempDir dir;
    const std::string longName(eng::run::kMaxLineBytes - 5, 'a');  // "dump " and the name fill a line
    struct Case {
        const char* name;
        std::string line;
        int status;
    } cases[] = {
        {"a name of megabytes", "dump " + std::string(8 << 20, 'a'), 2},
        {"a byte too long", "dump " + longName + "a", 2},
        {"words of megabytes", "wait" + std::string(4 << 20, ' ') + "1", 2},
        {"as long as a line may be", "dump " + longName, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.file("long.txt");
        harness::detail::spit(file, around(c.line));
        for (const bool fromFile : {true, false}) {
            const harness::Run run = fromFile
                                         ? harness::runArgs({"--headless", "--script", file.string()})
                                         : harness::runArgs({"--headless", "--script", "-"}, around(c.line));
            EXPECT_EQ(run.status, c.status) << run.err.substr(0, 200);
            if (c.status == 0) {
                EXPECT_NE(harness::lastFlags(run.trace), nullptr);
                continue;
            }
            EXPECT_NE(run.err.find("line 3: longer than 65536 bytes"), std::string::npos)
                << run.err.substr(0, 200);
            EXPECT_TRUE(run.trace.empty());
        }
    }
}

// Whatever a face hands the recorder (a point thousands of canvases away
// from a one-pixel window, a point that is no number, a session left open
// for days), what it writes is a script the harness takes, and it runs the
// frames that were played.
TEST(Recordings, AlwaysReplay) {
    harness::TempDir dir;
    const std::string file = dir.file("recording.txt").string();
    eng::resetProcess();
    eng::run::InputRecorder recorder;
    ASSERT_TRUE(recorder.open(file));
    constexpr double kDaysOpen = 3;
    eng::Director::instance().stepFrame(kDaysOpen * 24 * 3600);
    recorder.touches(eng::TouchPhase::Began, {{0, {512, 384}}});
    recorder.touches(eng::TouchPhase::Moved, {{0, {1333248, -747264}}});
    recorder.touches(eng::TouchPhase::Moved, {{0, {NAN, INFINITY}}});
    recorder.touches(eng::TouchPhase::Ended, {{0, {-1e30f, 1e30f}}});
    recorder.close();
    eng::resetProcess();

    std::vector<eng::run::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(eng::run::parseScript(harness::detail::slurp(file), commands, &error))
        << error << "\n"
        << harness::detail::slurp(file);
    long long frames = 0;
    for (const auto& cmd : commands)
        if (cmd.kind == eng::run::ScriptCommand::Kind::Wait) frames += cmd.number;
    EXPECT_EQ(frames, std::llround(kDaysOpen * 24 * 3600 * 60));
    EXPECT_EQ(commands.back().kind, eng::run::ScriptCommand::Kind::Quit);
}

}  // namespace
