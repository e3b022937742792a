#include "engine/scheduler.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;

template <class V>
void compact(V& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->dead; }), v.end());
}
}  // namespace

// ---- actions ----

ActionManager& ActionManager::instance() {
    static ActionManager manager;
    return manager;
}

void ActionManager::add(Node* target, ActionPtr action) {
    if (target == nullptr || !action) return;
    (stepping_ ? arriving_ : entries_)
        .push_back(Entry{target, std::move(action), Director::instance().getFrameCount()});
    ++target->actionCount_;
}

void ActionManager::removeAllFor(Node* target) {
    if (target->actionCount_ == 0) return;
    for (std::vector<Entry>* list : {&entries_, &arriving_})
        for (Entry& e : *list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                ++deadCount_;
            }
        }
    target->actionCount_ = 0;
}

std::size_t ActionManager::countFor(const Node* target) const { return target->actionCount_; }

void ActionManager::step(double dt, uint64_t frame) {
    stepping_ = true;
    for (Entry& e : entries_) {
        if (e.dead || e.bornFrame >= frame || !e.target->isRunning()) continue;
        if (!e.started) {
            e.started = true;
            e.action->start(e.target);
        }
        Action::setSteppingFlag(&e.dead);
        const double left = e.action->step(dt);
        Action::setSteppingFlag(nullptr);
        if (left >= 0 && !e.dead) {
            e.dead = true;
            ++deadCount_;
            --e.target->actionCount_;
        }
    }
    stepping_ = false;
    if (deadCount_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        std::erase_if(arriving_, [](const Entry& e) { return e.dead; });
        deadCount_ = 0;
    }
    for (Entry& e : arriving_) entries_.push_back(std::move(e));
    arriving_.clear();
}

void ActionManager::clear() {
    for (std::vector<Entry>* list : {&entries_, &arriving_})
        for (Entry& e : *list)
            if (!e.dead) e.target->actionCount_ = 0;
    entries_.clear();
    arriving_.clear();
    deadCount_ = 0;
}

// ---- per-frame updates and one-shot timers ----

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::scheduleUpdate(Node* target) {
    for (const Update& u : updates_)
        if (u.target == target && !u.dead) return;
    target->everScheduled_ = true;
    updates_.push_back({target, Director::instance().getFrameCount()});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& u : updates_)
        if (u.target == target) u.dead = true;
}

bool Scheduler::scheduleOnce(Node* target, const std::string& key, std::function<void()> fn, double delay) {
    if (isScheduled(target, key)) return false;
    target->everScheduled_ = true;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->delay = delay < 0 ? 0 : delay;
    t->bornFrame = Director::instance().getFrameCount();
    timers_.push_back(std::move(t));
    return true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAll(Node* target) {
    if (!target->everScheduled_) return;
    unscheduleUpdate(target);
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
}

void Scheduler::runUpdates(float dt, uint64_t frame) {
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copy: a handler may schedule more and grow the list.
        const Update u = updates_[i];
        if (u.dead || u.bornFrame >= frame || !u.target->isRunning()) continue;
        u.target->update(dt);
    }
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                   updates_.end());
}

void Scheduler::runTimers(double dt, uint64_t frame) {
    const std::size_t n = timers_.size();
    bool fired = false;
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->bornFrame >= frame || !t->target->isRunning()) continue;
        t->elapsed += dt;
        if (t->elapsed + kEpsilon >= t->delay) {
            // Dead before it runs, so the handler may ask for itself again.
            t->dead = true;
            fired = true;
            std::function<void()> fn = std::move(t->fn);
            fn();
        }
    }
    (void)fired;
    compact(timers_);
}

void Scheduler::clear() {
    updates_.clear();
    timers_.clear();
}

}  // namespace eng
