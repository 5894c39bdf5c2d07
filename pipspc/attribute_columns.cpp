// A column of a panel list written back into the attribute table of an object.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// The width of a text column that the object's table does not hold yet, from its class's
// definition; other types keep the width they were given.
int unheld_text_width(int object, const char* attribute, const char* column, int* width, int* ier) {
    const int one = 1;
    pipspc::Code8 cls, kind;
    const pipspc::Code8 setup("SETUP");
    char type[8];
    int count = 0;
    // The order matters: gj0erx delivers the class that gj0pig is given, and gj0art then delivers
    // the type of the column.
    if (gj0erx(&one, &object, cls.data(), kind.data(), ier, cls.size(), kind.size()) ||
        gj0pig(cls.data(), attribute, setup.data(), ier, cls.size(), 8, setup.size()) ||
        gj0art(attribute, column, type, &count, ier, 8, 8, sizeof type))
        return host::kFailed;
    // Anything but a C type leaves the width as the caller set it.
    if (type[0] != 'C') return host::kOk;
    int n = 0;
    // The digits behind the C are the width: C12 gives 1, then 12. Reading stops at the first
    // other character.
    for (std::size_t i = 1; i < sizeof type && type[i] >= '0' && type[i] <= '9'; ++i) n = n * 10 + (type[i] - '0');
    // A type without digits, or with 0, also keeps the given width.
    if (n > 0) *width = n;
    return host::kOk;
}

// The column's values laid out as the host's tables take them: texts of the column's own width,
// reals big-endian.
int layout(int object, const char* attribute, const char* column, int lines, const char* texts, const double* reals,
           std::size_t text_len, std::vector<unsigned char>* out, int* ier) {
    out->clear();
    // A non-null reals pointer decides the path; texts and text_len are then not used.
    if (reals) {
        out->resize(std::size_t(lines) * 8);
        for (int i = 0; i < lines; ++i) host::store_be_f64(out->data() + std::size_t(i) * 8, reals[i]);
        return host::kOk;
    }
    const int one = 1;
    pipspc::OwnedList held;
    if (gtbrae(&one, &object, attribute, column, held.out(), ier, 8, 8)) return host::kFailed;
    int width = int(text_len), count = 0;
    // A column already in the table dictates the width through its list. Only without such a list
    // is the class's definition asked.
    if (held.get() > 0) {
        if (gusinf(held.ptr(), &width, &count, ier)) return host::kFailed;
    } else if (unheld_text_width(object, attribute, column, &width, ier)) {
        return host::kFailed;
    }
    // Filled with blanks first, so shorter texts end up padded. Source rows are text_len apart and
    // target rows width apart: with 10 and 4 each text is cut to 4, with 4 and 10 each gets 6
    // blanks.
    out->assign(std::size_t(lines) * std::size_t(width), ' ');
    for (int i = 0; i < lines; ++i)
        std::copy_n(texts + std::size_t(i) * text_len, std::min(text_len, std::size_t(width)),
                    out->begin() + long(std::size_t(i) * std::size_t(width)));
    return host::kOk;
}

// Adds (mode 1) or replaces the column's values: deleted and added anew when the row count
// changes, overwritten in place when it stays.
int write_column(int mode, int object, const char* attribute, const char* column, int lines, const char* texts,
                 const double* reals, std::size_t text_len, int* ier) {
    const int one = 1, kind = 0;
    // Refused before anything is deleted.
    if (lines < 0) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {lines}));
    std::vector<unsigned char> values;
    // Must come before any deletion: the width is taken from the column still held, and a failure
    // here leaves the table untouched.
    if (layout(object, attribute, column, lines, texts, reals, text_len, &values, ier)) return host::kFailed;
    // Adding does not look at the rows already there.
    if (mode == 1) return gtbaae(&one, &object, &kind, attribute, column, &lines, values.data(), ier, 8, 8);
    int rows = 0;
    const host::Fixed<8> blank;
    if (gj0anj(&one, &object, attribute, blank.data(), &rows, ier, 8, 8)) return host::kFailed;
    // With 3 rows held, 5 new ones mean delete and add, while 3 new ones are overwritten in place.
    if (rows != lines) {
        if (gtbdae(&one, &object, &kind, attribute, column, &lines, ier, 8, 8)) return host::kFailed;
        return gtbaae(&one, &object, &kind, attribute, column, &lines, values.data(), ier, 8, 8);
    }
    return gtbmae(&one, &object, &kind, attribute, column, &lines, values.data(), ier, 8, 8);
}

}  // namespace

extern "C" {

// Copies a text column of a panel list into the caller's array, then writes that part of the array
// to the table. The table is touched only after all rows were read; a failure midway leaves the
// array partly filled.
int ptbsat(const int* mode, const int* object, const char* attribute, const char* column, const int* lines,
           char* texts, const int* first, const int* panel, const int* list, const int* list_column, int* ier,
           std::size_t attribute_len, std::size_t column_len, std::size_t texts_len) {
    *ier = 0;
    const pipspc::Code8 att(host::CharArg(attribute, attribute_len).raw());
    const pipspc::Code8 col(host::CharArg(column, column_len).raw());
    const host::Fixed<8> key;
    for (int r = 1; r <= *lines; ++r) {
        // *first counts elements from 0 and rows count from 1: with *first 2, row 1 goes to texts
        // element 2.
        char* element = texts + std::size_t(*first + r - 1) * texts_len;
        // Blanked first so that no earlier text remains behind a shorter one.
        host::pad(element, texts_len);
        if (pu9clg1(panel, list, list_column, &r, element, key.data(), ier, texts_len, key.size())) return host::kFailed;
    }
    return write_column(*mode, *object, att.data(), col.data(), *lines, texts + std::size_t(*first) * texts_len,
                        nullptr, texts_len, ier);
}

// The counterpart of ptbsat for reals: the values are fetched by the name of the list column, row
// by row, before the table is written.
int ptbsar(const int* mode, const int* object, const char* attribute, const char* column, const int* lines,
           double* reals, const int* first, const int* panel, const int* list, const int* list_column, int* ier,
           std::size_t attribute_len, std::size_t column_len) {
    *ier = 0;
    const pipspc::Code8 att(host::CharArg(attribute, attribute_len).raw());
    const pipspc::Code8 col(host::CharArg(column, column_len).raw());
    char names[5 * 8], value[8];
    if (pu9nxl(panel, list, names, ier, sizeof names)) return host::kFailed;
    // Needs the names just delivered by pu9nxl; value then holds the 8-character name that both
    // calls in the loop use.
    if (pu9nxc(names, list_column, value, ier, 8, sizeof value)) return host::kFailed;
    const int eight = 8;
    for (int r = 1; r <= *lines; ++r) {
        // Sets the row for the read that follows, so the two calls must stay in this order.
        if (pu7pvp(value, &eight, &r, ier, sizeof value)) return host::kFailed;
        if (pu7gvr1(value, &eight, &reals[*first + r - 1], ier, sizeof value)) return host::kFailed;
    }
    // The sign of the mode is dropped here, so -1 adds just as 1 does. The text length is 0
    // because the real path never uses it.
    return write_column(std::abs(*mode), *object, att.data(), col.data(), *lines, nullptr, reals + *first, 0, ier);
}

}  // extern "C"
