// Runs the game binary through the headless harness and reads its trace.
//
//   harness::Run run = harness::runScript("wait 1\ndump\n");
//   const harness::Event* play = harness::dumpNode(run.trace, "playButton");
//   EXPECT_EQ(harness::events(run.trace, "sound").size(), 1u);
//
// The binary is started with posix_spawn (no shell), its standard streams
// go to files in a private temporary folder, and the trace is read back as
// JSON lines of flat objects.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace harness {

namespace fs = std::filesystem;

// One field of a trace line. Strings keep their unescaped text; numbers,
// booleans and arrays also keep their JSON text in `text`.
struct Field {
    enum Kind { String, Number, Bool, Null, Array, Other } kind = Null;
    std::string text;
    double number = 0;
    bool flag = false;
    std::vector<double> list;  // arrays of numbers (null entries read as NaN)
};

// One trace line.
struct Event {
    std::map<std::string, Field> fields;
    std::string line;

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    const std::string& str(const std::string& key) const {
        static const std::string empty;
        auto it = fields.find(key);
        return it == fields.end() ? empty : it->second.text;
    }
    double num(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() || it->second.kind != Field::Number ? NAN : it->second.number;
    }
    bool flag(const std::string& key) const {
        auto it = fields.find(key);
        return it != fields.end() && it->second.kind == Field::Bool && it->second.flag;
    }
    std::vector<double> list(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? std::vector<double>{} : it->second.list;
    }
    const std::string& ev() const { return str("ev"); }
};

