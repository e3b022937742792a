// The exit pop-up: asks whether to leave the room. Opened over a room by its
// back key or by the settings panel's room-list button; while it is open
// (`isExitShow`) the room and the panel ignore touches, and "rectads" tells
// the host that a pop-up is on screen.
#pragma once

#include "app/base/screen.h"

class ExitPopoupView : public GameLayer {
public:
    static ExitPopoupView* create();
    // The opener's contract: one pop-up at a time (`isEndPopShow`), added to
    // `opener` at z 1000, never over a screen on its way out. Returns the new
    // pop-up, or null when none was opened.
    static ExitPopoupView* openOver(eng::Node* opener);

    bool init() override;
    void update(float dt) override;
    void more_app();
    void EntrySound() {}

    eng::Layer* contentLayer = nullptr;
    eng::Sprite* titleSprite = nullptr;
    eng::Sprite* bgSprite = nullptr;
    eng::Sprite* noButton = nullptr;
    eng::Sprite* moreButton = nullptr;
    eng::Sprite* yesButton = nullptr;

protected:
    void onTouchEnded(eng::Vec2 point) override;
    void onKeyReleased(int keyCode) override;

private:
    static void pressBounce(eng::Sprite* button);
};
