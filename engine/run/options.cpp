#include "engine/run/options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace eng {

namespace {

// Accepts digits only, so signs, spaces and an empty string are refused, while leading zeros pass.
// Twenty characters is the length of the largest 64-bit value.
bool toUnsigned(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Twenty nines pass the length check but overflow, which from_chars reports through ec. A
    // number above max has already been stored in `out`, so callers pass a local and use it only
    // on success.
    return ec == std::errc() && ptr == s.data() + s.size() && out <= max;
}

// "1136x640": whole pixels, each side between 1 and 100000.
bool toFrameSize(const std::string& s, Size& out) {
    // Splits at the first 'x': "1x2x3" leaves "2x3" for the height, which the digit check refuses.
    const std::size_t x = s.find('x');
    unsigned long long w = 0, h = 0;
    if (x == std::string::npos || !toUnsigned(s.substr(0, x), 100000, w) ||
        !toUnsigned(s.substr(x + 1), 100000, h) || w == 0 || h == 0)
        return false;
    // Sides up to 100000 are exact in a float.
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// One row per option: the parser matches these names and --help lists these
// rows, so an option cannot be taken without being listed. A row stores its
// value in `text`, sets `flag`, or hands the value to `parse`.
struct OptionRow {
    const char* name;
    // Also steers the parser: when set, the next argument is consumed as the value.
    const char* value = nullptr;  // what follows the option in --help; nullptr: takes none
    const char* help = nullptr;   // '\n' starts a continuation line; nullptr: an alias
    std::string LaunchOptions::*text = nullptr;
    bool LaunchOptions::*flag = nullptr;
    bool (*parse)(LaunchOptions& out, const std::string& value) = nullptr;  // false: not a value
    // Required in every row with a value that the loop looks up, because fail() builds a
    // std::string from it and a null pointer is not allowed there.
    const char* badValue = nullptr;  // the message when the value is missing or wrong
};

bool parseSeed(LaunchOptions& o, const std::string& v) {
    unsigned long long seed = 0;
    if (!toUnsigned(v, 0xFFFFFFFFULL, seed)) return false;
    o.seed = static_cast<uint32_t>(seed);
    // Tells an explicit "--seed 1" from the default, which is also 1.
    o.seedGiven = true;
    return true;
}

bool parseFrameSize(LaunchOptions& o, const std::string& v) { return toFrameSize(v, o.frameSize); }

const OptionRow kOptionRows[] = {
    {.name = "--headless",
     .help = "no window: play a script on a simulated clock, write a trace",
     .flag = &LaunchOptions::headless},
    {.name = "--script",
     .value = "FILE",
     .help = "the script to play (- for standard input); needed with --headless",
     .text = &LaunchOptions::script,
     .badValue = "--script needs a file (or - for standard input)"},
    {.name = "--trace",
     .value = "FILE",
     .help = "write the trace there instead of standard output",
     .text = &LaunchOptions::traceFile,
     .badValue = "--trace needs a file"},
    {.name = "--seed",
     .value = "N",
     .help = "seed of the random generator (headless default 1)",
     .parse = parseSeed,
     .badValue = "--seed needs a whole number from 0 to 4294967295"},
    {.name = "--frame-size",
     .value = "WxH",
     .help = "the device frame size in pixels (default 1024x768)",
     .parse = parseFrameSize,
     .badValue = "--frame-size needs WIDTHxHEIGHT in pixels, e.g. 1136x640"},
    {.name = "--assets",
     .value = "DIR",
     .help = "folder of images, sounds and particle files (default: the resources\n"
             "installed beside the program, or the project's resources/ in a build)",
     .text = &LaunchOptions::assets,
     .badValue = "--assets needs a folder"},
    {.name = "--settings",
     .value = "FILE",
     .help = "back the settings store by this file",
     .text = &LaunchOptions::settingsFile,
     .badValue = "--settings needs a file"},
    {.name = "--no-host", .help = "every host method look-up fails", .flag = &LaunchOptions::noHost},
    {.name = "--ads",
     .help = "show the stand-in advertisements of the window's host (off unless given)",
     .flag = &LaunchOptions::ads},
    {.name = "--no-ads",
     .help = "no stand-in advertisements, even with --ads",
     .flag = &LaunchOptions::noAds},
    {.name = "--record",
     .value = "FILE",
     .help = "write the input there as a script",
     .text = &LaunchOptions::recordFile,
     .badValue = "--record needs a file"},
    {.name = "--autoplay",
     .help = "the game plays itself through every room (with --headless:\n"
             "exit 0 once every room is clean, else 1)",
     .flag = &LaunchOptions::autoplay},
    {.name = "--version", .help = "print the version and stop", .flag = &LaunchOptions::showVersion},
    {.name = "--help", .help = "print this and stop (also -h)", .flag = &LaunchOptions::showHelp},
    {.name = "-h", .flag = &LaunchOptions::showHelp},
    // Taken by the parser's loop itself.
    {.name = "--", .value = "ARGS...", .help = "the rest goes to the game as it is"},
};

// Matches whole names only, so "--seed=5" finds no row and is reported as unknown; the value has
// to be a separate argument.
const OptionRow* findRow(const std::string& name) {
    for (const OptionRow& row : kOptionRows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

bool parseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error,
                        std::span<const GameCommand> commands) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // --help, --version and the game's commands win over everything else on
    // the line, even a bad option: the first one found before `--`.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const OptionRow* row = findRow(argv[i]);
        if (row != nullptr &&
            (row->flag == &LaunchOptions::showHelp || row->flag == &LaunchOptions::showVersion)) {
            out.*row->flag = true;
            return true;
        }
        for (const GameCommand& command : commands)
            if (command.name == argv[i]) {
                out.command = command.name;
                return true;
            }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            for (++i; i < argc; ++i) out.extra.emplace_back(argv[i]);
            break;
        }
        const OptionRow* row = findRow(arg);
        if (row == nullptr) return fail("unknown option " + arg);
        std::string value;
        if (row->value != nullptr) {
            // "-" is a value (standard input), "--x" is not.
            if (i + 1 >= argc) return fail(row->badValue);
            value = argv[i + 1];
            if (value.empty() || (value.size() > 1 && value[0] == '-' && value[1] == '-'))
                return fail(row->badValue);
            ++i;
        }
        if (row->text != nullptr) out.*row->text = value;
        if (row->flag != nullptr) out.*row->flag = true;
        if (row->parse != nullptr && !row->parse(out, value)) return fail(row->badValue);
    }
    const bool scriptGiven = !out.script.empty();
    if (out.headless && !scriptGiven && !out.autoplay)
        return fail("--headless needs --script FILE (or - for standard input), or --autoplay");
    if (out.autoplay && scriptGiven) return fail("--autoplay plays by itself; it takes no --script");
    // A window has to open at the frame size; the harness opens none, but
    // its screenshots are frames of that size, so it holds to the same.
    if (out.frameSize.width > kLargestFrameSide || out.frameSize.height > kLargestFrameSide)
        return fail("--frame-size: a frame cannot be wider or taller than " +
                    std::to_string(kLargestFrameSide) + " pixels, the largest window there is");
    return true;
}

std::string launchUsage(const std::string& program, const std::string& gameUsage,
                        std::span<const GameCommand> commands) {
    static constexpr std::size_t kHelpColumn = 24;
    std::string text = "usage: " + program + " [options]\n";
    auto line = [&text](std::string head, const char* help) {
        head.resize(std::max(head.size() + 2, kHelpColumn), ' ');
        text += head;
        for (const char* c = help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') text += std::string(kHelpColumn, ' ');
        }
        text += '\n';
    };
    for (const OptionRow& row : kOptionRows) {
        if (row.help == nullptr) continue;  // an alias, named in its twin's help
        // The game's commands go last among the options, before `--`.
        if (std::strcmp(row.name, "--") == 0)
            for (const GameCommand& command : commands) line("  " + command.name, command.help.c_str());
        std::string head = std::string("  ") + row.name;
        if (row.value != nullptr) head += std::string(" ") + row.value;
        line(head, row.help);
    }
    if (!gameUsage.empty()) text += gameUsage;
    return text;
}

}  // namespace eng
