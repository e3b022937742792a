#include "engine/settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/services.h"
#include "engine/trace.h"

namespace eng {

namespace {

// A settings file holds a handful of lines; anything bigger is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

void complain(const std::string& path, const std::string& what) { log("settings", path + ": " + what); }

// Keys are written with spaces, line breaks and backslashes escaped, so no
// key can split or add a line.
std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool unescapeKey(const std::string& text, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            key += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\':
                key += '\\';
                break;
            case 's':
                key += ' ';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 't':
                key += '\t';
                break;
            default:
                return false;
        }
    }
    return true;
}

// What a settings path holds.
struct Contents {
    enum class Kind { Nothing, Settings, Foreign } kind = Kind::Nothing;
    std::map<std::string, bool> values;  // also of a Foreign file that has lines like ours
    std::string why;                     // Foreign: what it is instead; Settings: "empty" for an empty file
    std::vector<std::string> skipped;    // the first lines that are not settings, as "line N: 'text'"
    long long skippedCount = 0;
};

// Every well-formed line counts; the others are noted and skipped, so one
// damaged line costs only itself.
void parseLines(const std::string& text, Contents& out) {
    constexpr std::size_t kSkippedQuoted = 3, kLongestQuote = 60;
    std::size_t start = 0;
    for (long long lineNo = 1; start < text.size(); ++lineNo) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank
        if (line.back() == '\r') line.pop_back();
        const std::size_t space = line.find(' ');
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        std::string key;
        if ((value == "true" || value == "false") && unescapeKey(line.substr(0, space), key)) {
            out.values[key] = value == "true";
            continue;
        }
        if (out.skipped.size() < kSkippedQuoted)
            out.skipped.push_back("line " + std::to_string(lineNo) + ": '" + printable(line, kLongestQuote) +
                                  "'");
        ++out.skippedCount;
    }
}

Contents readContents(const std::string& path) {
    Contents c;
    const FileRead file = readCheckedFile(path, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) return c;  // the first launch
    if (!file.ok()) {
        c.kind = Contents::Kind::Foreign;
        c.why = file.why;
        return c;
    }
    // A text file of ours never holds a zero byte.
    if (file.bytes.find('\0') != std::string::npos) {
        c.kind = Contents::Kind::Foreign;
        c.why = "binary data, not a settings file";
        return c;
    }
    parseLines(file.bytes, c);
    if (c.values.empty() && c.skippedCount > 0) {
        c.kind = Contents::Kind::Foreign;
        c.why = "no setting in it, not a settings file";
        return c;
    }
    // Another program's file (a configuration's "debug: true" reads as a
    // setting) loses what is not a setting when it is replaced: never.
    if (c.skippedCount > 0) {
        c.kind = Contents::Kind::Foreign;
        c.why = "not wholly a settings file";
        return c;
    }
    c.kind = Contents::Kind::Settings;
    if (file.bytes.empty()) c.why = "empty";
    return c;
}

// Where a save goes: through every link to the file it names, so that the
// link stays and its target is updated.
bool followLinks(const std::string& path, std::filesystem::path& target) {
    namespace fs = std::filesystem;
    constexpr int kMostLinks = 40;
    fs::path at(path);
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            target = at;
            return true;
        }
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return false;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return false;
}

// Saves from several windows take turns on the settings file's folder. A
// writer stopped in the middle of a save holds the others only as long as
// they choose to wait.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, const std::function<bool()>& keepWaiting) {
        constexpr auto kFirstPause = std::chrono::milliseconds(1),
                       kLongestPause = std::chrono::milliseconds(50);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder we cannot open to lock is one no other window can lock either.
        if (fd_ < 0) return;
        auto pause = kFirstPause;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks on this disk: save alone
            if (!keepWaiting()) {
                held_ = true;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, kLongestPause);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // and with it the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Another program kept it.
    bool heldElsewhere() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

std::string temporaryPrefix(const std::filesystem::path& target) {
    return target.filename().string() + ".tmp-";
}

