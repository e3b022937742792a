/*
 * Turns the command line into LaunchOptions and refuses what it cannot read exactly. One pass over
 * the arguments fills the fields, and the rules between options are checked after it, so their
 * order does not matter. After a refusal the fields read so far stay changed, so the caller should
 * not go on with them.
 */
#include "engine/launcher.h"

#include <charconv>
#include <cstring>
#include <string>

namespace eng {

namespace {

// Takes plain digits only: no sign, space or empty text. `out` may already hold the number when it
// is refused for being above `max`, so use it only after true.
bool toUnsigned(const std::string& s, unsigned long long max, unsigned long long& out) {
    // The largest 64-bit number has 20 digits. A 20-digit text can still be too large, and
    // from_chars then reports an error.
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && out <= max;
}

// "1136x640": whole pixels, each side between 1 and 100000.
bool toFrameSize(const std::string& s, Size& out) {
    // Splits at the first x: "1136x640" gives 1136 and 640. In "10x20x30" the second part is
    // "20x30", which the digit check refuses.
    const std::size_t x = s.find('x');
    unsigned long long w = 0, h = 0;
    if (x == std::string::npos || !toUnsigned(s.substr(0, x), 100000, w) ||
        !toUnsigned(s.substr(x + 1), 100000, h) || w == 0 || h == 0)
        return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

}  // namespace

bool parseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    bool scriptGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value of an option; "-" is a value (standard input), "--x" is not.
        auto value = [&](std::string& into) {
            // Advances the index only when a value is taken, so the loop does not read it again as
            // an option. `--trace --seed` fails here instead of naming a file "--seed".
            if (i + 1 >= argc) return false;
            const std::string v = argv[i + 1];
            if (v.empty() || (v.size() > 1 && v[0] == '-' && v[1] == '-')) return false;
            into = v;
            ++i;
            return true;
        };
        std::string v;
        if (arg == "--") {
            // Everything after "--" is kept unread for the game. This runs the index to the end,
            // so the outer loop stops too.
            for (++i; i < argc; ++i) out.extra.emplace_back(argv[i]);
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--no-host") {
            out.noHost = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--no-ads") {
            out.noAds = true;
        } else if (arg == "--script") {
            if (!value(out.script)) return fail("--script needs a file (or - for standard input)");
            scriptGiven = true;
        } else if (arg == "--trace") {
            if (!value(out.traceFile)) return fail("--trace needs a file");
        } else if (arg == "--assets") {
            if (!value(out.assets)) return fail("--assets needs a folder");
        } else if (arg == "--settings") {
            if (!value(out.settingsFile)) return fail("--settings needs a file");
        } else if (arg == "--record") {
            if (!value(out.recordFile)) return fail("--record needs a file");
        } else if (arg == "--seed") {
            unsigned long long seed = 0;
            // A value such as "-5" passes the value check, having a single dash, and is refused by
            // toUnsigned. The upper limit makes the cast to 32 bits lossless.
            if (!value(v) || !toUnsigned(v, 0xFFFFFFFFULL, seed))
                return fail("--seed needs a whole number from 0 to 4294967295");
            out.seed = static_cast<uint32_t>(seed);
            out.seedGiven = true;
        } else if (arg == "--frame-size") {
            if (!value(v) || !toFrameSize(v, out.frameSize))
                return fail("--frame-size needs WIDTHxHEIGHT in pixels, e.g. 1136x640");
        } else {
            return fail("unknown option " + arg);
        }
    }
    // Without a window something has to supply the input, so a script or autoplay is required; the
    // next check keeps the two from being combined.
    if (out.headless && !scriptGiven && !out.autoplay)
        return fail("--headless needs --script FILE (or - for standard input), or --autoplay");
    if (out.autoplay && scriptGiven) return fail("--autoplay plays by itself; it takes no --script");
    // The harness only reports the frame size; a window has to open at it.
    if (!out.headless &&
        (out.frameSize.width > kLargestWindowSide || out.frameSize.height > kLargestWindowSide))
        return fail("--frame-size: a window cannot open wider or taller than " +
                    std::to_string(kLargestWindowSide) + " pixels");
    return true;
}

}  // namespace eng
