// The window's icon: the menu entry's 128-pixel picture
// (packaging/icons/hicolor/), compiled into the program so that every
// window has it, installed or not.
#pragma once

#include <span>

extern const std::span<const unsigned char> kWindowIcon;
