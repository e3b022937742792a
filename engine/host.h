// The bridge into the host's language: static methods looked up by class
// path, name and signature. A failed look-up is reported to the caller, who
// then does nothing more.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// The host activity's calls and settings key in the game's own words, for
// the stand-in hosts of the window and the harness: they answer these and
// no others, and spell none of their own.
struct HostVocabulary {
    std::string signature;             // of every call, e.g. "()V"
    std::vector<std::string> methods;  // the static methods the host activity has
    std::string advert;                // shows a full-screen advertisement
    std::string rewardVideo;           // plays the reward video
    std::string rewardKey;             // set true (and flushed) once the video was watched

    bool has(const std::string& name, const std::string& sig) const;
};

class Host {
public:
    static Host& instance();
    void setBridge(HostBridge* bridge) { bridge_ = bridge; }
    HostBridge* getBridge() const { return bridge_; }
    void setVocabulary(HostVocabulary words) { words_ = std::move(words); }
    const HostVocabulary& vocabulary() const { return words_; }
    // Looks the method up (traced with whether it was found).
    bool findStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod& out);
    void callStaticVoid(const HostMethod& method);
    void releaseClass(HostMethod& method);

private:
    HostBridge* bridge_ = nullptr;
    HostVocabulary words_;
};

// What the host activity does once the reward video was earned: the reward
// key true in the settings store, flushed.
void grantRewardVideo();

}  // namespace eng
