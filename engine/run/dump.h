// The `dump` of the harness: the node tree of the newest scene as JSON lines.
#pragma once

#include <string>

#include "engine/run/json_lines.h"

namespace eng::run {

// A `dump` line and the node lines of the newest scene; only the nodes named
// *only when it is given.
void writeDump(JsonTraceSink& sink, const std::string* only);

}  // namespace eng::run
