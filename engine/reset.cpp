#include "engine/reset.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/particles.h"
#include "engine/ref.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "engine/trace.h"

namespace eng {

void resetEngine() {
    // The scenes go first: their nodes may still stop sounds or write
    // settings on the way out, into the devices they ran with.
    Director& director = Director::instance();
    director.reset();
    director.setView(nullptr);
    director.setAnimationInterval(1.0 / 60);
    director.setDisplayStats(true);
    AutoreleasePool::drain();
    TextureCache::instance().clear();
    forgetParticleDescriptions();

    Audio::instance().reset();
    Settings::instance().setStorage(nullptr);
    Host::instance().setBridge(nullptr);
    Host::instance().setVocabulary({});
    setTraceSink(nullptr);
    resetServices();
    View::setPlatformFrameSize({1024, 768});
    View::setCreatedHook(nullptr);

    delete Application::getInstance();
    Application::setContextAttributes({});
}

}  // namespace eng
