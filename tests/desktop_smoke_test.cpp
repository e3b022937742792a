// The desktop face: its stand-in host cards, the browser guard and the
// mixer, then the window itself played under a virtual X server by
// tests/desktop/smoke.sh (real clicks through the mouse, scenes, sound).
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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/cards.h"
#include "engine/sdl/desktop_host.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/settings_path.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/trace.h"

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

// ---- stand-in host ----

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Settings::instance().setStorage(std::make_unique<eng::MemoryStorage>()); }
    void TearDown() override { eng::Settings::instance().setStorage(std::make_unique<eng::MemoryStorage>()); }

    // Looks the method up and calls it, as the game does.
    static bool call(eng::sdl::DesktopHost& host, const std::string& name) {
        eng::HostMethod m;
        if (!host.findStaticMethod("com/example/Activity", name, "()V", m)) return false;
        host.callStaticVoid(m);
        host.releaseClass(m);
        return true;
    }
    // Runs the front card's clock in tenths of a second until the stack is empty.
    static double secondsUntilClear(eng::sdl::CardStack& cards) {
        double t = 0;
        while (cards.active() && t < 60) {
            cards.update(0.1);
            t += 0.1;
        }
        return t;
    }

    eng::sdl::CardStack cards;
};

TEST_F(DesktopHostTest, AnswersOnlyTheHostActivitysThreeVoidMethods) {
    struct Case {
        std::string name, signature;
        bool noHost, found;
    } cases[] = {
        {"cacheInterstitial", "()V", false, true},    {"showInterstitial", "()V", false, true},
        {"ApplovinInterstitial", "()V", false, true}, {"showInterstitial", "(I)V", false, false},
        {"openStore", "()V", false, false},           {"showInterstitial", "()V", true, false},
    };
    for (const Case& c : cases) {
        eng::sdl::DesktopHost host(cards, {c.noHost, false});
        eng::HostMethod m;
        EXPECT_EQ(host.findStaticMethod("com/example/Activity", c.name, c.signature, m), c.found)
            << c.name << c.signature << (c.noHost ? " without a host" : "");
    }
}

TEST_F(DesktopHostTest, AdvertClosesOnAClickOrByItselfAndCachingShowsNothing) {
    eng::sdl::DesktopHost host(cards, {});
    ASSERT_TRUE(call(host, "cacheInterstitial"));
    EXPECT_FALSE(cards.active());

    ASSERT_TRUE(call(host, "showInterstitial"));
    ASSERT_TRUE(cards.active());
    cards.press({10, 10});
    EXPECT_FALSE(cards.active()) << "a click anywhere closes it";

    ASSERT_TRUE(call(host, "showInterstitial"));
    const double shown = secondsUntilClear(cards);
    EXPECT_GT(shown, 1);
    EXPECT_LE(shown, 5.0 + 1e-9);

    eng::sdl::DesktopHost noAds(cards, {false, true});
    ASSERT_TRUE(call(noAds, "showInterstitial"));
    EXPECT_FALSE(cards.active()) << "--no-ads";
}

TEST_F(DesktopHostTest, RewardVideoWritesAndFlushesTheRewardWhenItEnds) {
    int rewarded = 0;
    eng::sdl::DesktopHost host(cards, {}, [&rewarded] { ++rewarded; });
    ASSERT_TRUE(call(host, "ApplovinInterstitial"));
    cards.press({512, 384});
    cards.update(2.5);
    EXPECT_TRUE(cards.active()) << "a click does not skip the video";
    EXPECT_FALSE(eng::Settings::instance().getBool("AllowApplovin"));
    cards.update(0.6);
    EXPECT_FALSE(cards.active());
    EXPECT_TRUE(eng::Settings::instance().getBool("AllowApplovin"));
    eng::Settings::instance().reload();  // what was flushed, not just held
    EXPECT_TRUE(eng::Settings::instance().getBool("AllowApplovin"));
    EXPECT_EQ(rewarded, 1);
    cards.update(5);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(DesktopHostTest, CardsQueueAndShowOneAtATime) {
    eng::sdl::DesktopHost host(cards, {});
    call(host, "showInterstitial");
    call(host, "ApplovinInterstitial");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_NE(dynamic_cast<eng::sdl::AdCard*>(cards.front()), nullptr);
    cards.update(2.5);  // the video waits its turn
    cards.press({0, 0});
    EXPECT_NE(dynamic_cast<eng::sdl::RewardCard*>(cards.front()), nullptr);
    EXPECT_FALSE(eng::Settings::instance().getBool("AllowApplovin"));
    EXPECT_GT(secondsUntilClear(cards), 2.5);
}

TEST(GrownUpCheckTest, OnlyTheRightSumOpensThePage) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        int right = 0;
        for (int i = 0; i < eng::sdl::GrownUpCheck::kChoices; ++i) {
            std::string opened;
            eng::sdl::GrownUpCheck check(
                "https://example.com/page", [&opened](const std::string& url) { opened = url; }, seed);
            const eng::Rect box = eng::sdl::GrownUpCheck::choiceBox(i);
            check.press({box.minX() - 20, box.maxY() + 40});  // beside the answers: nothing
            EXPECT_FALSE(check.finished());
            check.press({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
            EXPECT_TRUE(check.finished());
            const bool correct = check.choice(i) == check.answer();
            right += correct;
            EXPECT_EQ(opened, correct ? "https://example.com/page" : "")
                << "seed " << seed << ", choice " << i;
        }
        EXPECT_EQ(right, 1) << "exactly one answer is right, seed " << seed;
    }
    bool opened = false;
    eng::sdl::GrownUpCheck check(
        "https://example.com", [&opened](const std::string&) { opened = true; }, 7);
    const eng::Rect close = eng::sdl::GrownUpCheck::closeBox();
    check.press({close.minX() + 5, close.minY() + 5});
    EXPECT_TRUE(check.finished());
    EXPECT_FALSE(opened);
}

TEST(BrowserTest, OpensOnlyPlainWebAddresses) {
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b.example",
                            "https://example.com/\n--x", ""})
        EXPECT_FALSE(eng::sdl::openInBrowser(url)) << url;
}

