/*
 * POSIX file access for paths whose contents aren't known beforehand. Reading measures by path,
 * opens, measures the descriptor again and then counts bytes as they arrive, so a file that
 * changes in between is still held to the cap. Replacing inspects the old contents through the
 * same descriptor it later truncates and returns, which the caller fills, for instance with
 * writeAll, and closes. No state is kept between calls; failures come back as return values,
 * worded from errno where the system gave the reason.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

FileRead failed(FileRead::Status status, std::string why) {
    FileRead r;
    r.status = status;
    r.why = std::move(why);
    return r;
}

}  // namespace

FileRead readCheckedFile(const std::string& path, std::size_t maxBytes) {
    using Status = FileRead::Status;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return errno == ENOENT ? failed(Status::Missing, "not found")
                               : failed(Status::Unreadable, std::strerror(errno));
    if (!S_ISREG(before.st_mode)) return failed(Status::NotRegular, "not a regular file");
    if (static_cast<unsigned long long>(before.st_size) > maxBytes)
        return failed(Status::TooLarge, "too large (" + std::to_string(before.st_size) + " bytes)");

    // O_NONBLOCK keeps the open from waiting for a writer if a pipe took the name after stat,
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started by exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(Status::Unreadable, std::strerror(errno));
    struct stat now {};
    FileRead r;
    // What was opened may be another file than the one measured: a writer
    // that renames a new file over it (the settings of another window) is
    // no fault, but what is opened must still be a regular file of no more
    // than the cap.
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        r = failed(Status::NotRegular, "not a regular file");
    } else if (static_cast<unsigned long long>(now.st_size) > maxBytes) {
        r = failed(Status::TooLarge, "too large (" + std::to_string(now.st_size) + " bytes)");
    } else {
        r.status = Status::Read;
        // The size is only a hint for the allocation: the loop runs to end of file, so a file that
        // shrank still counts as Read, with the bytes it had.
        r.bytes.reserve(static_cast<std::size_t>(now.st_size));
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = failed(Status::Unreadable, std::strerror(errno));
                break;
            }
            if (n == 0) break;
            // It grew since it was measured.
            if (r.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                // With a cap of 100000, a first read of 65536 is kept; a second of 40000 would
                // make 105536, so the whole result is replaced and the bytes gathered so far go
                // with it.
                r = failed(Status::TooLarge, "too large (grows while it is read)");
                break;
            }
            r.bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return r;
}

std::string whyNotAFolder(const std::string& path) {
    struct stat st {};
    // ENOTDIR means an earlier part of the path is no folder, as in "a.txt/b" where a.txt is a
    // file.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such folder" : std::strerror(errno);
    const char* what = S_ISDIR(st.st_mode)    ? nullptr
                       : S_ISREG(st.st_mode)  ? "a file"
                       : S_ISFIFO(st.st_mode) ? "a pipe"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "something else";
    return what == nullptr ? "" : std::string(what) + ", not a folder";
}

int openForReplacing(const std::string& path, const std::string& signature, std::string* why) {
    auto refuse = [why](const std::string& what) {
        if (why) *why = what;
        return -1;
    };
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // O_EXCL fails on any existing name, even a dangling link, so a descriptor from here is a new,
    // empty file and needs no further checks.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return refuse(std::strerror(errno));
    // Read access is needed to compare the signature. O_TRUNC is left out so that a refused file
    // keeps its contents.
    fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0) return refuse(errno == ELOOP ? "a link, not a file" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    std::string head(signature.size(), '\0');
    const ssize_t n = ::read(fd, head.data(), head.size());
    // A file shorter than the signature is refused too: 3 bytes against a signature of 8 give n =
    // 3.
    if (st.st_size != 0 && (n != static_cast<ssize_t>(head.size()) || head != signature)) {
        ::close(fd);
        return refuse("already holds something else");
    }
    // The signature check moved the offset; without the seek, writing would start past the
    // beginning and leave a gap of zeros there.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        // Copied before close, which may change errno.
        const std::string what = std::strerror(errno);
        ::close(fd);
        return refuse(what);
    }
    return fd;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // write may take only part of the data, so each round resumes after the bytes already
        // accepted.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string printable(const std::string& text, std::size_t longest) {
    std::string out;
    for (unsigned char c : text) {
        // Tested before each byte, so text that just fits gets no dots: with longest 3, "abc"
        // stays whole and "abcd" gives "abc...".
        if (out.size() >= longest) return out + "...";
        // c is unsigned, so the bytes of UTF-8 letters (0x80 and up) don't compare as negative and
        // pass unchanged; a newline becomes \x0a.
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace eng
