#include "engine/web/files.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// Unwinds the frame (Asyncify) until the page has the files.
// clang-format off
EM_ASYNC_JS(void, roomclean_await_group, (const char* name), {
    await Module.bridge.loadGroup(UTF8ToString(name));
});
// clang-format on

namespace eng::web {

void awaitFiles(const std::string& group) { roomclean_await_group(group.c_str()); }

}  // namespace eng::web
