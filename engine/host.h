// The bridge into the host's language: static methods looked up by class
// path, name and signature. A failed look-up is reported to the caller, who
// then does nothing more.
#pragma once

#include <string>

namespace eng {

struct HostMethod {
    void* classRef = nullptr;
    void* methodRef = nullptr;
    std::string name;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool findStaticMethod(const std::string& classPath, const std::string& name,
                                  const std::string& signature, HostMethod& out) = 0;
    virtual void callStaticVoid(const HostMethod& method) = 0;
    virtual void releaseClass(HostMethod& method) = 0;
};

class Host {
public:
    static Host& instance();
    void setBridge(HostBridge* bridge) { bridge_ = bridge; }
    HostBridge* getBridge() const { return bridge_; }
    // Looks the method up (traced with whether it was found).
    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out);
    void callStaticVoid(const HostMethod& method);
    void releaseClass(HostMethod& method);

private:
    HostBridge* bridge_ = nullptr;
};

}  // namespace eng
