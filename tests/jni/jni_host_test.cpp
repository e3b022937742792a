// The host bridge against a real Java virtual machine. One JVM per process,
// so this runs as its own program, once per host class folder:
//   jni_host_tests CLASSDIR full|partial
#include "engine/jni/jni_host.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "engine/host.h"
#include "host/AppActivity.h"

namespace {

JavaVM* vm = nullptr;
JNIEnv* env = nullptr;
std::string variant;

std::string recordedCalls() {
    jclass cls = env->FindClass(host::kActivityClass);
    jmethodID m = env->GetStaticMethodID(cls, "calls", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, m));
    if (env->ExceptionCheck()) env->ExceptionClear();
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(cls);
    return out;
}

class JniHost : public ::testing::Test {
protected:
    void SetUp() override { eng::Host::instance().setBridge(&bridge); }
    void TearDown() override { eng::Host::instance().setBridge(nullptr); }
    eng::JniHostBridge bridge{vm};
};

}  // namespace

TEST_F(JniHost, TheGamesCallsReachTheActivityAndMissingOnesAreSkipped) {
    host::cacheInterstitial();
    host::showInterstitial();
    host::ApplovinInterstitial();  // the older activity has no such method
    EXPECT_FALSE(env->ExceptionCheck()) << "a failed look-up leaves no exception pending";
    host::cacheInterstitial();  // and the game goes on calling
    EXPECT_EQ(recordedCalls(), variant == "full" ? "2,1,1" : "2,1,0");
}

TEST_F(JniHost, LookUpsReportFailureAndReleaseTheirClass) {
    eng::HostMethod m;
    EXPECT_FALSE(bridge.findStaticMethod("com/brimwellstudio/Nowhere", "cacheInterstitial", "()V", m));
    EXPECT_FALSE(bridge.findStaticMethod(host::kActivityClass, "cacheInterstitial", "(I)V", m));
    EXPECT_FALSE(env->ExceptionCheck());
    // Far more calls than the JVM's local reference table holds: every class
    // reference must be released.
    const int frame = env->PushLocalFrame(16);
    ASSERT_EQ(frame, 0);
    for (int i = 0; i < 5000; ++i) host::showInterstitial();
    env->PopLocalFrame(nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s CLASSDIR full|partial\n", argv[0]);
        return 2;
    }
    variant = argv[2];
    std::string classPath = std::string("-Djava.class.path=") + argv[1];
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        fprintf(stderr, "could not start a Java virtual machine\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
