// The browser face (face.h says what it is). Sections, each under its
// "// ---- name ----" line:
//   the page's bridge: what the face asks of page.js
//   input records and costs: the records the page hands over, what frames cost
//   the Browser: its state; launch, platform, the WebGL context
//   a frame: frame, deliver (the page's input, then the steps due)
//   input: touches, the back key, background and foreground
//   steps and the autoplayer: stepOnce, askPlayer, input held back under a card
//   drawing: draw, and the costs bench/web reads
//   runBrowser and the calls the page makes (roomclean_*)
#include "engine/web/face.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/run/card_host.h"
#include "engine/run/cards.h"
#include "engine/run/frame_gate.h"
#include "engine/run/grown_up_check.h"
#include "engine/run/input_recorder.h"
#include "engine/run/json_lines.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "engine/trace.h"
#include "engine/web/gl_renderer.h"
#include "engine/web/local_storage.h"
#include "engine/web/web_audio.h"

// ---- the page's bridge ----

// The page's bridge (engine/web/page/page.js).
// clang-format off
EM_JS(int, roomclean_open_url, (const char* url), {
    return Module.bridge.openURL(UTF8ToString(url)) ? 1 : 0;
});
EM_JS(uint32_t, roomclean_fresh_seed, (), {
    return (Math.random() * 4294967296) >>> 0;
});
EM_JS(int, roomclean_exact_pictures, (), {
    return Module.bridge.exactPictures ? 1 : 0;
});
// clang-format on

namespace eng::web {

namespace {

// ---- input records and costs ----

constexpr double kFrameSeconds = 1.0 / 60;
// How long the game's clock may stand still at the darkest moment of a
// fade, for the pictures of the screen it brings in (then the engine
// decodes what is missing itself).
constexpr double kMostPictureWaitMs = 1000;

// Input records from the page: [kind, a, b, n] then n times (id, x, y),
// points in drawing-buffer pixels from the top left. page.js has the same.
enum class Record {
    Touch = 1,
    Back = 2,
    Background = 3,
    Foreground = 4,
    Resize = 5,
    ContextLost = 6,
    ContextRestored = 7,
    FilesArrived = 8,  // pictures' 2x twins came after the pictures
    HoldInput = 9,     // a = 1: files the next touch may need are still coming
};
// What roomclean_frame answers.
enum FrameStatus { kPlaying = 0, kEnded = 1 };

// Without ?trace the console still hears the game's log lines.
class ConsoleLog : public TraceSink {
public:
    void event(const char* ev, std::initializer_list<TraceField> fields) override {
        if (std::strcmp(ev, "log") != 0) return;
        std::string tag, text;
        for (const TraceField& f : fields) {
            const auto* value = std::get_if<std::string>(&f.value);
            if (value == nullptr) continue;
            if (std::strcmp(f.key, "tag") == 0) tag = *value;
            if (std::strcmp(f.key, "text") == 0) text = *value;
        }
        std::printf("%s: %s\n", tag.c_str(), text.c_str());
    }
};

Size canvasSize() {
    const Size s = Director::instance().getWinSize();
    return s.width > 0 && s.height > 0 ? s : Size(1024, 768);  // before the game sets its view
}

TouchPhase phaseOf(double a) {
    switch (static_cast<int>(a)) {
        case 0:
            return TouchPhase::Began;
        case 1:
            return TouchPhase::Moved;
        case 2:
            return TouchPhase::Ended;
        default:
            return TouchPhase::Cancelled;
    }
}

// What the engine's frames cost in the browser, screen by screen: the
// frame's step (actions, updates, timers) and its drawing (the draw list
// built, compared and handed to WebGL), in milliseconds of the page's clock.
struct ScreenCost {
    long long frames = 0, draws = 0;
    double stepMs = 0, worstStepMs = 0, drawMs = 0, worstDrawMs = 0;
};

std::string screenNow() {
    const Scene* scene = Director::instance().getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) return "none";
    return scene->getChildren().front()->getName();
}

// ---- the Browser ----

class Browser {
public:
    Browser(const LaunchOptions& options, const GameHooks& hooks) : options_(options), hooks_(hooks) {}
    bool launch();
    int frame(int steps, const double* records, int count);
    int exitStatus() const { return status_; }
    std::string costs() const;
    std::size_t pictureBytes() const { return renderer_.bytesHeld(); }
    long long uploaded(bool fromBrowser) const {
        return fromBrowser ? renderer_.uploadedFromBrowser() : renderer_.uploadedFromEngine();
    }

private:
    Platform platform();
    bool createContext();
    void deliver(const double* record);
    void touches(TouchPhase phase, const double* points, int n);
    void sendTouches(TouchPhase phase, const Touches& touches);
    void back();
    void enterBackground();
    void enterForeground();
    bool stepOnce();
    bool picturesComing();
    void askPlayer();
    void holdBackInput();
    void draw();
    Vec2 toCanvas(double x, double y) const;
    Vec2 toSheet(double x, double y) const;

