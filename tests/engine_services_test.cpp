// The engine's services: the settings file, images and particle files that
// are missing or broken, particle emission over time, the random generators,
// audio ids and the host look-up. Sections: settings; images and particle
// files; picture densities; random numbers; audio and host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/run/launcher.h"
#include "engine/run/recording.h"
#include "engine/texture.h"
#include "harness_util.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fixed step of a sixtieth of a second, so tests can count time in frames: 30 are half a second
// and 60 a whole one.
constexpr double kFrame = 1.0 / 60;

// Collects trace events as "ev" plus their fields in text.
class Capture : public TraceSink {
public:
    struct Line {
        std::string ev;
        std::map<std::string, std::string> fields;
    };
    // Creating a Capture starts the recording. The destructor sets the sink to null and does not
    // bring back an earlier one, so two captures must not overlap: the end of the inner one would
    // silence the outer.
    Capture() { setTraceSink(this); }
    ~Capture() override { setTraceSink(nullptr); }
    void event(const char* ev, std::initializer_list<TraceField> fields) override {
        Line line{ev, {}};
        // A field's value holds one alternative at a time, so at most one of the four tests below
        // matches and sets the text.
        for (const TraceField& f : fields) {
            std::string text;
            if (auto* s = std::get_if<std::string>(&f.value)) text = *s;
            if (auto* b = std::get_if<bool>(&f.value)) text = *b ? "true" : "false";
            if (auto* i = std::get_if<long long>(&f.value)) text = std::to_string(*i);
            // Six decimals are written, so 0.5 becomes "0.500000"; compare such a field as a
            // number and not as text.
            if (auto* d = std::get_if<double>(&f.value)) text = std::to_string(*d);
            line.fields[f.key] = text;
        }
        lines.push_back(line);
    }
    int count(const std::string& ev, const std::string& tag = "") const {
        int n = 0;
        // The event name is tested first, so the tag is looked up just on matching lines. There
        // at() throws if the field is missing, so pass a tag only for events that carry one.
        for (const Line& l : lines) n += l.ev == ev && (tag.empty() || l.fields.at("tag") == tag);
        return n;
    }
    std::vector<Line> lines;
};

// Binary mode keeps zero bytes and "\r\n" as given, which the broken PNG and settings cases rely
// on. The stream closes on return, so the bytes are in the file before a loader opens it. A file
// of the same name is replaced.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string readFile(const fs::path& p) { return harness::detail::slurp(p); }

// A particle-designer file from a list of extra <key>/<value> entries.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}

// The number gets six decimals: real("speed", 80) gives the key "speed" with the text 80.000000.
std::string real(const std::string& key, double v) {
    return "<key>" + key + "</key><real>" + std::to_string(v) + "</real>\n";
}

// Ten particles a second of exactly one second each, standing still.
std::string steadyEmitter(double duration) {
    // Ten particles at most with a life of one second make the rate 10 / 1 = 10 a second, so half
    // a second yields five. No speed is given, which is why they stand still. A duration of -1
    // means emission without end. The tests write no dot.png, so their counts do not rest on a
    // picture.
    return plist(real("maxParticles", 10) + real("particleLifespan", 1) + real("duration", duration) +
                 "<key>textureFileName</key><string>dot.png</string>\n");
}

// A running scene for emitters; assets come from a private folder.
class ServicesTest : public ::testing::Test {
protected:
    // The process state is reset first, then the asset root is pointed at this test's folder, so
    // file names in the tests are relative to it. The scene has to be running before emitters are
    // added, because they advance through the director's frames; one frame is stepped so that a
    // test starts from a scene already in motion.
    void SetUp() override {
        resetProcess();
        setAssetRoot(dir.path().string());
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        frames(1);
    }
    // Runs before the fixture's members are destroyed, so the folder still exists while the engine
    // lets go of what it loaded from there.
    void TearDown() override { resetProcess(); }
    // Steps the director by hand with equal steps and no clock, so a test gives the same result on
    // a slow machine.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().stepFrame(kFrame);
    }
    // The description must be on disk before create() is called, since create() is given just the
    // name and finds the file under the asset root. Using a name again overwrites its file. The
    // emitter is added to the layer, which is what makes frames() advance it.
    ParticleEmitter* emitter(const std::string& name, const std::string& description) {
        writeFile(dir.file(name), description);
        ParticleEmitter* e = ParticleEmitter::create(name);
        layer->addChild(e);
        return e;
    }

    harness::TempDir dir;
    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

}  // namespace

// ---- settings ----

