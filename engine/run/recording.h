// The harness's stand-ins for the platform: an audio device that only keeps
// track of which effects play, and a host that answers the game's three
// calls without showing anything.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/host.h"

namespace eng::run {

class RecordingAudio : public AudioDevice {
public:
    void play(int id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }

    const std::set<int>& playing() const { return playing_; }
    const std::set<int>& paused() const { return paused_; }
    bool isMusicPaused() const { return musicPaused_; }

private:
    std::set<int> playing_, paused_;
    std::set<std::string> checked_;
    bool musicPaused_ = false;
};

class RecordingHost : public HostBridge {
public:
    // absent: every look-up fails, as on a device whose host lacks the methods.
    explicit RecordingHost(bool absent = false) : absent_(absent) {}
    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out) override;
    void callStaticVoid(const HostMethod& method) override;
    void releaseClass(HostMethod& method) override;

    const std::vector<std::string>& calls() const { return calls_; }
    int openClassRefs() const { return openRefs_; }

private:
    bool absent_;
    std::vector<std::string> calls_;
    int openRefs_ = 0;
};

}  // namespace eng::run