    LaunchOptions options_;
    GameHooks hooks_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    GlRenderer renderer_;
    DrawList frame_, shown_, upcoming_;
    run::FrameGate gate_;
    bool redraw_ = true;  // the buffer no longer holds what shown_ says
    bool contextLost_ = false;
    int width_ = 1024, height_ = 768;
    WebAudio audio_;
    standin::CardStack cards_;
    std::unique_ptr<standin::CardHost> host_;
    standin::QuestionSource questions_{roomclean_fresh_seed()};
    run::InputRecorder recorder_;
    FramePlayer player_;
    std::vector<PlayerInput> playerInput_;
    std::unique_ptr<run::JsonTraceSink> trace_;
    ConsoleLog consoleLog_;
    std::map<int, Vec2> fingers_;  // touches down on the game, by id
    std::map<std::string, ScreenCost> costs_;
    double waitingSince_ = -1;    // for the pictures of the screen a fade brings in
    bool exactPictures_ = false;  // waits for them however long it takes
    bool background_ = false;
    bool inputHeld_ = false;  // the player waits too
    bool ended_ = false;
    int status_ = 0;
};

bool Browser::launch() {
    // A child gets a new game each visit; ?seed=N repeats one exactly.
    if (!options_.seedGiven) options_.seed = roomclean_fresh_seed();
    if (!options_.traceFile.empty()) {
        // Each line is one console message, exactly as the harness writes it.
        trace_ = std::make_unique<run::JsonTraceSink>(run::traceToStandardOutput());
    }
    if (!options_.recordFile.empty() && !recorder_.open(options_.recordFile))
        log("web", "cannot write the recording to " + options_.recordFile);
    width_ = static_cast<int>(options_.frameSize.width);
    height_ = static_cast<int>(options_.frameSize.height);
    if (!createContext()) return false;
    if (!launchGame(platform(), hooks_)) {
        log("web", "the game created no application");
        return false;
    }
    if (options_.autoplay && hooks_.autoplay) player_ = hooks_.autoplay(options_);
    return true;
}

// The page's devices: settings in localStorage, sound through Web Audio,
// the stand-in host with its cards, links behind the grown-up check and
// then in a new tab.
Platform Browser::platform() {
    host_ = std::make_unique<standin::CardHost>(cards_, standin::CardHost::Options::of(options_),
                                                [this] { recorder_.reward(); });
    Platform p = platformFor(options_);
    p.storage = std::make_unique<LocalStorage>();
    p.audio = &audio_;
    p.host = host_.get();
    // Without ?trace the console still hears the game's log lines.
    p.trace = trace_ ? static_cast<TraceSink*>(trace_.get()) : &consoleLog_;
    p.openURL = [this](const std::string& url) {
        auto open = [](const std::string& address) {
            if (!standin::isPlainWebAddress(address) || roomclean_open_url(address.c_str()) == 0)
                log("web", "not opening " + address);
        };
        cards_.push(std::make_unique<standin::GrownUpCard>(url, open, questions_.next()));
    };
    return p;
}

bool Browser::createContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The game draws flat pictures: no depth, stencil or smoothing needed,
    // and an opaque canvas composites fastest.
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.majorVersion = 2;
    context_ = emscripten_webgl_create_context("#canvas", &attrs);
    if (context_ <= 0) {
        attrs.majorVersion = 1;
        context_ = emscripten_webgl_create_context("#canvas", &attrs);
    }
    if (context_ <= 0) {
        log("web", "this browser draws no WebGL");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    if (!renderer_.init()) return false;
    exactPictures_ = roomclean_exact_pictures() != 0;
    renderer_.setExact(exactPictures_);
    if (attrs.majorVersion == 1) log("web", "drawing with WebGL 1");
    return true;
}

// ---- a frame ----

int Browser::frame(int steps, const double* records, int count) {
    for (int i = 0; i < count; ++i) {
        deliver(records);
        records += 4 + 3 * static_cast<int>(records[3]);
    }
    renderer_.beginFrame();
    for (int i = 0; i < steps && !picturesComing() && stepOnce(); ++i) {
    }
    if (Director::instance().hasEnded()) ended_ = true;
    draw();
    return ended_ ? kEnded : kPlaying;
}

void Browser::deliver(const double* r) {
    if (ended_) return;
    switch (static_cast<Record>(static_cast<int>(r[0]))) {
        case Record::Touch:
            if (!background_) touches(phaseOf(r[1]), r + 4, static_cast<int>(r[3]));
            break;
        case Record::Back:
            if (!background_) back();
            break;
        case Record::Background:
            enterBackground();
            break;
        case Record::Foreground:
            enterForeground();
            break;
        case Record::Resize:
            width_ = std::max(1, static_cast<int>(r[1]));
            height_ = std::max(1, static_cast<int>(r[2]));
            redraw_ = true;
            break;
        case Record::ContextLost:
            contextLost_ = true;
            renderer_.forgetContext();
            break;
        case Record::HoldInput:
            inputHeld_ = r[1] != 0;
            break;
        case Record::FilesArrived:
            TextureCache::instance().lookForTwinsAgain();
            redraw_ = true;
            break;
        case Record::ContextRestored:
            emscripten_webgl_make_context_current(context_);
            contextLost_ = !renderer_.init();
            redraw_ = true;
            break;
    }
}

// Every finger of the browser's event in one engine event, as a phone
// delivers them; while a card is up a new touch presses the card.
// ---- input ----

void Browser::touches(TouchPhase phase, const double* points, int n) {
    if (cards_.active()) {
        if (phase == TouchPhase::Began && n > 0) cards_.press(toSheet(points[1], points[2]));
        return;
    }
    Touches list;
    for (int i = 0; i < n; ++i) {
        const int id = static_cast<int>(points[3 * i]);
        const bool down = fingers_.count(id) != 0;
        // A finger that went down on a card is no touch of the game's.
        if (phase != TouchPhase::Began && !down) continue;
        const Vec2 at = toCanvas(points[3 * i + 1], points[3 * i + 2]);
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved)
            fingers_[id] = at;
        else
            fingers_.erase(id);
        list.push_back({id, at});
    }
    if (!list.empty()) sendTouches(phase, list);
}

