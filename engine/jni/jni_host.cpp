/*
 * Reaches static Java methods through JNI. A look-up stores a local class reference and a method
 * id in the HostMethod, the call uses both, and releaseClass gives the reference back. Each step
 * fetches the JNIEnv of the current thread, since one must not be shared between threads. Look-up,
 * call and release belong on the same thread, because a local reference is valid only there.
 */
#include "engine/jni/jni_host.h"

#include "engine/services.h"

namespace eng {

JNIEnv* JniHostBridge::env() {
    JNIEnv* e = nullptr;
    if (vm_ == nullptr) return nullptr;
    // A thread the Java machine does not know yet is attached on first use. Any other failure
    // leaves the pointer null, which callers treat as no host.
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_EDETACHED &&
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK)
        return nullptr;
    return e;
}

bool JniHostBridge::findStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, HostMethod& out) {
    JNIEnv* e = env();
    if (e == nullptr) return false;
    jclass cls = e->FindClass(classPath.c_str());
    if (cls == nullptr) {
        if (e->ExceptionCheck()) e->ExceptionClear();
        log("host", "class not found: " + classPath);
        return false;
    }
    jmethodID method = e->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (method == nullptr) {
        if (e->ExceptionCheck()) e->ExceptionClear();
        e->DeleteLocalRef(cls);
        log("host", "method not found: " + name + signature);
        return false;
    }
    out.classRef = cls;
    out.methodRef = method;
    out.name = name;
    return true;
}

void JniHostBridge::callStaticVoid(const HostMethod& method) {
    JNIEnv* e = env();
    if (e == nullptr || method.classRef == nullptr) return;
    // No arguments are passed, so the method must have been looked up with a signature that takes
    // none.
    e->CallStaticVoidMethod(static_cast<jclass>(method.classRef), static_cast<jmethodID>(method.methodRef));
    // A throwing host method must not leave an exception pending for the
    // next JNI call.
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        log("host", "host method threw: " + method.name);
    }
}

void JniHostBridge::releaseClass(HostMethod& method) {
    JNIEnv* e = env();
    if (e != nullptr && method.classRef != nullptr) e->DeleteLocalRef(static_cast<jclass>(method.classRef));
    // Cleared even when there is no environment, so a later call or second release finds null and
    // does nothing. The method id is not a reference and needs no release.
    method.classRef = nullptr;
    method.methodRef = nullptr;
}

}  // namespace eng
