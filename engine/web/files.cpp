#include "engine/web/files.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// Unwinds the frame (Asyncify) until the page has the files.
EM_ASYNC_JS(void, roomclean_await_group, (const char* name), {
    await Module.bridge.loadGroup(UTF8ToString(name));
});


namespace eng::web {

void awaitFiles(const std::string& group) { roomclean_await_group(group.c_str()); }

}  // namespace eng::web