TEST(DesktopSettingsTest, SettingsLiveInTheUsersDataFolder) {
    struct Case {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/roomclean/settings.txt"},
        {nullptr, "/home/me", "/home/me/.local/share/roomclean/settings.txt"},
        {"relative/dir", "/home/me",
         "/home/me/.local/share/roomclean/settings.txt"},  // not absolute: ignored
        {nullptr, nullptr, "settings.txt"},
    };
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(eng::sdl::userSettingsPath(), c.expected);
    }
    savedXdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
}

// ---- mixer ----

class Lines : public eng::TraceSink {
public:
    void event(const char* ev, std::initializer_list<eng::TraceField> fields) override {
        std::string line = ev;
        for (const eng::TraceField& f : fields)
            if (auto* text = std::get_if<std::string>(&f.value)) line += " " + *text;
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// Sound through SDL's file-writing driver: no speakers needed.
class DesktopAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("desktop_audio_" + std::to_string(getpid()));
        fs::create_directories(folder);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
        eng::setTraceSink(&sink);
    }
    void TearDown() override {
        audio.close();
        eng::setTraceSink(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(folder);
    }
    static std::string sound(const char* name) { return std::string(ROOMCLEAN_RESOURCES) + "/" + name; }

    fs::path folder;
    Lines sink;
    eng::sdl::MixerAudio audio;
};

TEST_F(DesktopAudioTest, EffectsPlayLoopAndStopByTheirOwnIds) {
    ASSERT_TRUE(audio.open());
    audio.play(1, sound("shower.mp3"), true, 1, 0, 1);
    audio.play(2, sound("completion.mp3"), false, 1, -0.5f, 0.8f);
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_TRUE(audio.isPlaying(2));
    audio.stop(1);
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_TRUE(audio.isPlaying(2));
    // The freed channel goes to a new effect; the old id must not reach it.
    audio.play(3, sound("shower.mp3"), true, 1, 0, 1);
    audio.stop(1);
    audio.stop(12345);
    EXPECT_TRUE(audio.isPlaying(3));
    audio.pauseAll();
    EXPECT_TRUE(audio.isPlaying(3)) << "paused, not stopped";
    audio.resumeAll();
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(2));
    EXPECT_FALSE(audio.isPlaying(3));
}

TEST_F(DesktopAudioTest, ABrokenSoundIsReportedOncePlaysNothingAndOthersStillPlay) {
    ASSERT_TRUE(audio.open());
    const std::string broken = (folder / "broken_desktop.mp3").string();
    std::FILE* f = std::fopen(broken.c_str(), "w");
    std::fputs("not a sound", f);
    std::fclose(f);
    audio.play(1, broken, false, 1, 0, 1);
    audio.play(2, broken, false, 1, 0, 1);
    audio.play(3, (folder / "missing_desktop.mp3").string(), false, 1, 0, 1);
    audio.play(4, sound("completion.mp3"), false, 1, 0, 1);
    EXPECT_FALSE(audio.isPlaying(1));
    EXPECT_FALSE(audio.isPlaying(3));
    EXPECT_TRUE(audio.isPlaying(4));
    const auto reports = std::count_if(sink.lines.begin(), sink.lines.end(), [](const std::string& l) {
        return l.find("broken_desktop.mp3") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
}

TEST_F(DesktopAudioTest, WithoutAnAudioDeviceEverythingIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio.open());
    audio.play(1, sound("completion.mp3"), false, 1, 0, 1);
    audio.stop(1);
    audio.pauseAll();
    audio.resumeAll();
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(1));
}

// ---- the window ----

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
