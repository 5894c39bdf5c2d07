#pragma once
// Whether a value text is one literal of the SQL dialect and nothing else: 'text' with its inner
// quotes doubled, X'hex', or a number. Modules that put callers' values into statement texts
// refuse any other text, which could end the literal or the statement.
#include <algorithm>
#include <cctype>
#include <string_view>

namespace pdsql {

inline bool one_literal(std::string_view v) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (v.size() >= 3 && (v[0] == 'X' || v[0] == 'x') && v[1] == '\'' && v.back() == '\'')
        return std::all_of(v.begin() + 2, v.end() - 1, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            if (v[i] == '\'') {
                if (i + 2 >= v.size() || v[i + 1] != '\'') return false;
                ++i;
            }
        return true;
    }
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    const std::size_t mantissa = i;
    while (i < v.size() && digit(v[i])) ++i;
    if (i < v.size() && v[i] == '.') ++i;
    while (i < v.size() && digit(v[i])) ++i;
    if (i == mantissa || (i == mantissa + 1 && v[mantissa] == '.')) return false;
    if (i < v.size() && (v[i] == 'E' || v[i] == 'e')) {
        ++i;
        if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < v.size() && digit(v[i])) ++i;
        if (i == exponent) return false;
    }
    return i == v.size();
}

}  // namespace pdsql
