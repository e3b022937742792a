// Crash-safe settings: a settings file that is corrupt, huge, binary, a
// folder, a pipe or under a file, or empty, is read as empty with a log line
// and the game runs on; a flush killed at any moment
// leaves the old or the new file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/settings.h"
#include "engine/trace.h"
#include "harness_util.h"

namespace {

namespace fs = std::filesystem;

int settingsLogs(const harness::Run& run) {
    int n = 0;
    for (const harness::Event& e : harness::events(run.trace, "log")) n += e.str("tag") == "settings";
    return n;
}

TEST(HostileSettingsFiles, AreReadAsEmptyWithALogLineAndTheGameRunsOn) {
    harness::TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool rewritten;  // the first flush leaves a proper file behind
        int logs = 1;    // at least this many settings log lines
    } cases[] = {
        {"empty", [](const fs::path& p) { harness::detail::spit(p, ""); }, true},
        {"corrupt",
         [](const fs::path& p) { harness::detail::spit(p, "AllowApplovin true\nrectads maybe\n"); }, true},
        {"cut in a line",
         [](const fs::path& p) { harness::detail::spit(p, "AllowApplovin true\nrectads tr"); }, true},
        {"binary",
         [](const fs::path& p) {
             std::string bytes(4096, '\0');
             std::mt19937 rng(7);
             for (char& c : bytes) c = static_cast<char>(rng());
             harness::detail::spit(p, "AllowApplovin true\n" + bytes);
         },
         true},
        {"huge",
         [](const fs::path& p) {
             std::string text = "AllowApplovin true\n";
             while (text.size() < (8u << 20)) text += "key" + std::to_string(text.size()) + " true\n";
             harness::detail::spit(p, text);
         },
         true},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, true},
        {"under a file",
         [](const fs::path& p) { harness::detail::spit(p.parent_path(), "a file, not a folder"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = std::string(c.name) == "under a file" ? dir.file("plain") / "settings.txt"
                                                                    : dir.file(std::string(c.name) + ".txt");
        c.make(file);
        const harness::Run run =
            harness::runScript("setting AllowApplovin\nwait 1\ndown 539 427\nup 539 427\nwait 1\nflags\n",
                               {"--settings", file.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        const harness::Event* allow = harness::findEvent(run.trace, "setting", "key", "AllowApplovin");
        ASSERT_NE(allow, nullptr);
        EXPECT_FALSE(allow->flag("value"));
        // Read at launch, so its line comes before the first scene.
        EXPECT_GE(settingsLogs(run), c.logs);
        long firstLog = -1;
        for (std::size_t i = 0; i < run.trace.size() && firstLog < 0; ++i)
            if (run.trace[i].ev() == "log" && run.trace[i].str("tag") == "settings")
                firstLog = static_cast<long>(i);
        if (c.logs > 0) {
            EXPECT_LT(firstLog, harness::indexOf(run.trace, "scene"));
        }
        // The game went on to the room selection.
        EXPECT_NE(harness::findEvent(run.trace, "scene", "to", "LevelScreen"), nullptr);
        EXPECT_NE(harness::lastFlags(run.trace), nullptr);
        if (c.rewritten) {
            EXPECT_EQ(harness::detail::slurp(file), "rectads false\n");
        }
    }
}

// ---- a flush killed at a random moment ----

// A store big enough that a flush takes a while, flipped between two
// contents for ever.
std::map<std::string, bool> content(bool value) {
    std::map<std::string, bool> values;
    for (int i = 0; i < 3000; ++i) values["key" + std::to_string(i)] = value;
    return values;
}

std::string text(const std::map<std::string, bool>& values) {
    std::string out;
    for (const auto& [k, v] : values) out += k + (v ? " true\n" : " false\n");
    return out;
}

// Files in the folder other than the settings file: temporaries that
// killed flushes left.
int leftovers(const harness::TempDir& dir, const fs::path& file) {
    int left = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) left += entry.path() != file;
    return left;
}

// A child flushes for ever; at a random moment it is frozen, where it stands
// is read (in the middle of a write, with its temporary file beside the
// settings file, or between two writes), and it is killed. How fast the
// machine is decides only how many rounds it takes until enough kills have
// landed in both places: what a round checks holds whenever the kill comes.
TEST(SettingsFlush, KilledAtRandomMomentsLeavesTheOldOrTheNewFileNeverHalf) {
    constexpr int kRounds = 150;
    constexpr int kKillsEachWay = 15;
    constexpr int kMostRounds = 5000;  // only a broken store gets near it
    harness::TempDir dir;
    const fs::path file = dir.file("settings.txt");
    const std::map<std::string, bool> allTrue = content(true), allFalse = content(false);
    const std::string onTrue = text(allTrue), onFalse = text(allFalse);
    ASSERT_TRUE(eng::FileStorage(file.string()).save(content(true)));
    std::mt19937 rng(2024);
    int midWrite = 0, betweenWrites = 0;
    for (int round = 0; round < kMostRounds &&
                        (round < kRounds || midWrite < kKillsEachWay || betweenWrites < kKillsEachWay);
         ++round) {
        int flushed[2], go[2];
        ASSERT_EQ(pipe(flushed), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(flushed[0]);
            close(go[1]);
            eng::setTraceSink(nullptr);
            eng::Settings& settings = eng::Settings::instance();
            settings.setStorage(std::make_unique<eng::FileStorage>(file.string()));
            for (bool value = !settings.getBool("key0"), first = true;; value = !value, first = false) {
                for (const auto& [key, v] : value ? allTrue : allFalse) settings.setBool(key, v);
                settings.flush();
                char byte = 1;
                if (first && (write(flushed[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1)) _exit(1);
            }
        }
        close(flushed[1]);
        close(go[0]);
        // One whole flush first, the child waiting after it: that flush
        // cleared what the kills before left, since their writers are gone.
        char byte = 0;
        ASSERT_EQ(read(flushed[0], &byte, 1), 1) << "round " << round << ": the child never flushed";
        ASSERT_EQ(leftovers(dir, file), 0) << "round " << round;
        ASSERT_EQ(write(go[1], &byte, 1), 1);
        usleep(std::uniform_int_distribution<unsigned>(0, 30000)(rng));
        kill(pid, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        const int left = leftovers(dir, file);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(flushed[0]);
        close(go[1]);

        const std::string now = harness::detail::slurp(file);
        ASSERT_TRUE(now == onTrue || now == onFalse)
            << "round " << round << ": " << now.size() << " bytes, neither content";
        // A kill leaves at most the temporary file of the write it cut short.
        EXPECT_LE(left, 1) << "round " << round;
        (left > 0 ? midWrite : betweenWrites) += 1;
    }
    EXPECT_GE(midWrite, kKillsEachWay);
    EXPECT_GE(betweenWrites, kKillsEachWay);
    // What a killed flush left half written is cleared by the next one.
    ASSERT_TRUE(eng::FileStorage(file.string()).save(content(false)));
    EXPECT_EQ(leftovers(dir, file), 0);
}

}  // namespace
