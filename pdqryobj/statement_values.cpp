/*
 * Decides whether fixed-width names and values may enter a statement, without building one.
 * name_ok leaves the decision to crktst, while value_ok compares registers and typed literals here
 * and passes the rest to one_literal. Both report through refused, which posts the error and
 * returns false in one step; plain_table only answers true or false.
 */
#include "pdqryobj/statement_values.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdsqlcor/literal.h"

namespace pdqry {
namespace {

constexpr int kBadString = 16410, kNotName = 3;
constexpr std::size_t kName = 18, kValue = 512;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

bool refused(int code, std::string_view text, int* ier) {
    *ier = host::post_error(kBadString, {text}, {code});
    return false;
}

}  // namespace

// The test gets all 18 characters, trailing blanks included; only the reported name is trimmed.
bool name_ok(const char* name, int* ier) {
    const int n = int(kName);
    int cls = 0, sig = 0, code = 0;
    if (crktst(name, &n, &cls, &sig, &code, kName) != 0 || code != 0)
        return refused(code, host::rtrim({name, kName}), ier);
    return true;
}

bool value_ok(const char* value, int* ier) {
    static constexpr std::array<std::string_view, 5> kRegisters = {"NULL", "CURRENT TIMESTAMP", "CURRENT DATE",
                                                                   "CURRENT TIME", "USER"};
    const std::string_view v = trimmed({value, kValue});
    for (std::string_view r : kRegisters)
        if (v == r) return true;
    // A date, time or timestamp literal: its text holds no quote of its own.
    const bool typed = v.size() >= 3 && (v[0] == 'D' || v[0] == 'T' || v[0] == 'S') && v[1] == '\'' &&
                       v.back() == '\'' && v.substr(2, v.size() - 3).find('\'') == std::string_view::npos;
    // The chain reaches refused only when neither form fits, so an accepted value leaves ier
    // untouched. T'10.30.00' is accepted by the first test alone.
    return typed || pdsql::one_literal(v) || refused(kNotName, v.substr(0, 80), ier);
}

// Trailing blanks are dropped before the scan, so a padded name passes while a blank between two
// characters fails.
bool plain_table(std::string_view s) {
    s = host::rtrim(s);
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
               c == '#' || c == '@';
    });
}

}  // namespace pdqry
