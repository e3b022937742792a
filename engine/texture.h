// Images loaded from PNG files, once each, shared by every sprite that shows
// them. A missing or unreadable file gives no texture (and one log line).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Texture {
    std::string file;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    // Left to the renderer: its own handle for the uploaded picture.
    mutable void* rendererHandle = nullptr;
};

class TextureCache {
public:
    static TextureCache& instance();
    // Null when the file is missing or broken.
    const Texture* get(const std::string& file);
    void clear();
    std::size_t size() const { return textures_.size(); }
    template <class F>
    void forEach(F f) const {
        for (auto& [name, tex] : textures_)
            if (tex) f(*tex);
    }

private:
    std::map<std::string, std::unique_ptr<Texture>> textures_;
};

}  // namespace eng
