#include "app/base/globals.h"

bool isExitShow = false;
bool isEndPopShow = false;
bool isVideoPlay[40] = {};
bool isIphone5 = false;
