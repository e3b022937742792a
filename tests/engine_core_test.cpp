// The engine's frame, action, timer, dispatch and transform semantics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/run/launcher.h"
#include "engine/scheduler.h"

using namespace eng;

namespace {

// Checks the engine from outside: a test builds nodes under a scene that is already running, steps
// the Director by hand in fixed frames, then reads back boxes, child order, log strings or
// counters. The Director and the EventDispatcher are process-wide, so the fixture resets the
// process on both sides of a test. Time is given as a count of frames of this length, not read
// from a clock, which lets durations be checked to the frame: 0.1 s is 6 frames, 0.25 s is 15 and
// 0.5 s is 30.
constexpr double kFrame = 1.0 / 60;

// A running scene with one plain layer to hang test nodes on.
class EngineTest : public ::testing::Test {
protected:
    // The reset comes first because the singletons outlive a single test. The frame at the end
    // lets the scene start running, so a test body finds it already up and its own first frame is
    // the first one its nodes see.
    void SetUp() override {
        resetProcess();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        frames(1);
    }
    // Actions, timers and listeners may still hold references to locals of a test body that has
    // just returned. No frame may be stepped and no event dispatched between the end of the body
    // and this reset.
    void TearDown() override { resetProcess(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().stepFrame(kFrame);
    }
    // The node hangs on the running layer at once, so what it is given starts with the next frame.
    // The layer holds it; the pointer returned is only borrowed and must not be used after the
    // node is removed.
    Node* addNode(Size size = {100, 50}) {
        Node* n = Node::create();
        n->setContentSize(size);
        layer->addChild(n);
        return n;
    }

    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

// Compares with a small tolerance, since rotated boxes go through sines and cosines and carry
// rounding. A failure is reported at the lines in here, so callers that loop over cases name the
// case with SCOPED_TRACE.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

// The box is in the parent's space, with the anchor landing on the position. Scaling comes before
// turning: 100 x 50 turned by 90 about its centre at (200, 100) gives 50 x 100 from (175, 50). In
// the last case the anchor is the top right corner and x is mirrored, so the node reaches right
// from x = 10 to 110 instead of left, and down from y = 10 to -40.
TEST_F(EngineTest, BoundingBoxesFollowPositionAnchorScaleAndRotation) {
    struct Case {
        Vec2 pos, anchor;
        float sx, sy, rot;
        Rect expected;
    } cases[] = {
        {{0, 0}, {0, 0}, 1, 1, 0, {0, 0, 100, 50}},
        {{200, 100}, {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {{200, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
        {{200, 100}, {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        {{200, 100}, {0, 0}, 1, 1, 90, {200, 0, 50, 100}},  // clockwise about the corner
        {{0, 0}, {0.5f, 0.5f}, 0, 0, 0, {0, 0, 0, 0}},      // scale 0 is a point
        {{10, 10}, {1, 1}, -1, 1, 0, {10, -40, 100, 50}},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        SCOPED_TRACE(testing::Message() << "pos " << c.pos.x << "," << c.pos.y << " rot " << c.rot);
        expectRect(n->getBoundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
    }
}

// A node's transform is kept between frames; every setter of what it is made
// of must show in the box and the points read after it, as on a node never
// read before.
TEST_F(EngineTest, BoxesFollowEverySetterAfterTheyWereRead) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because these lambdas capture nothing. The same
        // setter must run on two different nodes, so the node is passed in.
        void (*set)(Node*);
    } cases[] = {
        {"position", [](Node* n) { n->setPosition(300, 200); }},
        {"anchor",
         [](Node* n) {
             n->setAnchorPoint({1, 0.25f});
         }},
        {"scale", [](Node* n) { n->setScale(1.5f); }},
        {"scale x", [](Node* n) { n->setScaleX(-2); }},
        {"scale y", [](Node* n) { n->setScaleY(0.5f); }},
        {"rotation", [](Node* n) { n->setRotation(30); }},
        {"content size",
         [](Node* n) {
             n->setContentSize({40, 70});
         }},
        {"placed by origin", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
    };
    // Builds two alike nodes for each case. Anchor, position and rotation are all away from zero,
    // so that a change to one part shows up in a box that depends on the others too.
    auto shaped = [&] {
        Node* n = addNode();
        n->setPosition(100, 100);
        n->setAnchorPoint({0.5f, 0.5f});
        n->setRotation(10);
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* read = shaped();
        Node* child = Node::create();
        child->setPosition(5, 5);
        read->addChild(child);
        // These two reads are the point of the case: they make the node and its child work out
        // their transforms before the setter runs. Without them a stale kept transform could not
        // show up.
        const Rect before = read->getBoundingBox();
        (void)child->getWorldBoundingBox();
        c.set(read);
        Node* fresh = shaped();
        c.set(fresh);
        const Rect box = fresh->getBoundingBox();
        expectRect(read->getBoundingBox(), box.origin.x, box.origin.y, box.size.width, box.size.height);
        // Guards the comparison above: a setter that left the box as it was would match the fresh
        // node without proving anything.
        EXPECT_FALSE(read->getBoundingBox().origin == before.origin &&
                     read->getBoundingBox().size == before.size);
        // The child sits at (5, 5) and has no content size, so its own origin is the parent's
        // point (5, 5). The fresh node has no child and is asked for that point directly; a child
        // still using its parent's old transform would differ.
        const Vec2 corner = fresh->convertToWorldSpace({5, 5});
        EXPECT_NEAR(child->convertToWorldSpace({0, 0}).x, corner.x, 1e-3);
        EXPECT_NEAR(child->convertToWorldSpace({0, 0}).y, corner.y, 1e-3);
    }
}

TEST_F(EngineTest, PointsConvertThroughParentChains) {
    Node* parent = addNode({100, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(500, 400);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(60, 50);  // 10 right of the parent's centre
    parent->addChild(child);
    // Turned clockwise: "right" becomes "down", doubled.
    const Vec2 w = child->convertToWorldSpace({0, 0});
    // The child is (10, 0) from the parent's anchor point. Doubled that is (20, 0), turned
    // clockwise by 90 it is (0, -20), and from (500, 400) it ends at (500, 380).
    EXPECT_NEAR(w.x, 500, 1e-3);
    EXPECT_NEAR(w.y, 380, 1e-3);
    const Vec2 back = parent->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 60, 1e-3);
    EXPECT_NEAR(back.y, 50, 1e-3);
    // Box edges count as inside.
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({10, 10}));
    // The two rectangles share just the corner (10, 10) and still intersect. A gap of 0.01 along
    // x, as in the next line, is enough to part them.
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersectsRect(Rect(10.01f, 0, 5, 5)));
}

// A layer lies with its lower left corner on its position yet scales about its centre: at scale 0
// the box shrinks to (512, 384), half of 1024 x 768, and not to (0, 0).
TEST_F(EngineTest, FullScreenLayerScaledToZeroCollapsesOntoCentre) {
    Layer* overlay = Layer::create();
    layer->addChild(overlay);
    overlay->setScale(0);
    expectRect(overlay->getBoundingBox(), 512, 384, 0, 0);
    overlay->setScale(1);
    expectRect(overlay->getBoundingBox(), 0, 0, 1024, 768);
}

// Names are joined back to front. From "cab" (c at -1, then a and b at 0), giving a the z it
// already has moves it behind b in arrival, so "cba"; raising c to 5 puts it last, so "bac".
// Setting an equal z must therefore not be skipped as a change of nothing.
TEST_F(EngineTest, ChildrenDrawByZThenArrivalAndReorderingMakesLatest) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = Node::create();
    layer->addChild(c, -1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    auto names = [&] {
        std::string s;
        for (Node* n : layer->getChildren()) s += n->getName();
        return s;
    };
    EXPECT_EQ(names(), "cab");
    a->setLocalZOrder(0);  // same z, now the latest arrival
    EXPECT_EQ(names(), "cba");
    c->setLocalZOrder(5);
    EXPECT_EQ(names(), "bac");
}

// Children added at any z, given new z-orders and removed, in any mix, are
// always in order of z, then of arrival (a new z-order being an arrival).
TEST_F(EngineTest, ChildrenStayInZThenArrivalOrderThroughAnyChanges) {
    // The model the layer is checked against: what was asked for, kept apart from the engine's own
    // bookkeeping. Arrival numbers are never given twice, so the expected order has no ties.
    struct Kept {
        Node* node;
        int z;
        int arrival;
    };
    std::vector<Kept> kept;
    int arrivals = 0;
    uint32_t random = 12345;
    // A small generator with a fixed seed, so a failing step number can be reached again. It
    // relies on unsigned overflow wrapping round, and drops the low 8 bits because those repeat
    // with short periods in a generator of this kind. n must not be 0.
    auto next = [&random](uint32_t n) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // With fewer than 5 children a step always adds, so the later branches never pick from an
        // empty list. Otherwise 0 and 1 add, 2 gives a new z and 3 removes, which lets the list
        // grow on the whole. The z is drawn from -3 to 3, few enough values that equal ones are
        // common.
        const uint32_t what = kept.size() < 5 ? 0 : next(4);
        const int z = static_cast<int>(next(7)) - 3;
        if (what <= 1) {
            Node* n = Node::create();
            n->setName(std::to_string(step));
            layer->addChild(n, z);
            kept.push_back({n, z, ++arrivals});
        } else if (what == 2) {
            Kept& k = kept[next(static_cast<uint32_t>(kept.size()))];
            k.node->setLocalZOrder(z);
            k.z = z;
            k.arrival = ++arrivals;
        } else {
            const std::size_t i = next(static_cast<uint32_t>(kept.size()));
            kept[i].node->removeFromParent();
            // The entry goes together with the node, so no later step uses a pointer to a node
            // that has left the layer.
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // About two steps in three go unchecked, so several changes can pile up between two reads
        // of the order. An order that is put right only when read is tested with mixed changes
        // this way.
        if (next(3) != 0) continue;  // read the order only now and then
        std::vector<Kept> expected = kept;
        std::stable_sort(expected.begin(), expected.end(), [](const Kept& a, const Kept& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::vector<Node*> order;
        for (const Kept& k : expected) order.push_back(k.node);
        ASSERT_EQ(layer->getChildren(), order) << "after step " << step;
    }
}

TEST_F(EngineTest, FrameRunsActionsThenUpdatesThenTimers) {
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
        void timer() { log->push_back("timer"); }
    };
    std::vector<std::string> log;
    auto* p = createNode<Probe>();
    p->log = &log;
    layer->addChild(p);
    // The three are started in the reverse of the expected order, so the log shows the order of
    // the phases within a frame and not the order of the calls here. A delay of 0 means the coming
    // frame, not at once.
    p->scheduleOnce(&Probe::timer, 0);
    p->scheduleUpdate();
    p->runAction(act::call([&] { log.push_back("action"); }));
    EXPECT_TRUE(log.empty()) << "nothing runs when started";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "timer"}));
}

TEST_F(EngineTest, TimedActionsFinishOnTheirFrameAndCarryLeftoverTime) {
    Node* n = addNode();
    int calls = 0;
    // 0.1 s is 6 frames; a long repeat must not drift.
    n->runAction(act::repeatForever(act::seq(act::delay(0.1), act::call([&] { ++calls; }))));
    frames(5);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // 600 frames are 10 s, so exactly 100 rounds of 0.1 s. Rounding that made just one round end a
    // frame late, and was then kept, would lose a call by the end.
    frames(600 - 6);
    EXPECT_EQ(calls, 100);

    // Leftover carries: 0.025 + 0.025 across frame boundaries still ends
    // at 3 frames (0.05 s).
    Node* m = addNode();
    bool done = false;
    // Each delay is one and a half frames. If the second one started only on a frame boundary,
    // each would take 2 frames and the call would come on the fourth frame instead of the third.
    m->runAction(act::seq(act::delay(0.025), act::delay(0.025), act::call([&] { done = true; })));
    frames(2);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
}

TEST_F(EngineTest, MoveScaleAndEasingReachTheirTargetsExactly) {
    Node* n = addNode();
    n->setPosition(10, 10);
    n->runAction(act::spawn([] {
        std::vector<ActionPtr> v;
        v.push_back(act::backOut(act::moveTo(0.5, {110, 60})));
        v.push_back(act::scaleTo(0.25, 0.5f, 2.0f));
        return v;
    }()));
    // At 0.25 s the scaling is over while the 0.5 s move is half way, so the two parts of a spawn
    // run side by side and end on their own. The move stands at about 10 + 100 * 1.088 = 118.8.
    frames(15);
    EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 2.0f);
    // Eased half way: past the target (f(0.5) is about 1.088), not stopped at it.
    EXPECT_NEAR(n->getPositionX(), 10 + 100 * backOutCurve(0.5f), 1e-3);
    EXPECT_GT(n->getPositionX(), 110);
    frames(15);
    EXPECT_EQ(n->getPosition(), Vec2(110, 60));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // Exact comparison on purpose: the curve must give 0 and 1 themselves at its ends, not values
    // near them.
    EXPECT_EQ(backOutCurve(0), 0.0f);
    EXPECT_EQ(backOutCurve(1), 1.0f);
    EXPECT_GT(backOutCurve(0.8f), 1.0f);  // overshoots, then settles

    Node* z = addNode();
    z->runAction(act::backOut(act::moveTo(0, {5, 6})));
    frames(1);
    EXPECT_EQ(z->getPosition(), Vec2(5, 6)) << "a zero-length eased move lands at once";

    Node* f = addNode();
    f->setOpacity(0);
    // Half way the eased value is about 255 * 1.088 = 277. Cut down to 8 bits that would be 21,
    // nearly invisible, so it has to be held at 255.
    f->runAction(act::backOut(act::fadeTo(0.5, 255)));
    frames(15);
    EXPECT_EQ(f->getOpacity(), 255) << "an eased fade past full stays opaque, it does not wrap";
}

// Only the start angle is reduced, by whole turns; the target is taken as given. From 725 the
// start becomes 5, so half way to 10 is 7.5, while 0 to 720 keeps both turns and is at 360 half
// way. The end is compared exactly, as the node must land on the target and not on a sum of steps.
TEST_F(EngineTest, RotateToReducesTheStartAngleKeepingItsSign) {
    struct Case {
        float start, target, halfway, end;
    } cases[] = {
        {0, 720, 360, 720},   // two full turns, ends at 720
        {720, 10, 5, 10},     // 720 reduces to 0
        {725, 10, 7.5f, 10},  // 725 reduces to 5
        {-370, 0, -5, 0},     // keeps its sign: -10
        {90, -90, 0, -90},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setRotation(c.start);
        n->runAction(act::rotateTo(1.0, c.target));
        frames(30);
        EXPECT_NEAR(n->getRotation(), c.halfway, 1e-3) << c.start << " -> " << c.target;
        frames(30);
        EXPECT_EQ(n->getRotation(), c.end);
    }
    Node* n = addNode();
    n->setRotation(30);
    n->runAction(act::rotateBy(0.5, 45));
    frames(30);
    EXPECT_FLOAT_EQ(n->getRotation(), 75);
}

TEST_F(EngineTest, RepeatOfAZeroLengthActionRunsOncePerFrame) {
    Node* n = addNode();
    int calls = 0;
    // A round here takes no time, so a repeat that began the next round within the same frame
    // would never come back. One round a frame is the rule, hence 10 calls in 10 frames.
    n->runAction(act::repeatForever(act::call([&] { ++calls; })));
    frames(10);
    EXPECT_EQ(calls, 10);

    Node* m = addNode();
    int rounds = 0;
    // A counted repeat ends by itself: three rounds of one frame each are over well within the 10
    // frames, and the action is no longer listed as running.
    m->runAction(act::repeat(act::seq(act::delay(1.0 / 60), act::call([&] { ++rounds; })), 3));
    frames(10);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, FrameAnimationShowsFramesInOrderFromItsStart) {
    Sprite* s = Sprite::create("first.png");
    layer->addChild(s);
    // The sprite's own picture is replaced on the very first frame. By frame 30, at 0.5 s, the
    // second picture shows, and it stays after the animation is over; the sprite does not go back
    // to "first.png".
    s->runAction(act::animate({"a.png", "b.png"}, 0.5));
    frames(1);
    EXPECT_EQ(s->getImageFile(), "a.png");
    frames(29);
    EXPECT_EQ(s->getImageFile(), "b.png");
    frames(60);
    EXPECT_EQ(s->getImageFile(), "b.png") << "the last frame stays";
}

TEST_F(EngineTest, StoppingActionsFromTheirOwnCallBackEndsThemAtOnce) {
    Node* n = addNode();
    int after = 0;
    int rounds = 0;
    // As the title's dust wipe: a repeat that stops its own node's actions.
    n->runAction(act::repeatForever(act::seq(act::call([&] {
                                                 if (++rounds == 3) n->stopAllActions();
                                             }),
                                             act::call([&] { ++after; }))));
    frames(10);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(after, 2) << "nothing of a stopped sequence runs after the stop";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, ActionsStartedWhileAFrameStepsRunFromTheNextFrameInTheOrderStarted) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    Node* d = addNode();
    std::vector<std::string> log;
    // Starts and stops actions while the engine is stepping through them. The new ones must wait
    // for the next frame, so only "a" is logged in this one, and b then holds its call plus the 50
    // delays, 51 in all.
    a->runAction(act::call([&] {
        log.push_back("a");
        b->runAction(act::call([&] { log.push_back("b"); }));
        c->runAction(act::call([&] { log.push_back("c"); }));
        c->stopAllActions();                                       // stopped before it ever ran
        for (int i = 0; i < 50; ++i) b->runAction(act::delay(1));  // enough to move any array
    }));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(b->getNumberOfRunningActions(), 51u);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    // Asked for after b's call, so it must also run after it. On that frame b's call ends and its
    // 1 s delays go on, which leaves 50.
    d->runAction(act::call([&] { log.push_back("d"); }));  // between frames, after b's
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(b->getNumberOfRunningActions(), 50u);
}

TEST_F(EngineTest, OneShotTimerAskedForTwiceKeepsTheFirstDueTime) {
    struct Probe : Node {
        int fired = 0;
        void ping() { ++fired; }
    };
    auto* p = createNode<Probe>();
    layer->addChild(p);
    p->scheduleOnce(&Probe::ping, 0.5f);
    frames(15);
    // The first request is due at frame 30. Had this second one set the time anew, nothing would
    // have fired until frame 45; had it been added beside the first, the count would reach 2
    // during the 60 frames below.
    p->scheduleOnce(&Probe::ping, 0.5f);  // still pending: adds nothing
    frames(15);
    EXPECT_EQ(p->fired, 1);
    frames(60);
    EXPECT_EQ(p->fired, 1);
    p->scheduleOnce(&Probe::ping, 0);  // no longer pending: a new one, next frame
    frames(1);
    EXPECT_EQ(p->fired, 2);

    // Cancelling all also stops the per-frame update.
    p->scheduleOnce(&Probe::ping, 0.1f);
    p->scheduleUpdate();
    p->unscheduleAllCallbacks();
    // The cancelled timer was due after 6 frames, so 30 are ample to show that it stays silent.
    frames(30);
    EXPECT_EQ(p->fired, 2);
}

TEST_F(EngineTest, ActionsAndTimersWaitUntilTheirNodeEntersARunningScene) {
    Node* loose = Node::create();
    loose->setContentSize({10, 10});
    loose->runAction(act::moveTo(0.1, {100, 0}));
    int fired = 0;
    loose->scheduleOnce([&] { ++fired; }, 0.1f, "t");
    // No parent holds the node while the frames below run, so it is kept alive by a reference
    // taken here. That reference may be given back only after the layer has taken the node, hence
    // the release after addChild.
    loose->retain();
    frames(30);
    EXPECT_EQ(loose->getPositionX(), 0);
    EXPECT_EQ(fired, 0);
    layer->addChild(loose);
    loose->release();
    // Both last 0.1 s, and 30 frames have already passed outside the scene. Finishing after
    // exactly 6 more shows that their time starts on entering the scene and that none of the wait
    // is counted.
    frames(6);
    EXPECT_EQ(loose->getPositionX(), 100);
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, RemovingANodeStopsItsSubtreesActionsTimersAndListeners) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    int ticks = 0, touches = 0;
    child->runAction(act::repeatForever(act::call([&] { ++ticks; })));
    child->scheduleOnce([&] { ++ticks; }, 0.05f, "t");
    TouchListener l;
    l.onBegan = [&](const Touches&) { ++touches; };
    // Everything is tied to the child, but it is the parent that gets removed, so the stop has to
    // reach down the whole subtree.
    EventDispatcher::instance().addTouchListener(child, l);
    parent->removeFromParent();
    frames(10);
    EventDispatcher::instance().dispatchTouches(TouchPhase::Began, {{0, {1, 1}}});
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(touches, 0);
}

TEST_F(EngineTest, ListenersHearTopmostFirstAndARemovedOneHearsNothingMore) {
    Node* low = addNode();
    Node* high = addNode();
    std::vector<std::string> heard;
    // Filled in further down, once the listener for low is added. The lambda takes it by reference
    // and so reads the final id when the event comes.
    uint64_t lowId = 0;
    TouchListener hl;
    hl.onBegan = [&](const Touches&) {
        heard.push_back("high");
        EventDispatcher::instance().removeListener(lowId);
    };
    TouchListener ll;
    ll.onBegan = [&](const Touches&) { heard.push_back("low"); };
    // The lower node's listener is added first, so hearing "high" first comes from the order of
    // the scene and not from the order of adding.
    lowId = EventDispatcher::instance().addTouchListener(low, ll);
    EventDispatcher::instance().addTouchListener(high, hl);
    // Two touches go out in one event and reach a listener in a single call, so "high" is heard
    // once. It removes the other listener during this same event, which must already keep "low"
    // from hearing it.
    EventDispatcher::instance().dispatchTouches(TouchPhase::Began, {{0, {1, 1}}, {1, {2, 2}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"high"}));
}

// The order listeners hear in follows the scene as it is at each event,
// however it changed since the one before.
TEST_F(EngineTest, ListenersHearInTheOrderOfTheSceneAtEachEvent) {
    std::string heard;
    auto listening = [&](Node* parent, const char* name, int z) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        TouchListener l;
        // The node is captured by value because the local pointer is gone when the event arrives;
        // the string is captured by reference, as all listeners add to the same one.
        l.onBegan = [&heard, n](const Touches&) { heard += n->getName(); };
        EventDispatcher::instance().addTouchListener(n, l);
        return n;
    };
    Node* a = listening(layer, "a", 0);
    Node* b = listening(layer, "b", 1);
    Node* c = listening(layer, "c", 2);
    // Both are set by steps of the table and used by later ones, through captures by reference.
    // Steps that use them must stay behind the ones that set them.
    Node* d = nullptr;
    Node* kept = nullptr;
    // The steps build on each other, each starting from the scene the one before left. With a at
    // 3, c goes to 1 and lands above b, which is also at 1, so "acb"; b given 1 again is the later
    // arrival, so "abc". The child d is heard before b while its z is 5 and after b at -1, but
    // stays within b's place between a and c.
    struct Step {
        const char* change;
        std::function<void()> make;
        const char* order;  // top first
    } steps[] = {
        {"as added", [] {}, "cba"},
        {"a raised", [&] { a->setLocalZOrder(3); }, "acb"},
        {"a given its z again", [&] { a->setLocalZOrder(3); }, "acb"},
        {"c to b's z: the latest of the two", [&] { c->setLocalZOrder(1); }, "acb"},
        {"b given its z again: the latest of its equals", [&] { b->setLocalZOrder(1); }, "abc"},
        {"d added under b", [&] { d = listening(b, "d", 5); }, "adbc"},
        {"d behind b", [&] { d->setLocalZOrder(-1); }, "abdc"},
        {"b leaves, d with it (their listeners go with them)", [&] { b->removeFromParent(); }, "ac"},
        {"a node added on top", [&] { listening(layer, "f", 9); }, "fac"},
        {"c's listener removed", [&] { EventDispatcher::instance().removeListenersFor(c); }, "fa"},
        {"a node added in between", [&] { kept = listening(layer, "e", 4); }, "fea"},
        {"a node listening before it is added",
         [&] {
             Node* g = Node::create();
             listening(g, "g", 0);
             layer->addChild(g, 6);
         },
         "fgea"},
        {"hidden nodes still hear", [&] { kept->setVisible(false); }, "fgea"},
        {"a moved: nothing of the order", [&] { a->setPosition(40, 40); }, "fgea"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        heard.clear();
        EventDispatcher::instance().dispatchTouches(TouchPhase::Began, {{0, {1, 1}}});
        EXPECT_EQ(heard, step.order);
    }
}

TEST_F(EngineTest, FadeSwitchesOffInputUntilItEndsAndReleasesTheOldScene) {
    int heard = 0;
    Scene* next = Scene::create();
    Layer* nextLayer = Layer::create();
    next->addChild(nextLayer);
    TouchListener l;
    l.onBegan = [&](const Touches&) { ++heard; };
    EventDispatcher::instance().addTouchListener(nextLayer, l);
    Director& d = Director::instance();
    d.replaceScene(next, 0.5f);
    EXPECT_EQ(d.getNewestScene(), next);
    // This frame only starts the fade and uses up none of its 0.5 s: black is reached 15 frames
    // later and the end after 15 more.
    frames(1);  // the switch takes effect
    EXPECT_TRUE(d.getFade().active);
    EXPECT_FALSE(EventDispatcher::instance().isEnabled());
    EventDispatcher::instance().dispatchTouches(TouchPhase::Began, {{0, {1, 1}}});
    EXPECT_EQ(heard, 0) << "dropped, not queued";
    frames(15);
    EXPECT_NEAR(d.getFade().blackness(), 1.0f, 1e-3) << "black at the midpoint";
    // The old layer may still be read here, in the middle of the fade. Once the fade ends its
    // scene is given up, so the checks after that look only at the new one.
    EXPECT_TRUE(layer->isRunning()) << "the old scene runs during the fade";
    frames(15);
    EXPECT_FALSE(d.getFade().active);
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
    EXPECT_EQ(d.getRunningScene(), next);
    EventDispatcher::instance().dispatchTouches(TouchPhase::Began, {{0, {1, 1}}});
    // Exactly 1 also shows that the touch sent during the fade was not delivered late.
    EXPECT_EQ(heard, 1);
}

TEST_F(EngineTest, ASwitchAskedForDuringAFadeReplacesItsTarget) {
    Director& d = Director::instance();
    d.replaceScene(Scene::create(), 0.5f);
    frames(5);
    Scene* second = Scene::create();
    // Asked for 5 frames into the first fade. The next frame must already name the new target as
    // the incoming scene, with input still off.
    d.replaceScene(second, 0.5f);
    frames(1);
    EXPECT_EQ(d.getFade().incoming, second);
    EXPECT_FALSE(EventDispatcher::instance().isEnabled());
    // Long enough for a full 0.5 s counted from the second request. Input must be on again at the
    // end even though two switches were asked for.
    frames(30);
    EXPECT_EQ(d.getRunningScene(), second);
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
}
