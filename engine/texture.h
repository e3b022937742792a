// Images loaded from PNG files, once each, shared by every sprite that shows
// them. A missing or unreadable file gives no texture (and one log line).
// Loading reads the file and checks every chunk of it, so a truncated or
// damaged picture is refused at once; the pixels are decoded the first time
// something draws them, so a run that never draws (the harness) never pays
// for them. A renderer that keeps its own copy of a picture gives the
// decoded pixels back; whatever needs them later (a screenshot beside the
// window) decodes them again.
//
// Densities: a picture may have a twin with twice its pixels in a "2x"
// folder beside it ("2x/panel.png" for "panel.png"). On a screen with 1.25
// pixels per point or more (the view sets the cache's density) the twin's pixels
// are the ones decoded and drawn. A picture's size in points is always its
// own, 1x, size, so sprites, boxes, hit tests and traces are the same at
// either density; a missing twin is no fault (the 1x pixels are drawn), a
// twin of the wrong size or a broken one is refused with one log line.
//
// Budget: the pixels decoded for the pictures in the cache (each at the
// density it was last decoded at, whether or not a renderer has taken them
// over since) stay within a budget. A picture that would go past it is
// broken like a damaged file: no pixels, one log line (a twin that would
// go past it is refused and the 1x picture drawn). What the decoder holds
// on the way (the inflated rows, samples of 16 bits) stays within the whole
// budget too, judged from the file's header before the decoder is called.
// Memory never runs out for pictures, however large or deep the files claim
// to be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct Texture {
    std::string file;
    int width = 0, height = 0;  // in points: the 1x picture's pixels
    // Different for every picture loaded: a renderer's copy made for a
    // picture since dropped from the cache is never taken for a new one
    // that happens to get the same address.
    uint64_t serial = 0;
    // pixelWidth() * pixelHeight() * 4 bytes, RGBA, rows from the top,
    // decoded on first use at the cache's density (and again if that has
    // changed since). Empty if the picture turns out not to decode (logged
    // once).
    const std::vector<uint8_t>& pixels() const;
    // Frees the decoded pixels; pixels() decodes them again when asked.
    void releasePixels() const;
    // Every pixel fully opaque. Known once the pixels have been decoded;
    // false before.
    bool isOpaque() const { return opaque; }
    // Pixels per point of what pixels() gave last.
    int density() const { return density_; }
    // Pixels per point pixels() would give now: a copy made at another
    // density is out of date.
    int densityNow() const;
    int pixelWidth() const { return width * density_; }
    int pixelHeight() const { return height * density_; }
    // A renderer's copy made from this picture at `copySerial` and
    // `copyDensity` is still what pixels() would give.
    bool copyIsCurrent(uint64_t copySerial, int copyDensity) const {
        return copySerial == serial && copyDensity == densityNow();
    }
    // For a renderer making its copy: hands the decoded pixels to
    // copy(rgba, pixelWidth, pixelHeight) if the picture has any, then gives
    // them back. density() tells the copy's density afterwards.
    // The file pixels() would decode now: the 2x twin at density 2, else
    // the picture's own file (a face that decodes pictures itself reads it).
    std::string pixelFile() const;
    // Such a face found no twin: the picture is drawn at 1x until
    // TextureCache::lookForTwinsAgain().
    void twinIsMissing() const { noTwin = true; }
    template <class Copy>
    void lendPixels(Copy copy) const {
        const std::vector<uint8_t>& rgba = pixels();
        const int w = pixelWidth(), h = pixelHeight();
        if (w > 0 && h > 0 && rgba.size() >= static_cast<std::size_t>(w) * h * 4) copy(rgba.data(), w, h);
        releasePixels();
    }

    // The 1x file's bytes until the pixels are decoded.
    mutable std::vector<uint8_t> encoded;
    mutable std::vector<uint8_t> rgba;
    mutable bool decoded = false;
    mutable int density_ = 1;
    mutable bool noTwin = false;  // the 2x twin is missing or refused: 1x only
    mutable bool opaque = false;
    mutable std::size_t budgeted = 0;  // pixel bytes of the budget it holds
};

// A picture that is no file of the cache (the window's icon, compiled into
// the program): its PNG bytes to RGBA pixels, rows from the top, checked
// as the cache's files are and decoded only within the picture budget.
// Empty, and `why`, when they do not decode.
std::vector<uint8_t> decodePicture(std::span<const uint8_t> png, int& width, int& height, std::string& why);

class TextureCache {
public:
    static TextureCache& instance();
    // Null when the file is missing or broken.
    const Texture* get(const std::string& file);
    // Forgets every picture and goes back to density 1.
    void clear();
    std::size_t size() const { return textures_.size(); }
    // Pixels per point to decode pictures at from now on: 1 or 2 (a value
    // out of range is clamped). Decoded pictures follow when next drawn.
    void setDensity(int pixelsPerPoint);
    int density() const { return density_; }
    // The density for a screen showing this many pixels per design point:
    // the twins from 1.25 up, where they look closer to the art than the 1x
    // pictures stretched (bench/twin_density.mjs measures it).
    static int densityFor(float pixelsPerPoint);
    // Twins that were missing may have arrived since (a face whose files
    // come over the network): pictures drawn at 1x for want of one look for
    // it again when next drawn.
    void lookForTwinsAgain();

    // The game's own pictures take about 40 MB at 1x and 155 MB at 2x.
    static constexpr std::size_t kPixelBudgetBytes = std::size_t{256} << 20;
    // Another budget (tests); clear() goes back to kPixelBudgetBytes.
    void setPixelBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t pixelBudget() const { return budget_; }
    std::size_t pixelBytes() const { return pixelBytes_; }
    // Takes `bytes` of the budget for `texture` in place of what it held;
    // false, and nothing taken, when they do not fit.
    bool takeBudget(const Texture& texture, std::size_t bytes);
    template <class F>
    void forEach(F f) const {
        for (auto& [name, tex] : textures_)
            if (tex) f(*tex);
    }

private:
    std::map<std::string, std::unique_ptr<Texture>> textures_;
    int density_ = 1;
    std::size_t budget_ = kPixelBudgetBytes;
    std::size_t pixelBytes_ = 0;
};

}  // namespace eng
