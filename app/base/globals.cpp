/*
 * Defines the shared flags and sets them all back, including the 40 elements of isVideoPlay.
 */
#include "app/base/globals.h"

#include <algorithm>
#include <iterator>

bool isExitShow = false;
bool isEndPopShow = false;
bool isVideoPlay[40] = {};
bool isIphone5 = false;

void resetGlobals() {
    isExitShow = isEndPopShow = isIphone5 = false;
    std::fill(std::begin(isVideoPlay), std::end(isVideoPlay), false);
}
