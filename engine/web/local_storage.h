// The settings store's storage in the browser: one localStorage entry
// ("roomclean.settings", settings_json.h), which survives a reload. A damaged
// entry reads as empty, a value that is not a boolean is skipped, each with a
// log line; a browser that keeps no storage (private windows, quota) keeps
// the values for the session and says so once.
#pragma once

#include <map>
#include <string>

#include "engine/settings.h"

namespace eng::web {

class LocalStorage : public SettingsStorage {
public:
    std::map<std::string, bool> load() override;
    bool save(const std::map<std::string, bool>& values) override;

private:
    bool complainedOfSaving_ = false;
};

}  // namespace eng::web