TEST(SettingsFile, RoundTripsKeysThatLookLikeTheFormat) {
    harness::TempDir dir;
    const std::string path = dir.file("settings.txt").string();
    // The keys hold what could break a line-based format: a space, a line break followed by "
    // true"-like text, backslashes and nothing at all. "back\slash\s" has a backslash before an s,
    // so a format that escapes characters must also escape the backslash itself or the key could
    // come back changed.
    const std::map<std::string, bool> values = {{"rectads", false},       {"AllowApplovin", true},
                                                {"two words", true},      {"line\nbreak true", false},
                                                {"back\\slash\\s", true}, {"", true}};
    FileStorage storage(path);
    ASSERT_TRUE(storage.save(values));
    // A second FileStorage does the reading, so the values have to come from the file and not from
    // the object that saved them.
    EXPECT_EQ(FileStorage(path).load(), values);
    // One line per key, whatever the key holds.
    const std::string text = readFile(path);
    // Six keys give six newlines; a line break written raw from a key would make seven.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(values.size()));
}

TEST(SettingsFile, UnusableFilesReadAsEmptyAndBadLinesAreSkippedWithOneLogLine) {
    harness::TempDir dir;
    fs::create_directory(dir.file("a folder"));
    struct Case {
        const char* name;
        std::string content;  // written unless empty name means "no file"
        int logLines;
        std::map<std::string, bool> kept = {};
    } cases[] = {
        {"missing", "", 0},
        {"empty", "", 1},
        // The bad line, and that the file, not wholly a settings file, will not be replaced.
        {"corrupt", "rectads true\nAllowApplovin maybe\n", 2, {{"rectads", true}}},
        {"no value", "rectads\n", 1},
        {"bad escape", "a\\qb true\n", 1},
        {"binary", std::string("rectads true\n\0\x01\x02", 16), 1},
        {"huge", std::string((1 << 20) + 1, 'a'), 1},
        {"a folder", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir.file(c.name);
        if (std::string(c.name) != "missing" && std::string(c.name) != "a folder") writeFile(p, c.content);
        Capture capture;
        EXPECT_EQ(FileStorage(p.string()).load(), c.kept);
        EXPECT_EQ(capture.count("log", "settings"), c.logLines);
    }
}

TEST(SettingsFile, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    harness::TempDir dir;
    const fs::path path = dir.file("settings.txt");
    FileStorage storage(path.string());
    ASSERT_TRUE(storage.save({{"rectads", true}}));
    ASSERT_TRUE(storage.save({{"rectads", false}, {"AllowApplovin", true}}));
    // The exact text also fixes the order: a std::map sorts its keys by byte, so the capital A
    // comes before the small r, whatever order they were given in.
    EXPECT_EQ(readFile(path), "AllowApplovin true\nrectads false\n");
    std::vector<std::string> names;
    // Lists the whole folder after two saves, so a leftover from either would show as a second
    // name.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.txt"});

    // A folder that cannot exist (its parent is a file): the save fails cleanly.
    writeFile(dir.file("plain"), "x");
    Capture capture;
    // The parent "plain" is an ordinary file, so no path below it can be created. The failure must
    // show both in the result and as one log line.
    EXPECT_FALSE(FileStorage(dir.file("plain/settings.txt").string()).save({{"rectads", true}}));
    EXPECT_EQ(capture.count("log", "settings"), 1);
}

TEST(SettingsStore, TracesWritesAndFlushesThroughItsStorage) {
    harness::TempDir dir;
    const fs::path path = dir.file("settings.txt");
    writeFile(path, "AllowApplovin true\n");
    Settings& settings = Settings::instance();
    // The file is written before this call because the very next read expects the stored value.
    settings.setStorage(std::make_unique<FileStorage>(path.string()));
    EXPECT_TRUE(settings.getBool("AllowApplovin"));
    EXPECT_FALSE(settings.getBool("missing"));
    // An absent key gives the caller's default, which is false when none is passed; asking does
    // not need the key to exist.
    EXPECT_TRUE(settings.getBool("missing", true));
    {
        Capture capture;
        settings.setBool("AllowApplovin", false);
        EXPECT_EQ(readFile(path), "AllowApplovin true\n");  // not durable before the flush
        settings.flush();
        // Exactly one event for the write and one for the flush. This is an ASSERT because the
        // lines below index into the list.
        ASSERT_EQ(capture.lines.size(), 2u);
        EXPECT_EQ(capture.lines[0].ev, "setBool");
        EXPECT_EQ(capture.lines[0].fields["key"], "AllowApplovin");
        EXPECT_EQ(capture.lines[0].fields["value"], "false");
        EXPECT_EQ(capture.lines[1].ev, "flush");
    }
    EXPECT_EQ(readFile(path), "AllowApplovin false\n");
    // Another writer (the host) changes the file; reload sees it.
    writeFile(path, "AllowApplovin true\n");
    settings.reload();
    EXPECT_TRUE(settings.getBool("AllowApplovin"));
    // The settings object is shared by the whole process and its storage still points into this
    // test's folder. It is replaced so that later tests do not read or write there.
    settings.setStorage(std::make_unique<MemoryStorage>());
}

// ---- images and particle files ----

TEST_F(ServicesTest, MissingOrBrokenImagesGiveNoTextureAndOneLogLineEach) {
    fs::copy_file(fs::path(ROOMCLEAN_RESOURCES) / "panel.png", dir.file("good.png"));
    // The first eight bytes are the real PNG signature, so a check of the signature alone would
    // accept the file; it is the decoding that has to fail.
    writeFile(dir.file("broken.png"), "\x89PNG\r\n\x1a\nnot really");
    writeFile(dir.file("empty.png"), "");
    Capture capture;
    const Texture* good = TextureCache::instance().get("good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_GT(good->width, 0);
    // Four bytes for a pixel, with no padding between rows.
    EXPECT_EQ(good->pixels().size(), static_cast<std::size_t>(good->width) * good->height * 4);
    EXPECT_EQ(TextureCache::instance().get("good.png"), good);  // loaded once, shared
    for (const char* file : {"missing.png", "broken.png", "empty.png"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(TextureCache::instance().get(file), nullptr);
        // Asked again on purpose: a failure has to be remembered. With the sprite that makes three
        // requests for each of three files, nine in all, yet three log lines. The sprite is still
        // created, with a size of zero.
        EXPECT_EQ(TextureCache::instance().get(file), nullptr);
        const Sprite* sprite = Sprite::create(file);
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    }
    EXPECT_EQ(capture.count("log", "assets"), 3);
}

// Every chunk's checksum is checked as a picture loads: one bit changed
// anywhere past the signature (a header, the pixels, the last bytes) refuses
// it, before anything decodes.
TEST_F(ServicesTest, APictureWithAnyByteChangedIsRefusedAsDamaged) {
    const std::string good = harness::detail::slurp(fs::path(ROOMCLEAN_RESOURCES) / "panel.png");
    ASSERT_GT(good.size(), 100u);
    const std::size_t at[] = {
        16, 29, 40, 41, 47, good.size() / 2, good.size() / 2 + 3, good.size() - 13, good.size() - 6};
    for (std::size_t i : at) {
        SCOPED_TRACE(i);
        resetProcess();
        setAssetRoot(dir.path().string());
        std::string damaged = good;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
        writeFile(dir.file("damaged.png"), damaged);
        Capture capture;
        EXPECT_EQ(TextureCache::instance().get("damaged.png"), nullptr);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].fields["text"].find("damaged (checksum)"), std::string::npos)
            << capture.lines[0].fields["text"];
    }
    writeFile(dir.file("whole.png"), good);
    EXPECT_NE(TextureCache::instance().get("whole.png"), nullptr);
}

// Decoded pictures stay within the budget: one that would go past it is
// broken (no pixels, one log line, never asked again), and a twin that
// would go past it leaves its picture drawn at 1x. Pixels handed back to a
// renderer's copy still count; a picture decoded again counts once.
TEST_F(ServicesTest, PicturesPastThePixelBudgetAreBrokenOnceAndNeverAllocated) {
    const fs::path res(ROOMCLEAN_RESOURCES);
    constexpr std::size_t kPanelBytes = 120 * 150 * 4;  // panel.png
    TextureCache& cache = TextureCache::instance();
    cache.setPixelBudget(2 * kPanelBytes + kPanelBytes / 2);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        fs::copy_file(res / "panel.png", dir.file(name));
    Capture capture;
    std::vector<std::size_t> decoded;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "a.png", "c.png"}) {
        const Texture* t = cache.get(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->width, 120) << "its size in points stays, as for any broken picture";
        decoded.push_back(t->pixels().size());
        t->releasePixels();  // as a renderer does once it has its copy
    }
    EXPECT_EQ(decoded, (std::vector<std::size_t>{kPanelBytes, kPanelBytes, 0, 0, kPanelBytes, 0}));
    EXPECT_LE(cache.pixelBytes(), 2 * kPanelBytes + kPanelBytes / 2);
    EXPECT_EQ(capture.count("log", "assets"), 2);  // c and d, once each

    // At 2x, a twin with no room falls back to its 1x picture.
    cache.clear();
    fs::create_directory(dir.file("2x"));
    fs::copy_file(res / "2x" / "panel.png", dir.file("2x") / "e.png");
    fs::copy_file(res / "panel.png", dir.file("e.png"));
    cache.setPixelBudget(2 * kPanelBytes + kPanelBytes / 2);  // room for the 1x picture and its decoding
    cache.setDensity(2);
    const Texture* e = cache.get("e.png");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pixels().size(), kPanelBytes);
    EXPECT_EQ(e->density(), 1);
}

