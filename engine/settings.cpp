#include "engine/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/services.h"
#include "engine/trace.h"

namespace eng {

namespace {

// A settings file holds a handful of lines; anything bigger is not ours.
constexpr off_t kMaxFileBytes = 1 << 20;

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

bool parseLines(const std::string& text, std::map<std::string, bool>& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) return false;
        const std::string value = line.substr(space + 1);
        if (value != "true" && value != "false") return false;
        std::string key;
        if (!unescapeKey(line.substr(0, space), key)) return false;
        out[key] = value == "true";
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A flush killed half way leaves its temporary file behind; the next flush
// that gets through clears such leftovers, so crashes do not pile them up.
void removeLeftoverTemporaries(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string prefix = target.filename().string() + ".tmp-";
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace

std::map<std::string, bool> FileStorage::load() {
    std::map<std::string, bool> values;
    // Non-blocking, so a pipe in the file's place cannot hold the launch up;
    // it is refused below as not a regular file.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // No file yet is the normal first launch.
        if (errno != ENOENT) complain(path_, std::string("cannot read: ") + std::strerror(errno));
        return values;
    }
    struct stat st {};
    std::string text;
    const char* problem = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else if (st.st_size > kMaxFileBytes) {
        problem = "too large to be a settings file";
    } else {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "read failed";
                break;
            }
            if (n == 0) break;
            text.append(buf, static_cast<std::size_t>(n));
            if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
                problem = "too large to be a settings file";
                break;
            }
        }
    }
    ::close(fd);
    // We never write an empty file (the title sets a key first), so an empty
    // one was cut short by something else.
    if (problem == nullptr && text.empty()) problem = "empty";
    if (problem == nullptr && text.find('\0') != std::string::npos) problem = "binary data";
    if (problem == nullptr && !parseLines(text, values)) problem = "corrupt";
    if (problem != nullptr) {
        complain(path_, std::string(problem) + "; starting with empty settings");
        values.clear();
    }
    return values;
}

bool FileStorage::save(const std::map<std::string, bool>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += escapeKey(key) + (value ? " true\n" : " false\n");

    namespace fs = std::filesystem;
    const fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    // Written beside the target and renamed over it: a crash leaves either
    // the old file or the new one, never half of one.
    std::string temp = path_ + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        complain(path_, std::string("cannot write: ") + std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path_.c_str()) != 0) {
        complain(path_, std::string("cannot write: ") + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    removeLeftoverTemporaries(target);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::setStorage(std::unique_ptr<SettingsStorage> storage) {
    storage_ = storage ? std::move(storage) : std::make_unique<MemoryStorage>();
    values_ = storage_->load();
}

bool Settings::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setBool(const std::string& key, bool value) {
    values_[key] = value;
    trace("setBool", {{"key", key}, {"value", value}});
}

void Settings::flush() {
    trace("flush");
    storage_->save(values_);
}

void Settings::reload() { values_ = storage_->load(); }

}  // namespace eng
