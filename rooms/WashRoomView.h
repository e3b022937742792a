// The washroom: junk on the floor, soap spots all over, a puddle, two grimy
// patches high on the wall, two cracks, and a toiletry set that has fallen
// off its shelf. Stages 1 to 5 hand out the dustbin, the window cleaner, the
// mop, the wiper and the welder; then the set pieces go back to their places
// at once (the stage numbers go 1, 2, 3, 4, 5, 7).
#pragma once

#include "kit/Room.h"

class WashRoomView : public kit::Room {
public:
    static eng::Scene* createScene();
    static WashRoomView* create();
    bool init() override;
    void update(float dt) override;
    void EntrySound();

protected:
    void onGoalReached(const kit::Stage& stage) override;
    void completeRoom(const kit::Stage& stage) override;
    void nextStageStep() override;

private:
    void buildStages();
    void startIconPulse();

    eng::Sprite* wallDirt[kit::kSlots] = {};
    eng::Sprite* brushDirt[kit::kSlots] = {};
    eng::Sprite* windowCleaner = nullptr;
    eng::Sprite* setPiece[kit::kSlots] = {};
    eng::Sprite* wallDirtArrow[kit::kSlots] = {};
    eng::Sprite* weldingTool = nullptr;
    eng::Sprite* brushDirtArrow[kit::kSlots] = {};
    eng::Sprite* setArrow[kit::kSlots] = {};
    eng::Sprite* waterDirt = nullptr;
    eng::Sprite* waterTool = nullptr;
    eng::Sprite* waterDirtArrow = nullptr;
    eng::Sprite* floorTool = nullptr;
    eng::Sprite* crackSprite[kit::kSlots] = {};
    eng::Vec2 setHomePos[kit::kSlots];
    eng::Sprite* setSlot[kit::kSlots] = {};
};
