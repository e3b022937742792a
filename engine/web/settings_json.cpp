/*
 * Turns the stored text into settings values and back. Parsing runs one forward pass: a reader
 * holds a position in the text, small helpers each step past what they recognise, and the object
 * loop sorts every entry into values, skipped keys or a count of keys that are not text. The first
 * misshapen piece ends the pass with a reason, and the values gathered so far are dropped.
 * Formatting writes the map as a compact object, escaping keys so that the reader gets the same
 * bytes back.
 */
#include "engine/web/settings_json.h"

#include <cstdint>

namespace eng::web {

namespace {

// A reader of just enough JSON: an object whose keys are strings and whose
// values are true, false or anything else well-formed (skipped).
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // Fills `out` as it goes, so on false it may already hold entries; the caller clears them. A
    // key given twice with booleans keeps the later one.
    bool object(StoredSettings& out) {
        word("\xEF\xBB\xBF");  // a byte-order mark, as some editors save text
        space();
        if (!eat('{')) return fail("not a JSON object");
        space();
        if (eat('}')) return end();
        for (;;) {
            std::string key;
            bool keyIsText = true;
            // Also runs after a comma, where a key must follow: {"a":true,} fails here because the
            // closing brace is no string.
            space();
            if (!string(&key, &keyIsText)) return fail("a key is not a string");
            space();
            if (!eat(':')) return fail("a key has no value");
            space();
            const bool yes = word("true"), no = !yes && word("false");
            if (!yes && !no && !value(0)) return fail("a value is not JSON");
            // Decided only once the value has been read past, so a skipped entry leaves the
            // position at the comma or brace that follows it.
            if (!keyIsText)
                ++out.keysNotText;
            else if (yes || no)
                out.values[key] = yes;
            else
                out.skipped.push_back(key);
            space();
            if (eat('}')) return end();
            if (!eat(',')) return fail("entries are not separated by commas");
        }
    }

    const std::string& why() const { return why_; }

private:
    static constexpr int kDeepest = 32;

    bool end() {
        space();
        return at_ == s_.size() || fail("text after the object");
    }
    // Returns false so that a caller can record the reason and give up in one statement.
    bool fail(const char* why) {
        if (why_.empty()) why_ = why;
        return false;
    }
    void space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }
    bool eat(char c) {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Moves only on a full match, so alternatives can be tried one after another from the same
    // place. Near the end of the text compare sees a shorter piece, which does not match.
    bool word(const char* w) {
        std::size_t n = 0;
        while (w[n] != '\0') ++n;
        if (s_.compare(at_, n, w) != 0) return false;
        at_ += n;
        return true;
    }
    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool unit(uint32_t& u) {
        if (at_ + 4 > s_.size()) return false;
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(s_[at_++]);
            if (h < 0) return false;
            u = u * 16 + static_cast<uint32_t>(h);
        }
        return true;
    }
    // \uDC00 to \uDFFF next: taken, its value in `low`; anything else is left.
    bool lowSurrogateNext(uint32_t& low) {
        // The three steps may move the position before one of them fails; going back lets the
        // string loop read that escape afresh.
        const std::size_t start = at_;
        if (eat('\\') && eat('u') && unit(low) && low >= 0xDC00 && low < 0xE000) return true;
        at_ = start;
        return false;
    }
    // Appends a code point as one to four bytes, the lead byte telling how many: 0xE9 becomes C3
    // A9, and 0x1F600 becomes F0 9F 98 80.
    static void utf8(uint32_t c, std::string& out) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // A string; its text goes to *out when given. Half of a surrogate pair
    // is well-formed JSON but no text: *isText turns false.
    bool string(std::string* out, bool* isText = nullptr) {
        if (!eat('"')) return false;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes of 0x80 and up, which carry UTF-8 text,
            // would otherwise count as below 0x20 and be refused.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                if (out) *out += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            // The two strings run in step: the letter at one index of `plain` stands for the
            // character at the same index of `meant`, so n gives a line feed.
            const char* plain = "\"\\/bfnrt";
            const char* meant = "\"\\/\b\f\n\r\t";
            bool known = false;
            for (int i = 0; plain[i] != '\0'; ++i)
                if (e == plain[i]) {
                    if (out) *out += meant[i];
                    known = true;
                }
            if (known) continue;
            uint32_t u = 0;
            if (e != 'u' || !unit(u)) return false;
            const bool high = u >= 0xD800 && u < 0xDC00, low = u >= 0xDC00 && u < 0xE000;
            uint32_t second = 0;
            if (high && lowSurrogateNext(second)) {
                // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                u = 0x10000 + ((u - 0xD800) << 10) + (second - 0xDC00);
            } else if (high || low) {
                // The half is left out and reading goes on to the closing quote, so that the rest
                // of the object can still be read.
                if (isText) *isText = false;
                continue;
            }
            if (out) utf8(u, *out);
        }
        return false;
    }
    // Only steps past the number; its size is never worked out, so a huge one cannot overflow.
    // Digits are required before a point, after it and after an exponent sign.
    bool number() {
        const std::size_t start = at_;
        eat('-');
        std::size_t digits = 0;
        while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_, ++digits;
        if (digits == 0) return false;
        if (eat('.')) {
            digits = 0;
            while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_, ++digits;
            if (digits == 0) return false;
        }
        if (eat('e') || eat('E')) {
            if (!eat('+')) eat('-');
            digits = 0;
            while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_, ++digits;
            if (digits == 0) return false;
        }
        return at_ > start;
    }
    // Any value, to be skipped.
    bool value(int depth) {
        // Bounds the recursion, so deeply nested text fails as damaged instead of using up the
        // stack. The outermost value is depth 0.
        if (depth > kDeepest) return false;
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '"') return string(nullptr);
        if (c == '{' || c == '[') {
            // Objects and arrays share this loop; they differ in the closing character and in the
            // key and colon read before each object value.
            const char close = c == '{' ? '}' : ']';
            ++at_;
            space();
            if (eat(close)) return true;
            for (;;) {
                space();
                if (c == '{') {
                    if (!string(nullptr)) return false;
                    space();
                    if (!eat(':')) return false;
                    space();
                }
                if (!value(depth + 1)) return false;
                space();
                if (eat(close)) return true;
                if (!eat(',')) return false;
            }
        }
        return word("true") || word("false") || word("null") || number();
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& s_;
    std::size_t at_ = 0;
    std::string why_;
};

void quote(const std::string& text, std::string& out) {
    out += '"';
    // Unsigned, so that bytes from 0x80 up do not turn negative, pass the test for control
    // characters and index kHex out of range.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

StoredSettings parseStoredSettings(const std::string& text) {
    StoredSettings out;
    Reader reader(text);
    out.readable = reader.object(out);
    if (!out.readable) {
        // An unreadable text must give no values at all, not the entries that came before the
        // damage.
        out.values.clear();
        out.skipped.clear();
        out.why = reader.why();
    }
    return out;
}

std::string formatStoredSettings(const std::map<std::string, bool>& values) {
    std::string out = "{";
    for (const auto& [key, value] : values) {
        // Only the opening brace is there before the first entry, so a size above 1 means an entry
        // precedes this one. An empty map gives {}.
        if (out.size() > 1) out += ',';
        quote(key, out);
        out += value ? ":true" : ":false";
    }
    return out + "}";
}

}  // namespace eng::web
