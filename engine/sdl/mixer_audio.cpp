#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/files.h"
#include "engine/services.h"

namespace eng::sdl {

namespace {
constexpr int kFirstChannels = 16;
// About 46 ms of sound a buffer: the sound thread wakes 21 times a second, not
// 43, and a tap still sounds at once to a child.
constexpr int kBufferFrames = 2048;
}  // namespace

SoundPlaces SoundPlaces::here() {
    SoundPlaces places;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string userDir =
        runtime != nullptr && *runtime != '\0' ? runtime : "/run/user/" + std::to_string(::getuid());
    places.files = {userDir + "/pulse/native", userDir + "/pipewire-0", "/run/pulse/native",
                    "/var/run/pulse/native", "/dev/dsp"};
    const char* server = std::getenv("PULSE_SERVER");
    places.serverNamed = server != nullptr && *server != '\0';
    return places;
}

bool hasSoundOutput(const SoundPlaces& places) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (places.serverNamed) return true;
    for (const std::string& file : places.files)
        if (fs::exists(file, ec)) return true;
    // ALSA names its playback devices pcmC<card>D<device>p.
    for (const auto& entry : fs::directory_iterator(places.alsaDevices, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open() {
    if (open_) return true;
    // A driver asked for by name is always tried.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if ((driver == nullptr || *driver == '\0') && !hasSoundOutput(SoundPlaces::here())) {
        log("audio", "no sound device here, playing silently");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio", std::string("no audio device, playing silently: ") + SDL_GetError());
            return false;
        }
        ownsSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_MP3);
    // Mixed as floats, which add up past full scale without clipping, so the
    // limiter at the end can bring an overlap down smoothly; the device gets
    // whatever format it wants from SDL.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, kBufferFrames) != 0) {
        log("audio", std::string("no audio device, playing silently: ") + Mix_GetError());
        Mix_Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 1 && format == AUDIO_F32SYS) {
        limiter_ = std::make_unique<PeakLimiter>(rate, channels);
        Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerAudio::limit, nullptr, this);
    } else {
        log("audio", "the mixer did not take float samples; overlapping sounds may clip");
    }
    open_ = true;
    return true;
}

// On the mixer's thread, over each finished buffer.
void MixerAudio::limit(int, void* stream, int bytes, void* self) {
    auto* audio = static_cast<MixerAudio*>(self);
    if (audio->limiter_)
        audio->limiter_->process(static_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void MixerAudio::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    channels_.clear();
    owners_.clear();
    Mix_CloseAudio();
    limiter_.reset();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    open_ = false;
}

Mix_Chunk* MixerAudio::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // Read through the same checks as every asset: a pipe or a device in a
    // sound's place would block the window or fill its memory.
    FileRead file = readCheckedFile(path, kMaxSoundFileBytes);
    if (file.status == FileRead::Status::Missing) file = readCheckedFile(assetPath(path), kMaxSoundFileBytes);
    Mix_Chunk* chunk = nullptr;
    if (!file.ok()) {
        reportBrokenAsset(path, "sound file " + file.why);
    } else {
        // The chunk holds the decoded sound; the file's bytes can go.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size())), 1);
        if (chunk == nullptr) reportBrokenAsset(path, Mix_GetError());
    }
    chunks_[path] = chunk;
    return chunk;
}

int MixerAudio::channelOf(int id) const {
    auto it = channels_.find(id);
    if (it == channels_.end()) return -1;
    const int channel = it->second;
    // The channel may have been handed to a newer effect since.
    return channel < static_cast<int>(owners_.size()) && owners_[channel] == id ? channel : -1;
}

void MixerAudio::play(int id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // the mixer has no pitch shift; the game plays everything at 1
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: grow the mixer rather than drop the sound.
        owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(owners_.size()) * 2)),
                       0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return;
    }
    if (channel >= static_cast<int>(owners_.size())) owners_.resize(static_cast<std::size_t>(channel) + 1, 0);
    for (auto it = channels_.begin(); it != channels_.end();)
        it = it->second == channel ? channels_.erase(it) : std::next(it);
    owners_[channel] = id;
    channels_[id] = channel;

    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    Mix_SetPanning(channel, left, right);  // 255/255 removes the panning effect
}

void MixerAudio::stop(int id) {
    const int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    owners_[channel] = 0;
    channels_.erase(id);
}

void MixerAudio::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(owners_.begin(), owners_.end(), 0);
    channels_.clear();
}

void MixerAudio::pauseAll() {
    if (open_) Mix_Pause(-1);
}

void MixerAudio::resumeAll() {
    if (open_) Mix_Resume(-1);
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool MixerAudio::isPlaying(int id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace eng::sdl