// A valid PNG of w x h pixels, all zero, at any depth and colour type,
// its image stored uncompressed (zlib's stored blocks), so the test needs
// no compressor.
std::string pngOf(int w, int h, int bitDepth, int colourType) {
    const int samples[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t row = 1 + (static_cast<std::size_t>(w) * samples[colourType] * bitDepth + 7) / 8;
    const std::string raw(row * h, '\0');
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    std::string z = "\x78\x01";
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
              static_cast<char>((~n >> 8) & 0xFF)};
        z.append(raw, at, n);
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    z += be32((b << 16) | a);
    const std::string header =
        be32(w) + be32(h) + std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    std::string palette = colourType == 3 ? chunk("PLTE", std::string(3, '\0')) : "";
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + palette + chunk("IDAT", z) + chunk("IEND", "");
}

// What the decoder holds on the way counts as well as the pixels it ends
// with: a deep or grey picture whose 8-bit pixels would fit the budget but
// whose decoding would not is refused from its header, before the decoder
// sees it; the rest decode.
TEST_F(ServicesTest, PicturesWhoseDecodingWouldGoPastTheBudgetAreRefusedBeforeDecoding) {
    constexpr std::size_t kBudget = 1 << 20;
    struct Case {
        const char* name;
        int side, bitDepth, colourType;
        bool decodes;
    } cases[] = {
        // 256 KiB of pixels at the end; on the way 512 KiB of 16-bit samples
        // and as much again inflated.
        {"16-bit RGBA", 256, 16, 6, false},
        {"8-bit RGBA", 256, 8, 6, true},
        {"8-bit RGB", 256, 8, 2, true},
        {"16-bit grey", 256, 16, 0, true},
        {"8-bit palette", 256, 8, 3, true},
        // Pixels that fit exactly, decoded through as much again.
        {"8-bit RGBA filling the budget", 512, 8, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureCache& cache = TextureCache::instance();
        cache.clear();
        cache.setPixelBudget(kBudget);
        const std::string file = std::string(c.name) + ".png";
        writeFile(dir.file(file), pngOf(c.side, c.side, c.bitDepth, c.colourType));
        Capture capture;
        const Texture* t = cache.get(file);
        ASSERT_NE(t, nullptr) << "the file itself is sound";
        const std::size_t pixels = t->pixels().size();
        if (c.decodes) {
            EXPECT_EQ(pixels, static_cast<std::size_t>(c.side) * c.side * 4);
            EXPECT_EQ(capture.count("log", "assets"), 0);
            continue;
        }
        EXPECT_EQ(pixels, 0u);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].fields["text"].find("would take"), std::string::npos)
            << capture.lines[0].fields["text"];
    }
}

