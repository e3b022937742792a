/*
 * Turns the scene graph into a snapshot and holds it against what a room visit may look like. A
 * Scan is gathered in one depth-first walk; RoomTracker::observe() then finds the plan's targets
 * among the layer's children, works out which count as done, and compares that with what it
 * remembers from earlier observations. Broken rules come out as sentences in the caller's list,
 * and nothing in the scene is changed. A tracker belongs to one visit, since its memory of
 * opacities, rest positions and times only makes sense for that scene. checkScreen() needs no such
 * memory and compares the pop-ups with the global flags.
 */
#include "tools/players/oracle.h"

#include <algorithm>
#include <cstdio>

#include "app/base/globals.h"
#include "kit/Room.h"
#include "tools/players/scene.h"

namespace players {

namespace {

// World transforms are built on the way down: one product per node.
void walk(eng::Node* n, const eng::Transform& parentWorld, bool shown, bool full, Scan& out) {
    // Counting and the two name checks come before the test of `full`, so a quick scan has them
    // too. They also take in hidden nodes.
    ++out.nodeCount;
    const std::string& name = n->getName();
    if (name == "ExitPopoupView") ++out.popups;
    if (name == "starParticle.plist") out.star = true;
    eng::Transform world;
    if (full) {
        shown = shown && n->isVisible();
        world = parentWorld * n->nodeToParentTransform();
        const eng::Size size = n->getContentSize();
        // emplace keeps an entry that is already there, so of several nodes with one name the
        // first on the way down wins. The index is taken before the push, when the size is still
        // the new node's position.
        out.byName.emplace(name, out.nodes.size());
        out.nodes.push_back({n, world.applyToRect({0, 0, size.width, size.height}), shown});
    }
    for (eng::Node* child : n->getChildren()) walk(child, world, shown, full, out);
}

std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

int doneTotal(const std::vector<int>& done) {
    int n = 0;
    for (int d : done) n += d;
    return n;
}

}  // namespace

eng::Vec2 NodeView::centre() const { return wbox.centre(); }

// The qualification is needed: inside the class the plain name finds this member, which takes no
// argument, and not the free function.
bool NodeView::onCanvas() const { return players::onCanvas(centre()); }

// The pointer leads into this scan's own vector, so it is good only as long as the scan is. After
// a quick scan the map is empty and every name gives null.
const NodeView* Scan::find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &nodes[it->second];
}

Scan scan(eng::Scene* scene, bool full) {
    Scan s;
    s.scene = scene;
    if (s.scene == nullptr) return s;
    if ((s.layer = screenOf(scene)) != nullptr) s.screen = s.layer->getName();
    if (full) s.nodes.reserve(256);
    const eng::Transform root = full ? scene->nodeToWorldTransform() : eng::Transform{};
    // The walk starts at the scene's children, so the scene itself is not counted. Its visibility
    // is passed down all the same, and a hidden scene makes all its nodes count as not shown.
    for (eng::Node* layer : scene->getChildren()) walk(layer, root, scene->isVisible(), full, s);
    return s;
}

Scan scan(bool full) { return scan(eng::Director::instance().getNewestScene(), full); }

// ---- one room visit ----

RoomTracker::RoomTracker(RoomPlan plan, const Scan& s) : plan_(std::move(plan)), scene_(s.scene) {
    for (std::size_t k = 0; k < plan_.stages.size(); ++k)
        for (const std::string& n : plan_.stages[k].targets) {
            // A name used by two stages gets one Target but two Entries: its opacity is followed
            // once, while being done is judged for each stage. The entries end up in stage order,
            // which stageOfChange() relies on.
            std::size_t t = 0;
            while (t < targets_.size() && targets_[t].name != n) ++t;
            if (t == targets_.size()) targets_.push_back({n, static_cast<int>(k)});
            Entry e;
            e.target = t;
            e.stage = static_cast<int>(k);
            e.task = plan_.stages[k].task;
            entries_.push_back(e);
        }
    initialNodes_ = s.nodeCount;
    maxNodes_ = initialNodes_;
}

// The count of finished stages is also the index of the next one: with 2 done, stages[2] is the
// third.
const StagePlan* RoomTracker::currentStage() const {
    return stagesDone_ < static_cast<int>(plan_.stages.size()) ? &plan_.stages[stagesDone_] : nullptr;
}

// Needs a full scan, as it looks the targets up by name. The pointers lead into `s`, which must
// outlive them; a target without a node is left out.
std::vector<const NodeView*> RoomTracker::openTargets(const Scan& s, const StagePlan& st) const {
    std::vector<const NodeView*> out;
    for (const std::string& n : st.targets)
        if (const NodeView* v = s.find(n); v != nullptr && !isDone(st.task, *v->node)) out.push_back(v);
    return out;
}

// The order matters: findTargets() sets the node pointers that checkEntries() and checkOpacities()
// read, and the counts of done targets feed the steps after them. checkOpacities() must also run
// before trackProgress(), which measures the stall from the progress time it may just have moved.
void RoomTracker::observe(const Scan& s, double t, std::vector<std::string>& problems) {
    checkNodeCount(s, problems);
    findTargets(s, problems);
    const std::vector<int> done = checkEntries(t, problems);
    checkGoals(done, problems);
    const int complete = completeStages(done);
    checkOrder(done, complete, problems);
    checkOpacities(t, complete, problems);
    trackProgress(t, done, complete);
    checkStarShower(s, t, complete, problems);
}

