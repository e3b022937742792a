// The window face in a program of its own (engine/native/window.h): this
// process becomes that program, with the same command line and the
// resources already found.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/native/window.h"
#include "engine/run/program_files.h"

namespace eng {

int runWindow(int argc, char** argv, const LaunchOptions& options, const GameHooks& hooks) {
    const std::string window = findCompanionProgram(programPath(argc > 0 ? argv[0] : nullptr),
                                                    hooks.windowProgram, hooks.installedWindowProgram);
    if (window.empty()) {
        std::fprintf(stderr,
                     "%s: the window program %s is missing beside this one; --headless plays without it\n",
                     hooks.name.c_str(), hooks.windowProgram.c_str());
        return 2;
    }
    // The window program may live elsewhere than this one: it is told where
    // the resources are (an --assets on the command line comes later and wins).
    std::vector<std::string> words{window, "--assets", options.assets};
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(window.c_str(), args.data());
    std::fprintf(stderr, "%s: cannot start the window program %s: %s\n", hooks.name.c_str(), window.c_str(),
                 std::strerror(errno));
    return 2;
}

}  // namespace eng