void Browser::sendTouches(TouchPhase phase, const Touches& touches) {
    recorder_.touches(phase, touches);
    EventDispatcher::instance().dispatchTouches(phase, touches);
}

void Browser::back() {
    if (cards_.active()) {
        cards_.back();
        return;
    }
    EventDispatcher::instance().dispatchKey(kKeyBack, true);
    EventDispatcher::instance().dispatchKey(kKeyBack, false);
    recorder_.back();
}

// Going to the background ends every touch in progress, as a phone does
// (and as the harness does for a script's `background`).
void Browser::enterBackground() {
    if (background_) return;
    background_ = true;
    if (!fingers_.empty()) {
        Touches held;
        for (const auto& [id, at] : fingers_) held.push_back({id, at});
        fingers_.clear();
        sendTouches(TouchPhase::Cancelled, held);
    }
    recorder_.background();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Browser::enterForeground() {
    if (!background_) return;
    background_ = false;
    recorder_.foreground();
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

// One 1/60 s frame, as the harness runs it; false when no frame can run.
// ---- steps and the autoplayer ----

bool Browser::stepOnce() {
    Director& director = Director::instance();
    if (ended_ || background_ || director.hasEnded() || !director.isAnimating()) return false;
    askPlayer();
    if (ended_) return false;
    ScreenCost& cost = costs_[screenNow()];
    const double start = emscripten_get_now();
    director.stepFrame(kFrameSeconds);
    const double spent = emscripten_get_now() - start;
    ++cost.frames;
    cost.stepMs += spent;
    cost.worstStepMs = std::max(cost.worstStepMs, spent);
    cards_.update(kFrameSeconds);
    holdBackInput();
    return !director.hasEnded();
}

// The fade is about to show the screen it brings in, whose pictures the
// browser is still decoding or uploading: the game's clock stands still
// (no frame runs, as while a room's files come) rather than one frame
// decoding them all, for a moment at most (a picture of a moment waits
// for them all). The pictures go up meanwhile.
bool Browser::picturesComing() {
    const FadeState& fade = Director::instance().getFade();
    if (!fade.active || fade.showsIncoming() || fade.incoming == nullptr || contextLost_ ||
        fade.elapsed + kFrameSeconds < fade.duration / 2) {
        waitingSince_ = -1;
        return false;
    }
    upcoming_.clear();
    appendTree(upcoming_, fade.incoming);
    emscripten_webgl_make_context_current(context_);
    if (renderer_.prepare(upcoming_)) return false;
    const double now = emscripten_get_now();
    if (waitingSince_ < 0) waitingSince_ = now;
    return exactPictures_ || now - waitingSince_ < kMostPictureWaitMs;
}

// The game's own player plays like a person with one finger, and like a
// person it waits while a card is up, or while the page holds the input.
void Browser::askPlayer() {
    if (!player_ || cards_.active() || inputHeld_) return;
    playerInput_.clear();
    const int status = player_(playerInput_);
    for (const PlayerInput& in : playerInput_) {
        // Its finger is touch 0, held down between its down and its up.
        if (in.kind == PlayerInput::Kind::Down || in.kind == PlayerInput::Kind::Move) fingers_[0] = in.point;
        if (in.kind == PlayerInput::Kind::Up) fingers_.erase(0);
        // The page's pictures are the canvas itself: a player's are not taken.
        deliverPlayerInput(in, &recorder_, nullptr);
    }
    if (status != kKeepPlaying) {
        status_ = status;
        ended_ = true;
    }
}

// A card came up under fingers that are still down: the game sees those
// touches cancelled instead of waiting for ends that the card takes.
void Browser::holdBackInput() {
    if (!cards_.active() || fingers_.empty()) return;
    for (const auto& [id, at] : fingers_) sendTouches(TouchPhase::Cancelled, {{id, at}});
    fingers_.clear();
}

// Gathered only when something in it may have changed, drawn only when the
// picture did change: a still title costs nothing.
// ---- drawing ----

void Browser::draw() {
    if (contextLost_) return;
    if (!gate_.open(cards_.active()) && !redraw_) return;
    const double start = emscripten_get_now();
    const Size canvas = canvasSize();
    frame_.clear();
    appendFrame(frame_, canvas);
    standin::appendCards(cards_, frame_, canvas);
    if (!redraw_ && frame_ == shown_) return;
    emscripten_webgl_make_context_current(context_);
    renderer_.draw(frame_, width_, height_, canvas);
    std::swap(frame_, shown_);
    // While the old screen darkens, the new one's pictures are decoded and
    // go up a few at a time.
    const FadeState& fade = Director::instance().getFade();
    if (fade.active && !fade.showsIncoming() && fade.incoming != nullptr) {
        upcoming_.clear();
        appendTree(upcoming_, fade.incoming);
        renderer_.prepare(upcoming_);
    }
    // Pictures still to sharpen: drawn again next frame, whatever changes.
    redraw_ = renderer_.sharpening();
    ScreenCost& cost = costs_[screenNow()];
    const double spent = emscripten_get_now() - start;
    ++cost.draws;
    cost.drawMs += spent;
    cost.worstDrawMs = std::max(cost.worstDrawMs, spent);
}

std::string Browser::costs() const {
    std::string out = "{";
    for (const auto& [screen, c] : costs_) {
        if (out.size() > 1) out += ",";
        char line[256];
        std::snprintf(line, sizeof line,
                      "\"frames\":%lld,\"stepMs\":%.4f,\"worstStepMs\":%.4f,\"draws\":%lld,\"drawMs\":%.4f,"
                      "\"worstDrawMs\":%.4f",
                      c.frames, c.stepMs, c.worstStepMs, c.draws, c.drawMs, c.worstDrawMs);
        out += run::quoteJSON(screen) + ":{" + line + "}";
    }
    return out + "}";
}

// Exact fit: each axis stretched on its own, as the canvas is drawn.
Vec2 Browser::toCanvas(double x, double y) const {
    const Size c = canvasSize();
    return {static_cast<float>(x * c.width / width_), static_cast<float>((height_ - y) * c.height / height_)};
}

Vec2 Browser::toSheet(double x, double y) const {
    return {static_cast<float>(x * standin::kCardSheet.width / width_),
            static_cast<float>((height_ - y) * standin::kCardSheet.height / height_)};
}

std::unique_ptr<Browser> browser;

}  // namespace

// ---- runBrowser and the calls the page makes ----

int runBrowser(int argc, char** argv, const GameHooks& hooks) {
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(argc, argv, options, &error)) {
        std::fprintf(stderr, "%s: %s\n", hooks.name.c_str(), error.c_str());
        return 2;
    }
    if (options.assets.empty()) options.assets = "/assets";
    if (options.frameSize.width < 1 || options.frameSize.height < 1) options.frameSize = {1024, 768};
    browser = std::make_unique<Browser>(options, hooks);
    if (!browser->launch()) {
        browser.reset();
        return 1;
    }
    return 0;
}

}  // namespace eng::web

