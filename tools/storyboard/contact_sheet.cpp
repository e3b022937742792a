// Lays screenshots out as one contact sheet: a title, then the pictures in
// rows of four, each shrunk to a quarter and labelled from its file name
// ("WashRoomView-03-stage2-start.png" reads "STAGE 2 START").
//
//   contact_sheet OUT.png "TITLE" IN.png...
//
// Built by storyboard.sh with the system's stb headers; no font files (the
// letters are 5 x 7 grids).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/pixel_font.h"

namespace {

constexpr int kColumns = 4;
constexpr int kShrink = 4;  // 1024 x 768 becomes 256 x 192
constexpr int kGap = 16;
constexpr int kLetterCell = 2;  // pixels per square of a letter
// Letters 14 pixels high, with 6 pixels above and 6 below: 26 in all.
constexpr int kLabelHeight = 7 * kLetterCell + 12;
constexpr int kTitleCell = 4;
constexpr int kTitleHeight = 7 * kTitleCell + 2 * kGap;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kPaper{34, 38, 48};
constexpr Rgb kInk{236, 238, 242};

class Canvas {
public:
    // Three bytes a pixel, row after row without padding. The cast comes first so that the product
    // is worked out as size_t, not int.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(x, y, kPaper);
    }
    int width() const { return w_; }
    void put(int x, int y, Rgb c) {
        // Clipping here lets callers pass any position: a title wider than the sheet starts at a
        // negative x and loses its ends instead of writing outside `px_`.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    // A picture shrunk by averaging kShrink x kShrink blocks.
    void paste(const uint8_t* rgb, int w, int h, int atX, int atY) {
        for (int y = 0; y < h / kShrink; ++y)
            for (int x = 0; x < w / kShrink; ++x) {
                // Sixteen bytes can add up to 4080, so the sums need more than a uint8_t.
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx) {
                        const uint8_t* s =
                            &rgb[(static_cast<std::size_t>(y * kShrink + dy) * w + x * kShrink + dx) * 3];
                        for (int k = 0; k < 3; ++k) sum[k] += s[k];
                    }
                constexpr int n = kShrink * kShrink;
                put(atX + x, atY + y,
                    {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                     static_cast<uint8_t>(sum[2] / n)});
            }
    }
    // Each letter takes six squares, five drawn and one blank, so 13 letters at cell 2 are 156
    // pixels wide. text() must advance by the same six, or centring goes wrong.
    static int textWidth(const std::string& text, int cell) {
        return static_cast<int>(text.size()) * 6 * cell;
    }
    void text(const std::string& line, int atX, int atY, int cell) {
        // The position comes from `i`, so a skipped character still leaves its blank space.
        for (std::size_t i = 0; i < line.size(); ++i) {
            const eng::Glyph* g = eng::glyphFor(line[i]);
            if (g == nullptr) continue;  // a space, or a letter we do not draw
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    // The leftmost column is the highest of five bits: col 0 reads bit 4, col 4
                    // reads bit 0.
                    if ((g->rows[row] >> (4 - col) & 1) == 0) continue;
                    for (int dy = 0; dy < cell; ++dy)
                        for (int dx = 0; dx < cell; ++dx)
                            put(atX + (static_cast<int>(i) * 6 + col) * cell + dx, atY + row * cell + dy,
                                kInk);
                }
        }
    }
    bool save(const std::string& file) const {
        return stbi_write_png(file.c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// "dir/WashRoomView-03-stage2-start.png" -> "STAGE 2 START";
// "dir/menus-3-video-popup.png" -> "VIDEO POPUP".
std::string labelFor(const std::string& path) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    std::vector<std::string> words;
    std::string word;
    // The added dash ends the last word, which would otherwise never be pushed.
    for (char c : name + "-") {
        if (c != '-') {
            word += c;
            continue;
        }
        words.push_back(word);
        word.clear();
    }
    std::string label;
    // The first two words, such as "WashRoomView" and "03", are left out; a name with fewer than
    // three words gets an empty label.
    for (std::size_t i = 2; i < words.size(); ++i) {
        std::string w = words[i];
        if (w.rfind("stage", 0) == 0) w = "stage " + w.substr(5);
        if (!label.empty()) label += ' ';
        label += w;
    }
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    // At least one picture is required, so `rows` and `columns` below are never 0.
    if (argc < 4) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png TITLE IN.png...\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string title = argv[2];
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<std::string> inputs(argv + 3, argv + argc);

    const int cellW = 1024 / kShrink, cellH = 768 / kShrink;
    // Rounds up, so that a part-filled last row counts: 5 pictures give (5 + 3) / 4 = 2 rows.
    const int rows = (static_cast<int>(inputs.size()) + kColumns - 1) / kColumns;
    const int columns = std::min<int>(kColumns, static_cast<int>(inputs.size()));
    // One gap on the left, then one after each column: four columns make 16 + 4 * 272 = 1104
    // pixels. Each row adds 192 + 26 + 16 = 234 below the title.
    Canvas sheet(kGap + columns * (cellW + kGap), kTitleHeight + rows * (cellH + kLabelHeight + kGap));
    sheet.text(title, (sheet.width() - Canvas::textWidth(title, kTitleCell)) / 2, kGap, kTitleCell);

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        int w = 0, h = 0, channels = 0;
        // The final 3 makes stb deliver RGB whatever the file holds, as paste() reads three bytes
        // a pixel; `channels` only receives the file's own count.
        uint8_t* rgb = stbi_load(inputs[i].c_str(), &w, &h, &channels, 3);
        // The cells are sized for exactly this picture size; a larger one would spill over its
        // neighbours.
        if (rgb == nullptr || w != 1024 || h != 768) {
            std::fprintf(stderr, "contact_sheet: %s is not a 1024 x 768 picture\n", inputs[i].c_str());
            stbi_image_free(rgb);
            return 1;
        }
        // Index 5 falls in column 1 of row 1: x = 16 + 272 = 288 and y = 60 + 234 = 294.
        const int x = kGap + static_cast<int>(i % kColumns) * (cellW + kGap);
        const int y = kTitleHeight + static_cast<int>(i / kColumns) * (cellH + kLabelHeight + kGap);
        sheet.paste(rgb, w, h, x, y);
        stbi_image_free(rgb);
        const std::string label = labelFor(inputs[i]);
        // Centred under the picture; up to 21 letters of 12 pixels fit its 256, and longer labels
        // run past both sides.
        sheet.text(label, x + (cellW - Canvas::textWidth(label, kLetterCell)) / 2, y + cellH + 6,
                   kLetterCell);
    }
    // Written only after every picture has loaded, so a bad input leaves an earlier sheet
    // untouched.
    if (!sheet.save(out)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
