// What the random player knows about the game, and the invariants it holds
// the game to, read only from what the scene graph shows: node names, boxes,
// opacities, scales and positions, plus the process-wide flags.
//
// A room's progress is visible in its targets: 255 untouched, 250 binned,
// sprayed or placed, falling while rubbed and 0 once cleared; a flower is
// grown when its scale is not 0. None of these ever goes back, a stage's
// targets move only once the stages before it are done, and the star shower
// comes exactly when the last target is.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/base/globals.h"
#include "engine/engine.h"

namespace monkey {

// How a stage's target shows that it is done.
enum class Done {
    Binned,   // opacity 250 (and, once its flight ends, hidden in the bin for good)
    Marked,   // opacity below 255 (sprayed)
    Cleared,  // opacity 0
    Grown,    // scale not 0
    Placed,   // opacity 250 (and, once it has arrived, it stays on its place)
};

// Entries first..last of a sprite array ("junkItem[3]"); first 0: a plain field.
struct Range {
    const char* name;
    int first = 0, last = 0;
};

struct StagePlan {
    std::vector<Range> targets;
    Done done;
    int goal;
    const char* tool = nullptr;    // the tool to pick up and work with, if any
    const char* dropOn = nullptr;  // Binned: the bin; Placed: the places, matched by tag
};

struct RoomPlan {
    const char* layer;  // the room's layer class, as dumps name it
    int number;         // its icon on the room selection screen
    std::vector<StagePlan> stages;
};

inline const std::vector<RoomPlan>& roomPlans() {
    static const std::vector<RoomPlan> rooms = {
        {"WashRoomView",
         1,
         {{{{"junkItem", 1, 8}}, Done::Binned, 8, nullptr, "dustbin"},
          {{{"brushDirt", 1, 7}}, Done::Cleared, 7, "windowCleaner"},
          {{{"waterDirt"}}, Done::Cleared, 1, "waterTool"},
          {{{"wallDirt", 1, 2}}, Done::Cleared, 2, "floorTool"},
          {{{"crackSprite", 1, 2}}, Done::Cleared, 2, "weldingTool"},
          {{{"setPiece", 1, 2}}, Done::Placed, 2, nullptr, "setSlot"}}},
        {"PlayGround",
         2,
         {{{{"wallStain"}}, Done::Cleared, 1, "wallCleaner"},
          {{{"junkItem", 1, 8}}, Done::Binned, 8, nullptr, "dustbin"},
          {{{"wallDirt", 1, 5}}, Done::Cleared, 5, "floorTool"},
          {{{"crackSprite"}}, Done::Cleared, 1, "weldingTool"},
          {{{"flowerA", 1, 6}, {"flowerB", 1, 6}}, Done::Grown, 12, "waterCan"}}},
        {"ClassRoomView",
         3,
         {{{{"junkItem", 1, 9}}, Done::Binned, 9, nullptr, "dustbin"},
          {{{"sprayDirt", 1, 3}}, Done::Marked, 3, "windowCleaner"},
          {{{"sprayDirt", 1, 3}}, Done::Cleared, 3, "windowCleaner"},
          {{{"wallDirt", 1, 2}}, Done::Cleared, 2, "vacuumTool"},
          {{{"setPiece", 1, 4}}, Done::Placed, 4, nullptr, "setSlot"}}},
        {"BedRoomview",
         4,
         {{{{"junkItem", 1, 7}}, Done::Binned, 7, nullptr, "dustbin"},
          {{{"cobweb", 1, 2}}, Done::Cleared, 2, "floorTool"},
          {{{"sprayDirt", 1, 2}}, Done::Marked, 2, "windowCleaner"},
          {{{"sprayDirt", 1, 2}}, Done::Cleared, 2, "windowCleaner"},
          {{{"waterDirt", 1, 3}}, Done::Cleared, 3, "waterTool"},
          {{{"toyItem", 1, 6}}, Done::Placed, 6, nullptr, "toySlot"}}},
    };
    return rooms;
}

inline const RoomPlan* roomPlan(const std::string& layer) {
    for (const RoomPlan& r : roomPlans())
        if (layer == r.layer) return &r;
    return nullptr;
}

inline std::vector<std::string> names(const Range& r) {
    if (r.first == 0) return {r.name};
    std::vector<std::string> out;
    for (int i = r.first; i <= r.last; ++i)
        out.push_back(std::string(r.name) + "[" + std::to_string(i) + "]");
    return out;
}

inline const eng::Rect kCanvas{0, 0, 1024, 768};

// One node as the player sees it this moment.
struct NodeView {
    eng::Node* node;
    eng::Rect wbox;
    bool shown;  // it and all its parents are visible
    eng::Vec2 centre() const {
        return {wbox.origin.x + wbox.size.width / 2, wbox.origin.y + wbox.size.height / 2};
    }
    bool onCanvas() const { return kCanvas.containsPoint(centre()); }
};

// The newest scene, walked once. A quick scan (the checks after every frame)
// only counts; a full one (choosing the next gesture) also places every node
// on the canvas.
struct Scan {
    eng::Scene* scene = nullptr;
    eng::Node* layer = nullptr;  // the screen's layer
    std::string screen;          // its class
    std::vector<NodeView> nodes;
    int nodeCount = 0;
    int popups = 0;
    bool star = false;  // a star shower runs

