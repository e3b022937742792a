#include "engine/web/local_storage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/services.h"
#include "engine/web/settings_json.h"

// The page's bridge (engine/web/page/page.js) owns the entry's name.
// clang-format off
EM_JS(char*, roomclean_settings_read, (), {
    const text = Module.bridge.settings.read();
    if (text === null || text === undefined) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const bytes = _malloc(size);
    stringToUTF8(text, bytes, size);
    return bytes;
});

EM_JS(int, roomclean_settings_write, (const char* text), {
    return Module.bridge.settings.write(UTF8ToString(text)) ? 1 : 0;
});
// clang-format on

constexpr const char* kWhere = "localStorage \"roomclean.settings\"";

namespace eng::web {

namespace {

// What the entry holds now: nothing (absent), its values, or damaged.
StoredSettings readEntry() {
    char* raw = roomclean_settings_read();
    if (raw == nullptr) {
        StoredSettings absent;
        absent.readable = true;
        return absent;
    }
    const std::string text(raw);
    std::free(raw);
    return parseStoredSettings(text);
}

}  // namespace

std::map<std::string, bool> LocalStorage::load() {
    const StoredSettings stored = readEntry();
    if (!stored.readable) {
        log("settings", std::string(kWhere) + ": damaged (" + stored.why + "), read as empty");
        return {};
    }
    for (const std::string& key : stored.skipped)
        log("settings", std::string(kWhere) + ": the value of \"" + key + "\" is not true or false, skipped");
    if (stored.keysNotText > 0)
        log("settings", std::string(kWhere) + ": " + std::to_string(stored.keysNotText) +
                            " entries whose keys are not text (half a surrogate pair), skipped");
    return stored.values;
}

// The changes go onto what the entry holds now, as another tab of the game
// may have written it meanwhile; a damaged entry is replaced by the changes.
bool LocalStorage::save(const std::map<std::string, bool>& changes) {
    std::map<std::string, bool> values = readEntry().values;
    for (const auto& [key, value] : changes) values[key] = value;
    if (roomclean_settings_write(formatStoredSettings(values).c_str()) != 0) return true;
    if (!complainedOfSaving_) log("settings", std::string(kWhere) + ": the browser keeps no settings here");
    complainedOfSaving_ = true;
    return false;
}

}  // namespace eng::web
