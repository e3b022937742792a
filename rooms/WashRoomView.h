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

    eng::Sprite* wallDirt[kit::kArrayCapacity] = {};
    eng::Sprite* brushDirt[kit::kArrayCapacity] = {};
    eng::Sprite* windowCleaner = nullptr;
    eng::Sprite* setPiece[kit::kArrayCapacity] = {};
    eng::Sprite* wallDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* weldingTool = nullptr;
    eng::Sprite* brushDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* setArrow[kit::kArrayCapacity] = {};
    eng::Sprite* waterDirt = nullptr;
    eng::Sprite* waterTool = nullptr;
    eng::Sprite* waterDirtArrow = nullptr;
    eng::Sprite* floorTool = nullptr;
    eng::Sprite* crackSprite[kit::kArrayCapacity] = {};
    eng::Vec2 setHomePos[kit::kArrayCapacity];
    eng::Sprite* setSlot[kit::kArrayCapacity] = {};
};
