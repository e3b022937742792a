// The desktop window, played under a virtual X server by tests/desktop/smoke.sh:
// real clicks reach the game through the mouse, scenes switch, sound plays.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The trace's lines, or only those of one event.
std::vector<std::string> traceEvents(const std::string& trace, const std::string& ev) {
    std::vector<std::string> lines;
    std::stringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (ev.empty() || line.find("\"ev\":\"" + ev + "\"") != std::string::npos) lines.push_back(line);
    return lines;
}

// Whether the picture has (about) this colour at a pixel.
bool colourAt(const fs::path& png, int x, int y, SDL_Color want) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr || x >= rgba->w || y >= rgba->h) return false;
    SDL_Color c;
    SDL_GetRGBA(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &c.r, &c.g,
                &c.b, &c.a);
    SDL_FreeSurface(rgba);
    return std::abs(c.r - want.r) < 8 && std::abs(c.g - want.g) < 8 && std::abs(c.b - want.b) < 8;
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
    const auto lines = traceEvents(trace, "");
    const std::size_t title = find(lines, "\"to\":\"Mainscreen\"");
    const std::size_t rooms = find(lines, "\"to\":\"LevelScreen\"");
    const std::size_t washroom = find(lines, "\"to\":\"WashRoomView\"");
    ASSERT_NE(washroom, std::string::npos) << trace;
    EXPECT_LT(title, rooms);
    EXPECT_LT(rooms, washroom);
    EXPECT_NE(find(lines, "\"file\":\"play_btn_click.mp3\""), std::string::npos);
    EXPECT_NE(find(lines, "\"file\":\"levelButtonClick.mp3\""), std::string::npos);

    // The first back key closed the advert; only the second opened the exit pop-up.
    const std::size_t withAdvert = find(lines, "saved screenshot-1.png");
    const std::size_t afterAdvert = find(lines, "saved screenshot-2.png");
    const std::size_t popUp = find(lines, "\"key\":\"rectads\",\"value\":true");
    ASSERT_NE(popUp, std::string::npos) << trace;
    EXPECT_LT(washroom, withAdvert);
    EXPECT_LT(afterAdvert, popUp);

    // Hiding the window sent the game to the background, and only then.
    const std::size_t stopped = find(lines, "\"ev\":\"stopAnimation\"");
    const std::size_t started = find(lines, "\"ev\":\"startAnimation\"");
    EXPECT_LT(popUp, stopped);
    EXPECT_LT(stopped, started);
    EXPECT_NE(started, std::string::npos);

    // The advert card is in the first screenshot and gone from the second.
    constexpr SDL_Color kAdvertPaper{255, 236, 150, 255};
    EXPECT_TRUE(colourAt(out / "screenshot-1.png", 230, 200, kAdvertPaper));
    EXPECT_FALSE(colourAt(out / "screenshot-2.png", 230, 200, kAdvertPaper));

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
