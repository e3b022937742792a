// The room selection screen: four room icons with swinging boards and
// sparkles, home and more-apps buttons. Rooms 2 and 4 stay locked until the
// host reports a watched reward video; a tap on a locked room opens the
// watch-video pop-up.
#pragma once

#include "app/base/screen.h"

class LevelScreen : public GameLayer {
public:
    static eng::Scene* createScene();
    static LevelScreen* create();
    bool init() override;
    // Polls the host's reward while a video runs.
    void update(float dt) override;

    void CreateWatchVidPop();
    void ShowPop(bool show);
    void showVideoAd();
    void openMorePage();
    void EntrySound() {}

protected:
    void onTouchBegan(eng::Vec2 point) override;
    void onKeyReleased(int keyCode) override;

private:
    void touchPopup(eng::Vec2 point);
    void openRoom(int room);

    eng::ParticleEmitter* sparkleEmitters[5] = {};
    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* roomIcons[5] = {};
    eng::Sprite* roomBoards[5] = {};
    eng::Sprite* homeButton = nullptr;
    eng::Sprite* moreAppsButton = nullptr;
    eng::Sprite* lockBadges[3] = {};
    eng::Layer* videoPopup = nullptr;
    eng::Sprite* popupBg = nullptr;
    eng::Sprite* watchButton = nullptr;
    eng::Sprite* closeButton = nullptr;
};
