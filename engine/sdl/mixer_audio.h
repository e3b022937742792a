// Sound effects through SDL2_mixer. Each file is decoded once and kept; a
// file that cannot be decoded is reported once and then plays nothing.
// The mix passes a peak limiter, so overlapping sounds never clip.
// Without an audio device everything is silent and nothing fails; where
// there is plainly none, the audio library is not even asked, since its
// probing prints its failures on standard error.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/sdl/peak_limiter.h"

struct Mix_Chunk;

namespace eng::sdl {

// Where sound can go on this machine: ALSA's device folder, and the sound
// servers' sockets (PulseAudio, PipeWire) and OSS's device.
struct SoundPlaces {
    std::string alsaDevices = "/dev/snd";
    std::vector<std::string> files;  // any one that exists will do
    bool serverNamed = false;        // PULSE_SERVER says where one is
    static SoundPlaces here();
};
// An ALSA playback device, a sound server or an OSS device.
bool hasSoundOutput(const SoundPlaces& places);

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
    static void limit(int channel, void* stream, int bytes, void* self);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: broken, already reported
    std::unordered_map<int, int> channels_;     // effect id -> channel
    std::vector<int> owners_;                   // channel -> effect id last started on it
    std::unique_ptr<PeakLimiter> limiter_;      // used on the mixer's thread
};

}  // namespace eng::sdl
