// The program as a user or a packager meets it: --help and --version, and
// the resources it finds relative to itself wherever it is put.
#include "engine/run/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/build_config.h"
#include "app/game_hooks.h"
#include "engine/run/launcher.h"
#include "harness_util.h"

namespace fs = std::filesystem;

namespace {

// One option row of the help text; value stays empty when the option is shown without an argument.
struct HelpRow {
    std::string name, value;
};

// "  --frame-size WxH      ..." -> {"--frame-size", "WxH"}; continuation
// lines and the game's own part after `--` are not the launcher's options.
std::vector<HelpRow> launcherRows(const std::string& help) {
    std::vector<HelpRow> rows;
    std::istringstream in(help);
    // A row is two spaces, the option, perhaps one space and a placeholder, then two more spaces.
    // "  --seed N  " gives "--seed" and "N", and the dot in the class lets "ARGS..." through. A
    // line indented deeper fails at its third space, where a dash is needed.
    const std::regex row(R"(^  (-[-a-z]*)(?: ([A-Za-z.]+))?  )");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("after --", 0) == 0) break;
        std::smatch m;
        // The matches point into line, so they are copied into strings here, before the next
        // getline overwrites it. A placeholder that did not match converts to an empty string.
        if (std::regex_search(line, m, row)) rows.push_back({m[1], m[2]});
    }
    return rows;
}

bool parses(std::vector<std::string> args, std::string* error) {
    // The program name goes in first because argv[0] is not an option. It must precede the loop
    // below: an insert can move the strings and leave the collected pointers dangling.
    args.insert(args.begin(), "roomclean");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    eng::LaunchOptions options;
    return eng::parseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, error,
                                   gameHooks().commands);
}

}  // namespace

