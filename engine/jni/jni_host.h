// The host bridge on a phone: static Java methods reached through JNI.
#pragma once

#include <jni.h>

#include "engine/host.h"

namespace eng {

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}
    // Finds the class and its static method; on failure clears the pending
    // Java exception and releases what it found, so the game goes on.
    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out) override;
    void callStaticVoid(const HostMethod& method) override;
    // Releases the local class reference of a found method.
    void releaseClass(HostMethod& method) override;

private:
    JNIEnv* env();
    JavaVM* vm_;
};

}  // namespace eng
