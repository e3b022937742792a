// Sound in the browser: the effects play through Web Audio (the page's
// bridge decodes each file once and plays it with the pitch, pan and gain
// the game asks). A missing or broken sound file is logged as the harness
// logs it, so a browser's trace reads like the harness's.
#pragma once

#include <string>

#include "engine/audio.h"
#include "engine/run/recording.h"

namespace eng::web {

class WebAudio : public AudioDevice {
public:
    void play(int id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

private:
    run::RecordingAudio checks_;
};

}  // namespace eng::web
