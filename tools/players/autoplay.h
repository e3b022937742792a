// The game's own player (--autoplay): plays as a diligent child would, from
// the title through the room selection (watching the reward video, so the
// locked rooms open) into each registered room in turn, cleaning every
// stage until the room is complete, then back to the room selection through
// the settings panel or the exit pop-up, and at the end back to the title,
// where the back key closes the game.
//
// It learns a room's stages from the room's own table once it is in it
// (room_plan.h: which icon, tool and targets, as a child sees them); from
// then on it looks at the running scene only (node names, boxes, opacity,
// scale, visibility, tags, image files) and acts only through the input a
// platform delivers: one finger and the back key. It never calls a game
// method, so a run that ends with status 0 shows that a child can finish
// every room. A run that cannot go on ends with status 1 and says on
// standard error where it got stuck (screen, stage and what it was waiting
// for).
//
// Options after `--`: `--shots DIR` saves a picture at the start and the end
// of every stage and of the menus (the storyboard, tools/storyboard/);
// `--rooms 3,1` cleans only those rooms, in that order (any room may be a
// child's first).
//
// Its recording (--record) has a comment line before each part of each
// room: "# == reach ==", "# == stage 1 ==", ..., "# == end ==",
// "# == leave ==" (tools/players/playthrough.sh keeps one room of it).
#pragma once

#include <string>
#include <vector>

#include "engine/run/launcher.h"

// The options above, for --help.
inline constexpr const char* kAutoplayUsage =
    "after --, the autoplay takes:\n"
    "  --shots DIR           a picture at the start and the end of every stage, into DIR\n"
    "  --rooms N[,N...]      clean only the rooms with these numbers, in this order\n";

eng::FramePlayer makeAutoplayer(const eng::LaunchOptions& options);

// The options that make it leave its pictures in `folder`: {"--shots", folder}.
inline std::vector<std::string> autoplayShotsInto(const std::string& folder) { return {"--shots", folder}; }
