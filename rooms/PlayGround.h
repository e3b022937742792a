// The playground: a stained wall, a cracked wall, junk on the ground, four
// pieces of play equipment and two flower beds that are bare at first.
// Five stages: scrub one stain (the cleaner comes in by itself), bin the
// junk, wipe the wall stains, weld the crack, water the flower beds.
#pragma once

#include "kit/Room.h"

class Hint;

class PlayGround : public kit::Room {
public:
    static eng::Scene* createScene();
    static PlayGround* create();
    bool init() override;

protected:
    void onToolCalledIn(const kit::Stage& stage) override;
    void onTargetHit(const kit::Stage& stage, const kit::Target& target) override;
    void completeRoom(const kit::Stage& stage) override;

private:
    void buildStages();

    Hint* hintLayer = nullptr;
    eng::Sprite* playEquipment[kit::kArrayCapacity] = {};
    eng::Sprite* wallDirt[kit::kArrayCapacity] = {};
    eng::Sprite* wallDirtArrow[kit::kArrayCapacity] = {};
    eng::Sprite* wallCleaner = nullptr;
    eng::Sprite* wallStain = nullptr;
    eng::Sprite* floorTool = nullptr;
    eng::ParticleEmitter* sprayEmitter = nullptr;
    eng::Sprite* flowerA[30] = {};
    eng::Sprite* flowerB[30] = {};
    eng::Sprite* weldingTool = nullptr;
    eng::Sprite* crackSprite = nullptr;
    eng::Sprite* waterCan = nullptr;
};
