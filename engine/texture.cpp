#include "engine/texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "engine/files.h"
#include "engine/scene_changes.h"
#include "engine/services.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace eng {

namespace {

// Larger pictures than any screen needs are refused rather than allocated.
constexpr int kMaxSide = 8192;
// 64 MiB, which also keeps a file's byte count well inside the int that stb_image takes.
constexpr std::size_t kMaxFileBytes = 64 << 20;

// PNG's CRC-32, eight bytes a step ("slicing by 8"): table k holds what a
// byte contributes k bytes before the end of the step.
uint32_t crc32(const uint8_t* data, std::size_t n) {
    static const auto tables = [] {
        std::array<std::array<uint32_t, 256>, 8> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (int k = 1; k < 8; ++k)
            for (int i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, data += 8) {
        const uint32_t lo = c ^ (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                                 uint32_t{data[3]} << 24);
        const uint32_t hi =
            uint32_t{data[4]} | uint32_t{data[5]} << 8 | uint32_t{data[6]} << 16 | uint32_t{data[7]} << 24;
        c = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^
            tables[4][lo >> 24] ^ tables[3][hi & 0xFF] ^ tables[2][(hi >> 8) & 0xFF] ^
            tables[1][(hi >> 16) & 0xFF] ^ tables[0][hi >> 24];
    }
    for (; n > 0; --n, ++data) c = tables[0][(c ^ *data) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Walks the chunks: signature, IHDR first, every length inside the file,
// every checksum right, IDAT present, IEND last. Returns what is wrong, or
// an empty string.
std::string checkPNG(std::span<const uint8_t> bytes, int& w, int& h) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return "not a PNG file";
    std::size_t at = 8;
    bool header = false, data = false;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = bigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) return "truncated";
        const uint8_t* type = &bytes[at + 4];
        if (crc32(type, length + 4) != bigEndian(type + 4 + length)) return "damaged (checksum)";
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!header) {
            if (name != "IHDR" || length < 13) return "no image header";
            w = static_cast<int>(bigEndian(type + 4));
            h = static_cast<int>(bigEndian(type + 8));
            header = true;
        }
        if (name == "IDAT") data = true;
        if (name == "IEND") return data ? "" : "no image data";
        at += 12 + length;
    }
    return "truncated";
}

// What a PNG's header says of the pixels to come.
struct PngHeader {
    uint64_t width = 0, height = 0;
    int bitDepth = 8;    // bits per sample: 1, 2, 4, 8 or 16
    int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
};

// The header of bytes that checkPNG passed: IHDR is the first chunk.
PngHeader headerOf(std::span<const uint8_t> bytes) {
    PngHeader h;
    if (bytes.size() < 8 + 8 + 13) return h;
    const uint8_t* ihdr = &bytes[16];
    h.width = bigEndian(ihdr);
    h.height = bigEndian(ihdr + 4);
    h.bitDepth = ihdr[8];
    h.colourType = ihdr[9];
    h.interlaced = ihdr[12] != 0;
    return h;
}

// The most bytes the decoder holds at once for a picture with this header,
// before it has read a byte of the pixels. The decoder inflates the whole
// image first (its rows at the file's depth, each with its filter byte, an
// interlaced one pass by pass), unfilters them into pixels of up to four
// samples at the file's depth, brings those to 8-bit RGBA, and the cache
// copies that. Any two of these may be alive at once; the largest pair is
// the peak. The counts are what a decoder must hold, whichever decodes.
std::size_t decodingPeakBytes(const PngHeader& h) {
    // Samples per pixel by colour type; what is no colour type counts as the most.
    static const uint64_t kSamples[7] = {1, 4, 3, 1, 2, 4, 4};
    const uint64_t samples = h.colourType >= 0 && h.colourType < 7 ? kSamples[h.colourType] : 4;
    const uint64_t depth = static_cast<uint64_t>(h.bitDepth);
    const auto rowBytes = [&](uint64_t w) -> uint64_t {
        return w == 0 ? 0 : 1 + (w * samples * depth + 7) / 8;
    };
    const uint64_t w = h.width, hgt = h.height;
    uint64_t inflated = 0;
    if (!h.interlaced) {
        inflated = hgt * rowBytes(w);
    } else {
        // Adam7: each pass is a smaller picture with rows of its own.
        static const uint64_t kStartX[7] = {0, 4, 0, 2, 0, 1, 0}, kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
        static const uint64_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
        const auto across = [](uint64_t size, uint64_t start, uint64_t step) {
            return size > start ? (size - start + step - 1) / step : 0;
        };
        for (int p = 0; p < 7; ++p)
            inflated += across(hgt, kStartY[p], kStepY[p]) * rowBytes(across(w, kStartX[p], kStepX[p]));
    }
    const uint64_t result = w * hgt * 4;
    const uint64_t unfiltered = result * (h.bitDepth == 16 ? 2 : 1);
    const uint64_t peak = std::max({inflated + unfiltered, unfiltered + result, result + result});
    return static_cast<std::size_t>(std::min<uint64_t>(peak, SIZE_MAX));
}

