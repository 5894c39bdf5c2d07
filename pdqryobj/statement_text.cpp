#include "pdqryobj/statement_text.h"

#include <cstring>

#include "host/binder/binder.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"

namespace {

const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};

constexpr std::size_t kText = 4096;

}  // namespace

namespace pdqry {

bool Text::open(const char* fixed, std::size_t n) { return dbc2vf(var_, fixed, ier_, room_, n) == 0; }

bool Text::constant(std::string_view text) {
    char literal[2 + 64];
    if (text.size() > sizeof literal - 2) return *ier_ = 1, false;
    std::memcpy(literal, "0 ", 2);
    std::memcpy(literal + 2, text.data(), text.size());
    return dbc2ae(var_, literal, ier_, room_, 2 + text.size()) == 0;
}

bool Text::piece(const char* fixed, std::size_t n) {
    char own[2 + 518];
    if (n > sizeof own - 2) return *ier_ = 1, false;
    return dbc2vf(own, fixed, ier_, 2 + n, n) == 0 && dbc2ae(var_, own, ier_, room_, 2 + n) == 0;
}

bool Text::append(const char* var, std::size_t room) { return dbc2ae(var_, var, ier_, room_, room) == 0; }

bool Text::close(char* fixed) { return dbc2fv(fixed, var_, ier_, kText, room_) == 0 && *ier_ == 0; }

}  // namespace pdqry