// The names are searched for with their surrounding spaces, so "--no-ads" cannot stand in for a
// missing "--ads".
TEST(ProgramHelp, ListsEveryOptionAndEachListedOneParses) {
    const harness::Run help = harness::runArgs({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(harness::runArgs({"-h"}).out, help.out);

    // Everything a script, a test or a person types, by the name they type.
    for (const char* option : {"--headless", "--script", "--trace", "--seed", "--frame-size", "--assets",
                               "--settings", "--no-host", "--ads", "--no-ads", "--record", "--autoplay",
                               "--version", "--help", "--list-rooms", "--shots"})
        EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;

    // Each listed option, written as the help shows it, is taken.
    const std::vector<HelpRow> rows = launcherRows(help.out);
    // Rows the pattern misses are dropped silently; without this floor a changed help layout would
    // leave the loop below with nothing to check.
    ASSERT_GE(rows.size(), 10u) << help.out;
    harness::TempDir dir;
    for (const HelpRow& row : rows) {
        SCOPED_TRACE(row.name + " " + row.value);
        std::vector<std::string> args{row.name};
        // Each placeholder gets a sample argument. One not named here would be passed without its
        // argument, so a new kind of placeholder in the help needs a line of its own.
        if (row.value == "N") args.push_back("7");
        if (row.value == "WxH") args.push_back("800x600");
        if (row.value == "FILE" || row.value == "DIR") args.push_back(dir.path().string());
        if (row.value == "ARGS...") args.push_back("--anything");
        if (row.name == "--headless") args.push_back("--autoplay");  // it needs something to play
        std::string error;
        EXPECT_TRUE(parses(args, &error)) << error;
    }
}

TEST(ProgramHelp, HelpVersionAndListRoomsWinOverTheRestOfTheLine) {
    // The table keeps pointers into this string, so it has to stay alive and unchanged until the
    // loop is over.
    const std::string version = std::string("roomclean ") + ROOMCLEAN_VERSION + "\n";
    const struct {
        std::vector<std::string> args;
        const char* startsWith;
    } cases[] = {
        {{"--version"}, version.c_str()},
        {{"--headless", "--version"}, version.c_str()},
        {{"--bogus", "--version"}, version.c_str()},
        {{"--headless", "--script", "missing.txt", "--help"}, "usage: roomclean"},
        {{"--seed", "x", "-h"}, "usage: roomclean"},
        {{"--headless", "--list-rooms", "--autoplay"}, "1 "},
        {{"--bogus", "--list-rooms"}, "1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const harness::Run run = harness::runArgs(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(run.out.rfind(c.startsWith, 0), 0u) << run.out;
        // An empty error stream shows that "--bogus" or the bad seed was not even complained
        // about.
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
    // The table compares only beginnings; this makes sure that nothing follows the version line.
    EXPECT_EQ(harness::runArgs({"--version"}).out, version);
    // The whole string has to match, so "1.2" and "1.2.3-rc" would both fail.
    EXPECT_TRUE(std::regex_match(ROOMCLEAN_VERSION, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+)")));
}

TEST(ProgramFiles, FindsTheResourcesInstalledOrInTheBuildFolder) {
    const std::string usual = "../share/roomclean/resources";
    // Each case lays out folders under a scratch root and asks for the
    // resources of <root>/<program>, installed at <installed> from its folder.
    const struct {
        const char* what;
        std::vector<const char*> folders;
        const char* program;
        // Relative to the program's folder: from usr/bin, "../share/roomclean/resources" leads to
        // usr/share/roomclean/resources.
        std::string installed;
        const char* found;  // relative to the root; "" for none
    } cases[] = {
        {"installed",
         {"usr/bin", "usr/share/roomclean/resources"},
         "usr/bin/roomclean",
         usual,
         "usr/share/roomclean/resources"},
        {"installed as a game",
         {"usr/games", "usr/share/games/roomclean/resources"},
         "usr/games/roomclean",
         "../share/games/roomclean/resources",
         "usr/share/games/roomclean/resources"},
        {"build folder", {"build/resources"}, "build/roomclean", usual, "build/resources"},
        {"installed wins over a stray build link",
         {"p/bin/resources", "p/share/roomclean/resources"},
         "p/bin/roomclean",
         usual,
         "p/share/roomclean/resources"},
        {"another game's share folder",
         {"p/bin", "p/share/othergame/resources"},
         "p/bin/roomclean",
         usual,
         ""},
        {"nothing beside it", {"p/bin"}, "p/bin/roomclean", usual, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new root for each case, so that folders laid out for one cannot be found by the next.
        harness::TempDir root;
        for (const char* folder : c.folders) fs::create_directories(root.path() / folder);
        // Only the folders are created, not the program, so the search has to work from the path
        // alone.
        const std::string program = (root.path() / c.program).string();
        // The results are compared as text, so the folder found must come back with its ".."
        // already folded away.
        const std::string want = *c.found ? (root.path() / c.found).string() : "";
        EXPECT_EQ(eng::findResourceFolder(program, c.installed), want);
    }

    // A file called "resources" is not a folder of them.
    harness::TempDir root;
    fs::create_directories(root.path() / "build");
    harness::detail::spit(root.path() / "build/resources", "");
    EXPECT_EQ(eng::findResourceFolder((root.path() / "build/roomclean").string(), usual), "");
}

TEST(ProgramFiles, ACopiedProgramPlaysFromTheResourcesBesideItAndSaysWhereItLookedWhenThereAreNone) {
    harness::TempDir root;
    fs::create_directories(root.path() / "bin");
    const fs::path program = root.path() / "bin/roomclean";
    // A copy rather than a link, which could be resolved back to the folder of the built program.
    fs::copy_file(harness::binary(), program);
    const std::vector<std::string> play{"--headless", "--script", "-"};
    const std::string script = "wait 1\ndump bgSprite\n";

    const harness::Run bare = harness::runArgs(play, script, program.string());
    EXPECT_EQ(bare.status, 2);
    // Folded as text, since nothing exists there yet. The macro has to be a relative path: joining
    // an absolute one would discard the scratch root, and the link made below would land outside
    // it.
    const fs::path installedAt = (root.path() / "bin" / ROOMCLEAN_INSTALLED_RESOURCES).lexically_normal();
    EXPECT_NE(bare.err.find(installedAt.string()), std::string::npos) << bare.err;
    EXPECT_NE(bare.err.find("--assets"), std::string::npos) << bare.err;
    // With no resources the program stops before it writes any trace.
    EXPECT_TRUE(bare.traceText.empty());

    // Only the parent is made, because creating the link fails if its name is already taken.
    fs::create_directories(installedAt.parent_path());
    fs::create_directory_symlink(ROOMCLEAN_RESOURCES, installedAt);
    const harness::Run installed = harness::runArgs(play, script, program.string());
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_NE(harness::findEvent(installed.trace, "node", "name", "bgSprite"), nullptr)
        << installed.traceText;
    // Broken or missing assets are logged under this tag, so its absence means that the pictures
    // were really read through the link.
    EXPECT_EQ(harness::findEvent(installed.trace, "log", "tag", "assets"), nullptr) << installed.traceText;

    // --assets still decides: here a folder without the pictures.
    const std::string elsewhere = (root.path() / "bin").string();
    // The link is still in place, so the installed resources could be found if --assets were
    // ignored.
    const harness::Run overridden =
        harness::runArgs({"--headless", "--script", "-", "--assets", elsewhere}, script, program.string());
    // A folder that lacks pictures does not end the run, unlike finding no folder at all, which
    // gave status 2 above.
    EXPECT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_NE(overridden.traceText.find(elsewhere + "/main_bg.png"), std::string::npos)
        << overridden.traceText;
}
