/*
 * Turns the text of a play script into ScriptCommand values and reports the first bad line by its
 * number. readScript loads the text from a file or standard input; ScriptReader::next then takes
 * one line at a time, drops its comment, looks its first word up in the command table and has
 * readArgs check the rest. checkScript and parseScript both drive that reader, so they accept the
 * same scripts.
 */
#include "engine/run/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/decimal.h"
#include "engine/files.h"

namespace eng::run {

namespace {

using Kind = ScriptCommand::Kind;

// The shape of a command's arguments, which decides the field readArgs fills: Seconds, Count and
// Code set number, Points fills points, the two texts set text. The messages for Seconds, Count
// and Code name wait, frames and key outright, so another command sharing one of those shapes
// needs its messages changed too.
enum class Args { None, Seconds, Count, Points, Code, OptionalText, Text };

struct Syntax {
    Kind kind;
    Args args;
};

const std::map<std::string, Syntax>& commands() {
    static const std::map<std::string, Syntax> table = {
        {"wait", {Kind::Wait, Args::Seconds}},
        {"frames", {Kind::Frames, Args::Count}},
        {"down", {Kind::Down, Args::Points}},
        {"move", {Kind::Move, Args::Points}},
        {"up", {Kind::Up, Args::Points}},
        {"cancel", {Kind::Cancel, Args::Points}},
        {"back", {Kind::Back, Args::None}},
        {"key", {Kind::Key, Args::Code}},
        {"reward", {Kind::Reward, Args::None}},
        {"background", {Kind::Background, Args::None}},
        {"foreground", {Kind::Foreground, Args::None}},
        {"dump", {Kind::Dump, Args::OptionalText}},
        {"flags", {Kind::Flags, Args::None}},
        {"setting", {Kind::Setting, Args::Text}},
        {"screenshot", {Kind::Screenshot, Args::Text}},
        {"quit", {Kind::Quit, Args::None}},
    };
    return table;
}

// Plain decimal numbers only (no hex, no inf or nan), whatever the locale.
bool toNumber(const std::string& word, double& out) {
    const char* begin = word.c_str();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    return parseDecimal(begin, end, out);
}

bool toWhole(const std::string& word, long long& out) {
    const char* begin = word.c_str();
    const char* end = begin + word.size();
    // from_chars takes a minus sign but no plus, so a plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole word has to be used up: "12x" stops at the x and is refused, as is a number too
    // large for long long.
    return begin != end && ec == std::errc() && ptr == end;
}

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A message quotes the script's own words short and as plain text.
constexpr std::size_t kLongestQuote = 160;

// Checks one command's arguments; returns what is wrong, or "" when fine.
std::string readArgs(const std::string& name, const Syntax& syntax, const std::vector<std::string>& words,
                     const std::string& rest, ScriptCommand& cmd) {
    const std::size_t n = words.size();
    switch (syntax.args) {
        case Args::None:
            return n == 0 ? "" : name + " takes no arguments";
        case Args::Seconds: {
            double s = 0;
            if (n != 1) return "wait takes one number of seconds";
            if (!toNumber(words[0], s)) return "wait: '" + words[0] + "' is not a number";
            // The range is tested before the conversion below, so llround never sees a value too
            // big for its result.
            if (s < 0 || s > kMaxWaitSeconds)
                return "wait: " + words[0] + " seconds is out of range (0 to 100000)";
            // Kept as sixtieths of a second, rounded to the nearest: 0.5 gives 30, 0.01 (0.6)
            // gives 1 and 0.008 (0.48) gives 0.
            cmd.number = std::llround(s * 60);
            return "";
        }
        case Args::Count:
            if (n != 1) return "frames takes one whole number";
            if (!toWhole(words[0], cmd.number)) return "frames: '" + words[0] + "' is not a whole number";
            if (cmd.number < 0 || cmd.number > kMaxFrames)
                return "frames: " + words[0] + " is out of range (0 to 6000000)";
            return "";
        case Args::Points:
            if (n == 0 || n % 2 != 0) return name + " takes pairs of coordinates X Y";
            // "down 10 20 30 40" stores the points (10, 20) and (30, 40), in the order written.
            for (std::size_t i = 0; i < n; i += 2) {
                double x = 0, y = 0;
                if (!toNumber(words[i], x)) return name + ": '" + words[i] + "' is not a number";
                if (!toNumber(words[i + 1], y)) return name + ": '" + words[i + 1] + "' is not a number";
                if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
                    return name + ": coordinate out of range";
                cmd.points.emplace_back(static_cast<float>(x), static_cast<float>(y));
            }
            return "";
        case Args::Code:
            if (n != 1) return "key takes one key code";
            if (!toWhole(words[0], cmd.number) || cmd.number < 0 || cmd.number > kMaxKeyCode)
                return "key: '" + words[0] + "' is not a key code (0 to 65535)";
            return "";
        case Args::OptionalText:
            cmd.text = rest;
            return "";
        case Args::Text:
            if (rest.empty())
                return name + " needs " + (syntax.kind == Kind::Setting ? "a key" : "a file name");
            cmd.text = rest;
            return "";
    }
    return "";
}

std::string lineTooLong(long long lineNo) {
    return "line " + std::to_string(lineNo) + ": longer than " + std::to_string(kMaxLineBytes) +
           " bytes, no command is";
}

}  // namespace

// True means cmd holds the next command. False means either the end of the script, with the error
// cleared, or a bad line, with the error set. A bad line also moves the reader to the end, so a
// further call would clear the message: callers stop at the first false.
bool ScriptReader::next(ScriptCommand& cmd, std::string* error) {
    while (at_ < text_.size()) {
        std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) end = text_.size();
        // Blank and comment lines count too, so the number matches what an editor shows.
        const int lineNo = ++lineNo_;
        // Measured before the line is copied, without its '\n' but with any '\r'.
        if (end - at_ > kMaxLineBytes) {
            if (error) *error = lineTooLong(lineNo);
            at_ = text_.size();
            return false;
        }
        std::string raw = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A # starts a comment wherever it stands, even inside a file name: "screenshot a#1.png"
        // leaves the text "a".
        const std::size_t hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;

        std::istringstream words(line);
        std::string name, w;
        words >> name;
        std::vector<std::string> args;
        while (words >> w) args.push_back(w);
        // Names, keys and file names may hold spaces: they are the rest of the line.
        const std::string rest = trim(line.substr(name.size()));

        auto fail = [&](const std::string& what) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + printable(what, kLongestQuote);
            at_ = text_.size();
            return false;
        };
        auto syntax = commands().find(name);
        if (syntax == commands().end()) return fail("unknown command '" + name + "'");
        // Starts from a fresh command, so the points or text of the one before do not carry over;
        // parseScript also hands in one it has just moved from.
        cmd = ScriptCommand{};
        cmd.kind = syntax->second.kind;
        cmd.line = lineNo;
        const std::string wrong = readArgs(name, syntax->second, args, rest, cmd);
        if (!wrong.empty()) return fail(wrong);
        return true;
    }
    if (error) error->clear();
    return false;
}

