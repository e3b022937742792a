// PNG files of the frames drawn on the processor (engine/render/renderer.h),
// written with Debian's libspng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

// The bytes of a PNG file (8-bit RGB) of a picture of width x height pixels,
// 0xAARRGGBB, rows from the top, every pixel opaque. False, and `why`, when
// it cannot be made.
bool encodePNG(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& png, std::string& why);

}  // namespace eng::render
