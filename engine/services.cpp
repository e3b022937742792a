/*
 * Keeps the process-wide state behind the engine's small services: two random generators, the URL
 * opener, the asset root and the names of assets already reported. Asset reports go through log(),
 * which writes to the trace while a sink is set and to stderr otherwise. resetServices() puts all
 * of this state back to its start-up values.
 */
#include "engine/services.h"

#include <cstdio>
#include <set>

#include "engine/trace.h"

namespace eng {

namespace {

// PCG32 (XSH RR): small, fast, and the same numbers on every platform,
// which the harness's byte-for-byte traces depend on.
class Pcg32 {
public:
    // The increment must be odd for the generator to run through all 2^64 states; seed() leaves it
    // alone, so each generator stays on its own stream.
    explicit Pcg32(uint64_t stream) : inc_((stream << 1u) | 1u) { seed(1); }
    void seed(uint64_t s) {
        state_ = 0;
        next();
        state_ += s;
        next();
    }
    uint32_t next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_;
};

Pcg32 gameRandom(0x5eed);
Pcg32 visualRandom(0xeffec7);

std::function<void(const std::string&)> urlOpener;
std::string assetRoot;
std::set<std::string> reportedAssets, cappedAssets;

}  // namespace

void log(const std::string& tag, const std::string& text) {
    if (getTraceSink() != nullptr) {
        trace("log", {{"tag", tag}, {"text", text}});
        return;
    }
    std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
}

void openURL(const std::string& url) {
    trace("url", {{"url", url}});
    if (urlOpener) urlOpener(url);
}

void setURLOpener(std::function<void(const std::string&)> opener) { urlOpener = std::move(opener); }

int randomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // The full int range has 2^32 values, so one raw draw is already uniform.
    if (span > 0xFFFFFFFFULL) return static_cast<int>(static_cast<int64_t>(lo) + gameRandom.next());
    // Rejection keeps every value equally likely: draws from the ragged top
    // end of the 32-bit range are thrown away.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For 1 to 6, span is 6 and limit 4294967292: the top four draws are redrawn.
    uint64_t r = gameRandom.next();
    while (r >= limit) r = gameRandom.next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

void seedRandom(uint32_t seed) { gameRandom.seed(seed); }

uint32_t effectRandom() { return visualRandom.next(); }

void seedEffectRandom(uint32_t seed) { visualRandom.seed(seed); }

void setAssetRoot(const std::string& dir) { assetRoot = dir; }

const std::string& getAssetRoot() { return assetRoot; }

std::string assetPath(const std::string& file) {
    // An empty root or absolute path leaves the name unchanged; otherwise "data" and "a.png" give
    // "data/a.png".
    if (assetRoot.empty() || (!file.empty() && file.front() == '/')) return file;
    return assetRoot.back() == '/' ? assetRoot + file : assetRoot + "/" + file;
}

void reportBrokenAsset(const std::string& file, const std::string& why) {
    // Keyed by file alone, so a second, different reason stays unlogged.
    if (!reportedAssets.insert(file).second) return;
    log("assets", file + ": " + why);
}

void reportCappedAsset(const std::string& file, const std::string& what) {
    if (!cappedAssets.insert(file).second) return;
    log("assets", file + ": " + what);
}

void resetServices() {
    seedRandom(1);
    seedEffectRandom(1);
    assetRoot.clear();
    urlOpener = nullptr;
    reportedAssets.clear();
    cappedAssets.clear();
}

}  // namespace eng
