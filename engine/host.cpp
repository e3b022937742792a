#include "engine/host.h"

#include "engine/trace.h"

namespace eng {

Host& Host::instance() {
    static Host host;
    return host;
}

bool Host::findStaticMethod(const std::string& classPath, const std::string& name,
                            const std::string& signature, HostMethod& out) {
    const bool found = bridge_ != nullptr && bridge_->findStaticMethod(classPath, name, signature, out);
    trace("host", {{"method", name}, {"found", found}});
    return found;
}

void Host::callStaticVoid(const HostMethod& method) {
    if (bridge_ != nullptr) bridge_->callStaticVoid(method);
}

void Host::releaseClass(HostMethod& method) {
    if (bridge_ != nullptr) bridge_->releaseClass(method);
}

}  // namespace eng
