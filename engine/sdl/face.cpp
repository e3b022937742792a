// The desktop face: one resizable window, the mouse as one finger, real
// touches as several, Escape or Backspace as the back key, a minimised
// window as the app in the background. Each loop turn polls events, steps
// one frame of the measured time (at most 0.1 s) and gathers what the frame
// shows; the screen draws and presents it only where something visible
// changed. Then the loop sleeps until the next frame is due, waking for
// input, which is handled at once (between frames).
//
// Sections, each under its "// ---- name ----" line:
//   the Desktop: the face's state
//   its devices and its window: platform, createWindow, whether there is a
//     display, startVideo
//   run and the loop: run, loop, showFrame, readEvents, waitUntil
//   events: handle, handleWindow, followWindowSize, handleKey
//   the autoplayer's turn, and input held back under a card: askPlayer,
//     sendTouches, holdBackInput (a card over a finger that is down), cancelTouches
//   background and foreground
//   screenshots: F12's and the autoplay's pictures
//   window pixels to canvas points: windowMapping, fromWindow, fromFinger;
//     then runDesktop
#include "engine/sdl/face.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/render/renderer.h"
#include "engine/run/card_host.h"
#include "engine/run/cards.h"
#include "engine/run/failed_writes.h"
#include "engine/run/frame_gate.h"
#include "engine/run/grown_up_check.h"
#include "engine/run/input_recorder.h"
#include "engine/run/json_lines.h"
#include "engine/sdl/desktop_host.h"
#include "engine/sdl/event_wait.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/settings_path.h"
#include "engine/sdl/window_screen.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "engine/trace.h"

// The leak checker of a sanitizer build asks the program what to leave out
// of its report. The system's D-Bus library, which SDL starts for the
// window, keeps one buffer of about a kilobyte until the process ends; it
// is not ours to free. Every other allocation, ours above all, is checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace eng::sdl {

namespace {

constexpr double kLongestFrame = 0.1;
constexpr int kMouseTouchId = 0;

// ---- the Desktop ----

class Desktop {
public:
    explicit Desktop(const LaunchOptions& options) : options_(options) {}
    ~Desktop();

    int run(const GameHooks& hooks);
    void createWindow();

private:
    Platform platform();
    void loop();
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void followWindowSize();
    void handleKey(const SDL_KeyboardEvent& e);
    void sendTouches(TouchPhase phase, const Touches& touches);
    void askPlayer();
    void holdBackInput();
    void cancelTouches();
    void showFrame();
    void readEvents();
    void waitUntil(Uint64 due);
    void enterBackground();
    void enterForeground();
    void saveWindowScreenshot(const DrawList& frame);
    void savePicture(const std::string& file);
    render::CanvasMapping windowMapping(bool sheet) const;
    Vec2 fromWindow(int x, int y, bool sheet) const;
    Vec2 fromFinger(float x, float y, bool sheet) const;

