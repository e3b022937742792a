#include "engine/audio.h"

#include <climits>

#include "engine/services.h"
#include "engine/trace.h"

namespace eng {

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const int id = nextId_;
    nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
    trace("sound",
          {{"file", file}, {"id", id}, {"loop", loop}, {"pitch", pitch}, {"pan", pan}, {"gain", gain}});
    if (device_ != nullptr) device_->play(id, assetPath(file), loop, pitch, pan, gain);
    return id;
}

void Audio::stopEffect(int id) {
    trace("stopEffect", {{"id", id}});
    if (device_ != nullptr) device_->stop(id);
}

void Audio::stopAllEffects() {
    trace("stopAllEffects");
    if (device_ != nullptr) device_->stopAll();
}

void Audio::pauseAllEffects() {
    trace("pauseAllEffects");
    if (device_ != nullptr) device_->pauseAll();
}

void Audio::resumeAllEffects() {
    trace("resumeAllEffects");
    if (device_ != nullptr) device_->resumeAll();
}

void Audio::pauseBackgroundMusic() {
    trace("pauseMusic");
    if (device_ != nullptr) device_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    trace("resumeMusic");
    if (device_ != nullptr) device_->resumeMusic();
}

}  // namespace eng
