/*
 * Turns a frame in memory into PNG bytes with libspng's progressive encoder, fed one row at a time
 * and collected from the encoder's own buffer at the end. One error code runs through the steps,
 * so the first failure skips the rest and becomes the message in `why`, with `png` left untouched.
 */
#include "engine/render/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace eng::render {

bool encodePNG(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& png, std::string& why) {
    const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) {
        why = "no memory for a PNG encoder";
        return false;
    }
    // The fields left at zero include the interlace method, so rows go in plain top-to-bottom
    // order.
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int error = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (error == 0) error = spng_set_ihdr(ctx.get(), &header);
    // Row by row, each turned from 32-bit pixels into the file's RGB bytes.
    if (error == 0)
        error = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                                  SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height && error == 0; ++y) {
        const uint32_t* from = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The casts keep the low eight bits: 0xFF336699 becomes 33 66 99, its alpha dropped.
            row[3 * x] = static_cast<uint8_t>(from[x] >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(from[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(from[x]);
        }
        error = spng_encode_row(ctx.get(), row.data(), row.size());
        // The last row reports SPNG_EOI on success; left as it is, it would count as a failure
        // below.
        if (error == SPNG_EOI) error = 0;
    }
    std::size_t size = 0;
    // The buffer now belongs to the caller, and freeing the context does not free it.
    void* bytes = error == 0 ? spng_get_png_buffer(ctx.get(), &size, &error) : nullptr;
    if (bytes == nullptr) {
        why = std::string("the picture does not encode as PNG: ") + spng_strerror(error);
        return false;
    }
    png.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    std::free(bytes);
    return true;
}

}  // namespace eng::render
