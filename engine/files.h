// Files that come from outside the game: the assets, the settings file, the
// files a script names. Whatever sits at such a path (a pipe, a device, a
// link to one, a file of gigabytes), opening it never blocks the game,
// never reads more than the caller's cap, and never writes anything but a
// regular file.
//
// Reading takes only a regular file (links are followed). The kind is
// checked before the file is opened, so a device is never even opened, and
// again on the open descriptor, so a pipe swapped in between is caught.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

struct FileRead {
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // the whole file, when Read
    std::string why;    // what went wrong, for a log line
    bool ok() const { return status == Status::Read; }
};

FileRead readCheckedFile(const std::string& path, std::size_t maxBytes);

// Opens `path` for writing a file that a script asked for: a new file, or an
// existing regular file that is empty or starts with `signature` (a picture
// replaces only an earlier picture). Never follows a link in the last
// place, never blocks. Returns the descriptor, truncated, or -1 and *why.
int openForReplacing(const std::string& path, const std::string& signature, std::string* why);

// Why a path given as a folder is none, in words for a message, found
// without opening it (links followed): "no such folder", "a file, not a
// folder", "a pipe, not a folder", "a character device, ..."; "" for a
// folder.
std::string whyNotAFolder(const std::string& path);

// write() until done; false on any error (a full disk, a closed pipe).
bool writeAll(int fd, const char* data, std::size_t size);

// Outside text (a script's line, a settings file's) as a message quotes it:
// at most `longest` bytes and then "...", control bytes written out as
// \xNN, so that it can neither flood nor drive a terminal.
std::string printable(const std::string& text, std::size_t longest);

}  // namespace eng
