#include "engine/run/recording.h"

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/services.h"

namespace eng::run {

namespace {

// A sound file starts with an ID3 tag or an MPEG frame sync (or is a WAV or
// Ogg file); anything else would not play on a device either. Returns what
// is wrong, or "".
std::string soundProblem(const std::string& path) {
    const FileRead file = readCheckedFile(path, kMaxSoundFileBytes);
    if (!file.ok()) return "sound file " + file.why;
    const std::string& b = file.bytes;
    const bool sound =
        b.size() >= 4 &&
        (b.compare(0, 3, "ID3") == 0 || (static_cast<unsigned char>(b[0]) == 0xFF && (b[1] & 0xE0) == 0xE0) ||
         b.compare(0, 4, "RIFF") == 0 || b.compare(0, 4, "OggS") == 0);
    return sound ? "" : "not a sound file";
}

std::string assetName(const std::string& path) {
    const std::string& root = getAssetRoot();
    if (!root.empty() && path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0)
        return path.substr(root.size() + 1);
    return path;
}

}  // namespace

void RecordingAudio::play(int id, const std::string& path, bool, float, float, float) {
    // Checked once per file, so the harness logs a missing or broken sound
    // just as the desktop's mixer does.
    if (checked_.insert(path).second) {
        const std::string problem = soundProblem(path);
        if (!problem.empty()) reportBrokenAsset(assetName(path), problem);
    }
    playing_.insert(id);
}

void RecordingAudio::stop(int id) {
    playing_.erase(id);
    paused_.erase(id);
}

void RecordingAudio::stopAll() {
    playing_.clear();
    paused_.clear();
}

void RecordingAudio::pauseAll() {
    paused_.insert(playing_.begin(), playing_.end());
    playing_.clear();
}

void RecordingAudio::resumeAll() {
    playing_.insert(paused_.begin(), paused_.end());
    paused_.clear();
}

bool RecordingHost::findStaticMethod(const std::string&, const std::string& name,
                                     const std::string& signature, HostMethod& out) {
    if (absent_ || !Host::instance().vocabulary().has(name, signature)) return false;
    out.classRef = this;
    out.methodRef = nullptr;
    out.name = name;
    ++openRefs_;
    return true;
}

void RecordingHost::callStaticVoid(const HostMethod& method) { calls_.push_back(method.name); }

void RecordingHost::releaseClass(HostMethod& method) {
    if (method.classRef == nullptr) return;
    method.classRef = nullptr;
    --openRefs_;
}

bool RewardingHost::findStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, HostMethod& out) {
    return inner_.findStaticMethod(classPath, name, signature, out);
}

void RewardingHost::callStaticVoid(const HostMethod& method) {
    inner_.callStaticVoid(method);
    if (method.name == Host::instance().vocabulary().rewardVideo) rewardDue_ = true;
}

}  // namespace eng::run
