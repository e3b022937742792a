// The headless harness as other tools see it: options, script checking,
// the trace's shape and its byte-for-byte repeatability.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/build_config.h"
#include "app/rooms.h"
#include "engine/run/json_lines.h"
#include "engine/run/script.h"
#include "harness_util.h"
#include "room_list.h"
#include "room_script.h"

using harness::Event;

namespace {

// Runs the title screen with a tap near the middle, a few waits and a dump.
const char* const kShortPlay =
    "# a short look around\n"
    "wait 0.5\n"
    "down 300 300\n"
    "move 310 305\n"
    "up 310 305\n"
    "frames 45\n"
    "dump\n"
    "flags\n";

// This looks at the raw text and not at the parsed events, so a single stray line of output
// counts, even one that is no event.
bool hasNoTraceLines(const harness::Run& run) { return run.traceText.empty(); }

}  // namespace

// Each script holds one bad line. Some have good lines before it, such as wait 1 ahead of fly 3,
// so an empty trace there shows that the whole script is checked before its first command runs.
TEST(HarnessScript, BadLinesStopEverythingBeforeItRuns) {
    struct Case {
        const char* script;
        int line;
    } cases[] = {
        {"wait 1\nfly 3\n", 2},
        {"wait\n", 1},
        {"wait abc\n", 1},
        {"wait 1 2\n", 1},
        {"wait -1\n", 1},
        {"wait 1e9\n", 1},
        {"wait nan\n", 1},
        {"wait inf\n", 1},
        {"wait 0x10\n", 1},
        {"frames 1.5\n", 1},
        {"frames 99999999999\n", 1},
        {"frames -3\n", 1},
        {"# comment\n\ndown 100\n", 3},
        {"down 1 2 3\n", 1},
        {"move\n", 1},
        {"up 1 x\n", 1},
        {"cancel 1e300 2\n", 1},
        {"back now\n", 1},
        {"key\n", 1},
        {"key 6 7\n", 1},
        {"key -1\n", 1},
        {"setting\n", 1},
        {"screenshot   # no file\n", 1},
        {"flags please\n", 1},
        {"quit\nwait 1\nbogus\n", 3},
        {"WAIT 1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const harness::Run run = harness::runScript(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << run.err;
        EXPECT_TRUE(hasNoTraceLines(run)) << run.traceText;
    }
}

// The script mixes leading spaces, a trailing comment, a Windows line ending, a blank line and
// names with spaces, so one parse covers what the reader must put up with.
TEST(HarnessScript, ParsesPointsNamesAndWaits) {
    std::vector<eng::run::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(
        eng::run::parseScript("  down 512.5 384.25 10 20   # two fingers\r\n"
                              "\n"
                              "wait 0.5\n"
                              "wait 0.01\n"
                              "dump bubblesSoap (3).plist\n"
                              "dump\n"
                              "setting AllowApplovin\n"
                              "key +65\n",
                              cmds, &error))
        << error;
    using Kind = eng::run::ScriptCommand::Kind;
    // Eight lines give seven commands, since the blank one gives none. This is an ASSERT because
    // the checks below index the list up to 6.
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_EQ(cmds[0].kind, Kind::Down);
    ASSERT_EQ(cmds[0].points.size(), 2u);
    // These fractions are exact in a float, so the points can be compared for equality with no
    // tolerance.
    EXPECT_EQ(cmds[0].points[0], eng::Vec2(512.5f, 384.25f));
    EXPECT_EQ(cmds[0].points[1], eng::Vec2(10, 20));
    // A wait is kept as a count of frames at 60 a second: 0.5 seconds is 30 frames. Its line is 3
    // although it is the second command, because the blank line is counted.
    EXPECT_EQ(cmds[1].number, 30);
    EXPECT_EQ(cmds[1].line, 3);
    // 0.01 seconds is only 0.6 of a frame, yet it comes out as one whole frame.
    EXPECT_EQ(cmds[2].number, 1);
    // The name is the rest of the line, inner space and brackets included. A dump without a name
    // leaves the text empty, as the next check shows.
    EXPECT_EQ(cmds[3].text, "bubblesSoap (3).plist");
    EXPECT_EQ(cmds[4].text, "");
    EXPECT_EQ(cmds[5].text, "AllowApplovin");
    EXPECT_EQ(cmds[6].number, 65);
}

// The script named in these rows exists and is valid, so what fails is the options themselves, or
// the missing file or folder they name.
TEST(HarnessOptions, BadOptionsExitTwoWithAMessage) {
    harness::TempDir dir;
    const std::string script = dir.file("ok.txt").string();
    harness::detail::spit(script, "wait 1\n");
    // Some rows sit right at an edge: 4294967296 is 2 to the power 32, one more than a 32-bit seed
    // can hold, and 16385 is one pixel past the largest frame. In the row with --trace followed by
    // --seed, the trace option has no file name of its own.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless"},
        {"--headless", "--script"},
        {"--headless", "--script", script, "--seed", "abc"},
        {"--headless", "--script", script, "--seed", "-1"},
        {"--headless", "--script", script, "--seed", "4294967296"},
        {"--headless", "--script", script, "--frame-size", "100"},
        {"--headless", "--script", script, "--frame-size", "0x768"},
        {"--headless", "--script", script, "--frame-size", "1024x"},
        {"--headless", "--script", script, "--trace", "--seed", "3"},
        {"--headless", "--script", script, "--assets", dir.file("no such folder").string()},
        {"--headless", "--script", dir.file("missing.txt").string()},
        {"--headless", "--script", script, "--trace", dir.file("no/such/folder/trace").string()},
        // A window cannot open this large (the harness only reports the size).
        {"--frame-size", "16385x768"},
        {"--autoplay", "--frame-size", "1024x100000"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const harness::Run run = harness::runArgs(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.empty());
        // The trace goes to standard output unless --trace names a file, so an empty output means
        // that nothing was played.
        EXPECT_TRUE(run.out.empty());
    }
}

// --assets given something that is no folder says what it is instead, at
// once: a pipe is never opened, a device never read.
TEST(HarnessOptions, AssetsThatAreNoFolderAreNamedForWhatTheyAre) {
    harness::TempDir dir;
    const std::string script = dir.file("ok.txt").string();
    harness::detail::spit(script, "wait 0.1\n");
    const std::filesystem::path pipe = dir.file("pipe"), link = dir.file("link");
    // Nothing ever writes to this pipe, so a program that opened it for plain reading would wait
    // for good and the test would hang instead of failing.
    mkfifo(pipe.c_str(), 0644);
    std::filesystem::create_symlink(script, link);
    // The link leads to the script, so the expected words are those for a file: what counts is the
    // link's target. A path below a regular file cannot exist, and is reported just like a missing
    // folder.
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {script, "a file, not a folder"},
        {pipe.string(), "a pipe, not a folder"},
        {"/dev/zero", "a character device, not a folder"},
        {link.string(), "a file, not a folder"},
        {dir.file("missing").string(), "no such folder"},
        {script + "/below", "no such folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const harness::Run run = harness::runArgs({"--headless", "--script", script, "--assets", c.path});
        EXPECT_EQ(run.status, 2);
        // The whole of the error output is compared, so a second message or a changed word fails
        // here too.
        EXPECT_EQ(run.err, "roomclean: --assets " + c.path + ": " + c.said + "\n");
        EXPECT_TRUE(run.out.empty());
    }
}

// A frame wider or taller than the largest window is refused by every face
// before anything runs: a harness screenshot is a frame of that size.
TEST(HarnessOptions, FrameSizesPastTheLargestWindowAreRefused) {
    harness::TempDir dir;
    const std::string script = dir.file("shot.txt").string();
    // The script takes no screenshot, so the accepted rows write no picture of 16384 x 16384. The
    // flags line is what shows below that the script was played.
    harness::detail::spit(script, "wait 0.1\nflags\n");
    const std::vector<std::string> headless{"--headless", "--script", script};
    // The rows go one pixel over in the width alone, then in the height alone, and also try the
    // autoplay and the window, which has no arguments of its own. The last two keep to the limit:
    // 16384 itself is allowed, on one side or both.
    struct Case {
        std::vector<std::string> args;
        const char* frame;
        int status;
    } cases[] = {
        {headless, "30000x30000", 2}, {headless, "16385x768", 2},
        {headless, "1024x16385", 2},  {{"--headless", "--autoplay"}, "100000x1", 2},
        {{}, "16385x768", 2},         {headless, "16384x16384", 0},
        {headless, "16384x1", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frame-size", c.frame});
        // The label is the second argument, --script or --autoplay, so a row must have either no
        // arguments at all or at least two.
        SCOPED_TRACE((c.args.empty() ? "window " : c.args[1] + " ") + c.frame);
        const harness::Run run = harness::runArgs(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("--frame-size: a frame cannot be wider or taller than 16384 pixels"),
                      std::string::npos)
                << run.err;
            EXPECT_TRUE(run.out.empty());
        } else {
            // An accepted size must also play the script through to its flags command, not merely
            // exit with 0.
            EXPECT_NE(harness::lastFlags(run.trace), nullptr);
        }
    }
}

// Two runs are given the script in the same way, and the third reads it from standard input, which
// the file name "-" asks for.
TEST(HarnessTrace, RepeatsByteForByteAndReadsTheSameFromStandardInput) {
    const harness::Run first = harness::runScript(kShortPlay);
    const harness::Run second = harness::runScript(kShortPlay);
    const harness::Run piped = harness::runArgs({"--headless", "--script", "-"}, kShortPlay);
    ASSERT_EQ(first.status, 0) << first.err;
    // Without this check three empty traces would be equal, and the test would pass with nothing
    // traced.
    EXPECT_FALSE(first.trace.empty());
    EXPECT_EQ(first.traceText, second.traceText);
    EXPECT_EQ(first.traceText, piped.traceText);
}

TEST(HarnessTrace, EveryLineStartsWithTimeFramesAndEvent) {
    const harness::Run run = harness::runScript(kShortPlay);
    ASSERT_EQ(run.status, 0) << run.err;
    // The time, the frame count and the event name come first and in this order. After them the
    // line either goes on with a comma or closes at once, as for an event with no fields.
    const std::regex head(R"(^\{"t":[0-9.]+,"f":[0-9]+,"ev":"[A-Za-z]+"(,|\}$))");
    for (const Event& e : run.trace) {
        SCOPED_TRACE(e.line);
        EXPECT_TRUE(std::regex_search(e.line, head));
        // The time is written with few decimals, so it is only near the frame count over 60: frame
        // 1 is 0.016667 seconds but reads 0.0167, which is 0.000033 off and within the tolerance.
        EXPECT_NEAR(e.num("t"), e.num("f") / 60, 1e-4);
        // A negative zero would make two equal values read differently, so none may be written as
        // a field.
        EXPECT_EQ(e.line.find("-0,"), std::string::npos);
    }
    const Event* flags = harness::lastFlags(run.trace);
    ASSERT_NE(flags, nullptr);
    // The wait of 0.5 seconds gives 30 frames and the frames command 45. The touches between them
    // take no time, so the flags are read at frame 75.
    EXPECT_EQ(flags->num("f"), 30 + 45);
}

TEST(HarnessTrace, DumpListsTheScreenDepthFirstAndFiltersByName) {
    const harness::Run run = harness::runScript("wait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Event* dump = harness::findEvent(run.trace, "dump");
    ASSERT_NE(dump, nullptr);
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    // The count on the dump's own line must match the number of node lines. The size checks here
    // are ASSERTs because nodes 0 and 1 are read further down.
    ASSERT_EQ(static_cast<double>(nodes.size()), dump->num("count"));
    ASSERT_GT(nodes.size(), 1u);
    const std::string screen = dump->str("screen");
    EXPECT_EQ(nodes[0].str("path"), screen);
    EXPECT_EQ(nodes[0].str("kind"), "layer");
    for (const Event& n : nodes) {
        SCOPED_TRACE(n.line);
        const std::string path = n.str("path");
        // A path starts with the screen's name and ends with the node's own, which ties each line
        // to its place in the tree.
        EXPECT_EQ(path.substr(0, screen.size()), screen);
        EXPECT_EQ(path.substr(path.size() - n.str("name").size()), n.str("name"));
        EXPECT_EQ(n.list("box").size(), 4u);
        EXPECT_EQ(n.list("wbox").size(), 4u);
        const std::string kind = n.str("kind");
        // Fields depend on the kind, and the comparison works both ways: a sprite without its
        // image fails, and so does a plain layer that has one.
        EXPECT_EQ(n.has("image"), kind == "sprite" || kind == "progress");
        EXPECT_EQ(n.has("percent"), kind == "progress");
        for (const char* f : {"file", "active", "duration", "particles"})
            EXPECT_EQ(n.has(f), kind == "emitter");
    }

    // Only the nodes of one name, with the same fields as in the full dump.
    const std::string name = nodes[1].str("name");
    // Several nodes may share the name, so they are counted in the full dump first. Each
    // comparison adds 1 or 0.
    long same = 0;
    for (const Event& n : nodes) same += n.str("name") == name;
    const harness::Run one = harness::runScript("wait 1\ndump " + name + "\n");
    const Event* filtered = harness::findEvent(one.trace, "dump");
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(filtered->num("count"), static_cast<double>(same));
    ASSERT_NE(harness::dumpNode(one.trace, name), nullptr);
    // The node comes from a second run and is still compared as a whole line, which works only
    // because a run repeats exactly.
    EXPECT_EQ(harness::dumpNode(one.trace, name)->line, nodes[1].line);
}

TEST(HarnessTrace, BackgroundStopsTheClockUntilForeground) {
    const harness::Run run =
        harness::runScript("wait 0.5\nbackground\nwait 2\nframes 30\nflags\nforeground\nwait 0.5\nflags\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Event> flags = harness::events(run.trace, "flags");
    ASSERT_EQ(flags.size(), 2u);
    // Between the two flags the script asks for 120 frames and then 30 more, all in the
    // background, and none of them count. The second reading is therefore 30 + 30 = 60 frames, or
    // 1 second.
    EXPECT_EQ(flags[0].num("f"), 30);
    EXPECT_EQ(flags[0].num("t"), 0.5);
    EXPECT_EQ(flags[1].num("f"), 60);
    EXPECT_EQ(flags[1].num("t"), 1);
    const long stop = harness::indexOf(run.trace, "stopAnimation");
    const long start = harness::indexOf(run.trace, "startAnimation");
    // This has to hold before the two are compared: with a negative index for a missing stop, any
    // start found would pass as coming after it.
    ASSERT_GE(stop, 0);
    EXPECT_GT(start, stop);
}

TEST(HarnessTrace, TheBackgroundHearsNoInputAndRepeatsChangeNothing) {
    const harness::Run look = harness::runScript("wait 0.5\ndump playButton\n");
    const Event* play = harness::dumpNode(look.trace, "playButton");
    ASSERT_NE(play, nullptr) << look.err;
    const std::vector<double> box = play->list("wbox");
    ASSERT_EQ(box.size(), 4u);
    // The box holds x, y, width and height, so this is the middle of the button. Taking it from a
    // dump keeps the tap right if the button is moved.
    const std::string tap = std::to_string(box[0] + box[2] / 2) + " " + std::to_string(box[1] + box[3] / 2);
    // The same tap in the foreground starts the room list; the back key ends the app.
    const harness::Run fore = harness::runScript("wait 0.5\ndown " + tap + "\nup " + tap + "\n");
    // This proves that the tap works in the foreground. Without it, a tap that missed the button
    // would make the background check below pass for nothing.
    ASSERT_NE(harness::findEvent(fore.trace, "scene", "to", "LevelScreen"), nullptr);

    // The second background and the second foreground are the repeats: they must neither fail nor
    // send their event again. The touches and the back key fall while the game is in the
    // background.
    const harness::Run run = harness::runScript("wait 0.5\nbackground\nbackground\ndown " + tap + "\nup " +
                                                tap + "\nback\nforeground\nforeground\nwait 1\nflags\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(harness::findEvent(run.trace, "scene", "to", "LevelScreen"), nullptr);
    EXPECT_EQ(harness::findEvent(run.trace, "end"), nullptr);
    EXPECT_EQ(harness::events(run.trace, "stopAnimation").size(), 1u);
    EXPECT_EQ(harness::events(run.trace, "startAnimation").size(), 1u);
    ASSERT_NE(harness::lastFlags(run.trace), nullptr);
    // The script waits 0.5 seconds before and 1 second after the background, so 30 + 60 = 90
    // frames.
    EXPECT_EQ(harness::lastFlags(run.trace)->num("f"), 90);
}

TEST(HarnessTrace, TraceFileNoHostAndFrameSize) {
    harness::TempDir dir;
    const std::string traceFile = dir.file("trace.jsonl").string();
    // Both rows write to the same trace file, so the second run has to start it afresh: host lines
    // left over from the first would say found, and fail the check.
    struct Case {
        std::vector<std::string> args;
        bool hostFound, iphone5;
    } cases[] = {
        {{"--trace", traceFile}, true, false},
        {{"--trace", traceFile, "--no-host", "--frame-size", "1136x640"}, false, true},
    };
    for (const Case& c : cases) {
        const harness::Run run = harness::runScript("wait 0.2\nflags\n", c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out.empty());
        const std::vector<Event> lookUps = harness::events(run.trace, "host");
        // The loop below would pass over an empty list, so at least one look-up is required first.
        ASSERT_FALSE(lookUps.empty());
        for (const Event& e : lookUps) EXPECT_EQ(e.flag("found"), c.hostFound) << e.line;
        ASSERT_NE(harness::lastFlags(run.trace), nullptr);
        EXPECT_EQ(harness::lastFlags(run.trace)->flag("isIphone5"), c.iphone5);
    }
}

TEST(HarnessTrace, RewardWritesTheSettingsFileLikeTheHost) {
    harness::TempDir dir;
    const std::string settings = dir.file("settings.txt").string();
    // The three launches share one settings file. It does not exist before this one, so the value
    // read here is the default, false.
    const harness::Run before = harness::runScript("setting AllowApplovin\n", {"--settings", settings});
    ASSERT_NE(harness::findEvent(before.trace, "setting"), nullptr);
    EXPECT_FALSE(harness::findEvent(before.trace, "setting")->flag("value"));

    const harness::Run run = harness::runScript("reward\nsetting AllowApplovin\n", {"--settings", settings});
    ASSERT_EQ(run.status, 0) << run.err;
    const Event* set = harness::findEvent(run.trace, "setBool", "key", "AllowApplovin");
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->flag("value"));
    // The reward must be visible at once in the same run, and not only after the file is read
    // again.
    EXPECT_TRUE(harness::findEvent(run.trace, "setting")->flag("value"));
    EXPECT_NE(harness::detail::slurp(settings).find("AllowApplovin true\n"), std::string::npos);

    // The next launch reads it back.
    const harness::Run after = harness::runScript("setting AllowApplovin\n", {"--settings", settings});
    EXPECT_TRUE(harness::findEvent(after.trace, "setting")->flag("value"));
}

// A screenshot that cannot be written is logged; the run goes on to the end
// of its script and then exits 2, so it does not pass for a clean one.
TEST(HarnessTrace, ScreenshotsArePNGsAndAFailureIsLoggedAndFailsTheRunAtItsEnd) {
    harness::TempDir dir;
    const std::string good = dir.file("shot with spaces.png").string();
    // The file name is the rest of the line, so spaces in it need no quotes. The second picture
    // cannot be written because its folders were never made. The flags command comes after it to
    // show that the run goes on.
    const harness::Run run = harness::runScript("wait 0.1\nscreenshot " + good + "\nscreenshot " +
                                                dir.file("no/folder/shot.png").string() + "\nflags\n");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("no/folder/shot.png"), std::string::npos) << run.err;
    // These are the first four bytes of the PNG signature.
    EXPECT_EQ(harness::detail::slurp(good).substr(0, 4), "\x89PNG");
    long shotLogs = 0;
    for (const Event& e : harness::events(run.trace, "log")) shotLogs += e.str("tag") == "harness";
    EXPECT_EQ(shotLogs, 1);  // only the shot that could not be written
    EXPECT_NE(harness::lastFlags(run.trace), nullptr);
}

// What the dynamic loader says a run of `program` loaded (it names every
// library, in loaded.<process id> files of the folder).
std::string librariesLoaded(const harness::TempDir& dir, const std::vector<std::string>& args,
                            const std::string& program, harness::Run& run) {
    // These are variables of the glibc loader: the first makes it report the files it handles, the
    // second sends the report to a file, to whose name it adds the process id.
    run = harness::runArgs(args, "", program,
                           {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + dir.file("loaded").string()});
    std::string loaded;
    // Each process leaves a file of its own, so all of them are joined, in no set order. The
    // test's folder must be fresh, or reports of an earlier run would be read as well.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("loaded.", 0) == 0)
            loaded += harness::detail::slurp(entry.path());
    return loaded;
}

// The harness is the game's program without its window: it loads nothing of
// SDL, its sound or its image libraries, not even to write a picture.
TEST(HarnessStart, LoadsNoWindowSoundOrImageLibrary) {
    harness::TempDir dir;
    const std::filesystem::path script = dir.file("script.txt"), shot = dir.file("shot.png");
    harness::detail::spit(script, "frames 2\nscreenshot " + shot.string() + "\n");
    harness::Run run;
    const std::string loaded =
        librariesLoaded(dir, {"--headless", "--script", script.string()}, harness::binary(), run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(harness::pngSize(shot), std::make_pair(1024, 768));
    // The checks below look for names that must be absent, and an empty report would satisfy them
    // all. A library the program does load proves that there is a report.
    ASSERT_NE(loaded.find("file=libstdc++"), std::string::npos) << "the loader said nothing";
    for (const char* library : {"libSDL2", "libasound", "libpulse", "libX11", "libpng", "libjpeg"})
        EXPECT_EQ(loaded.find(std::string("file=") + library), std::string::npos) << library << " loaded";
}

// The window program decodes its icon as it decodes the game's pictures:
// SDL's image library and the decoders it brings are not loaded at its
// start.
TEST(WindowProgramStart, LoadsSDLButNoImageLibrary) {
    harness::TempDir dir;
    // The window program is looked for in the same folder as the harness binary, so both have to
    // be built side by side.
    const std::string window =
        (std::filesystem::path(harness::binary()).parent_path() / ROOMCLEAN_WINDOW_PROGRAM).string();
    harness::Run run;
    // Asking for the version is enough, because the loader brings in linked libraries before main
    // begins.
    const std::string loaded = librariesLoaded(dir, {"--version"}, window, run);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_NE(loaded.find("file=libSDL2-2.0"), std::string::npos) << "not the window program";
    for (const char* library : {"libSDL2_image", "libjpeg", "libtiff", "libwebp"})
        EXPECT_EQ(loaded.find(std::string("file=") + library), std::string::npos) << library << " loaded";
}

// The denser pictures change what is drawn, never what happens: each room
// played through with a picture at each stage traces the same, byte for
// byte, on a 1024 x 768 frame (1x pictures) and a 2048 x 1536 one (2x).
class HarnessTraceOfEachRoom : public ::testing::TestWithParam<RoomInfo> {};

TEST_P(HarnessTraceOfEachRoom, IsTheSameAtEitherPictureDensity) {
    harness::TempDir dir;
    // A picture before every section, and one at the end.
    const std::string shot = "screenshot " + dir.path().string() + "/shot.png\n";
    std::string script = room::script(GetParam().name);
    // Each section heading gets the screenshot line put in front of it, which pushes the heading
    // along by the length of that line. The search then goes on from the end of the heading's
    // line: starting any earlier would find the same heading again and never end. A heading with
    // no line break after it ends the loop.
    for (std::size_t at = script.find("# == "); at != std::string::npos; at = script.find("# == ", at))
        at = script.insert(at, shot).find('\n', at + shot.size());
    script += shot + "dump\n";
    const harness::Run dense = harness::runScript(script, {"--frame-size", "2048x1536"});
    ASSERT_EQ(dense.status, 0) << dense.err;
    // All the screenshots go to one file, each over the last, so the size read here is that of a
    // picture from this run. The second run overwrites it in turn, which is why the size is
    // checked between the two.
    EXPECT_EQ(harness::pngSize(dir.file("shot.png")), (std::pair<int, int>(2048, 1536)));
    const harness::Run plain = harness::runScript(script, {"--frame-size", "1024x768"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(harness::pngSize(dir.file("shot.png")), (std::pair<int, int>(1024, 768)));
    // Two runs that both stopped early could still agree, so the trace must also be long enough
    // for a room that was played.
    EXPECT_GT(plain.trace.size(), 100u);
    // The texts are compared inside EXPECT_TRUE so that a failure does not print two whole traces.
    EXPECT_TRUE(plain.traceText == dense.traceText) << "the traces differ";
}

// The rooms come from the game's own list, so a room added there is tested here with no change.
INSTANTIATE_TEST_SUITE_P(Listed, HarnessTraceOfEachRoom, ::testing::ValuesIn(gameRooms()), RoomName());

// A script may end in the very frame where a scene request was superseded
// (or any request is still pending): what the run holds is let go at exit,
// so the sanitizer build's leak check passes (elsewhere this runs plainly).
TEST(HarnessExit, WhatIsPendingAtTheEndIsReleased) {
    // Keys with no wait between them fall in the same frame. The third ending presses back three
    // times in one frame, lets 6 frames pass, and leaves two more requests pending when the script
    // ends.
    const char* const endings[] = {"back\n", "back\nback\n", "back\nback\nback\nwait 0.1\nback\nback\n"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        harness::TempDir dir;
        const std::string script = dir.file("script.txt").string();
        harness::detail::spit(script, std::string("wait 1\ndown 539 427\nup 539 427\nwait 1\n") + ending);
        // Only a program built with the address sanitizer reads this variable. There, a leak found
        // at exit makes the status other than 0.
        const harness::Run run = harness::runArgs({"--headless", "--script", script}, "", harness::binary(),
                                                  {"ASAN_OPTIONS=detect_leaks=1"});
        // A leak report can be very long, so only its first 2000 characters are shown.
        EXPECT_EQ(run.status, 0) << run.err.substr(0, 2000);
    }
}

TEST(HarnessTrace, TheGamesEndIsTheLastLine) {
    // The title screen's back key ends the app.
    const harness::Run run = harness::runScript("wait 0.5\nback\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().ev(), "end");
    // The back key comes after 30 frames, and the end is traced at that same frame. The wait and
    // the dump that follow it in the script leave no line.
    EXPECT_EQ(run.trace.back().num("f"), 30);
}

TEST(HarnessJson, NumbersAndStringsAreWrittenOneWayOnly) {
    using eng::run::formatNumber;
    // Four decimals are kept and trailing zeros dropped. A small negative that rounds to nothing
    // loses its sign, so -0.00001 reads 0. Large values get no exponent, and what JSON has no
    // number for becomes null. 0.1f is slightly more than 0.1 as a double, and the rounding hides
    // it.
    const struct {
        double v;
        const char* text;
    } numbers[] = {
        {0, "0"},      {-0.0, "0"},        {1.0 / 60, "0.0167"},    {-0.00001, "0"},
        {2.5, "2.5"},  {-3.25, "-3.25"},   {123.45678, "123.4568"}, {1e6, "1000000"},
        {NAN, "null"}, {INFINITY, "null"}, {-INFINITY, "null"},     {0.1f, "0.1"},
    };
    for (const auto& n : numbers) EXPECT_EQ(formatNumber(n.v), n.text) << n.v;

    using eng::run::quoteJSON;
    EXPECT_EQ(quoteJSON("plain"), "\"plain\"");
    // Line breaks and tabs have short escapes of their own, while other control characters take
    // the four-digit form.
    EXPECT_EQ(quoteJSON("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    // Valid UTF-8 passes through as its own bytes and is not escaped, while the byte FF, which no
    // valid text contains, is replaced in the next check.
    EXPECT_EQ(quoteJSON("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
    EXPECT_EQ(quoteJSON("bad\xff"), "\"bad\\ufffd\"");
}

// A JSON reader refuses a whole line for one byte sequence that is not
// UTF-8, so each byte of one is written as U+FFFD; the edges of the valid
// ranges pass as they are.
TEST(HarnessJson, EveryStringIsValidUtf8) {
    using eng::run::quoteJSON;
    // This is the escape as six plain characters, not the character itself, so the output for a
    // bad byte is pure ASCII.
    const std::string R = "\\ufffd";
    // The first rows are invalid and get one replacement for each byte, not one for each sequence:
    // E2 82 cut short gives two. A good byte after a bad one is kept, as the z shows. The later
    // rows sit on the edges of the valid ranges, so a bound that is off by one fails by name.
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"overlong slash in two bytes", "\xC0\xAF", R + R},
        {"overlong in three bytes", "\xE0\x80\xAF", R + R + R},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", R + R + R + R},
        {"first surrogate", "\xED\xA0\x80", R + R + R},
        {"last surrogate", "\xED\xBF\xBF", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"largest four-byte form", "\xF7\xBF\xBF\xBF", R + R + R + R},
        {"cut short at the end", "a\xE2\x82", "a" + R + R},
        {"a lone continuation byte", "\x80z", R + "z"},
        {"U+0080", "\xC2\x80", "\xC2\x80"},
        {"U+0800", "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {"U+D7FF", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"U+E000", "\xEE\x80\x80", "\xEE\x80\x80"},
        {"U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
        {"U+10000", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(quoteJSON(c.in), "\"" + c.out + "\"") << c.name;
}