namespace detail {

struct Reader {
    const std::string& s;
    std::size_t i = 0;
    bool ok = true;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    }
    bool eat(char c) {
        ws();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    static void utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    unsigned hex4() {
        if (i + 4 > s.size()) return ok = false, 0;
        unsigned v = static_cast<unsigned>(std::strtoul(s.substr(i, 4).c_str(), nullptr, 16));
        i += 4;
        return v;
    }
    std::string string() {
        std::string out;
        if (!eat('"')) return ok = false, out;
        while (i < s.size() && s[i] != '"') {
            char c = s[i++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size()) break;
            char e = s[i++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned cp = hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && s.compare(i, 2, "\\u") == 0) {
                        i += 2;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
                    }
                    utf8(out, cp);
                    break;
                }
                default:
                    out += e;
            }
        }
        if (!eat('"')) ok = false;
        return out;
    }
    Field value() {
        Field f;
        ws();
        if (i >= s.size()) return ok = false, f;
        const std::size_t start = i;
        const char c = s[i];
        if (c == '"') {
            f.kind = Field::String;
            f.text = string();
        } else if (c == '[') {
            f.kind = Field::Array;
            ++i;
            while (ok && !eat(']')) {
                Field item = value();
                f.list.push_back(item.kind == Field::Number ? item.number : NAN);
                eat(',');
                if (i >= s.size()) ok = false;
            }
            f.text = s.substr(start, i - start);
        } else if (c == '{') {
            f.kind = Field::Other;
            int depth = 0;
            for (; i < s.size(); ++i) {
                if (s[i] == '"') {
                    string();
                    --i;
                } else if (s[i] == '{') {
                    ++depth;
                } else if (s[i] == '}' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            f.text = s.substr(start, i - start);
        } else if (s.compare(i, 4, "true") == 0 || s.compare(i, 5, "false") == 0) {
            f.kind = Field::Bool;
            f.flag = c == 't';
            i += f.flag ? 4 : 5;
            f.text = f.flag ? "true" : "false";
        } else if (s.compare(i, 4, "null") == 0) {
            f.kind = Field::Null;
            i += 4;
            f.text = "null";
            f.number = NAN;
        } else {
            char* end = nullptr;
            f.number = std::strtod(s.c_str() + i, &end);
            if (end == s.c_str() + i) return ok = false, f;
            f.kind = Field::Number;
            i = static_cast<std::size_t>(end - s.c_str());
            f.text = s.substr(start, i - start);
        }
        return f;
    }
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace detail

// Parses one JSON line of a flat object; false when it is not one.
inline bool parseLine(const std::string& line, Event& out) {
    detail::Reader r{line};
    out = Event{};
    out.line = line;
    if (!r.eat('{')) return false;
    if (r.eat('}')) return true;
    do {
        std::string key = r.string();
        if (!r.ok || !r.eat(':')) return false;
        out.fields[key] = r.value();
        if (!r.ok) return false;
    } while (r.eat(','));
    return r.eat('}');
}

// Lines that are not JSON objects are kept with an empty field map, so a
// test that looks for events simply does not find them.
inline std::vector<Event> parseTrace(const std::string& text) {
    std::vector<Event> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Event e;
        parseLine(line, e);
        events.push_back(std::move(e));
    }
    return events;
}

struct Run {
    int status = -1;  // exit status; 128 + signal when killed by one
    std::string traceText;
    std::string out;  // standard output (empty when the trace went to a file)
    std::string err;  // standard error
    std::vector<Event> trace;
};

// A private folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "roomclean-XXXXXX").string();
        if (char* made = mkdtemp(templ.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path file(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string binary() { return ROOMCLEAN_BIN; }

namespace detail {

// With ROOMCLEAN_TRACE_LOG=DIR every headless run of a test leaves its
// script, status and trace in DIR/<suite.test>-<id>.txt, temporary folders
// written as TMP, so that scripts/guard.sh can tell two builds apart (a run
// that comes out differently shows as a file in one capture only).
inline void logRun(const std::vector<std::string>& args, const std::string& input, int status,
                   const std::string& err, const std::string& trace) {
    const char* dir = std::getenv("ROOMCLEAN_TRACE_LOG");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (dir == nullptr || test == nullptr) return;
    bool headless = false;
    for (const std::string& a : args) headless = headless || a == "--headless";
    if (!headless) return;
    static const std::regex temporary(fs::temp_directory_path().string() + "/roomclean-[A-Za-z0-9]{6}");
    auto plain = [&](const std::string& text) { return std::regex_replace(text, temporary, "TMP"); };
    std::string head;
    for (const std::string& a : args) {
        head += " " + plain(a);
        if (fs::is_regular_file(a) && fs::file_size(a) < (1 << 20))
            head += "\n<<<\n" + plain(slurp(a)) + ">>>\n";
    }
    // Named by what was run and what came out, since some tests run the
    // game on several threads and over copies of the assets damaged in turn.
    const std::string text = "args" + head + "\nstdin <<<\n" + input + ">>>\nstatus " +
                             std::to_string(status) + "\nstderr <<<\n" + plain(err) + ">>>\n" + plain(trace);
    char id[24];
    std::snprintf(id, sizeof id, "%016zx", std::hash<std::string>{}(text));
    const std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + id;
    std::ofstream(fs::path(dir) / (name + ".txt"), std::ios::binary) << text;
}

}  // namespace detail

// Runs the binary (or another copy of it) with exactly these arguments,
// standard input from `input`, and the environment with `env` ("NAME=value")
// put over it. Unless the arguments name a --trace file, the trace is
// standard output.
inline Run runArgs(const std::vector<std::string>& args, const std::string& input = "",
                   const std::string& program = binary(), const std::vector<std::string>& env = {}) {
    TempDir dir;
    Run run;
    const fs::path in = dir.file("stdin"), out = dir.file("stdout"), err = dir.file("stderr");
    detail::spit(in, input);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string traceFile;
    for (std::size_t i = 0; i + 1 < argv.size(); ++i)
        if (argv[i] == "--trace") traceFile = argv[i + 1];
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> envText = env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e, name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : env) replaced |= given.rfind(name, 0) == 0;
        if (!replaced) envText.push_back(entry);
    }
    std::vector<char*> cenv;
    for (std::string& e : envText) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = "cannot start " + argv[0];
        return run;
    }

    // A hung game must not hang the test run forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = detail::slurp(out);
    run.err = detail::slurp(err);
    run.traceText = traceFile.empty() ? run.out : detail::slurp(traceFile);
    run.trace = parseTrace(run.traceText);
    detail::logRun(args, input, run.status, run.err, run.traceText);
    return run;
}

// What runLimited holds a run to.
struct Limits {
    unsigned seconds = 120;    // killed by its own alarm after this: a run that hangs must not hold the tests
    long long diskBytes = -1;  // every regular file it writes stops growing here, as on a full disk
    std::string input = "/dev/null";  // standard input
    // Run by root (as CI is), it loses the power to write past a file's
    // permissions, so that a folder it may not write is one, as for anyone.
    bool asAnyUser = false;
};

// Whether a run with asAnyUser is held to the permissions here: false where
// root cannot give up that power (a container that keeps it from us).
inline bool permissionsHoldForRuns(const fs::path& readOnlyFolder) {
    const fs::path probe = readOnlyFolder / "probe";
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        execl("/bin/sh", "sh", "-c", "exec 2>/dev/null; echo > \"$0\"", probe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ec;
    const bool wrote = fs::exists(probe, ec);
    fs::remove(probe, ec);
    return !wrote;
}

// Runs the binary with these arguments under `limits`; standard output is
// taken as the trace (a --trace file is not read back: it may be a device
// such as /dev/full).
inline Run runLimited(const std::vector<std::string>& args, const Limits& limits = {}) {
    TempDir dir;
    const std::string out = dir.file("stdout").string(), err = dir.file("stderr").string();
    std::vector<std::string> argv{binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(limits.input.c_str(), O_RDONLY), 0);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (limits.diskBytes >= 0) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            const rlimit disk{static_cast<rlim_t>(limits.diskBytes), static_cast<rlim_t>(limits.diskBytes)};
            setrlimit(RLIMIT_FSIZE, &disk);
        }
        alarm(limits.seconds);
        if (limits.asAnyUser && geteuid() == 0) prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Run run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = run.traceText = detail::slurp(out);
    run.err = detail::slurp(err);
    run.trace = parseTrace(run.traceText);
    return run;
}

// Plays a script (written to a temporary file) headless, with extra options.
inline Run runScript(const std::string& script, const std::vector<std::string>& extra = {}) {
    TempDir dir;
    const fs::path file = dir.file("script.txt");
    detail::spit(file, script);
    std::vector<std::string> args{"--headless", "--script", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runArgs(args);
}

// The width and height a PNG file's header gives; (0, 0) if it has none.
inline std::pair<int, int> pngSize(const fs::path& file) {
    const std::string head = detail::slurp(file).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

// Every event of this kind, in order.
inline std::vector<Event> events(const std::vector<Event>& trace, const std::string& ev) {
    std::vector<Event> found;
    for (const Event& e : trace)
        if (e.ev() == ev) found.push_back(e);
    return found;
}

// The first event of this kind whose field reads `value` (its text: "3",
// "true", "Mainscreen"), or null. An empty field name matches any event of the kind.
inline const Event* findEvent(const std::vector<Event>& trace, const std::string& ev,
                              const std::string& field = "", const std::string& value = "") {
    for (const Event& e : trace)
        if (e.ev() == ev && (field.empty() || (e.has(field) && e.str(field) == value))) return &e;
    return nullptr;
}

// Position of the first such event at or after `from`, or -1.
inline long indexOf(const std::vector<Event>& trace, const std::string& ev, std::size_t from = 0) {
    for (std::size_t i = from; i < trace.size(); ++i)
        if (trace[i].ev() == ev) return static_cast<long>(i);
    return -1;
}

// The node lines of the last dump.
inline std::vector<Event> lastDump(const std::vector<Event>& trace) {
    std::vector<Event> nodes;
    for (std::size_t i = trace.size(); i-- > 0;) {
        if (trace[i].ev() != "dump") continue;
        for (std::size_t j = i + 1; j < trace.size() && trace[j].ev() == "node"; ++j)
            nodes.push_back(trace[j]);
        break;
    }
    return nodes;
}

// A node of the last dump by name, or by path when the argument holds a '/'.
inline const Event* dumpNode(const std::vector<Event>& trace, const std::string& nameOrPath) {
    const bool byPath = nameOrPath.find('/') != std::string::npos;
    for (std::size_t i = trace.size(); i-- > 0;) {
        if (trace[i].ev() != "dump") continue;
        for (std::size_t j = i + 1; j < trace.size() && trace[j].ev() == "node"; ++j)
            if (trace[j].str(byPath ? "path" : "name") == nameOrPath) return &trace[j];
        return nullptr;
    }
    return nullptr;
}

// The last `flags` line, or null.
inline const Event* lastFlags(const std::vector<Event>& trace) {
    for (std::size_t i = trace.size(); i-- > 0;)
        if (trace[i].ev() == "flags") return &trace[i];
    return nullptr;
}

// Look-ups in a temporary trace (a slice made on the spot) keep that slice
// alive, so the pointer they hand back stays valid for the rest of the run.
namespace detail {
inline const std::vector<Event>& keep(std::vector<Event>&& trace) {
    static std::deque<std::vector<Event>> kept;
    kept.push_back(std::move(trace));
    return kept.back();
}
}  // namespace detail

inline const Event* findEvent(std::vector<Event>&& trace, const std::string& ev,
                              const std::string& field = "", const std::string& value = "") {
    return findEvent(detail::keep(std::move(trace)), ev, field, value);
}

inline const Event* dumpNode(std::vector<Event>&& trace, const std::string& nameOrPath) {
    return dumpNode(detail::keep(std::move(trace)), nameOrPath);
}

inline const Event* lastFlags(std::vector<Event>&& trace) {
    return lastFlags(detail::keep(std::move(trace)));
}

}  // namespace harness
