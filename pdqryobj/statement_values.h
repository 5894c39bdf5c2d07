#pragma once
// Whether a caller's value text may go into a statement as it is: one literal of the dialect, a
// date, time or timestamp literal, NULL or a current date, time or timestamp, and nothing else.
#include <array>
#include <string_view>

#include "pdsqlcor/literal.h"

namespace pdqry {

inline bool statement_value(std::string_view v) {
    static constexpr std::array<std::string_view, 4> kRegisters = {"NULL", "CURRENT TIMESTAMP", "CURRENT DATE",
                                                                   "CURRENT TIME"};
    for (std::string_view r : kRegisters)
        if (v == r) return true;
    // A date, time or timestamp literal: its text holds no quote of its own.
    const bool typed = v.size() >= 3 && (v[0] == 'D' || v[0] == 'T' || v[0] == 'S') && v[1] == '\'' &&
                       v.back() == '\'' && v.substr(2, v.size() - 3).find('\'') == std::string_view::npos;
    return typed || pdsql::one_literal(v);
}

}  // namespace pdqry
