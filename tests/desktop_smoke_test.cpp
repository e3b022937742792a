// The desktop face: its stand-in host cards, the browser guard and the
// mixer, then the window itself played under a virtual X server by
// tests/desktop/smoke.sh (real clicks through the mouse, scenes, sound).
// Sections: stand-in host, mixer, the window.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "engine/render/renderer.h"
#include "engine/run/adverts.h"
#include "engine/run/card_host.h"
#include "engine/run/cards.h"
#include "engine/run/grown_up_check.h"
#include "engine/run/launcher.h"
#include "engine/sdl/desktop_host.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/peak_limiter.h"
#include "engine/sdl/settings_path.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "engine/trace.h"
#include "harness_util.h"
#include "host/AppActivity.h"
#include "room_script.h"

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

// `env` ("NAME=value") goes over the test's own environment.
int runAndWait(std::vector<std::string> args, std::vector<std::string> env = {}) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e, name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(env.begin(), env.end(), [&](const std::string& g) { return g.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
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

// A picture's colour at a pixel (x from the left, y from the top); fully
// transparent when there is none.
SDL_Color pixelOf(const fs::path& png, int x, int y) {
    SDL_Color c{0, 0, 0, 0};
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return c;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba != nullptr && x >= 0 && y >= 0 && x < rgba->w && y < rgba->h)
        SDL_GetRGBA(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &c.r, &c.g,
                    &c.b, &c.a);
    SDL_FreeSurface(rgba);
    return c;
}

// Whether the picture has (about) this colour at a pixel.
bool colourAt(const fs::path& png, int x, int y, SDL_Color want) {
    const SDL_Color c = pixelOf(png, x, y);
    return c.a != 0 && std::abs(c.r - want.r) < 8 && std::abs(c.g - want.g) < 8 && std::abs(c.b - want.b) < 8;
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
    // The stand-in host answers in the game's words.
    void SetUp() override {
        eng::resetProcess();
        eng::Host::instance().setVocabulary(host::vocabulary());
    }
    void TearDown() override { eng::resetProcess(); }

    // Looks the method up and calls it, as the game does.
    static bool call(eng::standin::CardHost& host, const std::string& name) {
        eng::HostMethod m;
        if (!host.findStaticMethod("com/example/Activity", name, "()V", m)) return false;
        host.callStaticVoid(m);
        host.releaseClass(m);
        return true;
    }
    // Runs the front card's clock in tenths of a second until the stack is empty.
    static double secondsUntilClear(eng::standin::CardStack& cards) {
        double t = 0;
        while (cards.active() && t < 60) {
            cards.update(0.1);
            t += 0.1;
        }
        return t;
    }

    // A host whose play clock reads `now`, with its adverts asked for (--ads).
    eng::standin::CardHost hostWithClock(bool ads = true) {
        return eng::standin::CardHost(cards, {.ads = ads}, {}, [this] { return now; });
    }
    // The first room entry shows no advert; the next one after three
    // minutes of play may.
    void passTheFirstRoomEntry(eng::standin::CardHost& host) {
        call(host, "showInterstitial");
        ASSERT_FALSE(cards.active()) << "an advert on the first room entry";
        now += eng::standin::AdRules::kSecondsBetweenAdverts;
    }

    eng::standin::CardStack cards;
    double now = 0;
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
        eng::standin::CardHost host(cards, {c.noHost, false});
        eng::HostMethod m;
        EXPECT_EQ(host.findStaticMethod("com/example/Activity", c.name, c.signature, m), c.found)
            << c.name << c.signature << (c.noHost ? " without a host" : "");
    }
}

TEST_F(DesktopHostTest, AdvertClosesOnAClickOrByItselfAndCachingShowsNothing) {
    eng::standin::CardHost host = hostWithClock();
    ASSERT_TRUE(call(host, "cacheInterstitial"));
    EXPECT_FALSE(cards.active());
    passTheFirstRoomEntry(host);

    ASSERT_TRUE(call(host, "showInterstitial"));
    ASSERT_TRUE(cards.active());
    cards.press({10, 10});
    EXPECT_FALSE(cards.active()) << "a click anywhere closes it";

    now += eng::standin::AdRules::kSecondsBetweenAdverts;
    ASSERT_TRUE(call(host, "showInterstitial"));
    const double shown = secondsUntilClear(cards);
    EXPECT_GT(shown, 1);
    EXPECT_LE(shown, 5.0 + 1e-9);

    eng::standin::CardHost noAds = hostWithClock(false);
    passTheFirstRoomEntry(noAds);
    ASSERT_TRUE(call(noAds, "showInterstitial"));
    EXPECT_FALSE(cards.active()) << "adverts are off unless asked for";
}

