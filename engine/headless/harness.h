// The headless harness: plays a script of touches and keys (run/script.h)
// on a simulated clock of exactly 1/60 s a frame and writes what the game
// does as JSON lines (run/json_lines.h).
#pragma once

#include <string>
#include <vector>

#include "engine/run/json_lines.h"
#include "engine/run/launcher.h"
#include "engine/run/script.h"

namespace eng::headless {

// Plays the commands on the game launched in this process, as runHarness
// does after the launch; the lines of dump, flags and setting go to `sink`
// (none when it is null), screenshots that cannot be written are reported
// to `failures`. Stops at the end, quit or the game's own end.
void playScript(const std::vector<run::ScriptCommand>& commands, const GameHooks& hooks,
                run::JsonTraceSink* sink, run::FailedWrites* failures = nullptr);

// Returns the exit status: 0 after the script, quit or the game's end; 2 for
// a script that cannot be read or parsed, or a trace, recording or
// screenshot that cannot be written (said on standard error).
int runHarness(const LaunchOptions& options, const GameHooks& hooks);

}  // namespace eng::headless
