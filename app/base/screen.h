// What every screen, pop-up and overlay of the game shares: the scale
// factors, the input wiring, the dispatcher switch, the scene factory and
// switch, and the way sound effects are played.
#pragma once

#include <new>
#include <set>
#include <string>

#include "engine/engine.h"

// A full-screen layer of the game. Subclasses override the handlers they use.
class GameLayer : public eng::Layer {
public:
    // The app-wide dispatcher on / off: every touch and key to every layer.
    void TouchOn();
    void TouchOff();

protected:
    // POSX = width / 1024, POSY = height / 768, POSAVG their mean; read from
    // the window after the canvas is fixed, so all three are 1 in practice.
    void computeScaleFactors();
    // A design point placed through the scale factors.
    eng::Vec2 designPoint(float x, float y) const { return {x * POSX, y * POSY}; }

    // One all-at-once touch listener and one key listener (key released) on
    // this layer. A cancelled touch was never lifted, so it is no tap: it
    // goes to its own handler, where a layer that holds something lets go.
    void registerTouchListener();
    void registerKeyListener();
    virtual void onTouchBegan(eng::Vec2 point) { (void)point; }
    virtual void onTouchMoved(eng::Vec2 point) { (void)point; }
    virtual void onTouchEnded(eng::Vec2 point) { (void)point; }
    virtual void onTouchCancelled(eng::Vec2 point) { (void)point; }
    virtual void onKeyReleased(int keyCode) { (void)keyCode; }
    // In onTouchEnded: whether the lifted touch began while this layer
    // listened. A finger already down when a pop-up opened did not.
    bool endedTouchBeganHere() const { return endedTouchBeganHere_; }

    float POSX = 0, POSY = 0, POSAVG = 0;

private:
    // The first touch of the event, in this layer's coordinates.
    eng::Vec2 firstTouchPoint(const eng::Touches& touches) const;
    void forget(const eng::Touches& touches);

    std::set<int> touchesBegunHere_;  // ids
    bool endedTouchBeganHere_ = false;
};

// Allocates a layer of class T (zero-filled), runs its set-up and hands it to
// reference counting; null if set-up fails. The layer is named after its
// class, as dumps and tests expect.
template <class T>
T* createLayer(const char* className) {
    T* layer = new (std::nothrow) T();
    if (layer == nullptr) return nullptr;
    layer->setName(className);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// An empty scene holding one layer of class T at z 0.
template <class T>
eng::Scene* createScreenScene() {
    eng::Scene* scene = eng::Scene::create();
    if (T* layer = T::create()) scene->addChild(layer, 0);
    return scene;
}

// Replaces the running scene with a 0.5 s fade through black.
void switchScene(eng::Scene* scene);
// Replaces it at once (the settings panel's home button).
void switchSceneWithoutFade(eng::Scene* scene);
// True once a switch away from the node's screen has been asked for: the
// screen is on its way out, even if its fade has not begun.
bool isLeavingScreen(const eng::Node* node);

// The name a node kept in a field carries, as dumps and the players read
// it: the field's name, with the index for an entry of an array
// ("junkItem[3]"); index 0 names a plain field.
std::string entryName(const char* field, int index);

// Plays an effect once, pitch 1, pan 0, gain 1.
int playEffect(const std::string& file);
// Stops every effect, then plays this one.
int playEffectAlone(const std::string& file);