// The washroom and the classroom ask for an advert at each entry; the host
// shows one only as a children's store allows.
TEST_F(DesktopHostTest, AdvertsNeverOnTheFirstRoomEntryAndAtMostOnePerThreeMinutes) {
    eng::standin::CardHost host = hostWithClock();
    struct Entry {
        double at;
        bool advert;
    } entries[] = {{200, false}, {210, true}, {300, false}, {389, false}, {390, true}, {391, false}};
    for (const Entry& e : entries) {
        now = e.at;
        ASSERT_TRUE(call(host, "showInterstitial"));
        EXPECT_EQ(cards.active(), e.advert) << "room entry at " << e.at << " s of play";
        cards.clear();
    }
}

TEST_F(DesktopHostTest, RewardVideoWritesAndFlushesTheRewardWhenItEnds) {
    int rewarded = 0;
    eng::standin::CardHost host(cards, {}, [&rewarded] { ++rewarded; });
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

// The title's video button earns the reward; the room selection's watch
// button then finds it there and needs no second video. Only once the game
// has taken the reward does a request play a video again.
TEST_F(DesktopHostTest, NoSecondRewardVideoWhileTheRewardItGrantedWaitsToBeTaken) {
    int rewarded = 0;
    eng::standin::CardHost host(cards, {}, [&rewarded] { ++rewarded; });
    eng::Settings& settings = eng::Settings::instance();
    ASSERT_TRUE(call(host, "ApplovinInterstitial"));
    ASSERT_TRUE(call(host, "ApplovinInterstitial"));
    EXPECT_EQ(cards.size(), 1u) << "the video on its way earns the reward";
    secondsUntilClear(cards);
    ASSERT_TRUE(settings.getBool("AllowApplovin"));

    ASSERT_TRUE(call(host, "ApplovinInterstitial"));
    EXPECT_FALSE(cards.active()) << "the reward waits: no video";
    EXPECT_EQ(rewarded, 1);

    // The room selection takes it, as the game does.
    settings.setBool("AllowApplovin", false);
    settings.flush();
    ASSERT_TRUE(call(host, "ApplovinInterstitial"));
    EXPECT_TRUE(cards.active());
    secondsUntilClear(cards);
    EXPECT_EQ(rewarded, 2);
    EXPECT_TRUE(settings.getBool("AllowApplovin"));
}

TEST_F(DesktopHostTest, CardsQueueAndShowOneAtATime) {
    eng::standin::CardHost host = hostWithClock();
    passTheFirstRoomEntry(host);
    call(host, "showInterstitial");
    call(host, "ApplovinInterstitial");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_NE(dynamic_cast<eng::standin::AdCard*>(cards.front()), nullptr);
    cards.update(2.5);  // the video waits its turn
    cards.press({0, 0});
    EXPECT_NE(dynamic_cast<eng::standin::RewardCard*>(cards.front()), nullptr);
    EXPECT_FALSE(eng::Settings::instance().getBool("AllowApplovin"));
    EXPECT_GT(secondsUntilClear(cards), 2.5);
}

// Presses on a key of the grown-up card, in its middle.
void typeOn(eng::standin::GrownUpCard& card, const std::string& digits) {
    for (char d : digits) {
        card.press(eng::standin::GrownUpCheck::keyBox(d - '0').centre());
    }
}

TEST(GrownUpCardTest, OnlyTheRightProductTypedOnTheKeysOpensThePage) {
    struct Case {
        int a, b;
        const char* typed;
        bool opens;
    } cases[] = {
        {7, 8, "56", true},  {2, 5, "10", true},  {9, 9, "81", true},
        {7, 8, "65", false}, {7, 8, "57", false}, {3, 4, "7", false},  // one digit decides nothing yet
    };
    for (const Case& c : cases) {
        std::string opened;
        eng::standin::GrownUpCard card("https://example.com/page",
                                       [&opened](const std::string& url) { opened = url; }, {c.a, c.b});
        card.press({150, 150});  // on the card, beside the keys: nothing
        typeOn(card, c.typed);
        EXPECT_EQ(opened, c.opens ? "https://example.com/page" : "")
            << c.a << " x " << c.b << ": " << c.typed;
        EXPECT_EQ(card.finished(), std::string(c.typed).size() == 2) << c.typed;
    }
    bool opened = false;
    eng::standin::GrownUpCard card("https://example.com", [&opened](const std::string&) { opened = true; },
                                   {6, 7});
    typeOn(card, "4");
    const eng::Rect close = eng::standin::GrownUpCheck::closeBox();
    card.press({close.minX() + 5, close.minY() + 5});
    EXPECT_TRUE(card.finished());
    EXPECT_FALSE(opened);
}

// Each card drawn offscreen, as the window shows it. CARD_SHOTS=DIR keeps
// the pictures there for a look.
class CardPictureTest : public ::testing::Test {
protected:
    // The cards' pictures come with the game's.
    void SetUp() override {
        eng::resetProcess();
        eng::setAssetRoot(ROOMCLEAN_RESOURCES);
    }
    void TearDown() override { eng::resetProcess(); }
    void draw(eng::standin::Card* card, const std::string& name) {
        eng::standin::CardStack stack;
        stack.push(std::unique_ptr<eng::standin::Card>(card));
        eng::DrawList frame;
        eng::DrawQuad game;  // the game under the card
        game.size = {1024, 768};
        game.color = {120, 200, 120, 255};
        frame.quads.push_back(game);
        eng::standin::appendCards(stack, frame, {1024, 768});
        canvas.draw(frame);
        if (const char* dir = std::getenv("CARD_SHOTS"))
            canvas.savePNG(std::string(dir) + "/" + name + ".png");
        stack.clear();
    }
    // The colour under a point of the card sheet.
    SDL_Color at(eng::Vec2 p) const {
        const eng::Rgba c = canvas.pixel(static_cast<int>(p.x), static_cast<int>(768 - p.y));
        return {c.r, c.g, c.b, c.a};
    }
    static bool same(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    }
    eng::render::OffscreenCanvas canvas{1024, 768};
};

// The keys a grown-up sees are the keys the check hears: every key's face
// is drawn over its whole box, and nothing else lies on it.
TEST_F(CardPictureTest, TheGrownUpCardDrawsEachKeyWhereItIsHit) {
    auto* card = new eng::standin::GrownUpCard("https://example.com", {}, {7, 8});
    typeOn(*card, "5");
    draw(card, "grown-up-check");
    using eng::standin::GrownUpCheck;
    const SDL_Color keyFace = at({GrownUpCheck::keyBox(1).minX() + 3, GrownUpCheck::keyBox(1).minY() + 3});
    for (int digit = 0; digit <= 9; ++digit) {
        const eng::Rect key = GrownUpCheck::keyBox(digit);
        for (eng::Vec2 corner :
             {eng::Vec2{key.minX() + 3, key.minY() + 3}, eng::Vec2{key.maxX() - 3, key.maxY() - 3}})
            EXPECT_TRUE(same(at(corner), keyFace)) << "key " << digit;
        EXPECT_FALSE(same(at({key.minX() - 5, key.minY() + 20}), keyFace)) << "left of key " << digit;
    }
    EXPECT_FALSE(
        same(at({GrownUpCheck::closeBox().minX() + 3, GrownUpCheck::closeBox().minY() + 3}), keyFace));
}

// The video's bar fills as it plays: half-way along it is empty after one
// second of three and full after two.
TEST_F(CardPictureTest, TheRewardVideoShowsHowMuchOfItIsLeft) {
    const eng::Vec2 barStart{266, 242}, halfWay{512, 242};
    for (int seconds : {1, 2}) {
        auto* video = new eng::standin::RewardCard({});
        video->update(seconds);
        draw(video, "reward-video-" + std::to_string(seconds) + "s");
        EXPECT_EQ(same(at(halfWay), at(barStart)), seconds == 2) << seconds << " s played";
    }
    auto* advert = new eng::standin::AdCard();
    advert->update(1.2);
    draw(advert, "advert");
}

// The cards are the game's own pictures, drawn over their boxes: a spot of
// each card that no word covers shows the picture's pixel there.
TEST_F(CardPictureTest, EachCardIsDrawnFromItsOwnPicture) {
    using eng::standin::GrownUpCheck;
    struct Case {
        const char* name;
        std::function<eng::standin::Card*()> make;
        const char* picture;
        eng::Rect box;
        int x, y;  // a spot in the picture, from its top-left
    } cases[] = {
        {"advert", [] { return new eng::standin::AdCard(); }, eng::standin::kAdvertPicture,
         eng::standin::kAdvertCardBox, 150, 250},
        {"reward-video", [] { return new eng::standin::RewardCard({}); }, eng::standin::kRewardVideoPicture,
         eng::standin::kVideoCardBox, 570, 40},
        {"grown-up-check",
         [] {
             return new eng::standin::GrownUpCard("https://example.com", {}, {7, 8});
         },
         eng::standin::kGrownUpPicture, GrownUpCheck::cardBox(), 78, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw(c.make(), c.name);
        const eng::Texture* picture = eng::TextureCache::instance().get(c.picture);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(eng::Size(picture->width, picture->height), c.box.size);
        const uint8_t* rgba = &picture->pixels()[(static_cast<std::size_t>(c.y) * picture->width + c.x) * 4];
        ASSERT_EQ(rgba[3], 255) << "pick a solid spot";
        EXPECT_TRUE(same(at({c.box.minX() + c.x + 0.5f, c.box.maxY() - c.y - 0.5f}),
                         {rgba[0], rgba[1], rgba[2], 255}));
    }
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

// A pipe in a sound's place would hold the window for ever, a link to an
// endless device would fill its memory: each is refused at once.
TEST_F(DesktopAudioTest, PipesDevicesAndHugeFilesInASoundsPlaceAreRefusedWithoutWaiting) {
    ASSERT_TRUE(audio.open());
    const fs::path pipe = folder / "pipe_desktop.mp3", endless = folder / "endless_desktop.mp3",
                   huge = folder / "huge_desktop.mp3";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink("/dev/urandom", endless);
    std::fclose(std::fopen(huge.c_str(), "w"));
    fs::resize_file(huge, std::uintmax_t{2} << 30);  // sparse: no disk space taken
    int id = 1;
    for (const fs::path& p : {pipe, endless, huge}) {
        audio.play(id, p.string(), false, 1, 0, 1);
        EXPECT_FALSE(audio.isPlaying(id)) << p;
        const auto reports = std::count_if(sink.lines.begin(), sink.lines.end(), [&p](const std::string& l) {
            return l.find(p.filename().string()) != std::string::npos;
        });
        EXPECT_EQ(reports, 1) << p;
        ++id;
    }
    audio.play(id, sound("completion.mp3"), false, 1, 0, 1);
    EXPECT_TRUE(audio.isPlaying(id));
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

// The loudest a stream of samples gets, as a fraction of full scale, and how
// many samples reach full scale; read in blocks, in the mixer's format.
struct Loudness {
    double peak = 0;
    long long atFullScale = 0;
};
Loudness loudnessOf(const fs::path& raw, Uint16 format) {
    Loudness l;
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> block(1 << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const std::size_t bytes = static_cast<std::size_t>(in.gcount());
        if (format == AUDIO_F32SYS) {
            for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
                float v = 0;
                std::memcpy(&v, block.data() + i, 4);
                l.peak = std::max(l.peak, static_cast<double>(std::fabs(v)));
                l.atFullScale += std::fabs(v) >= 1.0f;
            }
        } else {
            for (std::size_t i = 0; i + 2 <= bytes; i += 2) {
                int16_t v = 0;
                std::memcpy(&v, block.data() + i, 2);
                l.peak = std::max(l.peak, std::abs(static_cast<int>(v)) / 32768.0);
                l.atFullScale += v == 32767 || v == -32768;
            }
        }
    }
    return l;
}

TEST(PeakLimiterTest, OverlapsComeOutUnderFullScaleAndASingleSoundPassesUntouched) {
    struct Case {
        const char* name;
        int voices;  // copies of one sound started together
        bool untouched;
    } cases[] = {{"one sound", 1, true}, {"two chimes in one frame", 2, false}, {"four", 4, false}};
    for (const Case& c : cases) {
        eng::sdl::PeakLimiter limiter(44100, 2);
        // Half a second of a 0.5-high tone in both channels, then a quiet hum.
        std::vector<float> in(44100 * 2);
        for (std::size_t i = 0; i < in.size(); i += 2) {
            const double t = static_cast<double>(i / 2) / 44100;
            const double height = t < 0.5 ? 0.5 * c.voices : 0.1;
            in[i] = in[i + 1] = static_cast<float>(height * std::sin(2 * M_PI * 660 * t));
        }
        std::vector<float> out = in;
        limiter.process(out.data(), static_cast<int>(out.size()));
        float loudest = 0;
        for (float v : out) loudest = std::max(loudest, std::fabs(v));
        EXPECT_LE(loudest, eng::sdl::PeakLimiter::kCeiling + 1e-6f) << c.name;
        EXPECT_EQ(out == in, c.untouched) << c.name;
        if (!c.untouched) {
            EXPECT_GT(loudest, 0.9f * eng::sdl::PeakLimiter::kCeiling) << c.name << ": not smothered";
        }
        EXPECT_GT(limiter.gain(), 0.99f) << c.name << ": back to full gain half a second after";
    }
}

// The headless autoplay's sounds through the desktop mixer and SDL's disk
// driver, on the mixer's own clock: the driver mixes as fast as it can, and
// at the end of each buffer the sounds due by then start or stop (on the
// mixer's thread, while the test waits), so all four rooms mix in moments,
// each sound where the autoplay put it, whatever the machine's load.
class MixReplay {
public:
    struct Step {
        double t;
        harness::Event event;
    };
    MixReplay(eng::sdl::MixerAudio& audio, std::vector<Step> steps, double until)
        : audio_(audio), steps_(std::move(steps)), until_(until) {
        Mix_QuerySpec(&rate_, &format_, &channels_);
    }
    // Runs the replay; false if the mixer's thread stopped asking for more.
    bool run() {
        Mix_SetPostMix(&MixReplay::afterBuffer, this);
        std::unique_lock<std::mutex> lock(mutex_);
        const bool finished = done_.wait_for(lock, std::chrono::minutes(5), [this] { return finished_; });
        lock.unlock();
        Mix_SetPostMix(nullptr, nullptr);
        return finished;
    }
    Uint16 format() const { return format_; }

private:
    static void afterBuffer(void* self, Uint8*, int bytes) {
        auto* r = static_cast<MixReplay*>(self);
        const int bytesPerSample = SDL_AUDIO_BITSIZE(r->format_) / 8;
        r->clock_ += static_cast<double>(bytes) / (bytesPerSample * r->channels_ * r->rate_);
        while (r->next_ < r->steps_.size() && r->steps_[r->next_].t <= r->clock_)
            r->apply(r->steps_[r->next_++].event);
        if (r->next_ == r->steps_.size() && r->clock_ >= r->until_) {
            std::lock_guard<std::mutex> lock(r->mutex_);
            r->finished_ = true;
            r->done_.notify_all();
        }
    }
    void apply(const harness::Event& e) {
        const int id = static_cast<int>(e.num("id"));
        if (e.ev() == "sound")
            audio_.play(id, std::string(ROOMCLEAN_RESOURCES) + "/" + e.str("file"), e.flag("loop"),
                        static_cast<float>(e.num("pitch")), static_cast<float>(e.num("pan")),
                        static_cast<float>(e.num("gain")));
        else if (e.ev() == "stopEffect")
            audio_.stop(id);
        else if (e.ev() == "stopAllEffects")
            audio_.stopAll();
    }

    eng::sdl::MixerAudio& audio_;
    std::vector<Step> steps_;
    double until_;
    std::size_t next_ = 0;
    double clock_ = 0;
    int rate_ = 44100, channels_ = 2;
    Uint16 format_ = 0;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

TEST_F(DesktopAudioTest, TheMixNeverReachesFullScaleThroughAnAutoplayOfAllFourRooms) {
    const harness::Run autoplay = harness::runArgs({"--headless", "--autoplay"});
    ASSERT_EQ(autoplay.status, 0) << autoplay.err;
    std::vector<MixReplay::Step> steps;
    for (const harness::Event& e : autoplay.trace)
        if (e.ev() == "sound" || e.ev() == "stopEffect" || e.ev() == "stopAllEffects")
            steps.push_back({e.num("t"), e});
    ASSERT_GT(steps.size(), 100u);

    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const bool opened = audio.open();
    unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_TRUE(opened);
    MixReplay replay(audio, steps, steps.back().t + 3);
    ASSERT_TRUE(replay.run()) << "the mixer stopped mixing";
    audio.close();

    const Loudness mix = loudnessOf(folder / "out.raw", replay.format());
    EXPECT_EQ(mix.atFullScale, 0) << "samples at full scale; loudest " << mix.peak;
    EXPECT_GT(mix.peak, 0.3) << "the session was heard";
}

// The disk driver's file as float samples, from the first one that is not
// silent: the driver writes silence for as long as it runs before the
// replay begins, however long that is.
std::vector<float> heardSamples(const fs::path& raw, Uint16 format) {
    EXPECT_EQ(format, AUDIO_F32SYS) << "the mixer mixes in floats";
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    for (float v = 0; in.read(reinterpret_cast<char*>(&v), sizeof v);)
        if (!samples.empty() || std::fabs(v) > 1e-4f) samples.push_back(v);
    return samples;
}

// The level of one sound as a listener hears it: the RMS of its 10 ms blocks
// that are not near silence (so a short word and a long chime compare), in
// dB of full scale, between two times of the samples.
double heardLevel(const std::vector<float>& samples, int rate, int channels, double from, double to) {
    const std::size_t perSecond = static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels);
    const std::size_t block = perSecond / 100;
    const std::size_t first = static_cast<std::size_t>(from * static_cast<double>(perSecond)) / block * block;
    const std::size_t last =
        std::min(samples.size(), static_cast<std::size_t>(to * static_cast<double>(perSecond)));
    double heard = 0;
    int blocks = 0;
    for (std::size_t at = first; at + block <= last; at += block) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        const double meanSquare = sum / static_cast<double>(block);
        if (meanSquare < 1e-5) continue;  // quieter than -50 dB: not the sound
        heard += meanSquare;
        ++blocks;
    }
    return blocks == 0 ? -200 : 10 * std::log10(heard / blocks);
}

// A finished room praises the child with a voice that stands clearly above
// the chime (the playground starts the two together). The chime and then
// each voice are mixed alone through the desktop mixer, 1.5 s apart.
TEST_F(DesktopAudioTest, ThePraiseVoiceStandsClearlyAboveTheChime) {
    const std::vector<std::string> sounds = {"completion.mp3", "excellent.mp3", "great.mp3",
                                             "fantastic.mp3",  "very_nice.mp3", "well_done.mp3",
                                             "awesome.mp3",    "correct.mp3"};
    constexpr double kApart = 1.5;
    std::vector<MixReplay::Step> steps;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        harness::Event e;
        ASSERT_TRUE(harness::parseLine("{\"ev\":\"sound\",\"file\":\"" + sounds[i] +
                                           "\",\"id\":" + std::to_string(i + 1) +
                                           ",\"loop\":false,\"pitch\":1,\"pan\":0,\"gain\":1}",
                                       e));
        steps.push_back({kApart * static_cast<double>(i), e});
    }
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const bool opened = audio.open();
    unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_TRUE(opened);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    MixReplay replay(audio, steps, kApart * static_cast<double>(sounds.size()));
    ASSERT_TRUE(replay.run()) << "the mixer stopped mixing";
    audio.close();

    // The samples begin with the chime; each sound has its own 1.5 s.
    const std::vector<float> samples = heardSamples(folder / "out.raw", format);
    const double chime = heardLevel(samples, rate, channels, 0, kApart);
    EXPECT_GT(chime, -40) << "the chime was heard";
    for (std::size_t i = 1; i < sounds.size(); ++i) {
        const double voice = heardLevel(samples, rate, channels, kApart * static_cast<double>(i),
                                        kApart * static_cast<double>(i + 1));
        std::printf("[ figures  ] %s heard at %.1f dB, the chime at %.1f dB\n", sounds[i].c_str(), voice,
                    chime);
        EXPECT_GE(voice - chime, 8) << sounds[i] << " is not clearly above the chime";
    }
}

TEST(SoundOutputTest, OnlyAPlaybackDeviceOrASoundServerCounts) {
    const harness::TempDir temp;
    const fs::path root = temp.path();
    struct Case {
        const char* name;
        std::vector<std::string> devices;  // made in the ALSA folder
        bool socket, serverNamed, expected;
    } cases[] = {
        {"nothing", {}, false, false, false},
        {"ALSA's control and capture only", {"controlC0", "pcmC0D0c"}, false, false, false},
        {"an ALSA playback device", {"controlC0", "pcmC0D0c", "pcmC0D3p"}, false, false, true},
        {"a sound server's socket", {}, true, false, true},
        {"PULSE_SERVER", {}, false, true, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "snd");
        for (const std::string& d : c.devices) std::ofstream(root / "snd" / d).put('x');
        if (c.socket) std::ofstream(root / "native").put('x');
        eng::sdl::SoundPlaces places;
        places.alsaDevices = (root / "snd").string();
        places.files = {(root / "native").string(), (root / "no-dsp").string()};
        places.serverNamed = c.serverNamed;
        EXPECT_EQ(eng::sdl::hasSoundOutput(places), c.expected) << c.name;
    }
    eng::sdl::SoundPlaces missing;
    missing.alsaDevices = (root / "no-such-folder").string();
    EXPECT_FALSE(eng::sdl::hasSoundOutput(missing));
}

// ---- the window ----

TEST(DesktopSmokeTest, ClicksLeadFromTheTitleThroughTheRewardVideoToTheWashroomWithSound) {
    if (!onPath("xvfb-run") || !onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh installs them)";

    const fs::path out = fs::temp_directory_path() / ("desktop_smoke_" + std::to_string(getpid()));
    fs::remove_all(out);
    // In the sanitizer build the leak checker looks at the window's whole
    // life too (elsewhere the option is ignored).
    const int status = runAndWait(
        {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "bash",
         std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/desktop/smoke.sh", ROOMCLEAN_BIN, out.string()},
        {"ASAN_OPTIONS=detect_leaks=1"});
    ASSERT_EQ(status, 0) << readFile(out / "game.log");
    EXPECT_EQ(readFile(out / "status"), "0\n")
        << "the window closed cleanly, leaking nothing: " << readFile(out / "game.log").substr(0, 3000);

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

    // The back key during the reward video reached no screen: the room
    // selection stayed (no way back to the title), and the washroom's first
    // back key opened the exit pop-up.
    const std::size_t duringVideo = find(lines, "saved screenshot-1.png");
    const std::size_t inTheRoom = find(lines, "saved screenshot-2.png");
    const std::size_t popUp = find(lines, "\"key\":\"rectads\",\"value\":true");
    ASSERT_NE(popUp, std::string::npos) << trace;
    EXPECT_LT(rooms, duringVideo);
    EXPECT_LT(duringVideo, washroom);
    EXPECT_LT(washroom, inTheRoom);
    EXPECT_LT(inTheRoom, popUp);
    EXPECT_EQ(traceEvents(trace, "scene").size(), 3u) << "title, room selection, washroom";
    EXPECT_NE(find(lines, "\"key\":\"AllowApplovin\",\"value\":true"), std::string::npos)
        << "the video ended and earned the reward";

    // Hiding the window sent the game to the background, and only then.
    const std::size_t stopped = find(lines, "\"ev\":\"stopAnimation\"");
    const std::size_t started = find(lines, "\"ev\":\"startAnimation\"");
    EXPECT_LT(popUp, stopped);
    EXPECT_LT(stopped, started);
    EXPECT_NE(started, std::string::npos);

    // The video card is in the first screenshot; the washroom shows no card.
    // The window is 1024 x 768, so its pixels are the card sheet's points:
    // a spot of the card's header is the card picture's pixel there.
    const int x = 300, y = 210;
    auto card = [&](const char* picture, const eng::Rect& box) {
        return pixelOf(fs::path(ROOMCLEAN_RESOURCES) / picture, x - static_cast<int>(box.minX()),
                       y - static_cast<int>(768 - box.maxY()));
    };
    const SDL_Color video = card(eng::standin::kRewardVideoPicture, eng::standin::kVideoCardBox);
    const SDL_Color advert = card(eng::standin::kAdvertPicture, eng::standin::kAdvertCardBox);
    ASSERT_EQ(video.a, 255);
    ASSERT_EQ(advert.a, 255);
    EXPECT_TRUE(colourAt(out / "screenshot-1.png", x, y, video));
    EXPECT_FALSE(colourAt(out / "screenshot-2.png", x, y, advert));
    EXPECT_FALSE(colourAt(out / "screenshot-2.png", x, y, video));

    // The mixer's float samples: the clicks must have left something louder
    // than silence, and nothing at full scale.
    ASSERT_GT(fs::file_size(out / "audio.raw"), 4096u);
    const Loudness heard = loudnessOf(out / "audio.raw", AUDIO_F32SYS);
    EXPECT_GT(heard.peak, 0.03);
    EXPECT_EQ(heard.atFullScale, 0);
    fs::remove_all(out);
}

// A mouse held down and dragged out of the window is a finger at the
// canvas's edge, so the recording replays. Hidden with the button still
// down, the window ends that touch as a phone does: the game hears it
// cancelled before the background, and the pointer's later motion and
// release drag nothing.
TEST(DesktopSmokeTest, ATouchStaysOnTheCanvasAndGoingToTheBackgroundCancelsIt) {
    if (!onPath("xvfb-run") || !onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh installs them)";
    const fs::path out = fs::temp_directory_path() / ("desktop_background_" + std::to_string(getpid()));
    fs::remove_all(out);
    const int status =
        runAndWait({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "bash",
                    std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/desktop/background_ends_touches.sh",
                    ROOMCLEAN_BIN, out.string()});
    ASSERT_EQ(status, 0) << readFile(out / "game.log");
    std::vector<std::string> commands;
    std::istringstream record(readFile(out / "record.txt"));
    for (std::string line; std::getline(record, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "wait" || word.rfind('#', 0) == 0) continue;
        commands.push_back(word);
        for (float x = 0, y = 0; words >> x >> y;) {
            EXPECT_TRUE(x >= 0 && x <= 1024 && y >= 0 && y <= 768) << line;
        }
    }
    EXPECT_EQ(commands,
              (std::vector<std::string>{"down", "move", "cancel", "background", "foreground", "quit"}))
        << readFile(out / "record.txt");
    // The recording replays.
    const harness::Run replay = harness::runArgs({"--headless", "--script", (out / "record.txt").string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
    fs::remove_all(out);
}

// At 1920 x 1080 a pixel is about half a point wide and three quarters of
// one high: the pixel that shows a box's edge is a touch on that box. In the
// washroom's window, the first junk item dragged onto the topmost pixel row
// of the bin falls in. The window carries the game's name and icon.
TEST(DesktopSmokeTest, ADragEndingOnTheBinsEdgePixelAtFullHdLandsAndTheWindowHasTheGamesNameAndIcon) {
    if (!onPath("xvfb-run") || !onPath("Xvfb") || !onPath("xdotool") || !onPath("xprop"))
        GTEST_SKIP() << "needs Xvfb, xdotool and xprop (scripts/install-deps.sh installs them)";
    // Where the bin waits and the item lies, from the harness.
    const harness::Run where =
        room::play(room::upTo("washroom", "stage 1") +
                   "down 963 428\nup 963 428\nwait 1\ndump dustbin\ndump junkItem[1]\n");
    const auto d = room::dumps(where.trace);
    ASSERT_EQ(d.size(), 2u);
    const eng::Rect binBox = room::box(d[0][0]);
    ASSERT_GT(binBox.size.width, 0);
    const eng::render::CanvasMapping window{{1024, 768}, 1920, 1080};
    const auto column = [&](double x) { return static_cast<int>(std::floor(x * window.width / 1024)); };
    const auto row = [&](double y) { return static_cast<int>(std::floor((768 - y) * window.height / 768)); };
    // The topmost row of pixels whose centres lie in the bin, in its middle.
    const int toX = column(binBox.centre().x);
    int toY = row(binBox.maxY());
    while (!binBox.containsPoint(window.pixelCentre(toX, toY))) ++toY;
    ASSERT_FALSE(binBox.containsPoint(window.pixelCentre(toX, toY - 1)));
    ASSERT_FALSE(binBox.containsPoint(window.toCanvas(static_cast<float>(toX), static_cast<float>(toY))))
        << "the bin's top edge lies on a pixel's edge: its top left corner is in the bin too, so the drag "
           "would land however the pixel is read";

    const fs::path out = fs::temp_directory_path() / ("desktop_edge_" + std::to_string(getpid()));
    fs::remove_all(out);
    const int status =
        runAndWait({"xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", "bash",
                    std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/desktop/drag_to_an_edge.sh", ROOMCLEAN_BIN,
                    out.string(), std::to_string(column(d[1][0].num("wx"))),
                    std::to_string(row(d[1][0].num("wy"))), std::to_string(toX), std::to_string(toY)});
    ASSERT_EQ(status, 0) << readFile(out / "game.log") << readFile(out / "record.txt");
    EXPECT_EQ(readFile(out / "status"), "0\n") << "the window closed cleanly";

    // What the game heard at the end of the drag: the pixel's centre (the
    // recording keeps hundredths).
    std::istringstream record(readFile(out / "record.txt"));
    std::string line, lastMove;
    for (std::string word; std::getline(record, line);)
        if (std::istringstream(line) >> word && word == "move") lastMove = line;
    float x = 0, y = 0;
    std::string word;
    ASSERT_TRUE(std::istringstream(lastMove) >> word >> x >> y) << lastMove;
    const eng::Vec2 centre = window.pixelCentre(toX, toY);
    EXPECT_NEAR(x, centre.x, 0.006);
    EXPECT_NEAR(y, centre.y, 0.006);

    const std::string said = readFile(out / "window.txt");
    EXPECT_NE(said.find("WM_NAME(STRING) = \"Room Clean\""), std::string::npos) << said;
    EXPECT_NE(said.find("_NET_WM_NAME(UTF8_STRING) = \"Room Clean\""), std::string::npos) << said;
    EXPECT_NE(said.find("WM_CLASS(STRING) = \"roomclean\""), std::string::npos) << said;
    EXPECT_NE(said.find("Icon (128 x 128)"), std::string::npos) << said;
    fs::remove_all(out);
}

// Where no display can show a window (none named, or one named that is not
// there), the window build says so and plays itself through every room
// headless, leaving its trace and a picture of every stage in out/ (which is
// all scripts/play.sh does there).
TEST(DesktopSmokeTest, WithoutADisplayTheGameSaysSoAndPlaysItselfIntoOut) {
    const char* const displays[] = {"", ":4242"};
    for (const char* display : displays) {
        SCOPED_TRACE(std::string("DISPLAY=") + display);
        const fs::path dir = fs::temp_directory_path() / ("no_display_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const int status =
            runAndWait({"sh", "-c",
                        "cd \"$1\" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=\"$2\" "
                        "timeout 300 \"$3\" --no-ads >said.txt 2>&1",
                        "sh", dir.string(), display, ROOMCLEAN_BIN});
        const std::string said = readFile(dir / "said.txt");
        EXPECT_EQ(status, 0) << said;
        EXPECT_NE(said.find("No display here"), std::string::npos) << said;
        const std::string trace = readFile(dir / "out" / "autoplay-trace.jsonl");
        for (const RoomInfo& room : gameRooms()) {
            EXPECT_NE(trace.find("\"to\":\"" + std::string(room.className) + "\""), std::string::npos)
                << room.className;
            EXPECT_TRUE(fs::exists(dir / "out" / (std::string(room.className) + "-99-clean.png")))
                << room.className;
        }
        fs::remove_all(dir);
    }
}

// Where there is no sound device the window plays silently, says so once,
// and the audio library's probing leaves nothing on standard error.
TEST(DesktopSmokeTest, WithoutASoundDeviceTheWindowPlaysSilentlyAndQuietly) {
    if (!onPath("xvfb-run") || !onPath("Xvfb"))
        GTEST_SKIP() << "needs Xvfb (scripts/install-deps.sh installs it)";
    // What the script leaves in reach: the system's devices, no user's sound server.
    eng::sdl::SoundPlaces system;
    system.files = {"/run/pulse/native", "/var/run/pulse/native", "/dev/dsp"};
    if (eng::sdl::hasSoundOutput(system)) GTEST_SKIP() << "this machine has a sound device";

    const fs::path out = fs::temp_directory_path() / ("no_sound_" + std::to_string(getpid()));
    fs::remove_all(out);
    const int status = runAndWait({"xvfb-run", "-a", "bash",
                                   std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/desktop/no_sound_device.sh",
                                   ROOMCLEAN_BIN, out.string()});
    ASSERT_EQ(status, 0);
    const std::string errors = readFile(out / "game.log"), trace = readFile(out / "trace.jsonl");
    ASSERT_NE(trace.find("\"to\":\"Mainscreen\""), std::string::npos) << errors;
    EXPECT_EQ(errors.find("ALSA"), std::string::npos) << errors;
    // Said once, on standard error or in the trace, whichever is set up first.
    EXPECT_NE((errors + trace).find("playing silently"), std::string::npos) << errors << trace;
    fs::remove_all(out);
}
