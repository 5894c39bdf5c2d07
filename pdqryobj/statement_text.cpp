/*
 * Checks names and values meant for a statement and joins statement texts through dbc2vf, dbc2ae
 * and dbc2fv. The checks and the assembly are separate: no step of Text calls a check, so the
 * caller runs them before handing a piece over. Text owns no storage; its steps write to the
 * caller's buffer and ier, starting with open, then the pieces, then close to copy the result out.
 */
#include "pdqryobj/statement_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/literal.h"

namespace {

using pdsql::dbc2fv;

constexpr int kNotName = 3;
using pdsql::width::kBadString;
constexpr std::size_t kText = 4096;
using pdsql::width::kValue;

std::string_view trimmedStatementText(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// 16410 with the test's code and the refused text.
bool refusedStatementText(int code, std::string_view text, int* ier) {
    *ier = host::post_error(kBadString, {text}, {code});
    return false;
}

}  // namespace

namespace pdqry {

// Adds no enclosing quotes: it's becomes it''s, and an empty text stays empty.
std::string quoted(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

bool name_ok(const char* name, int* ier, std::size_t len) {
    const int n = int(len);
    int cls = 0, sig = 0, code = 0;
    if (crktst(name, &n, &cls, &sig, &code, len) != 0 || code != 0)
        return refusedStatementText(code, host::rtrim({name, len}), ier);
    return true;
}

// Registers must match exactly, in upper case. D'2024-01-31' passes as typed because the part
// between its two quotes holds no third. The minimum of three characters keeps a bare D' out,
// where one quote would count as both the opening and the closing one.
bool statement_value(std::string_view v) {
    static constexpr std::array<std::string_view, 5> kRegisters = {"NULL", "USER", "CURRENT TIMESTAMP",
                                                                   "CURRENT DATE", "CURRENT TIME"};
    for (std::string_view r : kRegisters)
        if (v == r) return true;
    // A date, time or timestamp literal: its text holds no quote of its own.
    const bool typed = v.size() >= 3 && (v[0] == 'D' || v[0] == 'T' || v[0] == 'S') && v[1] == '\'' &&
                       v.back() == '\'' && v.substr(2, v.size() - 3).find('\'') == std::string_view::npos;
    return typed || pdsql::one_literal(v);
}

// Reads kValue characters whatever they hold, so the caller's field must be that long. Blanks on
// both sides are ignored, and a refusal reports at most 80 characters.
bool value_ok(const char* value, int* ier) {
    const std::string_view v = trimmedStatementText({value, kValue});
    // A NUL would end the text the database is given, inside a literal or not.
    return (statement_value(v) && v.find('\0') == std::string_view::npos) ||
           refusedStatementText(kNotName, v.substr(0, 80), ier);
}

// An all-blank name is refused, and so is one with a leading or inner blank or a dot, such as A.B.
bool plain_table(std::string_view s) {
    s = host::rtrim(s);
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
               c == '#' || c == '@';
    });
}

bool Text::open(const char* fixed, std::size_t n) { return dbc2vf(var_, fixed, ier_, room_, n) == 0; }

// Takes up to 64 characters; a longer text sets ier to 1 and leaves the assembled text alone. For
// a comma and a blank, dbc2ae gets four bytes.
bool Text::constant(std::string_view text) {
    char literal[2 + 64];
    if (text.size() > sizeof literal - 2) return *ier_ = 1, false;
    std::memcpy(literal, "0 ", 2);
    std::memcpy(literal + 2, text.data(), text.size());
    return dbc2ae(var_, literal, ier_, room_, 2 + text.size()) == 0;
}

// The first two bytes of own are the length prefix, so a name of 18 characters is given a room of
// 20.
bool Text::piece(const char* fixed, std::size_t n) {
    char own[2 + 518];
    if (n > sizeof own - 2) return *ier_ = 1, false;
    return dbc2vf(own, fixed, ier_, 2 + n, n) == 0 && dbc2ae(var_, own, ier_, room_, 2 + n) == 0;
}

bool Text::append(const char* var, std::size_t room) { return dbc2ae(var_, var, ier_, room_, room) == 0; }

bool Text::close(char* fixed) { return dbc2fv(fixed, var_, ier_, kText, room_) == 0 && *ier_ == 0; }

}  // namespace pdqry