    // The first node of that name (full scans). Made as the scan is, so a
    // scan kept across events never reads a node that has gone since.
    std::unordered_map<std::string, std::size_t> byName;
    const NodeView* find(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : &nodes[it->second];
    }
};

// World transforms are built on the way down: one product per node.
inline void walk(eng::Node* n, const eng::Transform& parentWorld, bool shown, bool full, Scan& out) {
    ++out.nodeCount;
    const std::string& name = n->getName();
    if (name == "ExitPopoupView") ++out.popups;
    if (name == "starParticle.plist") out.star = true;
    eng::Transform world;
    if (full) {
        shown = shown && n->isVisible();
        world = parentWorld * n->nodeToParentTransform();
        const eng::Size size = n->getContentSize();
        out.byName.emplace(name, out.nodes.size());
        out.nodes.push_back({n, world.applyToRect({0, 0, size.width, size.height}), shown});
    }
    for (eng::Node* child : n->getChildren()) walk(child, world, shown, full, out);
}

inline Scan scan(eng::Scene* scene, bool full = true) {
    Scan s;
    s.scene = scene;
    if (s.scene == nullptr) return s;
    const auto& layers = s.scene->getChildren();
    if (!layers.empty()) {
        s.layer = layers.front();
        s.screen = s.layer->getName();
    }
    if (full) s.nodes.reserve(256);
    const eng::Transform root = full ? scene->nodeToWorldTransform() : eng::Transform{};
    for (eng::Node* layer : layers) walk(layer, root, scene->isVisible(), full, s);
    return s;
}

// The newest scene: the one last run or switched to.
inline Scan scan(bool full = true) { return scan(eng::Director::instance().getNewestScene(), full); }

// Everything one room visit must keep to, followed from frame to frame.
class RoomTracker {
public:
    RoomTracker(const RoomPlan& plan, const Scan& s) : plan_(plan), scene_(s.scene) {
        for (std::size_t k = 0; k < plan.stages.size(); ++k)
            for (const Range& r : plan.stages[k].targets)
                for (const std::string& n : names(r)) {
                    std::size_t t = 0;
                    while (t < targets_.size() && targets_[t].name != n) ++t;
                    if (t == targets_.size()) targets_.push_back({n, static_cast<int>(k)});
                    Entry e;
                    e.target = t;
                    e.stage = static_cast<int>(k);
                    e.done = plan.stages[k].done;
                    entries_.push_back(e);
                }
        initialNodes_ = s.nodeCount;
        maxNodes_ = initialNodes_;
    }

    eng::Scene* scene() const { return scene_; }
    const RoomPlan& plan() const { return plan_; }
    int stagesDone() const { return stagesDone_; }
    bool celebrated() const { return starSeen_; }
    int nodeGrowth() const { return maxNodes_ - initialNodes_; }
    // The longest stretch of the visit in which no target moved on, and the
    // stage it was in: a room that cannot be finished shows here.
    double longestStall() const { return longestStall_; }
    int stallStage() const { return stallStage_; }
    // The first stage whose goal is not met, or null once all are.
    const StagePlan* currentStage() const {
        return stagesDone_ < static_cast<int>(plan_.stages.size()) ? &plan_.stages[stagesDone_] : nullptr;
    }
    // The stage's targets that are not done yet, as they are seen now.
    std::vector<const NodeView*> openTargets(const Scan& s, const StagePlan& st) const {
        std::vector<const NodeView*> out;
        for (const Range& r : st.targets)
            for (const std::string& n : names(r))
                if (const NodeView* v = s.find(n);
                    v != nullptr && !isDone(st.done, v->node->getOpacity(), *v->node))
                    out.push_back(v);
        return out;
    }

