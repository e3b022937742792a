// Reference counting for scene-graph objects.
//
// A new object starts with one reference held by the autorelease pool; the
// pool lets go of it at the end of the frame. Whoever keeps the object (a
// parent node, the director) takes a reference of its own. Removing a node
// hands it back to the pool, so a pointer held by a running callback stays
// valid until the frame ends.
#pragma once

#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    // Hands one reference to the pool: it is released when the pool drains.
    Ref* autorelease();
    int referenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    int refs_ = 1;
};

class AutoreleasePool {
public:
    static void add(Ref* object);
    // Releases everything handed over since the last drain.
    static void drain();
    static std::size_t pending();
};

}  // namespace eng