// What keeps PNG bytes from being decoded, judged from their chunks and
// their size alone: an empty string when nothing does.
std::string whyUndecodable(std::span<const uint8_t> bytes, int& w, int& h) {
    const std::string problem = checkPNG(bytes, w, h);
    if (!problem.empty()) return "not a readable PNG (" + problem + ")";
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return "image of " + std::to_string(w) + " x " + std::to_string(h) + " refused";
    return "";
}

// The file's bytes after its chunks were checked, with its size; empty and
// `problem` set when it cannot be had ("" problem and no bytes: no file).
std::vector<uint8_t> readPNG(const std::string& path, int& w, int& h, std::string& problem) {
    const FileRead file = readCheckedFile(path, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) return {};
    if (!file.ok()) {
        problem = "image file " + file.why;
        return {};
    }
    const auto* begin = reinterpret_cast<const uint8_t*>(file.bytes.data());
    std::vector<uint8_t> bytes(begin, begin + file.bytes.size());
    problem = whyUndecodable(bytes, w, h);
    if (!problem.empty()) return {};
    return bytes;
}

std::unique_ptr<Texture> loadPNG(const std::string& file) {
    if (file.empty()) {
        reportBrokenAsset(file, "no file name");
        return nullptr;
    }
    const std::string path = assetPath(file);
    int w = 0, h = 0;
    std::string problem;
    std::vector<uint8_t> bytes = readPNG(path, w, h, problem);
    if (bytes.empty()) {
        reportBrokenAsset(file, problem.empty() ? "image not found at " + path : problem);
        return nullptr;
    }
    // Counts on across clear() and starts at 1, so serial 0 never names a loaded picture.
    static uint64_t loaded = 0;
    auto tex = std::make_unique<Texture>();
    tex->serial = ++loaded;
    tex->file = file;
    tex->width = w;
    tex->height = h;
    tex->encoded = std::move(bytes);
    return tex;
}

// "dir/2x/name.png" for "dir/name.png".
std::string twinPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, at) + "2x/" + path.substr(at);
}

std::string budgetText() {
    return " the budget of decoded pictures (" +
           std::to_string(TextureCache::instance().pixelBudget() >> 20) + " MB)";
}

// Whether what the decoder holds on the way to the pixels of these checked
// bytes stays within the whole picture budget; asked before the decoder
// sees a byte, so a small file that claims a huge or deep picture never
// costs more than its header.
bool decodingFits(std::span<const uint8_t> bytes, int w, int h, std::string& why) {
    const std::size_t peak = decodingPeakBytes(headerOf(bytes));
    if (peak <= TextureCache::instance().pixelBudget()) return true;
    why = "decoding its " + std::to_string(w) + " x " + std::to_string(h) + " pixels would take " +
          std::to_string(peak >> 20) + " MB at once, past" + budgetText();
    return false;
}

// Whether decoding these bytes stays within the picture budget: what the
// decoder holds on the way, and its pixels within what is left of it.
bool fitsTheBudget(const Texture& texture, std::span<const uint8_t> bytes, int w, int h, std::string& why) {
    if (!decodingFits(bytes, w, h, why)) return false;
    if (!TextureCache::instance().takeBudget(texture, static_cast<std::size_t>(w) * h * 4)) {
        why = "no room for its " + std::to_string(w) + " x " + std::to_string(h) + " pixels within" +
              budgetText();
        return false;
    }
    return true;
}

// Checked PNG bytes of exactly w x h into RGBA; false (and `why`) if not.
bool decodeRGBA(std::span<const uint8_t> bytes, int w, int h, std::vector<uint8_t>& rgba, std::string& why) {
    int gotW = 0, gotH = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &gotW, &gotH, &channels, 4);
    const bool ok = data != nullptr && gotW == w && gotH == h;
    if (ok)
        rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    else
        why =
            std::string("picture does not decode (") + (data ? "size changed" : stbi_failure_reason()) + ")";
    stbi_image_free(data);
    return ok;
}

// Decodes PNG bytes of exactly w x h into RGBA, within the picture budget;
// false (and `why`) if not.
bool decodePNG(const Texture& texture, const std::vector<uint8_t>& bytes, int w, int h,
               std::vector<uint8_t>& rgba, bool& opaque, std::string& why) {
    if (!fitsTheBudget(texture, bytes, w, h, why)) return false;
    if (!decodeRGBA(bytes, w, h, rgba, why)) {
        TextureCache::instance().takeBudget(texture, 0);
        return false;
    }
    opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    return true;
}

}  // namespace

