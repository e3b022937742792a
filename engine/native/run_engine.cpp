/*
 * Turns a command line into one run of the game and an exit status. runEngine settles the cheap
 * answers first (bad options, help, version, named commands), so none of them needs a resource
 * folder. It then fixes the assets folder and the seed in one LaunchOptions, which goes to the
 * harness or the window. If the window reports that there is no display, playUnseen takes its own
 * copy of those options and runs the harness with autoplay on.
 */
#include "engine/native/run_engine.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/files.h"
#include "engine/headless/harness.h"
#include "engine/run/json_lines.h"
#include "engine/run/program_files.h"
#include "engine/native/window.h"
#include "engine/sdl/face.h"
#include "engine/services.h"
#include "engine/trace.h"

namespace eng {

namespace {

// No display: the game plays itself through the harness, leaving what it
// did where a person can look at it afterwards.
int playUnseen(LaunchOptions options, const GameHooks& hooks) {
    const std::string folder = "out";
    std::printf(
        "No display here: the game plays itself through every room in the headless harness instead.\n");
    // Flushed now so that the notice comes out ahead of a long harness run even when stdout is a
    // pipe or a file and therefore buffered.
    std::fflush(stdout);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    options.headless = true;
    options.autoplay = true;
    // runEngine has already drawn a random seed for the window but left seedGiven false, so this
    // replaces it and unseen runs repeat.
    if (!options.seedGiven) options.seed = 1;
    if (options.traceFile.empty()) options.traceFile = folder + "/autoplay-trace.jsonl";
    if (hooks.picturesInto) {
        const std::vector<std::string> more = hooks.picturesInto(folder);
        options.extra.insert(options.extra.end(), more.begin(), more.end());
    }
    const int status = headless::runHarness(options, hooks);
    std::printf("A picture of the start and the end of every stage, and the trace, are in %s/\n",
                std::filesystem::absolute(folder, ec).c_str());
    return status;
}

}  // namespace

int runEngine(int argc, char** argv, const GameHooks& hooks) {
    const std::string usage = launchUsage(hooks.name, hooks.usage, hooks.commands);
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(argc, argv, options, &error, hooks.commands)) {
        std::fprintf(stderr, "%s: %s\n%s", hooks.name.c_str(), error.c_str(), usage.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("%s %s\n", hooks.name.c_str(), hooks.version.c_str());
        return 0;
    }
    // Commands run before the resource search, so they must not count on options.assets being
    // filled in.
    for (const GameCommand& command : hooks.commands)
        if (command.name == options.command) return command.run();
    if (options.assets.empty()) {
        const std::string self = programPath(argc > 0 ? argv[0] : nullptr);
        options.assets = findResourceFolder(self, hooks.installedResources);
        if (options.assets.empty()) {
            std::fprintf(stderr, "%s: no resources found beside %s (looked in", hooks.name.c_str(),
                         self.c_str());
            for (const std::string& folder : resourceFolderCandidates(self, hooks.installedResources))
                std::fprintf(stderr, " %s", folder.c_str());
            std::fprintf(stderr, "); give --assets DIR\n");
            return 2;
        }
    } else if (const std::string why = whyNotAFolder(options.assets); !why.empty()) {
        std::fprintf(stderr, "%s: --assets %s: %s\n", hooks.name.c_str(), options.assets.c_str(),
                     why.c_str());
        return 2;
    }
    // A person at the window gets a new game each launch; scripts repeat exactly.
    if (!options.headless && !options.seedGiven) options.seed = std::random_device{}();

    if (options.headless) return headless::runHarness(options, hooks);
    const int status = runWindow(argc, argv, options, hooks);
    // Just kNoDisplay leads to the harness; another status, failure or not, becomes the exit
    // status as it is.
    return status == sdl::kNoDisplay ? playUnseen(options, hooks) : status;
}

}  // namespace eng
