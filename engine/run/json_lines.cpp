/*
 * Builds the trace's JSON lines and writes them to a stream. A JsonLine collects its text in one
 * string, opened with the director's time and frame count; its appending methods put the comma and
 * name in through key(), then the value through formatNumber or quoteJSON. JsonTraceSink::event
 * makes such a line from its fields and passes it to write(). The first failure sets failed_,
 * which stops later writes and is what close() answers with.
 */
#include "engine/run/json_lines.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/director.h"

namespace eng::run {

// Four decimals are written, then cut back: 2.5 goes from "2.5000" to "2.5", and 100 from
// "100.0000" to "100." to "100". The point stops the loop, so zeros before it survive.
std::string formatNumber(double v) {
    if (!std::isfinite(v)) return "null";
    // As "%.4f" writes it (both round the exact value), without printf's cost.
    char buf[400];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // The browser build's libc++ has no floating-point to_chars.
    std::string s(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.4f", v)));
#else
    // The largest double has 309 digits before the point; with sign, point and four decimals that
    // is 315 characters, so the buffer cannot run out and r.ec needs no look.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string s(buf, r.ptr);
#endif
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and ends up here as "-0".
    if (s == "-0") s = "0";
    return s;
}

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not valid:
// overlong forms, surrogates and code points past U+10FFFF are not, since a
// JSON reader would refuse the whole line for them.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so 2. A continuation byte (0x80
    // to 0xBF) matches none and gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits. For C3 A9 that is 0xC3 & 0x1F = 3, and the loop makes it
    // (3 << 6) | 0x29 = 0xE9.
    uint32_t code = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next >> 6) != 0x2) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, indexed by n; C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string quoteJSON(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // for a control character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else if (c >= 0x80) {
            const std::size_t n = utf8Length(text, i);
            // Bytes that are not UTF-8 (a file name from a foreign disk) stay readable.
            if (n == 0) {
                // Only one byte is skipped, so a valid sequence right after a bad byte is still
                // found; a three-byte sequence cut after two bytes gives two replacement marks.
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(text, i, n);
            i += n;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "\"";
}

JsonLine::JsonLine(const char* ev) {
    const Director& d = Director::instance();
    // The object stays open here; str() closes it on a copy, so fields can still be added
    // afterwards.
    body_ = "{\"t\":" + formatNumber(d.getTotalTime()) + ",\"f\":" + std::to_string(d.getFrameCount()) +
            ",\"ev\":" + quoteJSON(ev);
}

JsonLine& JsonLine::key(const char* k) {
    body_ += ',';
    body_ += quoteJSON(k);
    body_ += ':';
    return *this;
}

JsonLine& JsonLine::number(const char* k, double v) {
    key(k).body_ += formatNumber(v);
    return *this;
}

JsonLine& JsonLine::integer(const char* k, long long v) {
    key(k).body_ += std::to_string(v);
    return *this;
}

JsonLine& JsonLine::text(const char* k, const std::string& v) {
    key(k).body_ += quoteJSON(v);
    return *this;
}

JsonLine& JsonLine::boolean(const char* k, bool v) {
    key(k).body_ += v ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::numbers(const char* k, const std::vector<double>& v) {
    key(k).body_ += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) body_ += ',';
        body_ += formatNumber(v[i]);
    }
    body_ += ']';
    return *this;
}

JsonLine& JsonLine::field(const TraceField& f) {
    struct Writer {
        JsonLine& line;
        const char* k;
        void operator()(bool v) const { line.boolean(k, v); }
        void operator()(long long v) const { line.integer(k, v); }
        void operator()(double v) const { line.number(k, v); }
        void operator()(const std::string& v) const { line.text(k, v); }
    };
    // The type held in the value picks the Writer overload, and so the JSON form.
    std::visit(Writer{*this, f.key}, f.value);
    return *this;
}

std::FILE* openTraceFile(const std::string& file, FailedWrites& failures) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) {
        failures.report("the trace", file, std::strerror(errno));
        return nullptr;
    }
    // setvbuf must come before any other operation on the stream.
    std::setvbuf(out, nullptr, _IOLBF, 1 << 16);
    return out;
}

std::FILE* traceToStandardOutput() {
    std::setvbuf(stdout, nullptr, _IOLBF, 1 << 16);
    return stdout;
}

void JsonTraceSink::event(const char* ev, std::initializer_list<TraceField> fields) {
    JsonLine line(ev);
    for (const TraceField& f : fields) line.field(f);
    write(line);
}

void JsonTraceSink::write(const JsonLine& line) {
    if (failed_ || out_ == nullptr) return;
    const std::string s = line.str();
    if (std::fwrite(s.data(), 1, s.size(), out_) != s.size() || std::ferror(out_)) fail();
}

void JsonTraceSink::flush() {
    if (!failed_ && out_ != nullptr && std::fflush(out_) != 0) fail();
}

bool JsonTraceSink::close() {
    flush();
    // The test of failed_ comes last so that fclose runs even after a failed write, while the
    // failure is still reported once. A second close() finds out_ null and just repeats the
    // result.
    if (out_ != nullptr && out_ != stdout && std::fclose(out_) != 0 && !failed_) fail();
    out_ = nullptr;
    return !failed_;
}

void JsonTraceSink::fail() {
    failed_ = true;
    if (failures_ != nullptr) failures_->report("the trace", file_, std::strerror(errno));
}

}  // namespace eng::run