// Bursts and the star shower add a few emitters per finished target;
// anything beyond that grows without bound.
void RoomTracker::checkNodeCount(const Scan& s, std::vector<std::string>& problems) {
    maxNodes_ = std::max(maxNodes_, s.nodeCount);
    const int bound = initialNodes_ + 2 * static_cast<int>(targets_.size()) + 40;
    if (static_cast<int>(s.nodes.size()) > bound)
        report(problems, "nodes",
               plan_.screen + " holds " + std::to_string(s.nodes.size()) + " nodes, its set-up made " +
                   std::to_string(initialNodes_));
}

// The targets are children of the room's layer; most keep their place among
// the children from one frame to the next.
void RoomTracker::findTargets(const Scan& s, std::vector<std::string>& problems) {
    // Stands in when the scan has no layer; each target is then reported as missing.
    const std::vector<eng::Node*> none;
    const std::vector<eng::Node*>& children = s.layer ? s.layer->getChildren() : none;
    for (Target& tg : targets_) {
        // Cleared on every observation, so that a pointer to a node that has gone is never read.
        // The remembered index is only a first guess and counts only if the name there still fits.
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
            report(problems, "missing " + tg.name, plan_.screen + " has no node " + tg.name);
    }
}

// No target is undone, and a binned item rests hidden in the bin, a placed
// piece on its place. Returns the targets done in each stage.
std::vector<int> RoomTracker::checkEntries(double t, std::vector<std::string>& problems) {
    std::vector<int> done(plan_.stages.size(), 0);
    for (Entry& e : entries_) {
        const Target& tg = targets_[e.target];
        if (tg.node == nullptr) continue;
        const eng::Node& n = *tg.node;
        const bool now = isDone(e.task, n);
        if (e.doneEver && !now)
            report(problems, "back " + tg.name,
                   tg.name + " was done for stage " + stageName(e.stage) + " and is not any more (opacity " +
                       std::to_string(n.getOpacity()) + ", scale " + fmt(n.getScaleX()) + ")");
        if (now && !e.doneEver) {
            e.doneEver = true;
            e.doneAt = t;
        }
        if (now) ++done[e.stage];
        // A binned item rests once it is hidden. A placed piece must also have been done for more
        // than 0.1 s and have no action running, so that a piece still gliding to its place is not
        // taken to be at rest there.
        const bool resting =
            (e.task == Task::Bin && now && !n.isVisible()) ||
            (e.task == Task::Place && now && t > e.doneAt + 0.1 && n.getNumberOfRunningActions() == 0);
        if (resting && !e.rests) {
            e.rests = true;
            e.restPos = n.getPosition();
        } else if (e.rests && !(n.getPosition() == e.restPos && (e.task != Task::Bin || !n.isVisible()))) {
            report(problems, "moved " + tg.name,
                   tg.name + " left the place where it was " + (e.task == Task::Bin ? "binned" : "placed") +
                       ": now at (" + fmt(n.getPositionX()) + ", " + fmt(n.getPositionY()) + "), visible " +
                       (n.isVisible() ? "yes" : "no"));
        }
    }
    return done;
}

void RoomTracker::checkGoals(const std::vector<int>& done, std::vector<std::string>& problems) {
    for (std::size_t k = 0; k < done.size(); ++k)
        if (done[k] > plan_.stages[k].goal)
            report(problems, "over " + std::to_string(k),
                   "stage " + stageName(static_cast<int>(k)) + " shows " + std::to_string(done[k]) +
                       " targets done, its goal is " + std::to_string(plan_.stages[k].goal));
}

// The stages met in a row from the first.
int RoomTracker::completeStages(const std::vector<int>& done) const {
    // Stops at the first gap: with goals {8, 7, 2} and counts {8, 3, 2} the result is 1, although
    // the third stage has reached its goal.
    int complete = 0;
    while (complete < static_cast<int>(done.size()) && done[complete] >= plan_.stages[complete].goal)
        ++complete;
    return complete;
}

// A stage's targets finish only after the stages before it.
void RoomTracker::checkOrder(const std::vector<int>& done, int complete, std::vector<std::string>& problems) {
    // Stage `complete` is the one being worked on and may have targets done, so the search starts
    // one past it. Once all stages are complete the loop has nothing to visit.
    for (std::size_t k = complete + 1; k < done.size(); ++k)
        if (done[k] > 0)
            report(problems, "order " + std::to_string(k),
                   "stage " + stageName(static_cast<int>(k)) + " has targets done while stage " +
                       stageName(complete) + " is not");
}

