// A picture's 2x twin can arrive after the picture was first drawn (the
// browser fetches the twins after the first frame on a slow network): told
// that files arrived, the cache gives the twin's pixels at the next drawing,
// and a twin still missing leaves the picture as it was, with nothing said.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/launcher.h"
#include "engine/services.h"
#include "engine/texture.h"
#include "harness_util.h"

namespace {

namespace fs = std::filesystem;
using eng::Texture;
using eng::TextureCache;

TEST(LateTwins, APictureDrawnAt1xForWantOfItsTwinTakesItOnceItArrives) {
    eng::resetProcess();
    harness::TempDir dir;
    const fs::path res(ROOMCLEAN_RESOURCES);
    fs::copy_file(res / "panel.png", dir.file("late.png"));   // 120 x 150; its twin comes later
    fs::copy_file(res / "panel.png", dir.file("never.png"));  // and this one's never
    eng::setAssetRoot(dir.path().string());
    TextureCache& cache = TextureCache::instance();
    cache.setDensity(2);
    const Texture* late = cache.get("late.png");
    const Texture* never = cache.get("never.png");
    ASSERT_NE(late, nullptr);
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(late->pixels().size(), 120u * 150 * 4);
    EXPECT_EQ(late->densityNow(), 1) << "no twin yet: a copy at 1x is up to date";
    never->pixels();

    fs::create_directory(dir.file("2x"));
    fs::copy_file(res / "2x/panel.png", dir.file("2x") / "late.png");
    EXPECT_EQ(late->densityNow(), 1) << "nobody said the files arrived";
    cache.lookForTwinsAgain();
    EXPECT_EQ(late->densityNow(), 2) << "a renderer's 1x copy is now out of date";
    EXPECT_EQ(late->pixels().size(), 240u * 300 * 4);
    EXPECT_EQ(late->density(), 2);
    EXPECT_EQ(late->width, 120) << "the picture's size in points never changes";

    EXPECT_EQ(never->pixels().size(), 120u * 150 * 4);
    EXPECT_EQ(never->densityNow(), 1);
    eng::resetProcess();
}

}  // namespace
