// The random player: plays the whole game in this process the way the least
// predictable testers do. It taps, drags, rubs, uses several fingers, presses
// the back key, sends the app to the background and brings it back, on every
// screen; half of its points are random, half lie on the scene's own nodes,
// and in a room it often does the next thing the room asks for, so it gets
// to the deep stages. After every input event and every frame it checks the
// invariants of oracle.h; the first broken one ends the run.
//
// Everything it does is also written as a harness script, so a finding can
// be replayed exactly; the script's first line gives the command
// (`roomclean --headless --seed N --frame-size WxH --script FILE`).
//
// The flags are process-wide, so one game runs per process: playInChild()
// forks, plays in the child and reads its report back; a crash or a
// sanitizer report in the child is a finding too, or a fault of the player
// when it came in the player's own code.
//
// One seed in four of the soak (tests/random_player_test.cpp) plays
// over a copy of the assets with a few files broken (copyWithBrokenFiles).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/run/launcher.h"

namespace players {

struct Options {
    uint32_t seed = 1;
    double seconds = 120;  // simulated seconds to play
    int focusRoom = 0;     // a room's number: the room selection mostly opens this room; 0 none
    eng::Size frameSize{1024, 768};
    bool noHost = false;        // every host look-up fails
    std::string assets;         // the asset folder
    bool brokenAssets = false;  // files in it are broken on purpose: their log lines are expected
    std::string script;         // the replay script is written here while playing; "" for none
    eng::GameHooks game;        // the game it plays (gameHooks())

    // The harness options that replay a run of these options.
    std::string harnessOptions() const;
};

enum class Damage { Missing, Empty, Truncated, Garbage };

// Breaks an asset file: gone, empty, cut short (a picture or description to
// a third, a sound to less than its header, since a sound cut short still
// plays) or replaced by noise of the same length that no format accepts.
void damageFile(const std::filesystem::path& file, Damage how);

// A copy of the assets in `to` with about one file in `every` broken, the
// files and the damage chosen by the seed.
void copyWithBrokenFiles(const std::string& from, const std::string& to, uint32_t seed, int every);

// Varied by seed: phones small and large, tablets, and a host without the
// advertisement methods.
Options variedBySeed(Options o);

// What one room saw in a run: visits, visits that ended in the star
// shower, and the most stages finished in one visit.
struct RoomCounts {
    int visits = 0, celebrated = 0, deepest = 0;
};

struct Report {
    uint32_t seed = 0;
    unsigned long long events = 0, gestures = 0, frames = 0;
    unsigned long long scenes = 0, sounds = 0;  // as the trace would count them
    std::map<int, RoomCounts> rooms;            // by room number
    int nodeGrowth = 0;
    double stall = 0;                   // the longest time a room went without progress
    std::string stallAt;                // its room and stage
    bool ended = false;                 // the title's back key ended the game
    std::vector<std::string> findings;  // faults of the game
    // Faults of the player itself: it crashed, stopped or hung in its own
    // code, not in the game's (playInChild tells them apart).
    std::vector<std::string> playerFaults;

    double seconds() const { return static_cast<double>(frames) / 60.0; }
    RoomCounts room(int number) const {
        auto it = rooms.find(number);
        return it == rooms.end() ? RoomCounts{} : it->second;
    }

    // The report as lines of text, and back, to cross from a child process.
    std::string serialize() const;
    static Report parse(const std::string& text);
};

// Plays one run in this process (the game's state is process-wide: call it
// in a process of its own, as playInChild does).
Report playHere(const Options& options);

// Plays one run in a child process and reads its report. A crash, a
// sanitizer report or a hang (past `wallSeconds`) is a finding when the
// child was in the game's code (a frame, a touch, a key...), a player fault
// when it was in the player's own.
Report playInChild(const Options& options, double wallSeconds);

}  // namespace players
