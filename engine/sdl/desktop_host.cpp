/*
 * Spawns xdg-open for a checked address and keeps its pid in a shared list until a later reaping
 * pass collects it.
 */
#include "engine/sdl/desktop_host.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "engine/run/card_host.h"
#include "engine/services.h"

extern char** environ;

namespace eng::sdl {

namespace {

std::vector<pid_t> browsers;

}  // namespace

bool openInBrowser(const std::string& url) {
    if (!standin::isPlainWebAddress(url)) {
        log("desktop", "not opening an address that is not a plain web link: " + url);
        return false;
    }
    std::string program = "xdg-open";
    // argv needs writable char pointers, so the const url is copied; the copy must outlive the
    // spawn call.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        log("desktop", "could not start xdg-open for " + url);
        return false;
    }
    browsers.push_back(pid);
    log("desktop", "opening " + url);
    return true;
}

void reapBrowsers() {
    // With WNOHANG, waitpid gives 0 while the child runs, so that pid stays; an exited child's pid
    // or -1 drops the entry.
    browsers.erase(std::remove_if(browsers.begin(), browsers.end(),
                                  [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   browsers.end());
}

}  // namespace eng::sdl
