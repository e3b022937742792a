#include "engine/run/failed_writes.h"

#include <chrono>
#include <cstdio>

#include "engine/settings.h"

namespace eng::run {

void FailedWrites::report(const std::string& what, const std::string& file, const std::string& why) {
    if (!files_.insert(file).second) return;
    std::fprintf(stderr, "roomclean: cannot write %s to %s: %s\n", what.c_str(), file.c_str(), why.c_str());
}

void finishSavingSettings(const std::string& file, FailedWrites& failures) {
    // Far longer than a small file takes to write, even on a busy disk; a
    // lock that another program holds is not waited out.
    constexpr auto kLongestWait = std::chrono::seconds(5);
    const std::string why = Settings::instance().finishSaving(kLongestWait);
    if (!why.empty()) failures.report("the settings", file, why);
}

}  // namespace eng::run