const std::vector<uint8_t>& Texture::pixels() const {
    // `decoded` is also true after a failed decode, so a broken picture returns its empty rgba
    // here without another read.
    if (decoded && density_ == densityNow()) return rgba;
    const int wanted = TextureCache::instance().density();
    decoded = true;
    std::vector<uint8_t>().swap(rgba);
    density_ = 1;
    std::string why;
    if (wanted == 2 && !noTwin) {
        int w = 0, h = 0;
        std::string problem;
        const std::string twin = twinPath(assetPath(file));
        const std::vector<uint8_t> bytes = readPNG(twin, w, h, problem);
        if (!bytes.empty() && (w != 2 * width || h != 2 * height))
            problem = "is " + std::to_string(w) + " x " + std::to_string(h) + ", not twice " +
                      std::to_string(width) + " x " + std::to_string(height);
        if (problem.empty() && !bytes.empty() && decodePNG(*this, bytes, w, h, rgba, opaque, problem)) {
            density_ = 2;
            std::vector<uint8_t>().swap(encoded);
            return rgba;
        }
        // Makes densityNow() answer 1, matching density_; without it each later call at density 2
        // would miss the early return and look for the twin again. A missing twin gets here with
        // `problem` empty and is not reported.
        noTwin = true;
        if (!problem.empty()) reportBrokenAsset("2x/" + file, "refused, drawn at 1x: " + problem);
    }
    // Back to 1x after the twin: the file's bytes were let go, read them again.
    if (encoded.empty()) {
        int w = 0, h = 0;
        std::string problem;
        encoded = readPNG(assetPath(file), w, h, problem);
        // A file whose size changed since loading is dropped, so the decode below fails and is
        // reported; width and height stay as they were.
        if (!encoded.empty() && (w != width || h != height)) std::vector<uint8_t>().swap(encoded);
    }
    if (!decodePNG(*this, encoded, width, height, rgba, opaque, why)) reportBrokenAsset(file, why);
    std::vector<uint8_t>().swap(encoded);
    return rgba;
}

// The budget claim is kept. The decode emptied `encoded`, so the next pixels() reads the file
// again.
void Texture::releasePixels() const {
    // A picture that did not decode stays as it is: asked again, it is not
    // reported again.
    if (rgba.empty()) return;
    std::vector<uint8_t>().swap(rgba);
    decoded = false;
}

std::string Texture::pixelFile() const {
    return densityNow() == 2 ? twinPath(assetPath(file)) : assetPath(file);
}

int Texture::densityNow() const { return TextureCache::instance().density() == 2 && !noTwin ? 2 : 1; }

std::vector<uint8_t> decodePicture(std::span<const uint8_t> png, int& width, int& height, std::string& why) {
    std::vector<uint8_t> rgba;
    width = height = 0;
    why = whyUndecodable(png, width, height);
    if (why.empty() && decodingFits(png, width, height, why)) decodeRGBA(png, width, height, rgba, why);
    return rgba;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// The pointer belongs to the cache and stays valid while other pictures are added, until clear().
const Texture* TextureCache::get(const std::string& file) {
    auto it = textures_.find(file);
    // A failed file stays in the map as null, so it is tried (and logged) once.
    if (it == textures_.end()) it = textures_.emplace(file, loadPNG(file)).first;
    return it->second.get();
}

void TextureCache::clear() {
    countSceneChange();
    textures_.clear();
    density_ = 1;
    budget_ = kPixelBudgetBytes;
    pixelBytes_ = 0;
}

// pixelBytes_ is the sum of what the cached textures hold. With a budget of 100 and 90 taken, 20
// of them by this texture, `others` is 70: 30 bytes fit, 31 do not. The min() keeps the
// subtraction from wrapping when setPixelBudget() has gone below what the others hold; the room is
// then 0.
bool TextureCache::takeBudget(const Texture& texture, std::size_t bytes) {
    const std::size_t others = pixelBytes_ - texture.budgeted;
    if (bytes > budget_ - std::min(others, budget_)) return false;
    pixelBytes_ = others + bytes;
    texture.budgeted = bytes;
    return true;
}

void TextureCache::setDensity(int pixelsPerPoint) {
    density_ = std::clamp(pixelsPerPoint, 1, 2);
    countSceneChange();  // the same frame, other pixels
}

// Clearing noTwin lets densityNow() rise to 2 again at density 2, so the next pixels() retries the
// twin; one still missing sets the flag again.
void TextureCache::lookForTwinsAgain() {
    for (auto& [name, tex] : textures_)
        if (tex) tex->noTwin = false;
}

int TextureCache::densityFor(float pixelsPerPoint) { return pixelsPerPoint >= 1.25f ? 2 : 1; }

}  // namespace eng
