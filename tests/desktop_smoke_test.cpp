// The desktop window, played under a virtual X server by tests/desktop/smoke.sh:
// real clicks reach the game through the mouse, scenes switch, sound plays.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

int runAndWait(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> traceEvents(const std::string& trace, const std::string& ev) {
    std::vector<std::string> lines;
    std::stringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos) lines.push_back(line);
    return lines;
}

// Position of the first event line that mentions `text`, or npos.
std::size_t find(const std::vector<std::string>& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return std::string::npos;
}

}  // namespace

TEST(DesktopSmokeTest, ClicksLeadFromTheTitleToTheWashroomWithSound) {
    if (!onPath("xvfb-run") || !onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh installs them)";

    const fs::path out = fs::temp_directory_path() / ("desktop_smoke_" + std::to_string(getpid()));
    fs::remove_all(out);
    const int status = runAndWait({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "bash",
                                   std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/desktop/smoke.sh",
                                   ROOMCLEAN_BIN, out.string()});
    ASSERT_EQ(status, 0) << readFile(out / "game.log");
    EXPECT_EQ(readFile(out / "status"), "0\n") << "the window closed cleanly";

    const std::string trace = readFile(out / "trace.jsonl");
    const auto scenes = traceEvents(trace, "scene");
    const std::size_t title = find(scenes, "\"Mainscreen\"");
    const std::size_t rooms = find(scenes, "\"LevelScreen\"");
    const std::size_t washroom = find(scenes, "\"WashRoomView\"");
    ASSERT_NE(washroom, std::string::npos) << trace;
    EXPECT_LT(title, rooms);
    EXPECT_LT(rooms, washroom);
    const auto sounds = traceEvents(trace, "sound");
    EXPECT_NE(find(sounds, "\"play_btn_click.mp3\""), std::string::npos);
    EXPECT_NE(find(sounds, "\"levelButtonClick.mp3\""), std::string::npos);

    // Signed 16-bit samples: the clicks must have left something louder than silence.
    const std::string audio = readFile(out / "audio.raw");
    ASSERT_GT(audio.size(), 4096u);
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
        const auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(audio[i]) | (static_cast<uint8_t>(audio[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(loudest, 1000);
    fs::remove_all(out);
}
