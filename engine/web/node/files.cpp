// In node the files are all there: awaiting a group only tells whoever
// watches (the site's maker, through a hook it installs) where a room's
// making begins, so it can tell which files are the room's.
#include "engine/web/files.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, roomclean_note_group, (const char* name), {
    if (typeof globalThis.roomcleanNoteGroup === 'function') globalThis.roomcleanNoteGroup(UTF8ToString(name));
});
// clang-format on

namespace eng::web {

void awaitFiles(const std::string& group) { roomclean_note_group(group.c_str()); }

}  // namespace eng::web
