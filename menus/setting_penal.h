// The in-room settings panel: a gear at the top left that fans out home,
// room list and more apps, a second more-apps button at the top right, and
// the praise voice a room plays when it is finished. Every room adds one at
// z 10. It reacts only to touch-began; the back key belongs to the room.
#pragma once

#include <vector>

#include "app/base/screen.h"

class setting_penal : public GameLayer {
public:
    static setting_penal* create();
    bool init() override;

    // Stops every effect, then one compliment drawn at random.
    void appreciationSnd();
    // Fans the row out (active at once); leaves `isPanelOpen` as it is.
    void Setting_btn_effect_Open();
    // Folds the row back under the gear (inert at once).
    void Setting_btn_effect_Close();
    void Touch_true();
    void Home_page();
    void Level_page();
    void more_app();

    // Every box a button of the panel can have at rest: the gear, each row
    // button folded under it and fanned out, the top-right more-apps button;
    // in the room's coordinates (the panel lies over the room at its origin).
    std::vector<eng::Rect> buttonAreas() const;

    // Tags of the row buttons: their touch switch.
    static constexpr int kActiveTag = 10;
    static constexpr int kFoldedTag = 100;

    eng::Sprite* moreAppsButton = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Size winSize;
    // 1 gear, 2 home, 3 room list, 4 more apps; entry 0 stays empty.
    eng::Sprite* panelButtons[5] = {};
    bool isPanelOpen = false;
    bool touchLocked = false;
    float buttonScale = 1.0f;

protected:
    void onTouchBegan(eng::Vec2 point) override;

private:
    eng::Vec2 rowPoint(int i, float step) const;
    void rowTo(float x, int tag);
    bool tappable(int i, eng::Vec2 point) const;
    eng::ActionPtr bounce(float sx, float sy) const;
};
