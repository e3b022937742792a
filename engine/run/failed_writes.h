// The files a run writes for the person who started it: the trace, a
// recording, pictures, the settings. A write that fails (a full disk, a closed pipe, a
// path that is not ours to write) is said on standard error, once per file,
// and the run ends with exit status 2 however well the rest went, so that a
// record cut short never passes for a whole one.
#pragma once

#include <set>
#include <string>

namespace eng::run {

class FailedWrites {
public:
    // "roomclean: cannot write <what> to <file>: <why>", the first time for `file`.
    void report(const std::string& what, const std::string& file, const std::string& why);
    bool any() const { return !files_.empty(); }
    // The run's own status, or 2 for a run that went well but lost a write.
    int exitStatus(int status) const { return status == 0 && any() ? 2 : status; }

private:
    std::set<std::string> files_;
};

// At the end of a run: the settings still being saved get a few seconds;
// what is not saved by then is a failed write of `file`.
void finishSavingSettings(const std::string& file, FailedWrites& failures);

}  // namespace eng::run
