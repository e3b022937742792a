// The room selection screen: an icon with a swinging board and sparkles for
// each room of the list (app/base/room_registry.h), where its entry puts
// them, and home and more-apps buttons. A room with a lock badge stays
// locked until the host reports a watched reward video, which opens them
// all; a tap on a locked room opens the watch-video pop-up.
#pragma once

#include <vector>

#include "app/base/room_registry.h"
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
    void openRoom(const RoomInfo& room);

    // Indexed by the room's number (and the badges by the room's count among
    // the reward rooms, app/base/room_registry.h); entry 0 stays empty.
    std::vector<eng::ParticleEmitter*> sparkleEmitters;
    eng::Sprite* bgSprite = nullptr;
    std::vector<eng::Sprite*> roomIcons;
    std::vector<eng::Sprite*> roomBoards;
    eng::Sprite* homeButton = nullptr;
    eng::Sprite* moreAppsButton = nullptr;
    std::vector<eng::Sprite*> lockBadges;
    eng::Layer* videoPopup = nullptr;
    eng::Sprite* popupBg = nullptr;
    eng::Sprite* watchButton = nullptr;
    eng::Sprite* closeButton = nullptr;
};