    static bool isDone(Done d, int opacity, const eng::Node& n) {
        switch (d) {
            case Done::Binned:
            case Done::Placed:
                return opacity == 250;
            case Done::Marked:
                return opacity < 255;
            case Done::Cleared:
                return opacity == 0;
            case Done::Grown:
                return n.getScaleX() != 0;
        }
        return false;
    }

    void observe(const Scan& s, double t, std::vector<std::string>& problems) {
        maxNodes_ = std::max(maxNodes_, s.nodeCount);
        // Bursts and the star shower add a few emitters per finished target;
        // anything beyond that grows without bound.
        const int bound = initialNodes_ + 2 * static_cast<int>(targets_.size()) + 40;
        if (static_cast<int>(s.nodes.size()) > bound)
            report(problems, "nodes",
                   plan_.layer + std::string(" holds ") + std::to_string(s.nodes.size()) +
                       " nodes, its set-up made " + std::to_string(initialNodes_));

        // The targets are children of the room's layer; most keep their place
        // among the children from one frame to the next.
        const std::vector<eng::Node*> none;
        const std::vector<eng::Node*>& children = s.layer ? s.layer->getChildren() : none;
        for (Target& tg : targets_) {
            tg.node = nullptr;
            if (tg.index < children.size() && children[tg.index]->getName() == tg.name) {
                tg.node = children[tg.index];
                continue;
            }
            for (std::size_t i = 0; i < children.size() && tg.node == nullptr; ++i)
                if (children[i]->getName() == tg.name) {
                    tg.node = children[i];
                    tg.index = i;
                }
            if (tg.node == nullptr)
                report(problems, "missing " + tg.name, std::string(plan_.layer) + " has no node " + tg.name);
        }

        std::vector<int> done(plan_.stages.size(), 0);
        for (Entry& e : entries_) {
            const Target& tg = targets_[e.target];
            if (tg.node == nullptr) continue;
            const eng::Node& n = *tg.node;
            const bool now = isDone(e.done, n.getOpacity(), n);
            if (e.doneEver && !now)
                report(problems, "back " + tg.name,
                       tg.name + " was done for stage " + stageName(e.stage) +
                           " and is not any more (opacity " + std::to_string(n.getOpacity()) + ", scale " +
                           fmt(n.getScaleX()) + ")");
            if (now && !e.doneEver) {
                e.doneEver = true;
                e.doneAt = t;
            }
            if (now) ++done[e.stage];
            // A binned item rests hidden in the bin, a placed piece on its place.
            const bool resting =
                (e.done == Done::Binned && now && !n.isVisible()) ||
                (e.done == Done::Placed && now && t > e.doneAt + 0.1 && n.getNumberOfRunningActions() == 0);
            if (resting && !e.rests) {
                e.rests = true;
                e.restPos = n.getPosition();
            } else if (e.rests &&
                       !(n.getPosition() == e.restPos && (e.done != Done::Binned || !n.isVisible()))) {
                report(problems, "moved " + tg.name,
                       tg.name + " left the place where it was " +
                           (e.done == Done::Binned ? "binned" : "placed") + ": now at (" +
                           fmt(n.getPositionX()) + ", " + fmt(n.getPositionY()) + "), visible " +
                           (n.isVisible() ? "yes" : "no"));
            }
        }

        for (std::size_t k = 0; k < done.size(); ++k)
            if (done[k] > plan_.stages[k].goal)
                report(problems, "over " + std::to_string(k),
                       "stage " + stageName(static_cast<int>(k)) + " shows " + std::to_string(done[k]) +
                           " targets done, its goal is " + std::to_string(plan_.stages[k].goal));

        // A stage's targets finish only after the stages before it.
        int complete = 0;
        while (complete < static_cast<int>(done.size()) && done[complete] >= plan_.stages[complete].goal)
            ++complete;
        for (std::size_t k = complete + 1; k < done.size(); ++k)
            if (done[k] > 0)
                report(problems, "order " + std::to_string(k),
                       "stage " + stageName(static_cast<int>(k)) + " has targets done while stage " +
                           stageName(complete) + " is not");

        // Opacity of a target only ever falls, and only in its own stage: a
        // fall belongs to the first of its stages that it had not finished.
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            Target& tg = targets_[i];
            if (tg.node == nullptr) continue;
            const int o = tg.node->getOpacity();
            if (tg.lastOpacity >= 0 && o > tg.lastOpacity)
                report(problems, "rose " + tg.name,
                       tg.name + "'s opacity rose from " + std::to_string(tg.lastOpacity) + " to " +
                           std::to_string(o));
            if (tg.lastOpacity >= 0 && o < tg.lastOpacity) {
                const int stage = stageOfChange(i, tg.lastOpacity, *tg.node);
                if (stage > complete)
                    report(problems, "early " + tg.name,
                           tg.name + " changed for stage " + stageName(stage) + " while stage " +
                               stageName(complete) + " was not done");
                // Binning, spraying and placing mark 250 in one go; rubbing
                // clears to 0 once a step leaves the target below 80.
                const Done kind = plan_.stages[stage].done;
                if (kind != Done::Cleared && kind != Done::Grown && o != 250)
                    report(problems, "step " + tg.name,
                           tg.name + " went from " + std::to_string(tg.lastOpacity) + " to " +
                               std::to_string(o) + " in stage " + stageName(stage) +
                               ", which marks its targets 250");
                if (kind == Done::Cleared && o > 0 && o < 80)
                    report(problems, "left " + tg.name,
                           tg.name + " was rubbed to " + std::to_string(o) + " and not cleared");
            }
            if (o != tg.lastOpacity) lastProgress_ = t;
            tg.lastOpacity = o;
        }
        if (doneTotal(done) != lastDone_) lastProgress_ = t;
        lastDone_ = doneTotal(done);
        if (lastProgress_ < 0) lastProgress_ = t;
        if (complete < static_cast<int>(done.size()) && t - lastProgress_ > longestStall_) {
            longestStall_ = t - lastProgress_;
            stallStage_ = complete;
        }
        stagesDone_ = std::max(stagesDone_, complete);

