/*
 * Holds the one sink pointer trace() sends to, null until set.
 */
#include "engine/trace.h"

namespace eng {

namespace {
TraceSink* currentSink = nullptr;
}

void setTraceSink(TraceSink* sink) { currentSink = sink; }

TraceSink* getTraceSink() { return currentSink; }

}  // namespace eng
