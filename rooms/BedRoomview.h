// The bedroom: junk on the floor, two cobwebs and two stains on the wall,
// three puddles, a bare mattress and six toys out of their places.
// Six stages: bin the junk, brush the cobwebs, spray the stains (water
// starts dripping beside them), wipe them, mop the puddles, then lay the
// bedsheet and put the toys back on the shelf.
#pragma once

#include "kit/Room.h"

class BedRoomview : public kit::Room {
public:
    static eng::Scene* createScene();
    static BedRoomview* create();
    bool init() override;
    // Scheduled with the room; the bedroom does nothing per frame.
    void update(float dt) override;
    void EntrySound();

protected:
    void onToolCalledIn(const kit::Stage& stage) override;
    void onTargetHit(const kit::Stage& stage, const kit::Target& target) override;
    void onGoalReached(const kit::Stage& stage) override;

private:
    void placeRoom();
    void placeTools();
    void placeDrips();
    void buildStages();
    void startDrips(eng::Sprite* const (&drips)[30]);

    eng::ParticleEmitter* sprayEmitter = nullptr;
    eng::Sprite* cobweb[kit::kArrayCapacity] = {};
    eng::Sprite* toyItem[kit::kArrayCapacity] = {};
    eng::Sprite* toySlot[kit::kArrayCapacity] = {};
    eng::Sprite* waterDirt[kit::kArrayCapacity] = {};
    eng::Sprite* sprayDirt[kit::kArrayCapacity] = {};
    eng::Sprite* waterTool = nullptr;
    eng::Sprite* floorTool = nullptr;
    eng::Sprite* windowCleaner = nullptr;
    eng::Sprite* bedsheet = nullptr;
    eng::Sprite* dripsRight[30] = {};
    eng::Sprite* dripsLeft[30] = {};
    eng::Sprite* waterDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* cobwebArrow[kit::kArrayCapacity] = {};
    eng::Sprite* sprayDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* toyArrow[kit::kArrayCapacity] = {};
    eng::Sprite* toySlotArrow[kit::kArrayCapacity] = {};
    eng::Vec2 toyHomePos[kit::kArrayCapacity];
};
