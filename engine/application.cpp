#include "engine/application.h"

namespace eng {

namespace {
Application* theApplication = nullptr;
ContextAttributes contextAttributes;
}  // namespace

// The game creates its one application object with plain allocation; the
// constructor is where the engine learns about it.
Application::Application() { theApplication = this; }

Application::~Application() {
    if (theApplication == this) theApplication = nullptr;
}

Application* Application::getInstance() { return theApplication; }

void Application::setContextAttributes(const ContextAttributes& attrs) { contextAttributes = attrs; }

const ContextAttributes& Application::getContextAttributes() { return contextAttributes; }

}  // namespace eng
