// Crash-safe settings: a settings file keeps its good lines when some are
// damaged; whatever at its path is not a settings file (a folder, a pipe, a
// device, a script, something huge or binary) is read as empty with a log
// line and never replaced; two windows saving at once lose nothing; a flush
// killed at any moment leaves the old or the new file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/settings.h"
#include "engine/trace.h"
#include "harness_util.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> settingsLogs(const harness::Run& run) {
    std::vector<std::string> texts;
    for (const harness::Event& e : harness::events(run.trace, "log"))
        if (e.str("tag") == "settings") texts.push_back(e.str("text"));
    return texts;
}

// What sits at a path, without opening it (a pipe would block the test).
struct Snapshot {
    fs::file_type type = fs::file_type::none;
    std::string bytes;  // regular files
    fs::perms perms = fs::perms::none;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const fs::path& p) {
    Snapshot s;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    s.type = st.type();
    s.perms = st.permissions();
    if (s.type == fs::file_type::regular) s.bytes = harness::detail::slurp(p);
    return s;
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

TEST(HostileSettingsFiles, KeepTheirGoodLinesAndWhatIsNotASettingsFileIsNeverReplaced) {
    harness::TempDir dir;
    const fs::path target = dir.file("target.txt");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool allowRead;                    // AllowApplovin as read at launch
        const char* after;                 // the file after the title's flush; null: left exactly as it was
        const char* logSays;               // part of a settings log line
        const fs::path* inside = nullptr;  // for links: the file that must change, if not the link
    } cases[] = {
        {"empty", [](const fs::path& p) { harness::detail::spit(p, ""); }, false, "rectads false\n", "empty"},
        // A line that is not a setting makes a file someone else's (or one
        // damaged by something else): its good lines are read, and it is
        // never replaced, so that nothing of it is lost.
        {"one bad line",
         [](const fs::path& p) { harness::detail::spit(p, "AllowApplovin true\nrectads maybe\n"); }, true,
         nullptr, "line 2: 'rectads maybe' is not a setting"},
        {"cut in a line",
         [](const fs::path& p) { harness::detail::spit(p, "AllowApplovin true\nrectads tr"); }, true, nullptr,
         "line 2"},
        {"a configuration file",
         [](const fs::path& p) { harness::detail::spit(p, "name: roomclean\ndebug: true\n"); }, false,
         nullptr, "not wholly a settings file; settings will not be saved"},
        {"a configuration of one line like ours",
         [](const fs::path& p) { harness::detail::spit(p, "debug: true\n"); }, false,
         "debug: true\nrectads false\n", nullptr},
        {"blank lines",
         [](const fs::path& p) { harness::detail::spit(p, "\n  \t\nAllowApplovin true\r\n\r\n"); }, true,
         "AllowApplovin true\nrectads false\n", nullptr},
        {"binary",
         [](const fs::path& p) {
             std::string bytes(4096, '\0');
             std::mt19937 rng(7);
             for (char& c : bytes) c = static_cast<char>(rng());
             harness::detail::spit(p, "AllowApplovin true\n" + bytes);
         },
         false, nullptr, "binary data"},
        {"huge",
         [](const fs::path& p) {
             std::string text = "AllowApplovin true\n";
             while (text.size() < (8u << 20)) text += "key" + std::to_string(text.size()) + " true\n";
             harness::detail::spit(p, text);
         },
         false, nullptr, "too large"},
        {"a script", [](const fs::path& p) { harness::detail::spit(p, "#!/bin/sh\necho hello\n"); }, false,
         nullptr, "will not be saved"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, nullptr,
         "not a regular file"},
        {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, false, nullptr, "will not be saved"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, false, nullptr,
         "not a regular file"},
        {"under a file",
         [](const fs::path& p) { harness::detail::spit(p.parent_path(), "a file, not a folder"); }, false,
         nullptr, "will not be saved"},
        {"a link to a settings file",
         [&target](const fs::path& p) {
             harness::detail::spit(target, "AllowApplovin true\n");
             fs::create_symlink(target.filename(), p);
         },
         true, "AllowApplovin true\nrectads false\n", nullptr, &target},
        {"private",
         [](const fs::path& p) {
             harness::detail::spit(p, "AllowApplovin true\n");
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         },
         true, "AllowApplovin true\nrectads false\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = std::string(c.name) == "under a file" ? dir.file("plain") / "settings.txt"
                                                                    : dir.file(std::string(c.name) + ".txt");
        c.make(file);
        const Snapshot before = snapshot(file);
        const harness::Run run =
            harness::runScript("setting AllowApplovin\nwait 1\ndown 539 427\nup 539 427\nwait 1\nflags\n",
                               {"--settings", file.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        const harness::Event* allow = harness::findEvent(run.trace, "setting", "key", "AllowApplovin");
        ASSERT_NE(allow, nullptr);
        EXPECT_EQ(allow->flag("value"), c.allowRead);
        // Read at launch, so its line comes before the first scene.
        const std::vector<std::string> logs = settingsLogs(run);
        if (c.logSays != nullptr) {
            EXPECT_TRUE(anyContains(logs, c.logSays)) << (logs.empty() ? "no settings log" : logs.front());
            long firstLog = -1;
            for (std::size_t i = 0; i < run.trace.size() && firstLog < 0; ++i)
                if (run.trace[i].ev() == "log" && run.trace[i].str("tag") == "settings")
                    firstLog = static_cast<long>(i);
            EXPECT_LT(firstLog, harness::indexOf(run.trace, "scene"));
        } else {
            EXPECT_TRUE(logs.empty()) << logs.front();
        }
        // Said once, however often the game flushes.
        int notSaved = 0;
        for (const std::string& t : logs) notSaved += t.find("will not be saved") != std::string::npos;
        EXPECT_LE(notSaved, 1);
        // The game went on to the room selection.
        EXPECT_NE(harness::findEvent(run.trace, "scene", "to", "LevelScreen"), nullptr);
        EXPECT_NE(harness::lastFlags(run.trace), nullptr);
        if (c.after == nullptr) {
            EXPECT_TRUE(snapshot(file) == before) << "replaced";
        } else if (c.inside != nullptr) {
            EXPECT_TRUE(fs::is_symlink(file)) << "the link was replaced by a copy";
            EXPECT_EQ(harness::detail::slurp(*c.inside), c.after);
        } else {
            EXPECT_EQ(harness::detail::slurp(file), c.after);
            EXPECT_EQ(snapshot(file).perms, before.perms);
        }
    }
}

// ---- saving off the frame loop ----

// Holds the lock on a folder, as another program may, until it goes.
class HeldLock {
public:
    explicit HeldLock(const fs::path& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        EXPECT_EQ(flock(fd_, LOCK_EX), 0);
    }
    ~HeldLock() { release(); }
    void release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Two saves: the title's, and the room selection's after the play button.
const char* const kTwoSaves = "wait 1\ndown 539 427\nup 539 427\nwait 1\nflags\n";

// Whatever keeps the settings from the disk (another program holding the
// folder's lock for as long as the game runs, a full disk, a folder the
// game may not write), the game plays on as it would with a free disk, the
// same trace line by line; at the end it says once on standard error that
// the settings could not be saved and why, and exits 2.
TEST(SettingsSaves, WhatKeepsThemFromTheDiskHoldsNoFrameAndIsSaidOnceAtTheEnd) {
    harness::TempDir dir;
    const fs::path script = dir.file("two saves.txt");
    harness::detail::spit(script, kTwoSaves);
    auto args = [&](const fs::path& settings, std::vector<std::string> more = {}) {
        std::vector<std::string> all{"--headless", "--script", script.string(), "--settings",
                                     settings.string()};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const fs::path freeFolder = dir.file("free");
    fs::create_directory(freeFolder);
    const harness::Run free = harness::runArgs(args(freeFolder / "settings.txt"));
    ASSERT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(free.err, "");
    EXPECT_EQ(harness::detail::slurp(freeFolder / "settings.txt"), "rectads false\n");

    // Settings larger than a disk that takes 4096 bytes a file, a message smaller.
    std::string many;
    for (int i = 0; i < 500; ++i) many += "key" + std::to_string(i) + " true\n";
    struct Case {
        const char* name;
        std::string stored;  // what the settings file holds before; "" none
        std::function<harness::Run(const fs::path& settings)> run;
        const char* why;
        bool sameTrace;  // the run's trace was read, and must be the free run's
    } cases[] = {
        {"the folder's lock held by another program", "",
         [&](const fs::path& settings) {
             HeldLock held(settings.parent_path());
             return harness::runArgs(args(settings));
         },
         "another program holds the lock on its folder", true},
        {"a full disk", many,
         [&](const fs::path& settings) {
             return harness::runLimited(args(settings, {"--trace", "/dev/null"}), {.diskBytes = 4096});
         },
         "File too large", false},
        {"a folder it may not write", "",
         [&](const fs::path& settings) {
             fs::permissions(settings.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             harness::Run run = harness::runLimited(args(settings), {.asAnyUser = true});
             fs::permissions(settings.parent_path(), fs::perms::owner_all);
             return run;
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.file(c.name);
        fs::create_directory(folder);
        if (std::string(c.name) == "a folder it may not write") {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            const bool holds = harness::permissionsHoldForRuns(folder);
            fs::permissions(folder, fs::perms::owner_all);
            if (!holds) {
                std::printf("skipped: root here keeps the power to write past permissions\n");
                continue;
            }
        }
        const fs::path settings = folder / "settings.txt";
        if (!c.stored.empty()) harness::detail::spit(settings, c.stored);
        const harness::Run run = c.run(settings);
        EXPECT_EQ(run.status, 2) << run.err;
        const std::string said = "roomclean: cannot write the settings to " + settings.string() + ": ";
        EXPECT_NE(run.err.find(said + c.why), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(said), run.err.rfind(said)) << "said once: " << run.err;
        EXPECT_EQ(fs::exists(settings) ? harness::detail::slurp(settings) : "", c.stored);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  c.stored.empty() ? 0 : 1)
            << "a temporary file was left";
        if (c.sameTrace) {
            EXPECT_EQ(run.traceText, free.traceText);
        }
    }
}

// A save waits for a lock another program holds while the game goes on;
// the saves made meanwhile land in the order they were made once it is let
// go, and until then the game reads what it set.
TEST(SettingsSaves, WaitForALockOffTheFrameLoopAndLandInTheOrderMade) {
    harness::TempDir dir;
    const fs::path file = dir.file("settings.txt");
    eng::Settings& settings = eng::Settings::instance();
    HeldLock held(dir.path());
    settings.setStorage(std::make_unique<eng::BackgroundFileStorage>(file.string()));
    const std::pair<const char*, bool> sets[] = {{"rectads", true},
                                                 {"AllowApplovin", true},
                                                 {"rectads", false},
                                                 {"AllowApplovin", false},
                                                 {"AllowApplovin", true}};
    for (const auto& [key, value] : sets) {
        settings.setBool(key, value);
        settings.flush();  // returns with the lock still held
    }
    EXPECT_FALSE(fs::exists(file)) << "written past another program's lock";
    settings.reload();
    EXPECT_TRUE(settings.getBool("AllowApplovin"));
    EXPECT_FALSE(settings.getBool("rectads", true));
    held.release();
    // The bound is only reached when saving is broken.
    EXPECT_EQ(settings.finishSaving(std::chrono::seconds(60)), "");
    EXPECT_EQ(harness::detail::slurp(file), "AllowApplovin true\nrectads false\n");
    settings.setStorage(nullptr);
}

// ---- saves that change nothing ----

// The file as it is on the disk: the same file, untouched, or another one.
struct Written {
    ino_t inode = 0;
    timespec modified{};
    std::string bytes;
    bool operator==(const Written& o) const {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && bytes == o.bytes;
    }
};

Written written(const fs::path& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim, harness::detail::slurp(file)};
}

// A save whose values are what the file holds writes nothing (the file
// stays the very same file); any change is written.
TEST(SettingsFile, ASaveThatChangesNoValueWritesNothing) {
    harness::TempDir dir;
    struct Case {
        const char* name;
        const char* stored;  // null: no file yet
        std::map<std::string, bool> changes;
        bool writes;
    } cases[] = {
        {"the same value", "AllowApplovin true\nrectads false\n", {{"rectads", false}}, false},
        {"the same values, blank lines and all",
         "\nAllowApplovin true\r\n\nrectads false\r\n",
         {{"rectads", false}, {"AllowApplovin", true}},
         false},
        {"a changed value", "AllowApplovin true\nrectads false\n", {{"rectads", true}}, true},
        {"a new key", "rectads false\n", {{"AllowApplovin", false}}, true},
        {"no file yet", nullptr, {{"rectads", false}}, true},
        {"an empty file", "", {{"rectads", false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.file(std::string(c.name) + ".txt");
        if (c.stored != nullptr) harness::detail::spit(file, c.stored);
        const Written before = written(file);
        ASSERT_TRUE(eng::FileStorage(file.string()).save(c.changes));
        const Written after = written(file);
        EXPECT_EQ(!(after == before), c.writes);
        if (c.writes) {
            std::map<std::string, bool> expected = eng::FileStorage(file.string()).load();
            for (const auto& [key, value] : c.changes) EXPECT_EQ(expected.at(key), value) << key;
        }
    }

    // Writing nothing, it still clears what a killed writer left.
    const fs::path kept = dir.file("kept.txt");
    harness::detail::spit(kept, "rectads false\n");
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const fs::path leftover = dir.file("kept.txt.tmp-" + std::to_string(gone));
    harness::detail::spit(leftover, "half a fi");
    ASSERT_TRUE(eng::FileStorage(kept.string()).save({{"rectads", false}}));
    EXPECT_FALSE(fs::exists(leftover));

    // The menus flush at every screen: two thousand flushes of what is
    // stored already leave the file as it was.
    const fs::path file = dir.file("played.txt");
    harness::detail::spit(file, "rectads false\n");
    const Written before = written(file);
    std::string script = "wait 1\n";
    for (int i = 0; i < 1000; ++i) script += "down 539 427\nup 539 427\nwait 0.6\nback\nwait 0.6\n";
    const harness::Run run = harness::runScript(script, {"--settings", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(harness::events(run.trace, "flush").size(), 2001u);
    EXPECT_TRUE(written(file) == before) << "written again";
}

// ---- two windows on one file ----

TEST(SettingsFile, ASaveWritesItsChangesOntoWhatAnotherWindowSavedMeanwhile) {
    harness::TempDir dir;
    const std::string file = dir.file("settings.txt").string();
    eng::FileStorage first(file), second(file);
    EXPECT_TRUE(first.load().empty());
    EXPECT_TRUE(second.load().empty());
    // The reward is earned in the second window; the first saves later.
    ASSERT_TRUE(second.save({{"AllowApplovin", true}}));
    ASSERT_TRUE(first.save({{"rectads", false}}));
    EXPECT_EQ(harness::detail::slurp(file), "AllowApplovin true\nrectads false\n");

    // What a save could not write (the disk was full) goes with the next flush.
    const fs::path later = dir.file("later.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        eng::setTraceSink(nullptr);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{0, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        eng::Settings& settings = eng::Settings::instance();
        settings.setStorage(std::make_unique<eng::FileStorage>(later.string()));
        settings.setBool("AllowApplovin", true);
        settings.flush();
        const bool savedWhileFull = fs::exists(later);
        setrlimit(RLIMIT_FSIZE, &limit);
        settings.flush();
        _exit(savedWhileFull ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(harness::detail::slurp(later), "AllowApplovin true\n");
}

TEST(SettingsFile, WindowsSavingAtOnceNeverFailAndLoseNoKey) {
    harness::TempDir dir;
    const std::string file = dir.file("settings.txt").string();
    constexpr int kWindows = 4, kSaves = 40;
    std::vector<pid_t> windows;
    for (int w = 0; w < kWindows; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            eng::setTraceSink(nullptr);
            eng::FileStorage storage(file);
            storage.load();
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                failed += !storage.save({{"window" + std::to_string(w) + "-" + std::to_string(i), true}});
            _exit(failed > 100 ? 100 : failed);
        }
        windows.push_back(pid);
    }
    for (pid_t pid : windows) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves";
    }
    const std::map<std::string, bool> saved = eng::FileStorage(file).load();
    for (int w = 0; w < kWindows; ++w)
        for (int i = 0; i < kSaves; ++i)
            EXPECT_TRUE(saved.count("window" + std::to_string(w) + "-" + std::to_string(i))) << w << " " << i;
    int left = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) left += entry.path() != file;
    EXPECT_EQ(left, 0);
}

TEST(SettingsFile, LeftoversAreClearedOnlyOnceTheirWriterIsGone) {
    harness::TempDir dir;
    const fs::path file = dir.file("settings.txt");
    // A writer that is still at work, and one that is gone.
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t working = fork();
    if (working == 0) {
        close(hold[1]);
        char c;
        while (read(hold[0], &c, 1) < 0) {
        }
        _exit(0);
    }
    close(hold[0]);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const fs::path ofWorking = dir.file("settings.txt.tmp-" + std::to_string(working));
    const fs::path ofGone = dir.file("settings.txt.tmp-" + std::to_string(gone));
    const fs::path notOurs = dir.file("settings.txt.tmp-notes");
    for (const fs::path& p : {ofWorking, ofGone, notOurs}) harness::detail::spit(p, "half a fi");

    ASSERT_TRUE(eng::FileStorage(file.string()).save({{"rectads", false}}));
    EXPECT_TRUE(fs::exists(ofWorking)) << "removed under a writer at work";
    EXPECT_FALSE(fs::exists(ofGone));
    EXPECT_TRUE(fs::exists(notOurs));

    close(hold[1]);
    waitpid(working, nullptr, 0);
    ASSERT_TRUE(eng::FileStorage(file.string()).save({{"rectads", true}}));
    EXPECT_FALSE(fs::exists(ofWorking));
    EXPECT_EQ(harness::detail::slurp(file), "rectads true\n");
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

// Waits until a file appears in the folder watched by `watch` (an inotify
// descriptor); false when none does for half a minute, however busy the
// machine.
bool awaitNewFile(int watch) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 30000) != 1) return false;
    alignas(inotify_event) char events[4096];
    return read(watch, events, sizeof events) > 0;
}

// Forgets what the watch has seen so far.
void drainWatch(int watch) {
    alignas(inotify_event) char events[4096];
    while (read(watch, events, sizeof events) > 0) {
    }
}

// A child flushes for ever; at a random moment it is frozen, where it stands
// is read (in the middle of a write, with its temporary file beside the
// settings file, or between two writes), and it is killed. Every other round
// the moment is counted from when a temporary file appears, so kills land in
// the middle of a write however short a write is against the rest of a
// flush (the sanitizers slow reading far more than writing). How fast the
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
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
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
        drainWatch(watch);
        ASSERT_EQ(write(go[1], &byte, 1), 1);
        if (round % 2 == 1) {
            if (!awaitNewFile(watch)) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                FAIL() << "round " << round << ": no flush wrote a new file to rename over the old one";
            }
            usleep(std::uniform_int_distribution<unsigned>(0, 200)(rng));
        } else {
            usleep(std::uniform_int_distribution<unsigned>(0, 30000)(rng));
        }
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
    close(watch);
    EXPECT_GE(midWrite, kKillsEachWay);
    EXPECT_GE(betweenWrites, kKillsEachWay);
    // What a killed flush left half written is cleared by the next one.
    ASSERT_TRUE(eng::FileStorage(file.string()).save(content(false)));
    EXPECT_EQ(leftovers(dir, file), 0);
}

}  // namespace
