// The rows and column headings of a formatted cursor as lines of text: the columns side by side in
// fields of fixed width, numbers on the right of their field, texts on the left.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/formatted_cursor.h"
#include "pdsqlcor/number_formats.h"
#include "pdsqlcor/pdsqlcor.h"
#include "host/dbdriver/sqlda.h"

namespace pdsql {

namespace {

constexpr int kUnknownType = -4;
constexpr int kBadString = 16410;
constexpr std::size_t kFetchLen = 900, kCheckedBytes = 3000;

qdb::Sqlda* slot_da(int icurs) { return static_cast<qdb::Sqlda*>(slot_descriptor(icurs)); }

// A column's place on a line: its type row, data width W and field width C.
struct Layout {
    int row, w, c;
    bool numeric;
};
Layout layout(const qdb::SqlVar& v) {
    const TypeTable& t = type_table();
    const int row = type_row(v.sqltype);
    if (row < 0) return {-1, 0, 0, false};
    const std::string_view sn = host::rtrim({t.short_name[row], 3});
    const bool chars = sn == "C" || sn == "VC" || sn == "DAT" || sn == "TIM" || sn == "TMS";
    // A caller's descriptor may hold a negative length: such a field is empty.
    const int w = chars ? std::max(int(v.sqllen), 0) : int(t.width[row]);
    const int c = t.width_rule == 1 ? w : std::max(w, int(v.namelen));
    return {row, w, c, v.sqltype >= 480};
}

// A double-byte aware copy onto the line; false (16410 attached) when it fails.
bool copy_onto(const char* from, int n, char* to) {
    if (n <= 0) return true;
    int moved = 0, err = 0;
    if (crkcop(from, &n, to, &moved, &err, std::size_t(n), std::size_t(n)) || err) {
        host::post_error(kBadString, {}, {err});
        return false;
    }
    return true;
}

// The value text of a column into its field at line + p.
enum class Put { done, stop };
Put put_value(const qdb::SqlVar& v, const Layout& l, char* line, int p) {
    const TypeTable& t = type_table();
    const std::string_view sn = host::rtrim({t.short_name[l.row], 3});
    const std::string_view format(t.format[l.row], 14);
    const unsigned char* data = host::ptr_as<const unsigned char>(v.sqldata);
    char* field_end = line + p + l.c;  // one past the field
    if (sn == "I4" || sn == "I2") {
        const long long value =
            sn == "I4" ? std::int32_t(host::load_be32(data)) : std::int16_t(host::load_be16(data));
        const std::string s = format_integer(format, value, l.w);
        std::memcpy(field_end - l.w, s.data(), std::size_t(l.w));
    } else if (sn == "R8") {
        double value = 0;
        if (v.sqllen == 4) {
            const std::uint32_t b = host::load_be32(data);
            float f;
            std::memcpy(&f, &b, 4);
            value = f;
        } else {
            const std::uint64_t b = host::load_be64(data);
            std::memcpy(&value, &b, 8);
        }
        const std::string s = format_real(format, value, l.w);
        std::memcpy(field_end - l.w, s.data(), std::size_t(l.w));
    } else if (sn == "DE") {
        char text[17];
        if (decimal_text(data, v.sqllen, text) != 0) return Put::stop;
        std::memcpy(field_end - l.w, text, std::size_t(std::min(l.w, 17)));
    } else if (sn == "VC") {
        const int n = std::clamp<int>(host::load_be16(data), 0, 32767);
        const bool marked = v.name[qdb::kSqlNameLen - 1] == 'T' && n >= l.w;
        const int shown = std::min(n, l.w) - (marked ? 1 : 0);
        if (!copy_onto(reinterpret_cast<const char*>(data) + 2, shown, line + p)) return Put::stop;
        if (marked && l.w > 0) line[p + l.w - 1] = '>';
    } else {
        const bool marked = v.name[qdb::kSqlNameLen - 1] == 'T';
        if (!copy_onto(reinterpret_cast<const char*>(data), l.w - (marked ? 1 : 0), line + p)) return Put::stop;
        if (marked && l.w > 0) line[p + l.w - 1] = '>';
    }
    return Put::done;
}

int write_row(qdb::Sqlda* da, int linelen, char* line) {
    if (da->sqln < da->sqld) return -2;
    if (da->sqld == 0) return -3;
    const int sep = type_table().separator_len;
    int p = 0;
    for (int i = 0; i < da->sqld; ++i) {
        qdb::SqlVar& v = da->var[i];
        host::be_i16* ind = v.sqltype % 2 != 0 ? host::ptr_as<host::be_i16>(v.sqlind) : nullptr;
        const Layout l = layout(v);
        if (l.row < 0) return kUnknownType;
        if (p + l.c > linelen) return 0;
        if (ind && *ind == -1) {
            *ind = 0;
            line[l.numeric ? p + l.c - 1 : p] = '?';
        } else if (put_value(v, l, line, p) == Put::stop) {
            return 0;
        }
        p += l.c;
        if (p + sep > linelen) return 0;
        if (i + 1 < da->sqld) p += sep;
    }
    return 0;
}

// The headings, or with names null the layout alone.
int write_headings(const qdb::Sqlda* da, int linelen, char* names, int maxpos, int* ncol, int* posn) {
    *ncol = da->sqld;
    const int sep = type_table().separator_len;
    int p = 0, e = 0;
    for (int k = 1; k <= da->sqld; ++k) {
        const qdb::SqlVar& v = da->var[k - 1];
        const Layout l = layout(v);
        if (l.row < 0) {
            e = kUnknownType;
            break;
        }
        if (p + l.c > linelen) break;
        if (posn && k <= maxpos) posn[k - 1] = p + 1;
        int nl = std::clamp<int>(v.namelen, 0, int(qdb::kSqlNameLen));
        if (type_table().width_rule == 1 && nl > l.w) nl = l.w;
        if (names && !copy_onto(v.name, nl, names + (l.numeric ? p + l.c - nl : p))) return 0;
        p += l.c;
        if (p + sep > linelen) break;
        if (k < da->sqld) p += sep;
    }
    if (posn && *ncol >= 0 && *ncol < maxpos) posn[*ncol] = p + 1;
    return e;
}

int line_length(const int* linelen, std::size_t declared) {
    return std::clamp(*linelen, 0, int(std::min<std::size_t>(declared, 32767)));
}

}  // namespace

int decimal_text(const unsigned char* data, int length, char* text) {
    const std::int16_t precision = std::int16_t(std::uint16_t(length) / 256),
                       scale = std::int16_t(std::uint16_t(length) % 256);
    unsigned char packed[8] = {};
    const int n = std::clamp((precision + 2) / 2, 0, 8);
    std::memcpy(packed + 8 - n, data, std::size_t(n));
    std::int32_t e = 0;
    dbdech(packed, &precision, &scale, text, &e, 17);
    return e;
}

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dbfoda(void* sqlda, const int* linelen, char* line, int* ier, std::size_t line_len) {
    const int n = line_length(linelen, line_len);
    std::memset(line, ' ', std::size_t(n));
    const int e = write_row(static_cast<qdb::Sqlda*>(sqlda), n, line);
    if (e != 0) *ier = e;
    else *ier = 0;
    return 0;
}

int dbfofe(const int* icurs, const int* linelen, char* line, int* ier, void* dbca, std::size_t line_len) {
    *ier = 0;
    std::memset(line, ' ', line_len);
    int mode = 0;
    char name[8];
    dmexqu(&mode, name, sizeof name);
    if ((*ier = slot_state(icurs)) != 0) return 0;
    char text[kFetchLen];
    std::memset(text, ' ', sizeof text);
    const std::string s = "FETCH " + slot_name("CURS", *icurs) + " USING DESCRIPTOR :" + slot_name("SQLD", *icurs);
    std::memcpy(text, s.data(), s.size());
    const int r = mode != 0 ? dmexc(text, dbca, sizeof text) : dmexec(text, dbca, sizeof text);
    if (r == 1) return *ier = 1, 0;
    if (r == 2) return *ier = 100, 0;
    int e = 0;
    dbfoda(slot_da(*icurs), linelen, line, &e, line_len);
    *ier = e == -2 ? -21 : e == -3 ? -22 : e == -4 ? -23 : e;
    return 0;
}

int dbfoco(const void* sqlda, const int* linelen, char* names, const int* maxpos, int* ncol, int* posn, int* ier,
           std::size_t names_len) {
    *ier = write_headings(static_cast<const qdb::Sqlda*>(sqlda), line_length(linelen, names_len), names, *maxpos,
                          ncol, posn);
    return 0;
}

int dbfonm(const int* icurs, const int* linelen, char* names, const int* maxpos, int* ncol, int* posn, int* ier,
           std::size_t names_len) {
    std::memset(names, ' ', std::size_t(line_length(linelen, names_len)));
    if ((*ier = slot_state(icurs)) != 0) return 0;
    return dbfoco(slot_da(*icurs), linelen, names, maxpos, ncol, posn, ier, names_len);
}

int dbfof2(const void* sqlda, const int* linelen, char* line, int* ier, std::size_t line_len) {
    std::memset(line, ' ', std::size_t(line_length(linelen, line_len)));
    // The area is read as a text of 3,000 bytes: the entries past it read as blanks.
    static unsigned char area[qdb::sqlda_size(kCursorEntries)];
    std::memset(area, ' ', sizeof area);
    std::memcpy(area, sqlda, kCheckedBytes);
    int ncol = 0;
    *ier = write_headings(reinterpret_cast<const qdb::Sqlda*>(area), line_length(linelen, line_len), nullptr, 0, &ncol,
                          nullptr);
    return 0;
}

int dbfofi(const int* icurs, const int* linelen, char* line, int* ier, std::size_t line_len) {
    *ier = 0;
    std::memset(line, ' ', std::size_t(line_length(linelen, line_len)));
    if ((*ier = slot_state(icurs)) != 0) return 1;
    dbfof2(slot_da(*icurs), linelen, line, ier, line_len);
    return *ier != 0;
}

}  // extern "C"
