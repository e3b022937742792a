/*
 * Remembers each file whose write failed; the set silences repeat reports and turns exit status 0
 * into 2.
 */
#include "engine/run/failed_writes.h"

#include <cstdio>

namespace eng::run {

void FailedWrites::report(const std::string& what, const std::string& file, const std::string& why) {
    if (!files_.insert(file).second) return;
    std::fprintf(stderr, "roomclean: cannot write %s to %s: %s\n", what.c_str(), file.c_str(), why.c_str());
}

}  // namespace eng::run