// ---- picture densities ----

// The twins look closer to the art from just above one pixel a point
// (bench/twin_density.mjs); they are taken from 1.25 up, where they are
// three times closer, such as a 667 x 375 phone at 2x (1334 x 750).
TEST(PictureDensity, TwinsFromAQuarterMorePixelsThanPointsUp) {
    struct Case {
        Size frame;
        int density;
    } cases[] = {
        {{1024, 768}, 1},  {{800, 600}, 1},   {{1136, 640}, 1},  {{1279, 768}, 1},  {{1280, 720}, 2},
        {{1334, 750}, 2},  {{1366, 768}, 2},  {{1535, 1000}, 2}, {{1920, 1080}, 2}, {{2048, 1536}, 2},
        {{4096, 3072}, 2}, {{1080, 1920}, 2},  // a portrait frame is stretched most along its height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        TextureCache::instance().clear();
        View view("density", c.frame);
        EXPECT_EQ(view.pixelsPerPoint(), 1) << "before the canvas is set, a pixel is a point";
        view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
        EXPECT_EQ(TextureCache::instance().density(), c.density);
        // The window is made small again: back to 1x.
        view.setFrameSize({1024, 768});
        EXPECT_EQ(TextureCache::instance().density(), 1);
    }
    TextureCache::instance().clear();
}

TEST_F(ServicesTest, TwinsGiveTwiceThePixelsAndNeverChangeAPicturesSize) {
    const fs::path res(ROOMCLEAN_RESOURCES);
    fs::create_directory(dir.file("2x"));
    // A twin is used only if it decodes and is exactly twice as wide and high as its picture.
    // Having none is normal and logs nothing; a twin of the wrong size or one that cannot be
    // decoded logs one line, and the 1x picture is drawn instead.
    struct Case {
        const char* file;
        const char* twinFrom;  // copied in as the twin; "" none, "!" not a PNG
        bool twinUsed;
        int logLines;
    } cases[] = {
        {"good.png", "2x/panel.png", true, 0},
        {"alone.png", "", false, 0},                      // no twin: no fault
        {"wrongsize.png", "2x/icon_dust.png", false, 1},  // 200 x 200, not 240 x 300
        {"badtwin.png", "!", false, 1},
    };
    for (const Case& c : cases) {
        fs::copy_file(res / "panel.png", dir.file(c.file));  // 120 x 150
        if (std::string(c.twinFrom) == "!")
            writeFile(dir.file("2x") / c.file, "\x89PNG\r\n\x1a\nnot really");
        else if (*c.twinFrom)
            fs::copy_file(res / c.twinFrom, dir.file("2x") / c.file);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Capture capture;
        // Each case starts at 1x, since the case before may have left its own density behind, and
        // the texture must first be loaded without its twin.
        TextureCache::instance().setDensity(1);
        const Texture* t = TextureCache::instance().get(c.file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixels().size(), 120u * 150 * 4);

        TextureCache::instance().setDensity(2);
        const Sprite* sprite = Sprite::create(c.file);
        // The same object as before the change of density: its pixels are exchanged in place, so
        // sprites that already hold the texture need not be told.
        EXPECT_EQ(sprite->getTexture(), t);
        EXPECT_EQ(sprite->getContentSize(), Size(120, 150));
        const int density = c.twinUsed ? 2 : 1;
        // Both sides double, so the bytes grow by the square: 72000 at 1x and 288000 with the
        // twin. The size in points above stays 120 x 150.
        EXPECT_EQ(t->pixels().size(), 120u * 150 * 4 * density * density);
        EXPECT_EQ(t->density(), density);
        EXPECT_EQ(t->pixelWidth(), 120 * density);
        EXPECT_EQ(t->pixels().size(), 120u * 150 * 4 * density * density) << "decoded once";

        // Back on a small screen the 1x pixels come back, read again.
        TextureCache::instance().setDensity(1);
        EXPECT_EQ(t->pixels().size(), 120u * 150 * 4);
        EXPECT_EQ(t->density(), 1);
        EXPECT_EQ(t->width, 120);
        // Counted after going to 2x and back, so a bad twin is reported once and not at each
        // change.
        EXPECT_EQ(capture.count("log", "assets"), c.logLines);
    }
}