        const bool star = s.star;
        const bool all = complete == static_cast<int>(done.size());
        if (star && !all)
            report(problems, "early star",
                   "the star shower runs while stage " + stageName(complete) + " is not done");
        if (all && allDoneAt_ < 0) allDoneAt_ = t;
        if (all && !star && t - allDoneAt_ > 3)
            report(problems, "no star", "every target is done but no star shower 3 s later");
        starSeen_ = starSeen_ || star;
    }

private:
    struct Target {
        std::string name;
        int firstStage;
        int lastOpacity = -1;
        const eng::Node* node = nullptr;  // this observation's
        std::size_t index = 0;            // among the layer's children
    };
    struct Entry {
        std::size_t target = 0;
        int stage = 0;
        Done done = Done::Cleared;
        bool doneEver = false;
        double doneAt = 0;
        bool rests = false;
        eng::Vec2 restPos;
    };

    static std::string fmt(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
    static int doneTotal(const std::vector<int>& done) {
        int n = 0;
        for (int d : done) n += d;
        return n;
    }
    std::string stageName(int k) const { return std::to_string(k + 1) + " of " + plan_.layer; }
    // The first stage of this target that an opacity of `before` had not
    // finished (spray, then wipe, work on the same stains).
    int stageOfChange(std::size_t target, int before, const eng::Node& n) const {
        int last = 0;
        for (const Entry& e : entries_) {
            if (e.target != target) continue;
            last = e.stage;
            if (!isDone(e.done, before, n)) return e.stage;
        }
        return last;
    }
    void report(std::vector<std::string>& problems, const std::string& key, const std::string& what) {
        if (reported_.insert(key).second) problems.push_back(what);
    }

    const RoomPlan& plan_;
    eng::Scene* scene_;
    std::vector<Target> targets_;
    std::vector<Entry> entries_;
    std::set<std::string> reported_;
    int initialNodes_ = 0, maxNodes_ = 0;
    int stagesDone_ = 0;
    double allDoneAt_ = -1;
    double lastProgress_ = -1, longestStall_ = 0;
    int lastDone_ = 0, stallStage_ = 0;
    bool starSeen_ = false;
};

// The checks that hold on every screen, whatever room.
inline void checkScreen(const Scan& s, std::vector<std::string>& problems) {
    if (s.popups > 1) problems.push_back(std::to_string(s.popups) + " exit pop-ups in the scene");
    const bool open = s.popups > 0;
    if (open != isEndPopShow)
        problems.push_back(std::string("an exit pop-up is ") + (open ? "open" : "not open") +
                           " but isEndPopShow is " + (isEndPopShow ? "true" : "false") + " on " + s.screen);
    if (open != isExitShow)
        problems.push_back(std::string("an exit pop-up is ") + (open ? "open" : "not open") +
                           " but isExitShow is " + (isExitShow ? "true" : "false") + " on " + s.screen);
    if ((s.screen == "Mainscreen" || s.screen == "LevelScreen") && isExitShow)
        problems.push_back("isExitShow is true on " + s.screen);
}

}  // namespace monkey
