#include "engine/ref.h"

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) { pool().push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may free nodes whose destructors hand more objects over, so
    // swap the list out first and loop until it stays empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

std::size_t AutoreleasePool::pending() { return pool().size(); }

}  // namespace eng