TEST_F(ServicesTest, BrokenParticleFilesGiveAnEmitterThatEmitsNothing) {
    // The two entries an emitter needs to run. Most cases add one fault to them, so that the fault
    // alone can be the reason for the refusal; "nomax" instead leaves one of them out.
    const std::string good = real("maxParticles", 10) + real("particleLifespan", 1);
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"missing.plist", ""},
        {"notxml.plist", "this is not a property list <<<"},
        {"nodict.plist", "<?xml version=\"1.0\"?><plist><array/></plist>"},
        {"text.plist", plist(good + "<key>speed</key><real>fast</real>\n")},
        {"nan.plist", plist(good + "<key>speed</key><real>nan</real>\n")},
        {"nomax.plist", plist(real("particleLifespan", 1))},
        {"type.plist", plist(good + "<key>emitterType</key><integer>7</integer>\n")},
        {"dangling.plist", plist(good + "<key>angle</key>\n")},
    };
    Capture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Here empty content does mean that no file is written, unlike in the settings test.
        if (!c.content.empty()) writeFile(dir.file(c.file), c.content);
        EXPECT_FALSE(loadParticleDescription(c.file).valid);
        ParticleEmitter* e = ParticleEmitter::create(c.file);
        layer->addChild(e);
        EXPECT_EQ(e->getName(), c.file);
        frames(30);
        // A restart normally makes an emitter active again; one without a valid description must
        // stay idle even then.
        e->restart();
        frames(30);
        EXPECT_EQ(e->getParticleCount(), 0u);
        EXPECT_FALSE(e->isActive());
    }
    // One line per file, however often it was asked for.
    EXPECT_EQ(capture.count("log", "assets"), static_cast<int>(std::size(cases)));
}

TEST_F(ServicesTest, ParticleDescriptionReadsTheDesignerKeys) {
    writeFile(
        dir.file("full.plist"),
        plist(real("maxParticles", 42) + real("particleLifespan", 2.5) +
              real("particleLifespanVariance", 0.5) + real("duration", 3) + real("angle", 45) +
              real("angleVariance", 10) + real("speed", 120) + real("gravityx", -5) + real("gravityy", 25) +
              real("sourcePositionVariancex", 30) + real("startParticleSize", 18) +
              real("finishParticleSize", -1) + real("startColorRed", 0.25) + real("finishColorAlpha", 0.5) +
              real("maxRadius", 200) + real("minRadius", 10) + real("rotatePerSecond", 90) +
              "<key>emitterType</key><integer>1</integer>\n" +
              "<key>blendFuncSource</key><integer>1</integer>\n" +
              "<key>configName</key><string>ignored</string>\n" +
              "<key>textureFileName</key><string>particle_star.png</string>\n"));
    // The description also has a key the loader has no use for, "configName", which must not make
    // it invalid.
    const ParticleDescription d = loadParticleDescription("full.plist");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.maxParticles, 42);
    EXPECT_EQ(d.emitterType, 1);
    EXPECT_FLOAT_EQ(d.life, 2.5f);
    EXPECT_FLOAT_EQ(d.lifeVar, 0.5f);
    EXPECT_FLOAT_EQ(d.duration, 3);
    EXPECT_FLOAT_EQ(d.angle, 45);
    EXPECT_FLOAT_EQ(d.angleVar, 10);
    EXPECT_FLOAT_EQ(d.speed, 120);
    EXPECT_EQ(d.gravity, Vec2(-5, 25));
    // Only the x part is in the file; the y part keeps its default of 0.
    EXPECT_EQ(d.sourcePositionVar, Vec2(30, 0));
    EXPECT_FLOAT_EQ(d.startSize, 18);
    // The negative size is passed on as written, not clamped to zero.
    EXPECT_FLOAT_EQ(d.endSize, -1);
    EXPECT_FLOAT_EQ(d.startColor[0], 0.25f);
    EXPECT_FLOAT_EQ(d.endColor[3], 0.5f);
    EXPECT_FLOAT_EQ(d.maxRadius, 200);
    EXPECT_FLOAT_EQ(d.minRadius, 10);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 90);
    EXPECT_EQ(d.blendSource, 1);
    // The file gives a source factor but no destination factor, so this is the default.
    EXPECT_EQ(d.blendDestination, 771);
    EXPECT_EQ(d.textureFile, "particle_star.png");

    // The game's own files all load.
    setAssetRoot(ROOMCLEAN_RESOURCES);
    for (const auto& entry : fs::directory_iterator(ROOMCLEAN_RESOURCES)) {
        if (entry.path().extension() != ".plist") continue;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(loadParticleDescription(entry.path().filename().string()).valid);
    }
}

