// One column value as text, with the built-in formats or those of the type table, and the type
// table set from the session's display settings.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/formatted_cursor.h"
#include "pdsqlcor/number_formats.h"
#include "pdsqlcor/pdsqlcor.h"

namespace pdsql {

namespace {

// Turns one column value in the host's big-endian form into text. dbfojj first settles a short
// type name, a format and a width, from the built-in list in mode 0 and from the shared type table
// otherwise, and then converts by the short name alone. dbfoi2 prepares that table: it runs dbfoin
// and then lays the session's display settings over it, so its work shows in modes other than 0.
constexpr int kUnknownType = -4, kBadString = 16410;
constexpr std::size_t kText = 256;
constexpr int kGlobal = 2;

struct Builtin {
    int code;
    const char* short_name;
    int width;  // -1: the value's length
    const char* format;
};
// Only even codes are listed, since the lookup clears the lowest bit first: 497, the nullable form
// of 496, also finds I4.
constexpr Builtin kBuiltin[] = {
    {496, "I4", 11, "(I11)"}, {500, "I2", 6, "(I6)"},  {484, "DE", 17, ""}, {480, "R8", 12, "(SS,E12.5)"},
    {452, "C", -1, ""},       {448, "VC", -1, ""},     {384, "DAT", -1, ""}, {388, "TIM", -1, ""},
    {392, "TMS", -1, ""},
};

// Posts the string error with the inner routine's code as its parameter, and returns 1 so that
// callers can return it directly.
int failed(int* ier, int code) {
    *ier = host::post_error(kBadString, {}, {code});
    return 1;
}

// A session setting as plain text of 30 characters.
enum class Setting { unset, set, failed };
// Separates a setting that is not there, which is harmless, from a conversion that failed, which
// also calls dberab. The caller's 30 characters may be used only when the result is set. Names are
// cut or blank-padded to 18.
Setting setting(std::string_view name, char* value30) {
    char vname[20], value[30];
    int e = 0;
    char fixed[18];
    std::memset(fixed, ' ', sizeof fixed);
    std::memcpy(fixed, name.data(), std::min(name.size(), sizeof fixed));
    if (dbc2vf(vname, fixed, &e, sizeof vname, sizeof fixed) || e) return dberab(), Setting::failed;
    int ier = 0;
    if (dmparr(&kGlobal, vname, value, &ier, sizeof vname, sizeof value) || ier) return Setting::unset;
    int code = 0;
    if (dbc2fv(value30, value, &code, 30, sizeof value) || code < 0) return dberab(), Setting::failed;
    return Setting::set;
}

// A width read from the first two characters, blanks ignored; 0 when they are no number.
int two_digit_width(const char* v) {
    int w = 0, digits = 0;
    for (int i = 0; i < 2; ++i) {
        if (v[i] == ' ') continue;
        if (v[i] < '0' || v[i] > '9') return 0;
        w = w * 10 + (v[i] - '0');
        ++digits;
    }
    return digits ? w : 0;
}

// False when a conversion failed: the settings after it are not applied.
bool apply(int first_row, const char* len_name, const char* fmt_name) {
    char len[30], fmt[30];
    // Both settings are fetched before the table is touched, so a width without a format, or the
    // reverse, changes nothing.
    if (const Setting s = setting(len_name, len); s != Setting::set) return s == Setting::unset;
    const int w = two_digit_width(len);
    if (const Setting s = setting(fmt_name, fmt); s != Setting::set) return s == Setting::unset;
    // A width that is no number leaves the rows as they were.
    if (w < 1) return true;
    TypeTable& t = type_table();
    // A setting covers two neighbouring rows. Of the 30 characters of format text, the first 14
    // fit the table.
    for (int r = first_row; r < first_row + 2; ++r) {
        t.width[r] = w;
        std::memcpy(t.format[r], fmt, 14);
    }
    return true;
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dbfojj(const int* mode, const std::int16_t* type, const std::int16_t* len, const std::int16_t* ind,
           const void* data, int* outlen, char* text, int* ier, std::size_t text_len) {
    const std::size_t room = std::min(text_len, kText);
    std::memset(text, ' ', room);
    *outlen = 33;
    std::string_view sn, format;
    int w = 0;
    if (*mode == 0) {
        // If no entry matches, sn stays empty and the conversion below ends with the unknown type
        // code, unless the value is null.
        const int even = *type - (*type & 1);
        for (const Builtin& b : kBuiltin)
            if (b.code == even) {
                sn = b.short_name;
                format = b.format;
                w = b.width < 0 ? *len : b.width;
            }
    } else {
        const int row = type_row(*type);
        if (row < 0) return *ier = kUnknownType, 1;
        const TypeTable& t = type_table();
        // Table names are blank-padded to three characters; without the trim, "C  " would not
        // equal "C" below.
        sn = host::rtrim({t.short_name[row], 3});
        format = {t.format[row], 14};
        w = t.width[row];
    }
    // A null value becomes a single question mark, whatever its type, and the data is not looked
    // at.
    if (*ind == -1) {
        text[0] = '?';
        *outlen = 1;
        return *ier = 0, 0;
    }
    // The text is 256 characters: a value never writes past them.
    w = std::clamp(w, 0, int(room));
    *outlen = w;
    const auto* bytes = static_cast<const unsigned char*>(data);
    int moved = 0, err = 0;
    if (sn == "C" || sn == "DAT" || sn == "TIM" || sn == "TMS") {
        if (w > 0 && (crkcop(static_cast<const char*>(data), &w, text, &moved, &err, std::size_t(w), room) || err))
            return failed(ier, err);
    } else if (sn == "VC") {
        // The first two bytes hold the value's own length, which replaces the width. It is held to
        // 254 characters or the room in text, whichever is smaller.
        int l = std::clamp<int>(host::load_be16(bytes), 0, int(std::min<std::size_t>(room, kText - 2)));
        if (l > 0 && (crkcop(static_cast<const char*>(data) + 2, &l, text, &moved, &err, std::size_t(l), room) || err))
            return failed(ier, err);
        *outlen = l;
    } else if (sn == "I4" || sn == "I2") {
        const long long v = sn == "I4" ? std::int32_t(host::load_be32(bytes)) : std::int16_t(host::load_be16(bytes));
        const std::string s = format_integer(format, v, w);
        std::memcpy(text, s.data(), s.size());
    } else if (sn == "R8") {
        const std::string s = format_real(format, host::load_be_f64(bytes), w);
        std::memcpy(text, s.data(), s.size());
    } else if (sn == "DE") {
        char out[17];
        // Always formatted into 17 characters, then cut if the caller's text is shorter.
        if (const int e = decimal_text(bytes, *len, out)) return failed(ier, e);
        std::memcpy(text, out, std::min<std::size_t>(17, room));
    } else {
        return *ier = kUnknownType, 1;
    }
    *ier = 0;
    return 0;
}

int dbfoi2() {
    dbfoin();
    char v[30];
    const Setting trunc = setting("$TRUNC_COLNAME", v);
    // A failed conversion ends the work here; the return value is 0 all the same.
    if (trunc == Setting::failed) return 0;
    if (trunc == Setting::set && v[0] == 'N') type_table().width_rule = 0;
    // Integer settings go to rows 0 and 1, float settings to rows 6 and 7. The float ones are
    // skipped if an integer setting failed to convert, but not if it was merely unset.
    if (apply(0, "$INTEGER_LEN", "$INTEGER_FMT")) apply(6, "$FLOAT_LEN", "$FLOAT_FMT");
    return 0;
}

}  // extern "C"
