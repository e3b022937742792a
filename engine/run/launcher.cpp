/*
 * Starts the game on a given platform and passes a player's input on to it. Both ways of starting,
 * launchGame for the whole game and resetForScenes for a bare view, go through resetProcess before
 * they set anything up. Once the game runs, deliverPlayerInput sends each input to the event
 * dispatcher, the recorder or the screenshot callback, according to its kind.
 */
#include "engine/run/launcher.h"

#include "engine/application.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/reset.h"
#include "engine/run/input_recorder.h"
#include "engine/services.h"

namespace eng {

void resetProcess(const GameHooks& hooks) {
    resetEngine();
    if (hooks.reset) hooks.reset();
}

void resetForScenes(const std::string& assets, const GameHooks& hooks) {
    resetProcess(hooks);
    setAssetRoot(assets);
    Director::instance().setView(View::create("scenes"));
    Director::instance().getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
}

// Fills in only the frame size, seed and assets; the trace, storage, audio, host and callbacks
// that launchGame also reads are left for the caller.
Platform platformFor(const LaunchOptions& options) {
    Platform p;
    p.frameSize = options.frameSize;
    p.seed = options.seed;
    p.assets = options.assets;
    return p;
}

// The services, seeds and asset root are in place before the entry point runs, so game code can
// use them from its first line. The platform is taken by value because parts of it are moved out.
bool launchGame(Platform platform, const GameHooks& hooks) {
    resetProcess(hooks);
    setTraceSink(platform.trace);
    Settings::instance().setStorage(std::move(platform.storage));
    Audio::instance().setDevice(platform.audio);
    Host::instance().setBridge(platform.host);
    Host::instance().setVocabulary(hooks.host);
    View::setPlatformFrameSize(platform.frameSize);
    View::setCreatedHook(std::move(platform.viewCreated));
    setURLOpener(std::move(platform.openURL));
    seedRandom(platform.seed);
    seedEffectRandom(platform.seed);
    setAssetRoot(platform.assets);

    if (hooks.entryPoint) hooks.entryPoint();
    Application* app = Application::getInstance();
    // The entry point has to leave an Application behind; without one nothing is launched.
    if (app == nullptr) return false;
    app->initContextAttributes();
    app->applicationDidFinishLaunching();
    return true;
}

void deliverPlayerInput(const PlayerInput& in, run::InputRecorder* recorder,
                        const std::function<void(const std::string&)>& screenshot) {
    EventDispatcher& input = EventDispatcher::instance();
    const Touches finger{{0, in.point}};
    auto touch = [&](TouchPhase phase) {
        // Recorded before the game reacts: the recorder flushes each command, so a touch that
        // crashes the game is already in the file.
        if (recorder != nullptr) recorder->touches(phase, finger);
        input.dispatchTouches(phase, finger);
    };
    switch (in.kind) {
        case PlayerInput::Kind::Down:
            return touch(TouchPhase::Began);
        case PlayerInput::Kind::Move:
            return touch(TouchPhase::Moved);
        case PlayerInput::Kind::Up:
            return touch(TouchPhase::Ended);
        case PlayerInput::Kind::Back:
            if (recorder != nullptr) recorder->back();
            // One back input is a press and a release for the game, but a single command in the
            // recording.
            input.dispatchKey(kKeyBack, true);
            input.dispatchKey(kKeyBack, false);
            return;
        case PlayerInput::Kind::Screenshot:
            if (screenshot) screenshot(in.text);
            return;
        case PlayerInput::Kind::Note:
            if (recorder != nullptr) recorder->note(in.text);
            return;
    }
}

}  // namespace eng
