// The process-wide flags through which screens talk to each other. Plain
// globals, zero at process start, main thread only, never stored.
#pragma once

// An exit pop-up is on screen: every touch-began handler ignores touches.
extern bool isExitShow;
// At most one exit pop-up exists: openers open one only while this is false.
extern bool isEndPopShow;
// Element k: the k-th room of the list with a lock badge is unlocked (1 the
// playground, 2 the bedroom); the reward video sets them all at once.
extern bool isVideoPlay[40];
// The frame size at launch is one of the small-phone sizes.
extern bool isIphone5;

// Every flag back to false, as at process start (part of the game's reset).
void resetGlobals();