// A description may ask for up to 2000 particles of up to 512 points; more
// is held back to that, said once per file however many emitters use it,
// so that no description makes a frame cost seconds.
TEST_F(ServicesTest, ParticleDescriptionsAreHeldToCountsAndSizesAFrameCanDraw) {
    struct Case {
        const char* file;
        double count, size, sizeVariance, endSize;
        int heldCount;  // maxParticles as loaded
        bool logged;
    } cases[] = {
        {"celebration.plist", 400, 200, 20, 150, 400, false},
        {"at the caps.plist", 2000, 500, 12, 512, 2000, false},
        {"hostile.plist", 10000, 4000, 0, 4000, 2000, true},
        {"many small.plist", 5000, 10, 0, -1, 2000, true},
        {"few huge.plist", 10, 100, 9000, -1, 10, true},
        {"growing.plist", 10, 10, 0, 1e6, 10, true},
    };
    fs::copy_file(fs::path(ROOMCLEAN_RESOURCES) / "particle_star.png", dir.file("dot.png"));
    Capture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string description = plist(
            real("maxParticles", c.count) + real("particleLifespan", 1) + real("startParticleSize", c.size) +
            real("startParticleSizeVariance", c.sizeVariance) + real("finishParticleSize", c.endSize) +
            "<key>textureFileName</key><string>dot.png</string>\n");
        const int logsBefore = capture.count("log", "assets");
        ParticleEmitter* first = emitter(c.file, description);
        ParticleEmitter* second = ParticleEmitter::create(c.file);
        layer->addChild(second);
        EXPECT_EQ(first->getDescription().maxParticles, c.heldCount);
        float largest = 0;
        for (int frame = 0; frame < 90; ++frame) {
            frames(1);
            for (const Particle& p : first->getParticles()) largest = std::max(largest, p.size);
            EXPECT_LE(first->getParticleCount(), 2000u);
        }
        EXPECT_LE(largest, 512.0f * (1 + 1e-4f)) << "as it grows, a particle's size is summed frame by frame";
        EXPECT_GT(largest, 0.0f);
        EXPECT_EQ(capture.count("log", "assets") - logsBefore, c.logged ? 1 : 0);
        EXPECT_EQ(second->getDescription().maxParticles, c.heldCount);
    }
}

TEST_F(ServicesTest, EmittersRenewEndlesslyStopAfterTheirDurationOrWhenStopped) {
    ParticleEmitter* endless = emitter("endless.plist", steadyEmitter(-1));
    ParticleEmitter* timed = emitter("timed.plist", steadyEmitter(0.5));
    ParticleEmitter* stopped = emitter("stopped.plist", steadyEmitter(-1));
    ParticleEmitter* restarted = emitter("restarted.plist", steadyEmitter(0.5));
    frames(30);  // 0.5 s: five particles each
    for (ParticleEmitter* e : {endless, timed, stopped, restarted})
        EXPECT_NEAR(e->getParticleCount(), 5.0, 1.0);
    EXPECT_TRUE(endless->isActive());
    EXPECT_FALSE(timed->isActive());
    stopped->stop();
    EXPECT_FALSE(stopped->isActive());

    frames(30);  // 1 s: the first particles die, the live ones stay
    EXPECT_NEAR(endless->getParticleCount(), 10.0, 1.0);
    // stop() ends the births but leaves the living to run out their second.
    EXPECT_GT(stopped->getParticleCount(), 0u);
    restarted->restart();
    // Checked before another frame is stepped: restart() itself removes the old particles and
    // makes the emitter active.
    EXPECT_EQ(restarted->getParticleCount(), 0u);
    EXPECT_TRUE(restarted->isActive());

    // The timed and stopped emitters had their last births at 0.5 s, so their particles were gone
    // by 1.5 s. The restarted one emitted from 1 s to 1.5 s and its first particle is only now due
    // to die. The endless one has as many births as deaths and stays at its maximum of ten.
    frames(60);  // 2 s
    EXPECT_NEAR(endless->getParticleCount(), 10.0, 1.0);
    EXPECT_EQ(timed->getParticleCount(), 0u);
    EXPECT_EQ(stopped->getParticleCount(), 0u);
    EXPECT_NEAR(restarted->getParticleCount(), 5.0, 1.0);  // its second half second, still alive
    EXPECT_FALSE(restarted->isActive());
}

