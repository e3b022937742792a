// What the tests share about lists of rooms: tests parameterised by a room
// print it by its class, and what every list must hold to (the game's own
// and a test's).
#pragma once

#include <filesystem>
#include <iterator>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/base/globals.h"
#include "app/base/room_registry.h"
#include "engine/geometry.h"
#include "harness_util.h"

// Parameterised tests name a room by its class ("... where GetParam() = PlayGround").
inline void PrintTo(const RoomInfo& room, std::ostream* os) { *os << room.className; }

// A test of each room of the game's list is named after its class.
struct RoomName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.className;
    }
};

namespace room_list_detail {

namespace fs = std::filesystem;

// The box of a picture of the room selection screen: centred on `at`, or
// standing on it (a board swings from its bottom centre).
inline eng::Rect pictureBox(const char* file, eng::Vec2 at, bool standing) {
    const auto [w, h] = harness::pngSize(fs::path(ROOMCLEAN_RESOURCES) / file);
    const float width = static_cast<float>(w), height = static_cast<float>(h);
    return {at.x - width / 2, standing ? at.y : at.y - height / 2, width, height};
}

inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

}  // namespace room_list_detail

// What is wrong with the list: numbered 1, 2, ... in order, one class each,
// a factory, pictures that ship, a place on the room selection screen that
// no other room or button shares (a tap opens one room at most), and no more
// reward rooms than there are flags for them.
inline std::vector<std::string> roomListProblems(std::span<const RoomInfo> rooms) {
    namespace d = room_list_detail;
    std::vector<std::string> problems;
    std::set<std::string> classes;
    struct Area {
        std::string what;
        eng::Rect box;
    };
    // The buttons the room selection hit-tests before the rooms.
    std::vector<Area> taken = {{"the home button", d::pictureBox("Setting_2.png", {50, 620}, false)},
                               {"the more-apps button", d::pictureBox("more-apps.png", {973, 620}, false)}};
    int rewardRooms = 0;
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        const RoomInfo& room = rooms[k];
        const std::string name = room.className ? room.className : "room " + std::to_string(k + 1);
        if (room.number != static_cast<int>(k) + 1)
            problems.push_back(name + " is number " + std::to_string(room.number) + " at place " +
                               std::to_string(k + 1) + " of the list");
        if (!classes.insert(name).second) problems.push_back(name + " is listed twice");
        if (room.createScene == nullptr) problems.push_back(name + " has no scene factory");
        if (room.name == nullptr) problems.push_back(name + " has no short name");
        std::vector<const char*> pictures{room.icon, room.board};
        if (room.lockBadge != nullptr) pictures.push_back(room.lockBadge);
        for (const char* file : pictures)
            if (file == nullptr || !d::fs::is_regular_file(d::fs::path(ROOMCLEAN_RESOURCES) / file))
                problems.push_back(name + ": no picture " + (file ? file : "(none named)"));
        if (room.icon == nullptr || room.board == nullptr) continue;
        const Area mine[] = {{name + "'s icon", d::pictureBox(room.icon, room.iconAt, false)},
                             {name + "'s board", d::pictureBox(room.board, room.boardAt, true)}};
        for (const Area& a : mine)
            for (const Area& b : taken)
                if (d::overlap(a.box, b.box)) problems.push_back(a.what + " overlaps " + b.what);
        taken.insert(taken.end(), std::begin(mine), std::end(mine));
        rewardRooms += room.lockBadge != nullptr;
    }
    if (rewardRooms >= static_cast<int>(std::size(isVideoPlay)))
        problems.push_back(std::to_string(rewardRooms) + " rooms wait for the reward video; the flags hold " +
                           std::to_string(std::size(isVideoPlay) - 1));
    return problems;
}
