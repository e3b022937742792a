// A picture of the current frame, for those who need only that (the
// harness's `screenshot` command): no SDL header comes with it.
#pragma once

#include <string>

namespace eng::render {

// Draws the current frame offscreen (software renderer, the canvas at the
// given pixel size; 0 x 0: the view's frame, as the device shows it) and
// writes it as a PNG (savePNG). False, and *why, when it cannot.
bool saveScreenshot(const std::string& file, int width = 0, int height = 0, std::string* why = nullptr);

}  // namespace eng::render
