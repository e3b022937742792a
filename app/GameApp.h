// The application object: start-up on the design canvas, pause and resume.
#pragma once

#include "engine/application.h"

class GameApp : public eng::Application {
public:
    void initContextAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// True when a launch frame of w x h pixels is one of the small phones we
// tell apart (`isIphone5`); compared exactly, in the frame's own orientation.
bool isSmallPhoneFrame(float w, float h);

// Called by the host when it loads the game: one log line, the rooms made
// known to the room selection, then the application object, which lives
// until the process ends (or the engine's reset).
void nativeEntryPoint();
