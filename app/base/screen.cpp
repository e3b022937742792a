/*
 * Turns the dispatcher's events into the single-point handlers that game layers override, and
 * wraps scene switches and sound effects. Each touch listener drops an empty event and passes on
 * just the first touch, converted to layer space. Ids noted at began and dropped at ended or
 * cancelled tell a handler whether the lifted finger went down here.
 */
#include "app/base/screen.h"

constexpr float kFadeSeconds = 0.5f;

void GameLayer::TouchOn() { eng::EventDispatcher::instance().setEnabled(true); }

void GameLayer::TouchOff() { eng::EventDispatcher::instance().setEnabled(false); }

void GameLayer::computeScaleFactors() {
    const eng::Size win = eng::Director::instance().getWinSize();
    POSX = win.width / 1024.0f;
    POSY = win.height / 768.0f;
    // A 1280 x 768 window would give POSX 1.25, POSY 1 and POSAVG 1.125.
    POSAVG = (POSX + POSY) / 2.0f;
}

eng::Vec2 GameLayer::firstTouchPoint(const eng::Touches& touches) const {
    return convertToNodeSpace(touches.front().getLocation());
}

void GameLayer::forget(const eng::Touches& touches) {
    for (const eng::Touch& t : touches) touchesBegunHere_.erase(t.id);
}

void GameLayer::registerTouchListener() {
    eng::TouchListener listener;
    listener.onBegan = [this](const eng::Touches& t) {
        if (t.empty()) return;
        // Every touch is noted, though the handler gets just the first, as a later event may lead
        // with another of them.
        for (const eng::Touch& touch : t) touchesBegunHere_.insert(touch.id);
        onTouchBegan(firstTouchPoint(t));
    };
    listener.onMoved = [this](const eng::Touches& t) {
        if (!t.empty()) onTouchMoved(firstTouchPoint(t));
    };
    listener.onEnded = [this](const eng::Touches& t) {
        if (t.empty()) return;
        // Looked up before forget() drops the id; the answer holds just while onTouchEnded runs.
        endedTouchBeganHere_ = touchesBegunHere_.count(t.front().id) != 0;
        forget(t);
        onTouchEnded(firstTouchPoint(t));
        endedTouchBeganHere_ = false;
    };
    listener.onCancelled = [this](const eng::Touches& t) {
        if (t.empty()) return;
        forget(t);
        onTouchCancelled(firstTouchPoint(t));
    };
    eng::EventDispatcher::instance().addTouchListener(this, std::move(listener));
}

void GameLayer::registerKeyListener() {
    eng::KeyListener listener;
    listener.onReleased = [this](int code) { onKeyReleased(code); };
    eng::EventDispatcher::instance().addKeyListener(this, std::move(listener));
}

void switchScene(eng::Scene* scene) { eng::Director::instance().replaceScene(scene, kFadeSeconds); }

void switchSceneWithoutFade(eng::Scene* scene) { eng::Director::instance().replaceScene(scene, 0); }

bool isLeavingScreen(const eng::Node* node) {
    return node->getScene() != eng::Director::instance().getNewestScene();
}

std::string entryName(const char* field, int index) {
    return index == 0 ? std::string(field) : std::string(field) + "[" + std::to_string(index) + "]";
}

int playEffect(const std::string& file) {
    return eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

int playEffectAlone(const std::string& file) {
    eng::Audio::instance().stopAllEffects();
    return playEffect(file);
}
