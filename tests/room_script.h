// What the room tests share: their scripted playthroughs, cut at a section,
// and small readers of the trace they leave (node names as the game makes
// them: entryName, app/base/screen.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/screen.h"
#include "engine/geometry.h"
#include "harness_util.h"

namespace room {

using harness::Event;

// tests/scripts/<room>/full.txt
inline std::string script(const std::string& room) {
    std::ifstream in(std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/scripts/" + room + "/full.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script up to (not including) the section "# == NAME ==".
inline std::string upTo(const std::string& room, const std::string& section) {
    const std::string text = script(room);
    const std::size_t at = text.find("# == " + section + " ==");
    return at == std::string::npos ? text : text.substr(0, at);
}

// The script until the room has been entered and set up: its "reach"
// section, up to the first stage's.
inline std::string reached(const std::string& room) {
    const std::string text = script(room);
    const std::size_t reach = text.find("# == reach ==");
    const std::size_t next = text.find("# == ", reach == std::string::npos ? 0 : reach + 1);
    return next == std::string::npos ? text : text.substr(0, next);
}

// Waits for the panel, taps its icon and takes the tool from its rest point.
inline std::string takeTool(float panelWait) {
    return "wait " + std::to_string(panelWait) + "\ndown 963 428\nup 963 428\nwait 1\ndown 915 191\n";
}

// n touch moves on one spot, all between two frames.
inline std::string moves(float x, float y, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return out;
}

// Every dump's node lines, in order.
inline std::vector<std::vector<Event>> dumps(const std::vector<Event>& trace) {
    std::vector<std::vector<Event>> out;
    for (const Event& e : trace) {
        if (e.ev() == "dump") out.emplace_back();
        if (e.ev() == "node" && !out.empty()) out.back().push_back(e);
    }
    return out;
}

inline const Event* node(const std::vector<Event>& nodes, const std::string& name) {
    for (const Event& e : nodes)
        if (e.str("name") == name) return &e;
    return nullptr;
}

// A node of a dump, failing the test when it is missing.
inline const Event& get(const std::vector<Event>& nodes, const std::string& name) {
    static const Event missing;
    const Event* e = node(nodes, name);
    if (e == nullptr) ADD_FAILURE() << "no node " << name;
    return e == nullptr ? missing : *e;
}

// A dumped node's box on the canvas (its "wbox"); empty when it has none.
inline eng::Rect box(const Event& node) {
    const std::vector<double> b = node.list("wbox");
    if (b.size() != 4) return {};
    return {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
            static_cast<float>(b[3])};
}

// The files of the sounds started in trace[from, to).
inline std::vector<std::string> soundFiles(const std::vector<Event>& trace, std::size_t from = 0,
                                           std::size_t to = SIZE_MAX) {
    std::vector<std::string> files;
    for (std::size_t i = from; i < trace.size() && i < to; ++i)
        if (trace[i].ev() == "sound") files.push_back(trace[i].str("file"));
    return files;
}

inline int count(const std::vector<std::string>& files, const std::string& file) {
    int n = 0;
    for (const std::string& f : files) n += f == file;
    return n;
}

// Runs a script that must play to its end.
inline harness::Run play(const std::string& text, const std::vector<std::string>& extra = {}) {
    harness::Run run = harness::runScript(text, extra);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
}

}  // namespace room
