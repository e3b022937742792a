// The classroom: junk on the floor, three stains on the desks and the board,
// two dirt patches on the floor and four pieces of furniture out of place.
// Five stages: bin the junk, spray the stains, wipe them, vacuum the dirt,
// put the furniture back onto its outlines.
#pragma once

#include "kit/Room.h"

class ClassRoomView : public kit::Room {
public:
    static eng::Scene* createScene();
    static ClassRoomView* create();
    bool init() override;

    // The classroom greets with no voice of its own.
    void EntrySound() {}

protected:
    void onToolCalledIn(const kit::Stage& stage) override;
    bool canPickUp(const kit::Stage& stage) const override;
    void onTargetHit(const kit::Stage& stage, const kit::Target& target) override;
    void onGoalReached(const kit::Stage& stage) override;

private:
    void buildStages();

    eng::ParticleEmitter* sprayEmitter = nullptr;
    eng::Sprite* wallDirt[kit::kArrayCapacity] = {};
    eng::Sprite* sprayDirt[kit::kArrayCapacity] = {};
    eng::Sprite* windowCleaner = nullptr;
    eng::Sprite* vacuumTool = nullptr;
    eng::Sprite* setPiece[kit::kArrayCapacity] = {};
    eng::Sprite* wallDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* sprayDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* setArrow[kit::kArrayCapacity] = {};
    eng::Vec2 setHomePos[kit::kArrayCapacity];
    eng::Sprite* setSlot[kit::kArrayCapacity] = {};

    // The stage whose tool was last called in from the panel.
    int calledInStage = 0;
};
