#include "engine/texture.h"

#include <sys/stat.h>

#include "engine/services.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace eng {

namespace {

// Larger pictures than any screen needs are refused rather than allocated.
constexpr int kMaxSide = 8192;

std::unique_ptr<Texture> loadPNG(const std::string& file) {
    if (file.empty()) {
        reportBrokenAsset(file, "no file name");
        return nullptr;
    }
    const std::string path = assetPath(file);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reportBrokenAsset(file, "image not found at " + path);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        reportBrokenAsset(file, std::string("not a readable PNG (") + stbi_failure_reason() + ")");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        reportBrokenAsset(file, "image of " + std::to_string(w) + " x " + std::to_string(h) + " refused");
        return nullptr;
    }
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        reportBrokenAsset(file, std::string("not a readable PNG (") + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto tex = std::make_unique<Texture>();
    tex->file = file;
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return tex;
}

}  // namespace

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

void TextureCache::clear() { textures_.clear(); }

}  // namespace eng