// A save killed half way leaves its temporary file behind. Each is named
// after its writer's process and cleared once that process is gone, never
// while its writer may still be at it.
void removeLeftoverTemporaries(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long long pid = 0;
        const char* last = name.c_str() + name.size();
        const auto [ptr, err] = std::from_chars(name.c_str() + prefix.size(), last, pid);
        if (err != std::errc() || ptr != last || pid <= 0 || pid > INT_MAX || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its writer lives
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void FileStorage::refuseToSave(const std::string& why) {
    refused_ = true;
    if (refusalSaid_) return;
    refusalSaid_ = true;
    complain(path_, why + "; settings will not be saved");
}

std::map<std::string, bool> FileStorage::load() {
    const Contents c = readContents(path_);
    // Where some lines are settings, the others are named: the file is
    // damaged, or someone else's.
    if (!c.values.empty()) {
        for (const std::string& line : c.skipped) complain(path_, line + " is not a setting, skipped");
        const long long unquoted = c.skippedCount - static_cast<long long>(c.skipped.size());
        if (unquoted > 0)
            complain(path_, std::to_string(unquoted) + " more lines that are not settings skipped");
    }
    if (c.kind == Contents::Kind::Foreign) {
        refuseToSave(c.why);
        return c.values;
    }
    // We never write an empty file (the title sets a key first), so an empty
    // one was cut short by something else.
    if (!c.why.empty()) complain(path_, c.why + "; starting with empty settings");
    return c.values;
}

bool FileStorage::save(const std::map<std::string, bool>& changes) {
    constexpr auto kLongestWait = std::chrono::seconds(20);
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    const Outcome out = write(changes, [giveUp] { return std::chrono::steady_clock::now() < giveUp; });
    switch (out.kind) {
        case Outcome::Kind::Saved:
            return true;
        case Outcome::Kind::Refused:
            if (!out.why.empty()) refuseToSave(out.why);
            return false;
        case Outcome::Kind::Busy:
            complain(path_, "another window is still saving; trying again at the next save");
            return false;
        case Outcome::Kind::Failed:
            complain(path_, "cannot write: " + out.why);
            return false;
    }
    return false;
}

FileStorage::Outcome FileStorage::write(const std::map<std::string, bool>& changes,
                                        const std::function<bool()>& keepWaiting) {
    namespace fs = std::filesystem;
    using Kind = Outcome::Kind;
    if (refused_) return {Kind::Refused, ""};
    fs::path target;
    if (!followLinks(path_, target)) return {Kind::Failed, "a loop of links"};
    if (!target.has_parent_path()) target = fs::path(".") / target;
    const fs::path folder = target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);

    const FolderLock lock(folder, keepWaiting);
    if (lock.heldElsewhere()) return {Kind::Busy, "another program holds the lock on its folder"};
    // Onto what the file holds now: another window may have saved since.
    Contents now = readContents(target.string());
    if (now.kind == Contents::Kind::Foreign) {
        refused_ = true;
        return {Kind::Refused, now.why};
    }
    const std::map<std::string, bool> before = now.values;
    for (const auto& [key, value] : changes) now.values[key] = value;
    // What is stored already costs no write (and no wait on the disk); what
    // killed writers left is still cleared.
    if (now.kind == Contents::Kind::Settings && now.values == before) {
        removeLeftoverTemporaries(target);
        return {Kind::Saved, ""};
    }
    std::string text;
    for (const auto& [key, value] : now.values) text += escapeKey(key) + (value ? " true\n" : " false\n");

    // Written beside the target and renamed over it: a crash leaves either
    // the old file or the new one, never half of one.
    const fs::path temp = folder / (temporaryPrefix(target) + std::to_string(::getpid()));
    ::unlink(temp.c_str());  // left by a writer long gone that had our process id
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {Kind::Failed, std::strerror(errno)};
    // The new file keeps the old one's permissions, and, saved by root, its owner.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
    } else {
        ::fchmod(fd, 0644);
    }
    const bool written = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(!written ? writeError : errno);
        ::unlink(temp.c_str());
        return {Kind::Failed, why};
    }
    syncFolder(folder);
    removeLeftoverTemporaries(target);
    return {Kind::Saved, ""};
}

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::setStorage(std::unique_ptr<SettingsStorage> storage) {
    storage_ = storage ? std::move(storage) : std::make_unique<MemoryStorage>();
    values_ = storage_->load();
    unsaved_.clear();
}

bool Settings::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setBool(const std::string& key, bool value) {
    values_[key] = value;
    unsaved_[key] = value;
    trace("setBool", {{"key", key}, {"value", value}});
}

void Settings::flush() {
    trace("flush");
    if (!unsaved_.empty() && storage_->save(unsaved_)) unsaved_.clear();
}

void Settings::reload() {
    values_ = storage_->load();
    for (const auto& [key, value] : unsaved_) values_[key] = value;
}

std::string Settings::finishSaving(std::chrono::milliseconds wait) { return storage_->finish(wait); }

}  // namespace eng
