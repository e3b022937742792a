// The harness's trace: one JSON object a line, each starting with the
// simulated time "t", the frames run "f" and the event name "ev".
//
// Numbers are written so that the same run gives the same bytes: integers
// as integers, other numbers with at most 4 decimals and no trailing zeros,
// never "-0"; a NaN or infinity becomes null.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/run/failed_writes.h"
#include "engine/trace.h"

namespace eng::run {

std::string formatNumber(double v);
std::string quoteJSON(const std::string& text);

class JsonLine {
public:
    // Starts the line with "t", "f" (from the director) and "ev".
    explicit JsonLine(const char* ev);
    JsonLine& number(const char* key, double v);
    JsonLine& integer(const char* key, long long v);
    JsonLine& text(const char* key, const std::string& v);
    JsonLine& boolean(const char* key, bool v);
    JsonLine& numbers(const char* key, const std::vector<double>& v);
    JsonLine& field(const TraceField& f);
    // The finished line, with its closing brace and newline.
    std::string str() const { return body_ + "}\n"; }

private:
    JsonLine& key(const char* k);
    std::string body_;
};

// Opens a trace file for writing a line at a time, so a run that crashes or is
// killed still leaves every line up to then. Null, reported to `failures`,
// when it cannot be written.
std::FILE* openTraceFile(const std::string& file, FailedWrites& failures);
// Standard output as the trace, a line at a time like a trace file; before
// anything is written there.
std::FILE* traceToStandardOutput();

// Writes the trace to `out`. The first write that fails is reported to
// `failures` (naming `file`), and nothing more is written.
class JsonTraceSink : public TraceSink {
public:
    explicit JsonTraceSink(std::FILE* out, std::string file = "standard output",
                           FailedWrites* failures = nullptr)
        : out_(out), file_(std::move(file)), failures_(failures) {}
    void event(const char* ev, std::initializer_list<TraceField> fields) override;
    void write(const JsonLine& line);
    void flush();
    // Flushes, and closes the file unless it is standard output; false when
    // any write failed.
    bool close();
    bool failed() const { return failed_; }

private:
    void fail();
    std::FILE* out_;
    std::string file_;
    FailedWrites* failures_;
    bool failed_ = false;
};

}  // namespace eng::run
