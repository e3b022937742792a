// Keeps the mixed sound under full scale, whatever overlaps: two chimes
// started in the same frame add up to twice the height of one. The gain
// falls at once to what the loudest sample of a frame allows and comes back
// over a tenth of a second, so a single sound passes untouched and an
// overlap is turned down for as long as it lasts, never clipped.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng::sdl {

class PeakLimiter {
public:
    // The loudest a sample may come out: 0.5 dB under full scale.
    static constexpr float kCeiling = 0.944f;
    static constexpr float kReleaseSeconds = 0.1f;

    PeakLimiter(int sampleRate, int channels)
        : channels_(std::max(1, channels)),
          recovery_(1.0f -
                    std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

    // `count` interleaved samples (whole frames of all channels), changed in place.
    void process(float* samples, int count) {
        const int frames = count / channels_;
        for (int f = 0; f < frames; ++f) {
            float* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
            float peak = 0;
            for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
            const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
            gain_ = std::min(allowed, gain_ + (1.0f - gain_) * recovery_);
            for (int c = 0; c < channels_; ++c) frame[c] *= gain_;
        }
    }
    float gain() const { return gain_; }

private:
    int channels_;
    float recovery_;
    float gain_ = 1;
};

}  // namespace eng::sdl
