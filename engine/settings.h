// The settings store: bool values by key. A missing key reads as the
// default. flush() makes the values durable through the storage behind it;
// a file-backed store writes a new file and renames it over the old one, so
// a crash never leaves half a file, and an unreadable file reads as empty.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace eng {

class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    virtual std::map<std::string, bool> load() = 0;
    // Writes `changes` onto what the storage holds now: a key that `changes`
    // does not name keeps its stored value (another writer's). False when
    // nothing was written.
    virtual bool save(const std::map<std::string, bool>& changes) = 0;
};

class MemoryStorage : public SettingsStorage {
public:
    std::map<std::string, bool> load() override { return saved_; }
    bool save(const std::map<std::string, bool>& changes) override {
        for (const auto& [key, value] : changes) saved_[key] = value;
        return true;
    }

private:
    std::map<std::string, bool> saved_;
};

// One "key true|false" line per value. Two windows of the game may share
// one file: a save takes a lock (on the file's folder), reads the file
// anew, writes its changes onto it, and renames the result over it; the
// temporary file carries the writer's process id, and only the leftovers of
// writers that are gone are cleared. A link is followed and its target
// updated. A path that holds anything but a settings file (a device, a pipe,
// a folder, a file too large, binary or with no setting in it) is never
// replaced: the game keeps its settings in memory and says so once. Lines
// that are not settings are logged and skipped; the good ones are kept.
class FileStorage : public SettingsStorage {
public:
    explicit FileStorage(std::string path) : path_(std::move(path)) {}
    std::map<std::string, bool> load() override;
    bool save(const std::map<std::string, bool>& changes) override;
    const std::string& path() const { return path_; }

private:
    void refuseToSave(const std::string& why);
    std::string path_;
    bool refused_ = false;  // the path holds what is not ours to replace
};

class Settings {
public:
    static Settings& instance();
    // Replaces the storage and reads its values.
    void setStorage(std::unique_ptr<SettingsStorage> storage);
    bool getBool(const std::string& key, bool defaultValue = false) const;
    void setBool(const std::string& key, bool value);
    // Saves what was set since the last save that got through; what a failed
    // save could not write is tried again at the next flush.
    void flush();
    // Re-reads the storage (another writer, such as the host, changed it);
    // values set and not yet saved stay as set.
    void reload();

private:
    std::unique_ptr<SettingsStorage> storage_ = std::make_unique<MemoryStorage>();
    std::map<std::string, bool> values_;
    std::map<std::string, bool> unsaved_;
};

}  // namespace eng
