// A room's layout right after its set-up, as its test file expects it: the
// room's own children in creation order (sprites with their picture, place,
// z, tag, opacity, rotation, scale and visibility; the overlay layers by
// name) and the emitters it holds. Each room's test file registers its
// layout under the room's class; tests/each_room_test.cpp checks it for
// every listed room (a listed room without one fails there).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/screen.h"

namespace room {

struct SpriteLayout {
    std::string name;
    std::string image;  // empty: not checked
    float x = 0, y = 0;
    int z = 0;
    int tag = -1;
    int opacity = 255;
    float rotation = 0;
    std::optional<float> scale = 1;  // both axes; none: not checked (it pulses)
    bool visible = true;
    int actions = -1;  // running actions; -1: not checked
};

struct EmitterLayout {
    std::string path;  // below the room's layer: "windowCleaner/sprayEmitter"
    std::string file;
    float x = 0, y = 0;
    int z = 0;
    float rotation = 0;
    bool active = false;  // emitting now (a quiet one has no particles either)
};

// A point written {x, y} as two floats or as a struct of x and y.
inline std::pair<float, float> xy(const float (&p)[2]) { return {p[0], p[1]}; }
template <class P>
std::pair<float, float> xy(const P& p) {
    return {p.x, p.y};
}

// The spray bottle's mist as the kit makes it (Room::addSprayMist): in the
// bottle's own coordinates at its nozzle, behind it, quiet.
inline EmitterLayout sprayMistOf(const std::string& bottle) {
    return {.path = bottle + "/sprayEmitter",
            .file = "sunscreenSpray.plist",
            .x = 153,
            .y = 321,
            .z = -1,
            .rotation = -10};
}

struct Layout {
    // The overlay layers at z 10, in the order the room adds them.
    std::vector<std::string> overlays;
    std::vector<SpriteLayout> sprites;
    std::vector<EmitterLayout> emitters;

    SpriteLayout& add(std::string name, std::string image, float x, float y, int z = 0) {
        sprites.push_back({.name = std::move(name), .image = std::move(image), .x = x, .y = y, .z = z});
        return sprites.back();
    }
    // Rows i = 1..count of a sprite array: name[i], its picture from a "%d"
    // format, at points[i].
    template <class Point, std::size_t N>
    void addEntries(const std::string& name, const std::string& format, const Point (&points)[N], int count) {
        for (int i = 1; i <= count && i < static_cast<int>(N); ++i) {
            std::string image = format;
            if (const std::size_t at = image.find("%d"); at != std::string::npos)
                image.replace(at, 2, std::to_string(i));
            const auto [x, y] = xy(points[i]);
            add(entryName(name.c_str(), i), image, x, y);
        }
    }

    // Sprite rows for arrows i = 1..count over the sprites named target[i]
    // already listed: `lift` points above (below when negative), rotated,
    // tagged firstTag + i (or none when firstTag is -1), hidden, half size.
    void arrowsOver(const std::string& arrow, const std::string& target, int count, int firstTag = -1,
                    float lift = 60, float rotation = 0) {
        for (int i = 1; i <= count; ++i) {
            const SpriteLayout* over = find(entryName(target.c_str(), i));
            const float x = over ? over->x : -1, y = over ? over->y : -1;
            sprites.push_back({.name = entryName(arrow.c_str(), i),
                               .image = "commonHint_arrow.png",
                               .x = x,
                               .y = y + lift,
                               .tag = firstTag < 0 ? -1 : firstTag + i,
                               .rotation = rotation,
                               .scale = 0.5f,
                               .visible = false});
        }
    }
    const SpriteLayout* find(const std::string& name) const {
        for (const SpriteLayout& s : sprites)
            if (s.name == name) return &s;
        return nullptr;
    }
    // The row of that name, to set what differs from the defaults.
    SpriteLayout& row(const std::string& name) {
        for (SpriteLayout& s : sprites)
            if (s.name == name) return s;
        ADD_FAILURE() << "the layout has no row " << name;
        static SpriteLayout none;
        return none;
    }
};

inline std::map<std::string, std::function<Layout()>>& layouts() {
    static std::map<std::string, std::function<Layout()>> byClass;
    return byClass;
}

// Registers the layout a room's tests expect (at static initialisation).
inline bool expectLayout(const std::string& className, std::function<Layout()> layout) {
    layouts()[className] = std::move(layout);
    return true;
}

}  // namespace room
