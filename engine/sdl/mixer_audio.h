// Sound effects through SDL2_mixer. Each file is decoded once and kept; a
// file that cannot be decoded is reported once and then plays nothing.
// Without an audio device everything is silent and nothing fails.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace eng::sdl {

class MixerAudio : public AudioDevice {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the default output device; false (and silence) when there is none.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    void play(int id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void pauseMusic() override;
    void resumeMusic() override;

    // Whether the effect with this id is still sounding (or paused).
    bool isPlaying(int id) const;

private:
    Mix_Chunk* chunkFor(const std::string& path);
    int channelOf(int id) const;

    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: broken, already reported
    std::unordered_map<int, int> channels_;     // effect id -> channel
    std::vector<int> owners_;                   // channel -> effect id last started on it
};

}  // namespace eng::sdl
