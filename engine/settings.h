// The settings store: bool values by key. A missing key reads as the
// default. flush() makes the values durable through the storage behind it;
// a file-backed store writes a new file and renames it over the old one, so
// a crash never leaves half a file, and an unreadable file reads as empty.
// The faces save the file on a thread of its own (BackgroundFileStorage),
// so that a slow, full or locked disk never holds a frame up.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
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
    // At the end of a run: waits at most `wait` for saves still under way
    // (a storage that saves when asked has none). Returns why some of what
    // it was asked to save is not saved, or "" when all of it is.
    virtual std::string finish(std::chrono::milliseconds /*wait*/) { return ""; }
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
// writers that are gone are cleared. A save that changes no value writes
// nothing. A link is followed and its target updated. A path that holds
// anything but wholly a settings file (every line a setting or blank) is
// never replaced: a device, a pipe, a folder, a file too large or binary,
// another program's file that has a line or two like ours. The game then
// keeps its settings in memory and says so once; the good lines are read.
class FileStorage : public SettingsStorage {
public:
    explicit FileStorage(std::string path) : path_(std::move(path)) {}
    std::map<std::string, bool> load() override;
    // Saves at once, waiting a while for another window's save; what goes
    // wrong is logged.
    bool save(const std::map<std::string, bool>& changes) override;
    const std::string& path() const { return path_; }

    // How one save went, said to nobody.
    struct Outcome {
        // Busy: another program kept the folder's lock while keepWaiting() said to wait.
        enum class Kind { Saved, Refused, Busy, Failed } kind = Kind::Saved;
        // Failed: what went wrong. Refused: what the path holds, or "" when
        // load() found it out (and said so) before.
        std::string why;
    };
    // One save, for a caller on any thread: logs nothing, and waits for the
    // folder's lock only while keepWaiting() says so.
    Outcome write(const std::map<std::string, bool>& changes, const std::function<bool()>& keepWaiting);

private:
    void refuseToSave(const std::string& why);
    std::string path_;
    std::atomic<bool> refused_ = false;  // the path holds what is not ours to replace
    bool refusalSaid_ = false;
};

// A settings file saved off the frame loop, so that no frame waits on the
// disk. save() queues the changes and returns at once; a thread of its own
// writes them in the order given (changes queued while a write is under
// way go together into the next one, a key's later value winning) and,
// when a write fails (a full disk, a folder it may not write, another
// program holding the folder's lock), tries again a little later while the
// game goes on. It traces and logs nothing as it goes, so a run's trace is
// the same however the disk behaves: finish() says at the end what could
// not be saved. Where no thread can be started (a build without threads),
// each save is tried at once instead, never waiting for the lock, and what
// is left goes with the next one.
class BackgroundFileStorage : public SettingsStorage {
public:
    explicit BackgroundFileStorage(std::string path);
    // What is still queued is dropped: finish() first.
    ~BackgroundFileStorage() override;
    BackgroundFileStorage(const BackgroundFileStorage&) = delete;
    BackgroundFileStorage& operator=(const BackgroundFileStorage&) = delete;
    // The file's values, with the queued changes over them.
    std::map<std::string, bool> load() override;
    bool save(const std::map<std::string, bool>& changes) override;
    std::string finish(std::chrono::milliseconds wait) override;

    struct Queue;  // shared with the thread, which a hung disk may keep past this

private:
    std::shared_ptr<Queue> queue_;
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
    // At the end of a run: what was flushed and is not yet saved is given
    // at most `wait`. Returns why some of it could not be saved, or "".
    std::string finishSaving(std::chrono::milliseconds wait);

private:
    std::unique_ptr<SettingsStorage> storage_ = std::make_unique<MemoryStorage>();
    std::map<std::string, bool> values_;
    std::map<std::string, bool> unsaved_;
};

}  // namespace eng
