// The engine, the game and the harness built to WebAssembly (the browser
// build: bash scripts/web.sh build) play exactly as the native build: for
// every scripted playthrough and for the autoplay, node's trace is the
// native trace byte for byte. Skipped where there is no browser build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "harness_util.h"

namespace {

namespace fs = std::filesystem;

const fs::path kNodeHarness = fs::path(ROOMCLEAN_WEB_BUILD) / "roomclean-node.js";

harness::Run runInNode(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--no-experimental-fetch", kNodeHarness.string()};
    all.insert(all.end(), args.begin(), args.end());
    return harness::runArgs(all, "", ROOMCLEAN_NODE);
}

void expectSameRun(const std::vector<std::string>& args) {
    if (std::string(ROOMCLEAN_NODE).empty() || !fs::exists(kNodeHarness))
        GTEST_SKIP() << "no browser build at " << ROOMCLEAN_WEB_BUILD << " (bash scripts/web.sh build)";
    const harness::Run native = harness::runArgs(args);
    const harness::Run wasm = runInNode(args);
    EXPECT_EQ(wasm.status, native.status) << wasm.err;
    EXPECT_EQ(wasm.err, native.err);
    ASSERT_FALSE(native.traceText.empty());
    // Compared line by line first, so a difference shows where it starts.
    const std::size_t lines = std::min(wasm.trace.size(), native.trace.size());
    for (std::size_t i = 0; i < lines; ++i)
        ASSERT_EQ(wasm.trace[i].line, native.trace[i].line) << "trace line " << i + 1;
    EXPECT_EQ(wasm.traceText, native.traceText);
}

std::vector<std::string> scripts() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(ROOMCLEAN_SOURCE_DIR) / "tests/scripts", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            found.push_back(
                fs::relative(entry.path(), fs::path(ROOMCLEAN_SOURCE_DIR) / "tests/scripts").string());
    std::sort(found.begin(), found.end());
    return found;
}

class WasmScript : public ::testing::TestWithParam<std::string> {};

TEST_P(WasmScript, TracesAsTheNativeHarness) {
    const std::string file = (fs::path(ROOMCLEAN_SOURCE_DIR) / "tests/scripts" / GetParam()).string();
    for (const char* seed : {"1", "2"})
        expectSameRun({"--headless", "--script", file, "--seed", seed, "--assets", ROOMCLEAN_RESOURCES});
}

INSTANTIATE_TEST_SUITE_P(Playthroughs, WasmScript, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

struct AutoplayCase {
    const char* name;
    std::vector<std::string> options;
};

// "... where GetParam() = Seed31: --seed 31" rather than the case's bytes.
void PrintTo(const AutoplayCase& c, std::ostream* os) {
    *os << c.name << ":";
    for (const std::string& o : c.options) *os << " " << o;
}

class WasmAutoplay : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(WasmAutoplay, TracesAsTheNativeHarness) {
    std::vector<std::string> args{"--headless", "--autoplay", "--assets", ROOMCLEAN_RESOURCES};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    expectSameRun(args);
}

// Seeds change the praise voices and the particles; frame sizes the
// density of the pictures; without the host the reward never comes and the
// player gives up (exit 1) the same way.
INSTANTIATE_TEST_SUITE_P(
    Runs, WasmAutoplay,
    ::testing::Values(AutoplayCase{"Seed1", {"--seed", "1"}}, AutoplayCase{"Seed31", {"--seed", "31"}},
                      AutoplayCase{"PhoneFrame", {"--seed", "2", "--frame-size", "2340x1080"}},
                      AutoplayCase{"TabletFrame", {"--seed", "3", "--frame-size", "2048x1536"}},
                      AutoplayCase{"NoHost", {"--seed", "4", "--no-host"}}),
    [](const ::testing::TestParamInfo<AutoplayCase>& info) { return info.param.name; });

}  // namespace
