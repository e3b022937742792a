/*
 * Numbers sound effects, records the ones that loop, traces each play, stop, pause and resume
 * request, and passes it to the platform's device if one is set. Ids and loop records are kept the
 * same way with no device.
 */
#include "engine/audio.h"

#include <climits>

#include "engine/services.h"
#include "engine/trace.h"

namespace eng {

namespace {
void traced(const char* ev, AudioDevice* device, void (AudioDevice::*call)()) {
    trace(ev);
    if (device != nullptr) (device->*call)();
}
}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const int id = nextId_;
    // Going from INT_MAX back to 1 avoids signed overflow and keeps 0 and negative numbers from
    // being handed out.
    nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
    trace("sound",
          {{"file", file}, {"id", id}, {"loop", loop}, {"pitch", pitch}, {"pan", pan}, {"gain", gain}});
    // One-shot effects are not recorded, so isLooping answers false for them even while they
    // sound.
    if (loop) loops_.insert(id);
    if (device_ != nullptr) device_->play(id, assetPath(file), loop, pitch, pan, gain);
    return id;
}

void Audio::reset() {
    device_ = nullptr;
    nextId_ = 1;
    loops_.clear();
}

void Audio::stopEffect(int id) {
    loops_.erase(id);
    trace("stopEffect", {{"id", id}});
    if (device_ != nullptr) device_->stop(id);
}

void Audio::stopAllEffects() {
    loops_.clear();
    traced("stopAllEffects", device_, &AudioDevice::stopAll);
}

void Audio::pauseAllEffects() { traced("pauseAllEffects", device_, &AudioDevice::pauseAll); }

void Audio::resumeAllEffects() { traced("resumeAllEffects", device_, &AudioDevice::resumeAll); }

void Audio::pauseBackgroundMusic() { traced("pauseMusic", device_, &AudioDevice::pauseMusic); }

void Audio::resumeBackgroundMusic() { traced("resumeMusic", device_, &AudioDevice::resumeMusic); }

}  // namespace eng