// Opacity of a target only ever falls, and only in its own stage: a fall
// belongs to the first of its stages that it had not finished.
void RoomTracker::checkOpacities(double t, int complete, std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Target& tg = targets_[i];
        if (tg.node == nullptr) continue;
        const int o = tg.node->getOpacity();
        // A last opacity of -1 means not seen before, so the first observation only records a
        // starting value.
        if (tg.lastOpacity >= 0 && o > tg.lastOpacity)
            report(problems, "rose " + tg.name,
                   tg.name + "'s opacity rose from " + std::to_string(tg.lastOpacity) + " to " +
                       std::to_string(o));
        if (tg.lastOpacity >= 0 && o < tg.lastOpacity) {
            // Judged by the opacity before the fall: a stain going from 255 to 250 changed for the
            // spraying, one falling from 250 changed for the wiping.
            const int stage = stageOfChange(i, tg.lastOpacity, *tg.node);
            if (stage > complete)
                report(problems, "early " + tg.name,
                       tg.name + " changed for stage " + stageName(stage) + " while stage " +
                           stageName(complete) + " was not done");
            // Binning, spraying and placing mark their targets in one go;
            // rubbing clears to 0 once a step leaves the target below the line.
            const Task task = plan_.stages[stage].task;
            if (task != Task::Rub && task != Task::Grow && o != kit::kMarkedOpacity)
                report(problems, "step " + tg.name,
                       tg.name + " went from " + std::to_string(tg.lastOpacity) + " to " + std::to_string(o) +
                           " in stage " + stageName(stage) + ", which marks its targets " +
                           std::to_string(kit::kMarkedOpacity));
            if (task == Task::Rub && o > 0 && o < kit::kClearedBelow)
                report(problems, "left " + tg.name,
                       tg.name + " was rubbed to " + std::to_string(o) + " and not cleared");
        }
        if (o != tg.lastOpacity) lastProgress_ = t;
        tg.lastOpacity = o;
    }
}

void RoomTracker::trackProgress(double t, const std::vector<int>& done, int complete) {
    // A flower grows by its scale, which the opacities do not show, so a change in the number of
    // targets done counts as progress too.
    if (doneTotal(done) != lastDone_) lastProgress_ = t;
    lastDone_ = doneTotal(done);
    if (lastProgress_ < 0) lastProgress_ = t;
    // Only an unfinished room can stall. With the last progress at 12 s and now 20 s, the stall is
    // 8 s, kept if it is the longest so far.
    if (complete < static_cast<int>(done.size()) && t - lastProgress_ > longestStall_) {
        longestStall_ = t - lastProgress_;
        stallStage_ = complete;
    }
    // Never falls, so currentStage() does not go back to an earlier stage even if a target is
    // undone.
    stagesDone_ = std::max(stagesDone_, complete);
}

// The star shower comes exactly when the last target is done.
void RoomTracker::checkStarShower(const Scan& s, double t, int complete, std::vector<std::string>& problems) {
    const bool all = complete == static_cast<int>(plan_.stages.size());
    if (s.star && !all)
        report(problems, "early star",
               "the star shower runs while stage " + stageName(complete) + " is not done");
    // Keeps the moment of the first observation with everything done; later ones leave it alone.
    if (all && allDoneAt_ < 0) allDoneAt_ = t;
    if (all && !s.star && t - allDoneAt_ > 3)
        report(problems, "no star", "every target is done but no star shower 3 s later");
    starSeen_ = starSeen_ || s.star;
}

std::string RoomTracker::stageName(int k) const { return std::to_string(k + 1) + " of " + plan_.screen; }

// The first stage of this target that an opacity of `before` had not
// finished (spray, then wipe, work on the same stains).
int RoomTracker::stageOfChange(std::size_t target, int before, const eng::Node& n) const {
    int last = 0;
    for (const Entry& e : entries_) {
        if (e.target != target) continue;
        last = e.stage;
        if (!isDone(e.task, before, n.getScaleX())) return e.stage;
    }
    // Every stage of the target was already finished at that opacity, so the change is put down to
    // the last of them.
    return last;
}

void RoomTracker::report(std::vector<std::string>& problems, const std::string& key,
                         const std::string& what) {
    // The key leaves out the changing numbers in the message, so a fault that lasts for many
    // frames is told once per visit.
    if (reported_.insert(key).second) problems.push_back(what);
}

// ---- every screen ----

void checkScreen(const Scan& s, std::vector<std::string>& problems) {
    if (s.popups > 1) problems.push_back(std::to_string(s.popups) + " exit pop-ups in the scene");
    const bool open = s.popups > 0;
    if (open != isEndPopShow)
        problems.push_back(std::string("an exit pop-up is ") + (open ? "open" : "not open") +
                           " but isEndPopShow is " + (isEndPopShow ? "true" : "false") + " on " + s.screen);
    if (open != isExitShow)
        problems.push_back(std::string("an exit pop-up is ") + (open ? "open" : "not open") +
                           " but isExitShow is " + (isExitShow ? "true" : "false") + " on " + s.screen);
    // On these two screens an exit pop-up is a problem whatever the flag says: with isExitShow
    // false the comparison above reports it, with true this one does.
    if ((s.screen == "Mainscreen" || s.screen == "LevelScreen") && isExitShow)
        problems.push_back("isExitShow is true on " + s.screen);
}

}  // namespace players
