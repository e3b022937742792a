// What the engine does to the outside world, as named events with fields.
// The headless harness writes them as JSON lines; elsewhere nobody listens.
#pragma once

#include <initializer_list>
#include <string>
#include <variant>

namespace eng {

struct TraceField {
    const char* key;
    std::variant<bool, long long, double, std::string> value;
    TraceField(const char* k, bool v) : key(k), value(v) {}
    TraceField(const char* k, int v) : key(k), value(static_cast<long long>(v)) {}
    TraceField(const char* k, long long v) : key(k), value(v) {}
    TraceField(const char* k, double v) : key(k), value(v) {}
    TraceField(const char* k, float v) : key(k), value(static_cast<double>(v)) {}
    TraceField(const char* k, const char* v) : key(k), value(std::string(v)) {}
    TraceField(const char* k, std::string v) : key(k), value(std::move(v)) {}
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void event(const char* ev, std::initializer_list<TraceField> fields) = 0;
};

void setTraceSink(TraceSink* sink);
TraceSink* getTraceSink();

inline void trace(const char* ev, std::initializer_list<TraceField> fields = {}) {
    if (TraceSink* s = getTraceSink()) s->event(ev, fields);
}

}  // namespace eng
