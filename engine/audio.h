// Sound effects. Ids are non-zero and unique in the process; stopping an
// unknown or finished id does nothing. The device behind it is the
// platform's (a real mixer on the desktop, silence in the harness).
#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace eng {

// No effect comes near this; a bigger sound file is refused, not decoded.
inline constexpr std::size_t kMaxSoundFileBytes = std::size_t{8} << 20;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(int id, const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
};

class Audio {
public:
    static Audio& instance();
    void setDevice(AudioDevice* device) { device_ = device; }

    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    // A looped effect sounds until it is stopped, by its id or by stop-all;
    // true while this one has not been.
    bool isLooping(int id) const { return loops_.count(id) != 0; }
    void pauseAllEffects();
    void resumeAllEffects();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // No device, the next id 1, nothing looping (part of resetEngine).
    void reset();

private:
    AudioDevice* device_ = nullptr;
    int nextId_ = 1;
    std::set<int> loops_;
};

}  // namespace eng
