// Reading a decimal number the same way on every platform the game builds
// for: "[-]digits[.digits][e[+-]digits]" (or ".5"), whatever the locale, no
// hex, no inf or nan. The standard library's std::from_chars does this where
// it reads floating point; the browser's library (libc++ 13) has no
// floating-point std::from_chars, so there the grammar is checked here and
// the C library converts (correctly rounded, in the "C" locale it runs in).
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

// The whole of [begin, end) must be the number. False for anything else and
// for a value out of range.
inline bool parseDecimal(const char* begin, const char* end, double& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [ptr, ec] = std::from_chars(begin, end, out, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(out);
#else
    auto digits = [&](const char*& p) {
        const char* start = p;
        while (p != end && std::isdigit(static_cast<unsigned char>(*p))) ++p;
        return p != start;
    };
    const char* p = begin;
    if (p != end && *p == '-') ++p;
    const bool whole = digits(p);
    bool fraction = false;
    if (p != end && *p == '.') {
        ++p;
        fraction = digits(p);
    }
    if (!whole && !fraction) return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (!digits(p)) return false;
    }
    if (p != end) return false;
    const std::string text(begin, end);  // strtod wants a terminated string
    errno = 0;
    char* stop = nullptr;
    out = std::strtod(text.c_str(), &stop);
    return errno != ERANGE && stop == text.c_str() + text.size();
#endif
}

}  // namespace eng