    const LaunchOptions& options_;
    const GameHooks* hooks_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowScreen> screen_;
    std::unique_ptr<EventWait> events_;
    run::FrameGate gate_;
    DrawList frame_;
    standin::CardStack cards_;
    // A new question at every grown-up check, different from one launch to the next.
    standin::QuestionSource questions_{std::random_device{}()};
    MixerAudio audio_;
    std::unique_ptr<standin::CardHost> host_;
    run::InputRecorder recorder_;
    FramePlayer player_;  // --autoplay
    std::vector<PlayerInput> playerInput_;
    int status_ = 0;
    run::FailedWrites failures_;
    std::string settingsFile_;
    std::unique_ptr<run::JsonTraceSink> trace_;
    bool quit_ = false;
    bool screenshotDue_ = false;
    bool backHeldByGame_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    std::map<SDL_FingerID, Touch> fingers_;
    int nextFingerId_ = 1;
};

Desktop* current = nullptr;

// ---- its devices and its window ----

// Decoded as the game's pictures are: no image library of SDL's to load.
void setIcon(SDL_Window* window, std::span<const unsigned char> png) {
    if (png.empty()) return;
    int w = 0, h = 0;
    std::string why;
    std::vector<uint8_t> rgba = decodePicture(png, w, h, why);
    SDL_Surface* icon = rgba.empty() ? nullptr
                                     : SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, 4 * w,
                                                                          SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        log("desktop", "the window's icon is no picture: " + (rgba.empty() ? why : SDL_GetError()));
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

Desktop::~Desktop() {
    Audio::instance().setDevice(nullptr);
    Host::instance().setBridge(nullptr);
    setURLOpener(nullptr);
    View::setCreatedHook(nullptr);
    if (trace_) {
        setTraceSink(nullptr);
        trace_->close();
    }
    audio_.close();
    screen_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// The window's devices: settings in the user's data folder (or the given
// file), the desktop host with its cards, the mixer, links behind the
// grown-up check, and the window opened when the game makes its view.
Platform Desktop::platform() {
    settingsFile_ = options_.settingsFile.empty() ? userSettingsPath() : options_.settingsFile;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(settingsFile_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    host_ = std::make_unique<standin::CardHost>(cards_, standin::CardHost::Options::of(options_),
                                                [this] { recorder_.reward(); });
    audio_.open();

    Platform p = platformFor(options_);
    p.storage = std::make_unique<BackgroundFileStorage>(settingsFile_);
    p.audio = &audio_;
    p.host = host_.get();
    p.trace = trace_.get();
    p.openURL = [this](const std::string& url) {
        cards_.push(std::make_unique<standin::GrownUpCard>(url, openInBrowser, questions_.next()));
    };
    p.viewCreated = [](View&) {
        if (current) current->createWindow();
    };
    return p;
}

// Titled with the game's name (the view's is the engine's own), with the
// game's icon.
void Desktop::createWindow() {
    if (window_ != nullptr) return;
    const ContextAttributes& gl = Application::getContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencil);

    const int w = std::max(1, static_cast<int>(options_.frameSize.width));
    const int h = std::max(1, static_cast<int>(options_.frameSize.height));
    window_ = SDL_CreateWindow(hooks_->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        log("desktop", std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    setIcon(window_, hooks_->icon);
    screen_ = WindowScreen::open(window_);
    events_ = std::make_unique<EventWait>(window_);
    if (screen_) log("desktop", std::string("drawing with ") + screen_->name());
}

// Without a display the video system falls back on drivers that show
// nothing; a window there would run unseen. Where no display is even named
// it is not asked at all (its probing only complains).
bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

bool onADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') return true;  // whatever was asked for, by name
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// SDL's video, its windows of the game's class (the menu entry's
// StartupWMClass) whatever this program's file is called. A session without
// a message bus gets none started for SDL (a dbus-launch at every start):
// SDL's screen-saver and input-method calls do without one there anyway.
// The game takes no typed text, so the X input method SDL opens reads an
// empty table of compose sequences instead of the locale's thousands of
// lines (some 8 ms of every start).
bool startVideo(const std::string& name) {
    std::vector<const char*> set;
    const auto unlessSet = [&set](const char* key, const char* value) {
        if (std::getenv(key) == nullptr && setenv(key, value, 0) == 0) set.push_back(key);
    };
    for (const char* key : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"})
        unlessSet(key, name.c_str());
    unlessSet("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    unlessSet("XCOMPOSEFILE", "/dev/null");
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // Read at the start; the programs the game opens (a browser) see none of it.
    for (const char* key : set) unsetenv(key);
    return started;
}

// ---- run and the loop ----

int Desktop::run(const GameHooks& hooks) {
    if (!displayNamed() || !startVideo(hooks.name) || !onADisplay()) return kNoDisplay;
    // The same trace as the harness writes, for checking a session by hand.
    if (!options_.traceFile.empty()) {
        std::FILE* out = run::openTraceFile(options_.traceFile, failures_);
        if (out == nullptr) return 2;
        trace_ = std::make_unique<run::JsonTraceSink>(out, options_.traceFile, &failures_);
    }
    if (!options_.recordFile.empty() && !recorder_.open(options_.recordFile, &failures_))
        log("desktop", "cannot write the recording to " + options_.recordFile);
    hooks_ = &hooks;
    if (!launchGame(platform(), hooks)) {
        std::fprintf(stderr, "%s: the game created no application\n", hooks.name.c_str());
        return 1;
    }
    if (window_ == nullptr) createWindow();
    if (screen_ == nullptr) {
        std::fprintf(stderr, "%s: cannot open the window\n", hooks.name.c_str());
        return 1;
    }
    followWindowSize();
    if (options_.autoplay && hooks.autoplay) player_ = hooks.autoplay(options_);
    loop();
    // The game is over for the person at the window, whose settings may take a moment more.
    SDL_HideWindow(window_);
    run::finishSavingSettings(settingsFile_, failures_);
    recorder_.close();
    if (trace_) {
        setTraceSink(nullptr);
        trace_->close();
        trace_.reset();
    }
    // What the game still holds goes now, while the devices it ran with are open.
    resetProcess(hooks);
    return failures_.exitStatus(status_);
}

void Desktop::loop() {
    Director& director = Director::instance();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit_ && !director.hasEnded()) {
        const Uint64 turnStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        if (background_ && SDL_WaitEventTimeout(&e, 100)) handle(e);
        if (background_ || events_->readNow()) readEvents();
        if (quit_ || director.hasEnded()) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(static_cast<double>(now - last) / ticksPerSecond, kLongestFrame);
        last = now;
        if (!background_) {
            askPlayer();
            if (quit_) break;
            if (director.isAnimating()) director.stepFrame(dt);
            cards_.update(dt);
            holdBackInput();
            showFrame();
        }
        reapBrowsers();
        if (trace_) trace_->flush();
        if (background_) continue;  // waiting on events paces the loop

        const double interval =
            director.getAnimationInterval() > 0 ? director.getAnimationInterval() : 1.0 / 60;
        waitUntil(turnStart + static_cast<Uint64>(interval * ticksPerSecond));
    }
}

// Gathers the frame only when something in it may have changed (the scene's
// count moved, a card is or was up, the window lost its pixels); the screen
// then draws only what did change.
void Desktop::showFrame() {
    if (gate_.open(cards_.active())) {
        frame_.clear();
        const Size canvas = render::currentCanvasSize();
        appendFrame(frame_, canvas);
        standin::appendCards(cards_, frame_, canvas);
        if (screen_->show(frame_)) events_->displayUsed();
    }
    if (screenshotDue_) saveWindowScreenshot(frame_);
}

void Desktop::readEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    events_->eventsRead();
}

// Sleeps until the next frame is due; input that comes meanwhile is handled
// as it comes.
void Desktop::waitUntil(Uint64 due) {
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= due || quit_ || background_) return;
        // Rounded up: one wake-up per frame, not a second one for the last fraction of a millisecond.
        const int ms = static_cast<int>(std::ceil(static_cast<double>(due - now) / ticksPerMs));
        if (events_->sleep(ms)) readEvents();
    }
}

// ---- events ----

void Desktop::handle(const SDL_Event& e) {
    const bool card = cards_.active();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers; their echo as a mouse is ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (card) {
                cards_.press(fromWindow(e.button.x, e.button.y, true));
                break;
            }
            mouseDown_ = true;
            mouseAt_ = fromWindow(e.button.x, e.button.y, false);
            sendTouches(TouchPhase::Began, {{kMouseTouchId, mouseAt_}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_ || card) break;
            mouseAt_ = fromWindow(e.motion.x, e.motion.y, false);
            sendTouches(TouchPhase::Moved, {{kMouseTouchId, mouseAt_}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            mouseAt_ = fromWindow(e.button.x, e.button.y, false);
            sendTouches(TouchPhase::Ended, {{kMouseTouchId, mouseAt_}});
            break;
        case SDL_FINGERDOWN: {
            if (card) {
                cards_.press(fromFinger(e.tfinger.x, e.tfinger.y, true));
                break;
            }
            const Touch t{nextFingerId_++, fromFinger(e.tfinger.x, e.tfinger.y, false)};
            fingers_[e.tfinger.fingerId] = t;
            sendTouches(TouchPhase::Began, {t});
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            it->second.location = fromFinger(e.tfinger.x, e.tfinger.y, false);
            const Touch t = it->second;
            if (e.type == SDL_FINGERUP) {
                fingers_.erase(it);
                sendTouches(TouchPhase::Ended, {t});
            } else {
                sendTouches(TouchPhase::Moved, {t});
            }
            break;
        }
        default:
            break;
    }
}

void Desktop::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            if (screen_) screen_->invalidate();
            gate_.redraw();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (screen_) screen_->invalidate();
            gate_.redraw();
            followWindowSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: {
            // Judge by the window's state now: SDL hides and shows a window
            // it rebuilds for its renderer, which is no trip to the background.
            const Uint32 flags = SDL_GetWindowFlags(window_);
            if (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))
                enterBackground();
            else
                enterForeground();
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;  // losing focus alone changes nothing
    }
}

// The frame is the window's pixels as drawn (the game saw the size asked
// for at launch); the view picks the pictures' density from it.
void Desktop::followWindowSize() {
    int w = 0, h = 0;
    View* view = Director::instance().getView();
    if (view == nullptr) return;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    view->setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
}

void Desktop::handleKey(const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const bool pressed = e.type == SDL_KEYDOWN;
    if (e.repeat) return;
    if (key == SDLK_F12) {
        if (!pressed) screenshotDue_ = true;
        return;
    }
    if (key != SDLK_ESCAPE && key != SDLK_BACKSPACE && key != SDLK_AC_BACK) return;
    // A release goes where its press went: a card that closed on the press
    // must not let the game act on the release.
    if (pressed) {
        backHeldByGame_ = !cards_.active();
        if (backHeldByGame_)
            EventDispatcher::instance().dispatchKey(kKeyBack, true);
        else
            cards_.back();
        return;
    }
    if (!backHeldByGame_) return;
    backHeldByGame_ = false;
    if (cards_.active()) return;
    EventDispatcher::instance().dispatchKey(kKeyBack, false);
    recorder_.back();
}

// The game's own player plays like a person with one finger, and like a
// person it waits while a card is up.
// ---- the autoplayer's turn, and input held back under a card ----

void Desktop::askPlayer() {
    if (!player_ || cards_.active()) return;
    playerInput_.clear();
    const int status = player_(playerInput_);
    for (const PlayerInput& in : playerInput_)
        deliverPlayerInput(in, &recorder_, [this](const std::string& file) { savePicture(file); });
    if (status != kKeepPlaying) {
        status_ = status;
        quit_ = true;
    }
}

void Desktop::sendTouches(TouchPhase phase, const Touches& touches) {
    recorder_.touches(phase, touches);
    EventDispatcher::instance().dispatchTouches(phase, touches);
}

// A card came up under a finger that is still down: the game sees that
// touch cancelled instead of waiting for an end that the card takes.
void Desktop::holdBackInput() {
    if (cards_.active()) cancelTouches();
}

void Desktop::cancelTouches() {
    if (mouseDown_) {
        mouseDown_ = false;
        sendTouches(TouchPhase::Cancelled, {{kMouseTouchId, mouseAt_}});
    }
    for (const auto& [finger, touch] : fingers_) sendTouches(TouchPhase::Cancelled, {touch});
    fingers_.clear();
}

// Hidden or minimised: every touch in progress ends, as on a phone, so no
// drag follows the pointer after the window comes back.
// ---- background and foreground ----

void Desktop::enterBackground() {
    if (background_) return;
    background_ = true;
    cancelTouches();
    recorder_.background();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Desktop::enterForeground() {
    if (!background_) return;
    background_ = false;
    recorder_.foreground();
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

// What the window shows, cards and all, at the window's size, as
// screenshot-N.png in the current folder.
// ---- screenshots ----

void Desktop::saveWindowScreenshot(const DrawList& frame) {
    screenshotDue_ = false;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    render::OffscreenCanvas shot(w, h);
    std::string file;
    std::error_code ec;
    for (int n = 1; file.empty() || std::filesystem::exists(file, ec); ++n)
        file = "screenshot-" + std::to_string(n) + ".png";
    shot.draw(frame);
    std::string why = "no memory for a picture of the window";
    if (shot.valid() && shot.savePNG(file, &why))
        log("desktop", "saved " + file);
    else
        failures_.report("the screenshot", file, why);
}

// A picture the player asked for (--autoplay).
void Desktop::savePicture(const std::string& file) {
    std::string why;
    if (!render::saveScreenshot(file, 0, 0, &why)) failures_.report("the screenshot", file, why);
}

render::CanvasMapping Desktop::windowMapping(bool sheet) const {
    render::CanvasMapping m;
    m.canvas = sheet ? standin::kCardSheet : render::currentCanvasSize();
    SDL_GetWindowSize(window_, &m.width, &m.height);
    return m;
}

// ---- window pixels to canvas points ----

// A finger cannot leave the screen, but a mouse held down can leave the
// window (and a tiny window makes each pixel past its edge worth hundreds
// of points): touches stop at the canvas's edges.
Vec2 onCanvas(Vec2 p, Size canvas) {
    const auto within = [](float v, float size) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, size) : 0.0f;
    };
    return {within(p.x, canvas.width), within(p.y, canvas.height)};
}

Vec2 Desktop::fromWindow(int x, int y, bool sheet) const {
    const render::CanvasMapping m = windowMapping(sheet);
    return onCanvas(m.pixelCentre(x, y), m.canvas);
}

Vec2 Desktop::fromFinger(float x, float y, bool sheet) const {
    const Size c = sheet ? standin::kCardSheet : render::currentCanvasSize();
    return onCanvas({x * c.width, (1 - y) * c.height}, c);
}

}  // namespace

int runDesktop(const LaunchOptions& options, const GameHooks& hooks) {
    Desktop desktop(options);
    current = &desktop;
    const int status = desktop.run(hooks);
    current = nullptr;
    return status;
}

}  // namespace eng::sdl
