#pragma once
// Decimal numbers as people and URLs type them ("-12.5", "3e4"), checked by
// hand: no recursion, and a length bound, so hostile input costs nothing.
#include <cctype>
#include <string>
#include <string_view>

namespace hv {

inline bool isDecimal(std::string_view s, size_t maxLength = 32, bool exponent = true) {
    if (s.empty() || s.size() > maxLength) return false;
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t whole = digits(), fraction = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole + fraction == 0) return false;
    if (exponent && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

// Input quoted in a message, cut to a readable length.
inline std::string clipped(std::string_view s, size_t max = 60) {
    return s.size() <= max ? std::string(s) : std::string(s.substr(0, max)) + "... (" + std::to_string(s.size()) + " characters)";
}

}  // namespace hv
