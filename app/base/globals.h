// The process-wide flags through which screens talk to each other. Plain
// globals, zero at process start, main thread only, never stored.
#pragma once

// An exit pop-up is on screen: every touch-began handler ignores touches.
extern bool isExitShow;
// At most one exit pop-up exists: openers open one only while this is false.
extern bool isEndPopShow;
// Element 1: the playground is unlocked; element 2: the bedroom is unlocked.
extern bool isVideoPlay[40];
// The frame size at launch is one of the small-phone sizes.
extern bool isIphone5;

// Every flag back to false, as at process start (part of the game's reset).
void resetGlobals();
