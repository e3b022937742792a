// The title screen: a wall cleaner wiping dust off the title, props, smoke,
// sparkles and two hands; play, reward-video and more-apps buttons. The back
// key ends the app.
#pragma once

#include "app/base/screen.h"

class Mainscreen : public GameLayer {
public:
    static eng::Scene* createScene();
    static Mainscreen* create();
    bool init() override;
    void update(float dt) override;

    // Fills the title with dust again and wipes it off in ten steps.
    void titleEffect();
    void showVideoAd();
    void openMorePage();
    void EntrySound() {}

protected:
    void onTouchBegan(eng::Vec2 point) override;
    void onKeyReleased(int keyCode) override;

private:
    void createContent();
    void startAnimations();
    void finishWipe();

    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* titleSprite = nullptr;
    eng::Sprite* playButton = nullptr;
    eng::ProgressBar* dustBar = nullptr;
    eng::Sprite* videoButton = nullptr;
    eng::Sprite* moreAppsButton = nullptr;
    eng::Sprite* titleObjects[5] = {};
    eng::Sprite* wallCleaner = nullptr;
    eng::Sprite* handSprite = nullptr;
    eng::Sprite* windowHand = nullptr;
    eng::ParticleEmitter* smokeEmitter = nullptr;
    eng::ParticleEmitter* dustEmitter = nullptr;
    eng::ParticleEmitter* starsEmitter = nullptr;
};
