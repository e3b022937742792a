#include "app/GameApp.h"

#include "app/base/globals.h"
#include "app/rooms.h"
#include "engine/engine.h"
#include "menus/Mainscreen.h"

namespace {

struct FrameSize {
    float w, h;
};

// Small phones, compared exactly. The landscape list holds 1920 x 320 (not
// 1920 x 1280) and the portrait list has no 320 x 1920: the panel layout was
// tuned on exactly these devices.
constexpr FrameSize kSmallLandscape[] = {{480, 320}, {960, 640}, {1920, 320}, {568, 320}, {1136, 640}};
constexpr FrameSize kSmallPortrait[] = {{320, 480}, {640, 960}, {320, 568}, {640, 1136}};

template <std::size_t N>
bool listed(const FrameSize (&list)[N], float w, float h) {
    for (const FrameSize& s : list)
        if (s.w == w && s.h == h) return true;
    return false;
}

}  // namespace

bool isSmallPhoneFrame(float w, float h) {
    return w > h ? listed(kSmallLandscape, w, h) : listed(kSmallPortrait, w, h);
}

void GameApp::initContextAttributes() { eng::Application::setContextAttributes({8, 8, 8, 8, 24, 8}); }

bool GameApp::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    if (director.getView() == nullptr) director.setView(eng::View::create("Brimwell"));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    // Before the canvas is set the window size is the frame in pixels.
    const eng::Size frame = director.getWinSize();
    if (isSmallPhoneFrame(frame.width, frame.height)) isIphone5 = true;

    director.getView()->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
    director.runWithScene(Mainscreen::createScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    eng::Audio::instance().pauseBackgroundMusic();
    eng::Audio::instance().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::Audio::instance().resumeBackgroundMusic();
    eng::Audio::instance().resumeAllEffects();
}

void nativeEntryPoint() {
    eng::log("main", "game library loaded");
    registerRooms(gameRooms());
    new GameApp();  // registers itself as the application; the engine's reset deletes it
}