TEST_F(ServicesTest, ParticlesLiveOnTheCanvasWhereTheyWereEmitted) {
    layer->setPosition(100, 50);
    ParticleEmitter* e = emitter("still.plist", steadyEmitter(-1));
    e->setPosition(200, 300);
    e->setScale(2);
    frames(12);
    ASSERT_GT(e->getParticleCount(), 0u);
    // A copy, because the frame stepped further down may change the list a reference would point
    // into.
    const Particle first = e->getParticles().front();
    // Layer and emitter positions add up: 100 + 200 = 300 and 50 + 300 = 350. The emitter's scale
    // changes the size of a particle but not its place.
    EXPECT_NEAR(first.pos.x, 300, 1e-3);
    EXPECT_NEAR(first.pos.y, 350, 1e-3);
    EXPECT_NEAR(first.size, 20, 1e-3);  // the default size of 10 at the emitter's scale
    // Moving the emitter leaves its particles behind.
    e->setPosition(600, 600);
    frames(1);
    // The emitter is now at 700 on the canvas. Only 13 frames have passed and a particle lives for
    // 60, so none has died and the old place must still be 300.
    EXPECT_NEAR(e->getParticles().front().pos.x, 300, 1e-3);
}

TEST_F(ServicesTest, RadialParticlesCircleInwardsFromTheirMaximumRadius) {
    ParticleEmitter* e = emitter(
        "radial.plist", plist(real("maxParticles", 20) + real("particleLifespan", 1) +
                              real("maxRadius", 100) + real("minRadius", 0) + real("rotatePerSecond", 180) +
                              real("angleVariance", 180) + "<key>emitterType</key><integer>1</integer>\n"));
    e->setPosition(500, 400);
    // 40 frames at 20 particles a second give about 13, well above the 5 asked for below.
    frames(40);
    ASSERT_GT(e->getParticleCount(), 5u);
    for (const Particle& p : e->getParticles()) {
        const float r = std::hypot(p.pos.x - 500, p.pos.y - 400);
        // The life is exactly one second, so the time left is also the share of the radius left:
        // with 0.5 s to go it is 50. The radius shrinks by about 1.7 in a frame, so the tolerance
        // is little more than one frame. Angle and rotation do not enter into it.
        EXPECT_NEAR(r, 100 * p.timeToLive, 2.0);  // from 100 down to 0 over one second of life
    }
}

TEST_F(ServicesTest, ParticlesRepeatForTheSameSeedAndLeaveTheGameRandomAlone) {
    const std::string spray =
        plist(real("maxParticles", 30) + real("particleLifespan", 1) + real("speed", 80) +
              real("speedVariance", 40) + real("angleVariance", 90) + real("sourcePositionVariancex", 20) +
              real("particleLifespanVariance", 0.3));
    // Seeds both generators anew: the effects with the seed under test, the game with a constant
    // 5. Each run can then be compared with any other, whatever was drawn before.
    auto run = [&](uint32_t seed) {
        seedEffectRandom(seed);
        seedRandom(5);
        ParticleEmitter* e = emitter("spray.plist", spray);
        frames(45);
        std::vector<float> xs;
        for (const Particle& p : e->getParticles()) xs.push_back(p.pos.x);
        // Without this the emitter would go on living in the next run and take numbers from the
        // effect generator, and equal seeds would no longer give equal particles.
        e->removeFromParent();
        // The game's draw is put last so that it can be compared on its own. Numbers up to 1000000
        // fit a float exactly.
        xs.push_back(static_cast<float>(randomInt(0, 1000000)));
        return xs;
    };
    const std::vector<float> a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The last entries agree, so the difference found above must come from the particles.
    EXPECT_EQ(a.back(), c.back());  // the game's draw is the same whatever the particles did
}

// ---- random numbers ----

