// Images loaded from PNG files, once each, shared by every sprite that shows
// them. A missing or unreadable file gives no texture (and one log line).
// Loading reads the file and checks every chunk of it, so a truncated or
// damaged picture is refused at once; the pixels are decoded the first time
// something draws them, so a run that never draws (the harness) never pays
// for them. A renderer that keeps its own copy of a picture gives the decoded
// pixels back; whatever needs them later (a screenshot) decodes them again
// from the file's bytes, which stay (a small part of the decoded size).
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
    // Different for every picture loaded: a renderer's copy made for a
    // picture since dropped from the cache is never taken for a new one
    // that happens to get the same address.
    uint64_t serial = 0;
    // width * height * 4 bytes, RGBA, rows from the top; decoded on first
    // use. Empty if the picture turns out not to decode (logged once).
    const std::vector<uint8_t>& pixels() const;
    // Frees the decoded pixels; pixels() decodes them again when asked.
    void releasePixels() const;
    // Every pixel fully opaque. Known once the pixels have been decoded;
    // false before.
    bool isOpaque() const { return opaque; }
    // Left to the renderer: its own handle for the uploaded picture.
    mutable void* rendererHandle = nullptr;

    std::vector<uint8_t> encoded;
    mutable std::vector<uint8_t> rgba;
    mutable bool decoded = false;
    mutable bool broken = false;  // does not decode; reported once
    mutable bool opaque = false;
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
