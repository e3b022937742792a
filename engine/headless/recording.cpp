#include "engine/headless/recording.h"

namespace eng::headless {

void RecordingAudio::play(int id, const std::string&, bool, float, float, float) { playing_.insert(id); }

void RecordingAudio::stop(int id) {
    playing_.erase(id);
    paused_.erase(id);
}

void RecordingAudio::stopAll() {
    playing_.clear();
    paused_.clear();
}

// Merges into the paused set instead of replacing it, so a second pause keeps the first one's ids.
// With 1 and 2 playing, pauseAll, play(3) and resumeAll leave 1, 2 and 3 playing.
void RecordingAudio::pauseAll() {
    paused_.insert(playing_.begin(), playing_.end());
    playing_.clear();
}

void RecordingAudio::resumeAll() {
    playing_.insert(paused_.begin(), paused_.end());
    paused_.clear();
}

namespace {
// The host activity's static calls, all "()V", on whatever class the game names.
const char* const kHostMethods[] = {"cacheInterstitial", "showInterstitial", "ApplovinInterstitial"};
}  // namespace

bool RecordingHost::findStaticMethod(const std::string&, const std::string& name,
                                     const std::string& signature, HostMethod& out) {
    if (absent_ || signature != "()V") return false;
    for (const char* known : kHostMethods) {
        if (name != known) continue;
        // Any non-null pointer would do: releaseClass tests it to count each reference down once,
        // however often it is called.
        out.classRef = this;
        out.methodRef = const_cast<char*>(known);
        out.name = name;
        ++openRefs_;
        return true;
    }
    return false;
}

void RecordingHost::callStaticVoid(const HostMethod& method) { calls_.push_back(method.name); }

void RecordingHost::releaseClass(HostMethod& method) {
    if (method.classRef == nullptr) return;
    method.classRef = nullptr;
    --openRefs_;
}

}  // namespace eng::headless
