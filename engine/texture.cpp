#include "engine/texture.h"

#include <algorithm>
#include <array>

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
constexpr std::size_t kMaxFileBytes = 64 << 20;

uint32_t crc32(const uint8_t* data, std::size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Walks the chunks: signature, IHDR first, every length inside the file,
// every checksum right, IDAT present, IEND last. Returns what is wrong, or
// an empty string.
std::string checkPNG(const std::vector<uint8_t>& bytes, int& w, int& h) {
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
            if (name != "IHDR" || length < 8) return "no image header";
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

// The file's bytes after its chunks were checked, with its size; empty and
// `problem` set when it cannot be had ("" problem and no bytes: no file).
std::vector<uint8_t> readPNG(const std::string& path, int& w, int& h, std::string& problem) {
    const FileRead file = readCheckedFile(path, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) return {};
    if (!file.ok()) {
        problem = "image file " + file.why;
        return {};
    }
    std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());
    problem = checkPNG(bytes, w, h);
    if (!problem.empty()) {
        problem = "not a readable PNG (" + problem + ")";
        return {};
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        problem = "image of " + std::to_string(w) + " x " + std::to_string(h) + " refused";
        return {};
    }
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

// Decodes PNG bytes of exactly w x h into RGBA, within the picture budget;
// false (and `why`) if not.
bool decodePNG(const Texture& texture, const std::vector<uint8_t>& bytes, int w, int h,
               std::vector<uint8_t>& rgba, bool& opaque, std::string& why) {
    TextureCache& cache = TextureCache::instance();
    if (!cache.takeBudget(texture, static_cast<std::size_t>(w) * h * 4)) {
        why = "no room for its " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels within the budget of decoded pictures (" + std::to_string(cache.pixelBudget() >> 20) +
              " MB)";
        return false;
    }
    int gotW = 0, gotH = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &gotW, &gotH, &channels, 4);
    const bool ok = data != nullptr && gotW == w && gotH == h;
    if (ok) {
        rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
        opaque = true;
        for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    } else {
        why =
            std::string("picture does not decode (") + (data ? "size changed" : stbi_failure_reason()) + ")";
        cache.takeBudget(texture, 0);
    }
    stbi_image_free(data);
    return ok;
}

}  // namespace

const std::vector<uint8_t>& Texture::pixels() const {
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
        noTwin = true;
        if (!problem.empty()) reportBrokenAsset("2x/" + file, "refused, drawn at 1x: " + problem);
    }
    // Back to 1x after the twin: the file's bytes were let go, read them again.
    if (encoded.empty()) {
        int w = 0, h = 0;
        std::string problem;
        encoded = readPNG(assetPath(file), w, h, problem);
        if (!encoded.empty() && (w != width || h != height)) std::vector<uint8_t>().swap(encoded);
    }
    if (!decodePNG(*this, encoded, width, height, rgba, opaque, why)) reportBrokenAsset(file, why);
    std::vector<uint8_t>().swap(encoded);
    return rgba;
}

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

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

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

void TextureCache::lookForTwinsAgain() {
    for (auto& [name, tex] : textures_)
        if (tex) tex->noTwin = false;
}

int TextureCache::densityFor(float pixelsPerPoint) { return pixelsPerPoint >= 1.5f ? 2 : 1; }

}  // namespace eng
