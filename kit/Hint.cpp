/*
 * Shows the ring and hand hints by running one long action on each of two sprites. init creates
 * both sprites and parks them, a show method queues a wait, a jump to the spot and a repeated
 * movement, and a hide method undoes that. A show call does not stop an earlier one on the same
 * sprite, so hide first when moving a hint.
 */
#include "kit/Hint.h"

using namespace eng::act;

namespace {

// Endless for a child's attention span.
constexpr int kRounds = 1000000;

}  // namespace

Hint* Hint::create() { return createLayer<Hint>("Hint"); }

bool Hint::init() {
    if (!eng::Layer::init()) return false;
    // The hint pictures keep their own size whatever the window.
    POSX = POSY = POSAVG = 1.0f;
    TouchOn();
    roundHintSprite = eng::Sprite::create("RoundHint.png");
    roundHintSprite->setName("roundHintSprite");
    roundHintSprite->setScale(0.4f * POSAVG);
    roundHintSprite->setPosition(parkingPoint());
    addChild(roundHintSprite);
    handHintSprite = eng::Sprite::create("HandHint.png");
    handHintSprite->setName("handHintSprite");
    handHintSprite->setScale(POSX, POSY);
    handHintSprite->setPosition(parkingPoint());
    addChild(handHintSprite);
    return true;
}

void Hint::ShowRoundHint(float wait, eng::Vec2 pos) {
    // The pulse uses absolute scales, 0.5 and 0.4, so a ring stopped halfway through a beat is
    // right again after the next one.
    roundHintSprite->runAction(
        seq(delay(wait), place(pos),
            repeat(seq(scaleTo(0.3, 0.5f * POSAVG), scaleTo(0.3, 0.4f * POSAVG)), kRounds)));
}

void Hint::HideRoundHint() {
    roundHintSprite->stopAllActions();
    roundHintSprite->setPosition(parkingPoint());
}

void Hint::handLoop(float wait, eng::Vec2 from, eng::Vec2 to, float backSeconds) {
    // With backSeconds 0 the hand jumps back to the start and only ever slides one way; with 2 it
    // returns as slowly as it went.
    handHintSprite->runAction(
        seq(delay(wait), place(from), repeat(seq(moveTo(2, to), moveTo(backSeconds, from)), kRounds)));
}

void Hint::OneWayHint(float wait, eng::Vec2 from, eng::Vec2 to) { handLoop(wait, from, to, 0); }

void Hint::TwoWayHint(float wait, eng::Vec2 from, eng::Vec2 to) { handLoop(wait, from, to, 2); }

void Hint::pressHint(float wait, eng::Vec2 pos) {
    handHintSprite->runAction(
        seq(delay(wait), place(pos),
            repeat(seq(scaleTo(0.5, 0.9f * POSX, 0.9f * POSY), scaleTo(0.5, POSX, POSY)), kRounds)));
}

void Hint::HideHandHint() {
    handHintSprite->stopAllActions();
    handHintSprite->setPosition(parkingPoint());
}
