// The invariants the random player holds the game to, read only from what
// the scene graph shows (node names, boxes, opacities, scales, positions)
// and the process-wide flags.
//
// A room's progress is visible in its targets (room_plan.h): 255 untouched,
// 250 binned, sprayed or placed, falling while rubbed and 0 once cleared; a
// flower is grown when its scale is not 0. None of these ever goes back, a
// stage's targets move only once the stages before it are done, and the
// star shower comes exactly when the last target is.
//
//   NodeView, Scan, scan()   the newest scene walked once
//   RoomTracker              what one room visit must keep to, frame by frame
//   checkScreen()            what holds on every screen
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "tools/players/room_plan.h"

namespace players {

// One node as the player sees it this moment.
struct NodeView {
    eng::Node* node;
    eng::Rect wbox;
    bool shown;  // it and all its parents are visible
    eng::Vec2 centre() const;
    bool onCanvas() const;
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
    const NodeView* find(const std::string& name) const;
};

Scan scan(eng::Scene* scene, bool full = true);
// The newest scene: the one last run or switched to.
Scan scan(bool full = true);

// Everything one room visit must keep to, followed from frame to frame.
class RoomTracker {
public:
    RoomTracker(RoomPlan plan, const Scan& s);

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
    const StagePlan* currentStage() const;
    // The stage's targets that are not done yet, as they are seen now.
    std::vector<const NodeView*> openTargets(const Scan& s, const StagePlan& st) const;

    // Checks the scene of this moment (t: game seconds) against the visit
    // so far; what is broken is added to `problems`, each kind once.
    void observe(const Scan& s, double t, std::vector<std::string>& problems);

private:
    struct Target {
        std::string name;
        int firstStage;
        int lastOpacity = -1;
        const eng::Node* node = nullptr;  // this observation's
        std::size_t index = 0;            // among the layer's children
    };
    // One target in one of its stages (spray, then wipe, work on the same stains).
    struct Entry {
        std::size_t target = 0;
        int stage = 0;
        Task task = Task::Rub;
        bool doneEver = false;
        double doneAt = 0;
        bool rests = false;
        eng::Vec2 restPos;
    };

    // The checks of one observation, in order.
    void checkNodeCount(const Scan& s, std::vector<std::string>& problems);
    void findTargets(const Scan& s, std::vector<std::string>& problems);
    std::vector<int> checkEntries(double t, std::vector<std::string>& problems);
    void checkGoals(const std::vector<int>& done, std::vector<std::string>& problems);
    int completeStages(const std::vector<int>& done) const;
    void checkOrder(const std::vector<int>& done, int complete, std::vector<std::string>& problems);
    void checkOpacities(double t, int complete, std::vector<std::string>& problems);
    void trackProgress(double t, const std::vector<int>& done, int complete);
    void checkStarShower(const Scan& s, double t, int complete, std::vector<std::string>& problems);

    std::string stageName(int k) const;
    int stageOfChange(std::size_t target, int before, const eng::Node& n) const;
    void report(std::vector<std::string>& problems, const std::string& key, const std::string& what);

    RoomPlan plan_;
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
void checkScreen(const Scan& s, std::vector<std::string>& problems);

}  // namespace players
