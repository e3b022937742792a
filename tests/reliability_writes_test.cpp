// What a run writes for the person who started it (the trace, a recording,
// screenshots) on a full disk, into a device or into a path a script names:
// a write that fails is said on standard error and the run exits 2; a
// script's screenshot writes only a new file or over an earlier picture,
// and never waits on a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness_util.h"

namespace {

namespace fs = std::filesystem;

// A run on a disk that is full past `diskBytes` (none: not full).
harness::Run runOnDisk(const std::vector<std::string>& args, long long diskBytes = -1) {
    return harness::runLimited(args, {.diskBytes = diskBytes});
}

// Each script in a file of its own, so the cases of a table can be made first.
std::vector<std::string> script(const harness::TempDir& dir, const std::string& text) {
    static int made = 0;
    const fs::path file = dir.file("script" + std::to_string(++made) + ".txt");
    harness::detail::spit(file, text);
    return {"--headless", "--script", file.string()};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FailedWrites, AreSaidOnStandardErrorAndTheRunExitsTwo) {
    harness::TempDir dir;
    const std::string trace = dir.file("trace.jsonl").string(), record = dir.file("record.txt").string(),
                      shot = dir.file("shot.png").string();
    const std::string shortPlay = "wait 1\ndown 539 427\nup 539 427\nwait 1\nflags\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        long long diskBytes;  // -1: not full
        const char* said;     // on standard error; null: nothing, exit 0
    } cases[] = {
        {"a trace into a full device",
         script(dir, shortPlay) + std::vector<std::string>{"--trace", "/dev/full"}, -1,
         "cannot write the trace to /dev/full: No space left"},
        {"a trace on a full disk", script(dir, shortPlay) + std::vector<std::string>{"--trace", trace}, 300,
         "cannot write the trace to"},
        {"a recording on a full disk",
         {"--headless", "--autoplay", "--trace", "/dev/null", "--record", record},
         300,
         "cannot write the recording to"},
        {"a screenshot on a full disk",
         script(dir, "wait 0.5\nscreenshot " + shot + "\nflags\n") +
             std::vector<std::string>{"--trace", "/dev/null"},
         1000, "cannot write the screenshot to"},
        {"a clean run",
         script(dir, shortPlay + "screenshot " + shot + "\n") + std::vector<std::string>{"--trace", trace},
         -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const harness::Run run = runOnDisk(c.args, c.diskBytes);
        if (c.said == nullptr) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("cannot write"), run.err.rfind("cannot write")) << "said once: " << run.err;
    }
    // Half a picture is no picture.
    const harness::Run full =
        runOnDisk(script(dir, "wait 0.5\nscreenshot " + dir.file("half.png").string() + "\n") +
                      std::vector<std::string>{"--trace", "/dev/null"},
                  1000);
    EXPECT_EQ(full.status, 2);
    EXPECT_FALSE(fs::exists(dir.file("half.png")));
}

// Scripts come from anywhere (a child's recorded session sent as a bug
// report), so `screenshot PATH` writes a new file or replaces an earlier
// picture, and nothing else: no other file, no link's target, no pipe.
TEST(ScriptScreenshots, WriteOnlyNewFilesOrOverPicturesAndNeverWaitOnAPipe) {
    harness::TempDir dir;
    const fs::path precious = dir.file("notes.txt");
    const std::string png = "\x89PNG\r\n\x1a\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool written;
    } cases[] = {
        {"a new file", [](const fs::path&) {}, true},
        {"an earlier picture", [&png](const fs::path& p) { harness::detail::spit(p, png + "old picture"); },
         true},
        {"an empty file", [](const fs::path& p) { harness::detail::spit(p, ""); }, true},
        {"another file", [](const fs::path& p) { harness::detail::spit(p, "a grown-up's notes\n"); }, false},
        {"a link to another file",
         [&precious](const fs::path& p) {
             harness::detail::spit(precious, "a grown-up's notes\n");
             fs::create_symlink(precious, p);
         },
         false},
        {"a link to nowhere", [&dir](const fs::path& p) { fs::create_symlink(dir.file("elsewhere.png"), p); },
         false},
        {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, false},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shot = dir.file(std::string(c.name) + ".png");
        c.make(shot);
        const fs::file_status before = fs::symlink_status(shot);
        const std::string preciousBefore = fs::exists(precious) ? harness::detail::slurp(precious) : "";
        const harness::Run run =
            runOnDisk(script(dir, "wait 0.5\nscreenshot " + shot.string() + "\nflags\n") +
                      std::vector<std::string>{"--trace", "/dev/null"});
        EXPECT_EQ(run.status, c.written ? 0 : 2) << run.err;
        if (c.written) {
            EXPECT_EQ(harness::detail::slurp(shot).substr(0, 8), png);
            EXPECT_GT(fs::file_size(shot), 1000u);
            continue;
        }
        EXPECT_NE(run.err.find("cannot write the screenshot to " + shot.string()), std::string::npos)
            << run.err;
        EXPECT_EQ(fs::symlink_status(shot).type(), before.type());
        if (before.type() == fs::file_type::regular) {
            EXPECT_EQ(harness::detail::slurp(shot), "a grown-up's notes\n");
        }
        if (!preciousBefore.empty()) {
            EXPECT_EQ(harness::detail::slurp(precious), preciousBefore);
        }
        EXPECT_FALSE(fs::exists(dir.file("elsewhere.png")));
    }
}

}  // namespace
