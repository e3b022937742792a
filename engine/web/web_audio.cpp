/*
 * Plays the game's sounds on the page. Each device call goes first to the recording device in
 * checks_ and then, with the same arguments, to a small JavaScript function that passes it to
 * Module.bridge.sound. That object must exist before the first call.
 */
#include "engine/web/web_audio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, roomclean_sound_play, (int id, const char* path, int loop, float pitch, float pan, float gain), {
    Module.bridge.sound.play(id, UTF8ToString(path), loop !== 0, pitch, pan, gain);
});
EM_JS(void, roomclean_sound_stop, (int id), { Module.bridge.sound.stop(id); });
EM_JS(void, roomclean_sound_stop_all, (), { Module.bridge.sound.stopAll(); });
EM_JS(void, roomclean_sound_pause_all, (), { Module.bridge.sound.pauseAll(); });
EM_JS(void, roomclean_sound_resume_all, (), { Module.bridge.sound.resumeAll(); });
// clang-format on

namespace eng::web {

// The path crosses as a bare address, which UTF8ToString copies into a JavaScript string before
// the call returns, so the C++ string need not outlive it. The loop flag crosses as 0 or 1.
void WebAudio::play(int id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    checks_.play(id, path, loop, pitch, pan, gain);
    roomclean_sound_play(id, path.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

void WebAudio::stop(int id) {
    checks_.stop(id);
    roomclean_sound_stop(id);
}

void WebAudio::stopAll() {
    checks_.stopAll();
    roomclean_sound_stop_all();
}

void WebAudio::pauseAll() {
    checks_.pauseAll();
    roomclean_sound_pause_all();
}

void WebAudio::resumeAll() {
    checks_.resumeAll();
    roomclean_sound_resume_all();
}

}  // namespace eng::web
