// Small services the data-management modules call directly: a packed-decimal column value as
// display text, the column and value lists of an INSERT they build, and the owner and table of
// the describe service's system tables. None keeps state between calls.
#include <cstdint>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace {

const host::Bound<int(char*, char*, std::size_t, std::size_t)> dbcsti{"HM115", "DBCSTI"};

// Appends a fixed text without its trailing blanks, then a comma, to a list through a work
// VARCHAR of the given declared size. What does not fit is cut (the comma first); only a
// VARCHAR with a negative stored length is refused: its code, else 0.
template <std::size_t Work>
int append_item(char* list, std::size_t list_len, const char* item, std::size_t item_len) {
    char work[Work];
    int code = 0;
    orc2vf(work, item, &code, Work, item_len);
    orc2ae(work, "0 ,", &code, Work, 3);
    if (code < 0) return code;
    orc2ae(list, work, &code, list_len, Work);
    return code < 0 ? code : 0;
}

}  // namespace

extern "C" {

int dbdech(const unsigned char* value, const std::int16_t* precision, const std::int16_t* scale, char* text,
           std::int32_t* ier, std::size_t text_len) {
    *ier = 0;
    const std::size_t width = text_len < 17 ? text_len : 17;
    std::memset(text, ' ', width);
    const int p = *precision, s = *scale;
    if (p < 0 || s < 0) return host::fail(ier, -1);
    if (p > 15) return host::fail(ier, -2);
    if (s > p) return host::fail(ier, -3);
    // Sixteen half-bytes: fifteen digits, then the sign; no digit is validated.
    static constexpr char kHex[] = "0123456789ABCDEF";
    char digit[17];
    for (int i = 0; i < 8; ++i) {
        digit[1 + 2 * i] = kHex[value[i] >> 4];
        digit[2 + 2 * i] = kHex[value[i] & 15];
    }
    const int sign = value[7] & 15;
    const bool negative = (sign & 1) && (sign & 7) != 7;
    char out[18];  // 1-based positions 1..17
    std::memset(out, ' ', sizeof out);
    for (int k = 18 - s; k <= 17; ++k) out[k] = digit[k - 2];
    out[17 - s] = '.';
    for (int k = 17 - p; k <= 16 - s; ++k) out[k] = digit[k - 1];
    out[16 - p] = negative ? '-' : '+';
    std::memcpy(text, out + 1, width);
    return 0;
}

int dbgcsg(char* columns, const char* column, char* values, const char* value, qdb::Dbca* dbca,
           std::size_t columns_len, std::size_t column_len, std::size_t values_len, std::size_t value_len) {
    dbca->dbcod = 0;
    int code = append_item<30>(columns, columns_len, column, column_len);
    if (code == 0) code = append_item<278>(values, values_len, value, value_len);
    if (code == 0) return 0;
    dbca->dbcod = code;
    return 1;
}

int dbcsta(char* owner, char* table, std::size_t owner_len, std::size_t table_len) {
    char o[8], t[18];
    std::memset(o, ' ', sizeof o);
    std::memset(t, ' ', sizeof t);
    dbcsti(o, t, sizeof o, sizeof t);
    host::CharOut(owner, owner_len).assign(std::string_view(o, sizeof o));
    host::CharOut(table, table_len).assign(std::string_view(t, sizeof t));
    return 0;
}

}  // extern "C"
