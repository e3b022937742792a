// runEngine lives with the faces it chooses between: the engine library is
// linked after them, so the faces can use the engine but not the reverse.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/headless/harness.h"
#include "engine/launcher.h"
#include "engine/sdl/face.h"
#include "engine/services.h"
#include "engine/trace.h"

#ifndef ROOMCLEAN_DEFAULT_ASSETS
// Used when neither the build nor the command line names a folder. The path is relative, so it is
// looked up from the working directory the program is started in.
#define ROOMCLEAN_DEFAULT_ASSETS "resources"
#endif

namespace eng {

namespace {

// Goes to standard output for --help, and to standard error after the reason when the command line
// is refused. An option added to the parser has to be described here by hand.
const char* const kUsage =
    "usage: roomclean [options]\n"
    "  --headless            no window: play a script on a simulated clock, write a trace\n"
    "  --script FILE         the script to play (- for standard input); needed with --headless\n"
    "  --trace FILE          write the trace there instead of standard output\n"
    "  --seed N              seed of the random generator (headless default 1)\n"
    "  --frame-size WxH      the device frame size in pixels (default 1024x768)\n"
    "  --assets DIR          folder of images, sounds and particle files\n"
    "  --settings FILE       back the settings store by this file\n"
    "  --no-host             every host method look-up fails\n"
    "  --no-ads              the desktop host skips its stand-in interstitials\n"
    "  --record FILE         the desktop writes its input there as a script\n"
    "  --autoplay            the game plays itself through every room (with --headless:\n"
    "                        exit 0 once all four rooms are clean, else 1); --record\n"
    "                        writes its input as a script in both faces\n";

// stat follows symbolic links, so a link to a folder counts as one. A path that is missing or
// cannot be looked at gives false.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The desktop writes a trace only when asked to.
int runDesktopTraced(const LaunchOptions& options, const GameHooks& hooks) {
    if (options.traceFile.empty()) return sdl::runDesktop(options, hooks);
    std::FILE* out = headless::openTraceFile(options.traceFile);
    if (out == nullptr) return 2;
    headless::JsonTraceSink sink(out);
    // The sink is a local object writing to the open file, so it is installed only while the
    // desktop runs. It has to be taken out before fclose, or a later trace would go through it to
    // a closed file.
    setTraceSink(&sink);
    const int status = sdl::runDesktop(options, hooks);
    setTraceSink(nullptr);
    std::fclose(out);
    return status;
}

}  // namespace

// Looks for help before parsing, so --help or -h wins even beside an option the parser would
// refuse. After that a bad command line or a missing assets folder ends with status 2, before any
// game code has run.
int runEngine(int argc, char** argv, const GameHooks& hooks) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(argc, argv, options, &error)) {
        std::fprintf(stderr, "roomclean: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.assets.empty()) options.assets = ROOMCLEAN_DEFAULT_ASSETS;
    if (!isFolder(options.assets)) {
        std::fprintf(stderr, "roomclean: --assets %s: no such folder\n", options.assets.c_str());
        return 2;
    }
    // A person at the window gets a new game each launch; scripts repeat exactly.
    if (!options.headless && !options.seedGiven) options.seed = std::random_device{}();

    // Seeds and asset root are set before either face starts, because the calls below return only
    // once the game is over. Both generators get the same seed, so one --seed value fixes them
    // together.
    seedRandom(options.seed);
    seedEffectRandom(options.seed);
    setAssetRoot(options.assets);
    if (options.headless) return headless::runHarness(options, hooks);
    return runDesktopTraced(options, hooks);
}

}  // namespace eng