// What the page calls (engine/web/page/page.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE int roomclean_launched() { return eng::web::browser ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int roomclean_frame(int steps, const double* records, int count) {
    return eng::web::browser ? eng::web::browser->frame(steps, records, count) : eng::web::kEnded;
}

EMSCRIPTEN_KEEPALIVE double roomclean_frames() {
    return static_cast<double>(eng::Director::instance().getFrameCount());
}

// The frames' costs by screen, as JSON (the figures benchmark reads them);
// the caller frees the text.
EMSCRIPTEN_KEEPALIVE char* roomclean_costs() {
    return strdup(eng::web::browser ? eng::web::browser->costs().c_str() : "{}");
}

EMSCRIPTEN_KEEPALIVE double roomclean_picture_bytes() {
    return eng::web::browser ? static_cast<double>(eng::web::browser->pictureBytes()) : 0;
}

// How many pictures went up as the browser decoded them (1) or as the engine did (0).
EMSCRIPTEN_KEEPALIVE double roomclean_pictures_uploaded(int fromBrowser) {
    return eng::web::browser ? static_cast<double>(eng::web::browser->uploaded(fromBrowser != 0)) : 0;
}

EMSCRIPTEN_KEEPALIVE int roomclean_exit_status() {
    return eng::web::browser ? eng::web::browser->exitStatus() : 1;
}

}  // extern "C"
