// The application object a game derives from: the engine calls it at launch
// and when the app leaves or returns to the foreground. One per process.
#pragma once

namespace eng {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    static void setContextAttributes(const ContextAttributes& attrs);
    static const ContextAttributes& getContextAttributes();

    virtual void initContextAttributes() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