bool checkScript(const std::string& text, std::string* error) {
    ScriptReader reader(text);
    ScriptCommand cmd;
    std::string why;
    // The loop needs no body: why ends up empty at the end of the script and set at a bad line.
    while (reader.next(cmd, &why)) {
    }
    if (error) *error = why;
    return why.empty();
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error) {
    out.clear();
    ScriptReader reader(text);
    ScriptCommand cmd;
    std::string why;
    while (reader.next(cmd, &why)) out.push_back(std::move(cmd));
    if (error) *error = why;
    // All or nothing: the commands read before a bad line are dropped as well.
    if (!why.empty()) out.clear();
    return why.empty();
}

namespace {

// No script comes near this; an endless source (a device, a pipe that is
// never closed) is refused here instead of being read until memory runs out.
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

// Appends to text and measures lines from offset 0, so text has to come in empty. lineStart is an
// offset into the whole text, which lets a line spread over several buffers be measured in full.
bool readAll(std::istream& in, std::string& text, std::string& error) {
    char buf[1 << 16];
    long long lines = 0;        // ended so far
    std::size_t lineStart = 0;  // where the line being read starts
    // The last, partly filled read reports failure yet still delivers bytes, so gcount decides
    // whether there is more to handle; the read after it delivers none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const std::size_t from = text.size();
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Each line is measured as it arrives, the last one while it is unfinished.
        for (std::size_t at = text.find('\n', from);; at = text.find('\n', at + 1)) {
            const std::size_t end = at == std::string::npos ? text.size() : at;
            if (end - lineStart > kMaxLineBytes) {
                error = lineTooLong(lines + 1);
                return false;
            }
            if (at == std::string::npos) break;
            ++lines;
            lineStart = at + 1;
        }
        // Tested after each buffer, so the text passes the limit by at most one buffer (64 KiB).
        // This stops an endless source of short lines; one without line ends is stopped by the
        // line limit above.
        if (text.size() > kMaxScriptBytes) {
            error = "line " + std::to_string(lines + 1) + ": the script goes on past 64 MiB";
            return false;
        }
    }
    return true;
}

}  // namespace

bool readScript(const std::string& source, std::string& text, std::string& error) {
    if (source == "-") return readAll(std::cin, text, error);
    struct stat st {};
    const int statFailed = ::stat(source.c_str(), &st) != 0 ? errno : 0;
    std::ifstream in;
    // A directory is never opened, since some libraries open one without complaint and then read
    // nothing, which would pass for an empty script.
    if (statFailed == 0 && !S_ISDIR(st.st_mode)) in.open(source, std::ios::binary);
    if (!in.is_open()) {
        // The reason comes from the step that failed: stat's saved errno, EISDIR for a directory,
        // otherwise the errno left by the open.
        const int why = statFailed != 0 ? statFailed : S_ISDIR(st.st_mode) ? EISDIR : errno;
        error = "cannot read the script " + source + ": " + std::strerror(why);
        return false;
    }
    return readAll(in, text, error);
}

}  // namespace eng::run
