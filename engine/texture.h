// Images loaded from PNG files, once each, shared by every sprite that shows
// them. A missing or unreadable file gives no texture (and one log line).
// Loading reads the file and checks every chunk of it, so a truncated or
// damaged picture is refused at once; the pixels are decoded the first time
// something draws them, so a run that never draws (the harness) never pays
// for them.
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
    // width * height * 4 bytes, RGBA, rows from the top; decoded on first
    // use. Empty if the picture turns out not to decode (logged once).
    const std::vector<uint8_t>& pixels() const;
    // Left to the renderer: its own handle for the uploaded picture.
    mutable void* rendererHandle = nullptr;

    // The file's bytes until the pixels are decoded.
    mutable std::vector<uint8_t> encoded;
    mutable std::vector<uint8_t> rgba;
    mutable bool decoded = false;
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
