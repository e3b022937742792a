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
    virtual bool save(const std::map<std::string, bool>& values) = 0;
};

class MemoryStorage : public SettingsStorage {
public:
    std::map<std::string, bool> load() override { return saved_; }
    bool save(const std::map<std::string, bool>& values) override {
        saved_ = values;
        return true;
    }

private:
    std::map<std::string, bool> saved_;
};

// One "key true|false" line per value.
class FileStorage : public SettingsStorage {
public:
    explicit FileStorage(std::string path) : path_(std::move(path)) {}
    std::map<std::string, bool> load() override;
    bool save(const std::map<std::string, bool>& values) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class Settings {
public:
    static Settings& instance();
    // Replaces the storage and reads its values.
    void setStorage(std::unique_ptr<SettingsStorage> storage);
    bool getBool(const std::string& key, bool defaultValue = false) const;
    void setBool(const std::string& key, bool value);
    void flush();
    // Re-reads the storage (another writer, such as the host, changed it).
    void reload();

private:
    std::unique_ptr<SettingsStorage> storage_ = std::make_unique<MemoryStorage>();
    std::map<std::string, bool> values_;
};

}  // namespace eng
