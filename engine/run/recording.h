// The quiet stand-ins for the platform that the harness, the players, the
// tests and the benchmarks plug in: an audio device that only keeps track of
// which effects play, and a host that answers the calls of the game's host
// vocabulary (eng::Host::vocabulary) without showing anything.
#pragma once

#include <set>
#include <string>
#include <utility>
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

// A host whose reward video is watched to the end at once: asked for, the
// reward is due before the next frame (the autoplay's host).
class RewardingHost : public HostBridge {
public:
    explicit RewardingHost(HostBridge& inner) : inner_(inner) {}
    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out) override;
    void callStaticVoid(const HostMethod& method) override;
    void releaseClass(HostMethod& method) override { inner_.releaseClass(method); }
    // True once after the video was asked for: the caller grants the
    // reward (eng::grantRewardVideo) when the host activity would.
    bool takeReward() { return std::exchange(rewardDue_, false); }

private:
    HostBridge& inner_;
    bool rewardDue_ = false;
};

}  // namespace eng::run