TEST(Random, StaysInRangeAndCoversIt) {
    struct Case {
        int lo, hi;
    } cases[] = {{0, 0}, {1, 6}, {-5, 5}, {6, 1}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {0, 1 << 30}};
    seedRandom(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        const int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = randomInt(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // Widened before subtracting, as INT_MAX - INT_MIN overflows an int. Full coverage is
        // asked for only in small ranges: the largest here has 11 values, and 2000 draws are
        // plenty for it. The seed is fixed, so the outcome does not vary from run to run.
        if (static_cast<long long>(hi) - lo < 20) {
            EXPECT_EQ(static_cast<long long>(seen.size()), hi - lo + 1LL);
        }
    }
}

TEST(Random, TheSameSeedGivesTheSameNumbersOnEveryMachine) {
    // Seeds on every call, so a result does not depend on the draws before it.
    auto draw = [](uint32_t seed) {
        seedRandom(seed);
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(randomInt(1, 100));
        return v;
    };
    EXPECT_EQ(draw(1), draw(1));
    EXPECT_NE(draw(1), draw(2));
    // Pinned: scripted runs recorded with seed 1 must replay the same game.
    EXPECT_EQ(draw(1), (std::vector<int>{12, 32, 68, 85, 52, 80, 13, 51}));
}

// ---- audio and host ----

TEST(AudioEffects, IdsAreUniqueAndTheDeviceFollowsEveryCall) {
    setAssetRoot(ROOMCLEAN_RESOURCES);
    run::RecordingAudio device;
    Audio& audio = Audio::instance();
    // The device is a local object and the audio object outlives it, so it is taken out again
    // before the test ends.
    audio.setDevice(&device);
    Capture capture;
    const int a = audio.playEffect("rub.mp3", true, 1.0f, 0.0f, 0.5f);
    const int b = audio.playEffect("dust.mp3");
    EXPECT_NE(a, 0);
    // Ids rise and are never 0 here, so a caller can tell a sound from "none".
    EXPECT_GT(b, a);
    EXPECT_EQ(device.playing(), (std::set<int>{a, b}));
    audio.pauseAllEffects();
    EXPECT_EQ(device.paused(), (std::set<int>{a, b}));
    audio.resumeAllEffects();
    audio.stopEffect(a);
    audio.stopEffect(999999);  // unknown: nothing happens
    // Only b is left: a was stopped, and the unknown id did not disturb b.
    EXPECT_EQ(device.playing(), (std::set<int>{b}));
    audio.stopAllEffects();
    EXPECT_TRUE(device.playing().empty());
    audio.setDevice(nullptr);

    ASSERT_GE(capture.lines.size(), 2u);
    const Capture::Line& sound = capture.lines[0];
    EXPECT_EQ(sound.ev, "sound");
    EXPECT_EQ(sound.fields.at("file"), "rub.mp3");
    EXPECT_EQ(sound.fields.at("id"), std::to_string(a));
    EXPECT_EQ(sound.fields.at("loop"), "true");
    // The text is "0.500000", so it is read back as a number. 0.5 is exact in binary, which makes
    // plain equality possible.
    EXPECT_EQ(std::stod(sound.fields.at("gain")), 0.5);
    std::vector<std::string> evs;
    for (const Capture::Line& l : capture.lines) evs.push_back(l.ev);
    // Trace events follow the calls and not their effect: the stop of the unknown id is recorded
    // like the other.
    EXPECT_EQ(evs, (std::vector<std::string>{"sound", "sound", "pauseAllEffects", "resumeAllEffects",
                                             "stopEffect", "stopEffect", "stopAllEffects"}));
}

// The stand-in host answers exactly the calls of the game's vocabulary.
TEST(HostBridge, LookUpsAreTracedAndFailWithoutAHost) {
    resetProcess();
    // A call has to match both a listed method and the signature. The cases below change one of
    // them at a time, then use a host that finds nothing, and last no host at all.
    Host::instance().setVocabulary({.signature = "()V",
                                    .methods = {"showAdvert", "fetchAdvert"},
                                    .advert = "showAdvert",
                                    .rewardVideo = "",
                                    .rewardKey = ""});
    run::RecordingHost present, absent(true);
    struct Case {
        HostBridge* bridge;
        const char* method;
        const char* signature;
        bool found;
    } cases[] = {
        {&present, "showAdvert", "()V", true},    {&present, "showAdvert", "(I)V", false},
        {&present, "noSuchMethod", "()V", false}, {&absent, "showAdvert", "()V", false},
        {nullptr, "fetchAdvert", "()V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        Host::instance().setBridge(c.bridge);
        Capture capture;
        HostMethod m;
        EXPECT_EQ(Host::instance().findStaticMethod("com/example/Activity", c.method, c.signature, m),
                  c.found);
        // One event for each look-up, found or not; without a bridge the look-up still reports
        // itself.
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0].ev, "host");
        EXPECT_EQ(capture.lines[0].fields["method"], c.method);
        EXPECT_EQ(capture.lines[0].fields["found"], c.found ? "true" : "false");
        // The method is filled in only by a successful look-up, so it is called and released only
        // then. Each success needs its release, or the count of open class references below would
        // not return to 0.
        if (c.found) {
            Host::instance().callStaticVoid(m);
            Host::instance().releaseClass(m);
        }
    }
    // One call from five look-ups: a failed look-up must not reach the host's method.
    EXPECT_EQ(present.calls(), std::vector<std::string>{"showAdvert"});
    EXPECT_EQ(present.openClassRefs(), 0);
    resetProcess();
}
