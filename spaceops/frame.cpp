// The module's named areas, the pieces of its statements, and its roll-back entry.
#include "spaceops/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "spaceops/spaceops.h"

namespace spaceops {

Areas& areas() noexcept {
    static Areas* a = [] {
        Areas* p = host::arena_new<Areas>("SPACEOPS areas");
        std::memset(p->dmcord, ' ', sizeof p->dmcord);
        return p;
    }();
    return *a;
}

std::string hex(const char* id) {
    char text[19];
    dbchhx(id, text, 8, sizeof text);
    return std::string(text, sizeof text);
}

std::string e19(double v) {
    if (!std::isfinite(v)) v = 0.0;
    char digits[32];
    // Twelve significant digits, rounded once; the form 0.d1...d12 moves the exponent by one.
    std::snprintf(digits, sizeof digits, "%.11E", std::fabs(v));
    int exponent = std::atoi(std::strchr(digits, 'E') + 1) + 1;
    std::string mantissa{digits[0]};
    mantissa.append(digits + 2, 11);
    if (v == 0.0) exponent = 0;
    char out[40];
    std::snprintf(out, sizeof out, "%s0.%sE%c%02d", v < 0 ? "-" : "", mantissa.c_str(), exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    std::string s(out);
    return s.size() < 19 ? std::string(19 - s.size(), ' ') + s : s;
}

std::string fixed(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

void put(char* buffer, std::size_t n, std::string_view text) { host::copy_out(text, buffer, n); }

bool refused(std::string_view text, int* ier, std::string_view shown) {
    const int len = int(text.size());
    int cls = 0, sig = 0, err = 0;
    if (crktst(text.data(), &len, &cls, &sig, &err, text.size()) == 0 && err == 0) return false;
    refuse(err, shown.empty() ? text : shown, ier);
    return true;
}

void refuse(int check, std::string_view shown, int* ier) {
    *ier = kRefused;
    const int one = 1, zero = 0;
    const int shown_len = int(shown.size());
    guepar(ier, &one, &check, &zero, nullptr, &one, &shown_len, shown.data(), shown.size());
}

void warn(int code, int* ier) {
    *ier = host::post_error(code);
    gueror(ier);
    *ier = 0;
}

void set_head(qdb::Sqlda* da, int entries) {
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(entries));
    da->sqln = std::int16_t(entries);
    da->sqld = std::int16_t(entries);
}

void set_entry(qdb::Sqlda* da, int i, int type, int length, const void* data, const void* indicator,
               std::string_view name) {
    qdb::SqlVar& v = da->var[i];
    v.sqltype = std::int16_t(type);
    v.sqllen = std::int16_t(length);
    host::A32 a = 0;
    dbaddr(data, &a);
    v.sqldata = a;
    a = 0;
    if (indicator) dbaddr(indicator, &a);
    v.sqlind = a;
    v.namelen = std::int16_t(std::min(name.size(), qdb::kSqlNameLen));
    host::copy_out(name, v.name, qdb::kSqlNameLen);
}

Declared declared(std::string_view key, std::size_t size) {
    Declared d;
    const int key_len = int(key.size()), cap = int(size);
    std::string value(size, ' ');
    int ier = 0;
    d.ok = g7aquv(key.data(), &key_len, "STRING", value.data(), &cap, &d.len, &ier, key.size(), 6, value.size()) == 0;
    if (!d.ok) d.len = 0;
    d.text = value.substr(0, std::size_t(std::clamp(d.len, 0, cap)));
    return d;
}

bool declared_true(std::string_view key, bool fallback) {
    const int key_len = int(key.size()), cap = 4;
    unsigned char value[4] = {};
    int len = 0, ier = 0;
    if (g7aquv(key.data(), &key_len, "LOGICAL", reinterpret_cast<char*>(value), &cap, &len, &ier, key.size(), 7, 4))
        return fallback;
    return (value[0] | value[1] | value[2] | value[3]) != 0;
}

bool read_element(int stack, int i, void* element, int* ier) { return gusrea(&stack, &i, element, ier) == 0; }

bool sized(int stack, int size, int* ier) {
    int have = 0, count = 0;
    if (gusinf(&stack, &have, &count, ier)) return false;
    if (have != size) {
        *ier = kRefused;
        const int one = 1, zero = 0;
        guepar(ier, &one, &have, &zero, nullptr, &zero, &zero, nullptr, 0);
        return false;
    }
    return true;
}

bool read_sized(int stack, int i, void* element, int size, int* ier) {
    return sized(stack, size, ier) && read_element(stack, i, element, ier);
}

bool free_stacks(int* stacks, int n, int* ier) {
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        if (stacks[i] == 0) continue;
        if (gusend(&stacks[i], ier)) ok = false;
        stacks[i] = 0;
    }
    return ok;
}

}  // namespace spaceops

extern "C" int csbrbk() {
    int ier = 0;
    spaceops::dmbrw(&ier);
    return 0;
}

namespace spaceops {

KeyInput::KeyInput(std::initializer_list<std::pair<std::string_view, const char*>> keys) {
    const int n = int(keys.size());
    const std::size_t head = qdb::sqlda_size(n);
    size_ = head;
    at_ = host::arena_alloc(head + 8 * keys.size());
    if (!at_) host::trap("SPACEOPS key descriptor");
    auto* base = host::ptr_as<unsigned char>(at_);
    qdb::Sqlda* da = sqlda(base);
    set_head(da, n);
    int i = 0;
    for (const auto& [name, id] : keys) {
        unsigned char* value = base + head + 8 * std::size_t(i);
        std::memcpy(value, id, 8);
        set_entry(da, i, qdb::kChar, 8, value, nullptr, name);
        ++i;
    }
}
KeyInput::~KeyInput() { host::arena_free(at_); }
const char* KeyInput::area() const noexcept { return host::ptr_as<const char>(at_); }

bool read_double(int stack, int i, double* v, int* ier) {
    // A column of another width is no double: reading it would run past the value.
    unsigned char b[8];
    if (!read_sized(stack, i, b, 8, ier)) return false;
    *v = host::load_be_f64(b);
    return true;
}

bool read_indicator(int stack, int i, int* v, int* ier) {
    unsigned char b[4];
    if (!read_element(stack, i, b, ier)) return false;
    *v = std::int32_t(host::load_be32(b));
    return true;
}

bool take_six(int* values, int* indicators, double* out, bool* any_null, int* ier) {
    *any_null = false;
    bool ok = true;
    for (int k = 0; k < 6 && ok; ++k) {
        int ind = 0;
        ok = read_double(values[k], 1, &out[k], ier) && read_indicator(indicators[k], 1, &ind, ier);
        if (ind == -1) *any_null = true;
    }
    int own = 0;
    const bool freed = free_stacks(values, 6, ok ? ier : &own) && free_stacks(indicators, 6, ok ? ier : &own);
    return ok && freed;
}

}  // namespace spaceops
