// Overwriting and emptying one column of an object's attribute table (HM031) and counting its
// rows (HM172).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"

namespace {

namespace objects = host::objects;

// The column of a table, copied so that it can be written back whole.
int column_of(const char* routine, int model, int object, const char* attribute, const char* column,
              objects::TableColumn* out, int* ier, std::size_t attribute_len, std::size_t column_len) {
    const host::CharArg att(attribute, attribute_len), col(column, column_len);
    // The journal is entered under the calling routine's name, with "attribute.column" as its
    // detail, before the table is looked up. An error it returns ends the call with nothing read.
    if (int e = host::journal::enter(routine, std::string(att.text()) + "." + std::string(col.text())))
        return host::fail(ier, e);
    const auto* t = objects::table(model, object, att.text());
    if (t)
        for (const objects::TableColumn& c : *t)
            if (host::equal(c.name, col.text())) {
                *out = c;
                // *ier is not touched on success, so the callers set it to 0 before they call.
                return host::kOk;
            }
    // A missing table and a missing column end here alike, with both names in the message.
    return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {att.text(), col.text()}));
}

// Value i of an array laid out as the column's type: big-endian reals and integers, texts of the
// column's width.
objects::Value value_at(const objects::TableColumn& c, const void* values, int i) {
    // Values lie packed one after another, so the column's width is also the step between them: in
    // a text column of width 8, value 2 (the third) starts at byte 16.
    const std::size_t width = objects::column_width(c.type);
    const auto* base = static_cast<const unsigned char*>(values) + std::size_t(i) * width;
    if (c.type == "R") return host::load_be_f64(base);
    // The word passes through a signed 32-bit type before it is widened, so that FFFFFFFF becomes
    // -1 and not 4294967295.
    if (c.type == "I") return std::int64_t(std::int32_t(host::load_be32(base)));
    // The padding at the end is cut off, so "W8" in a field of 8 is held as two characters. Blanks
    // in front are part of the value and stay.
    return std::string(host::rtrim(std::string_view(reinterpret_cast<const char*>(base), width)));
}

// Accepts 0 to 100000. gtbmae puts its first row through the same check, which bounds the column
// it may grow: at most 99999 rows before the range plus 100000 in it.
int count_ok(const int* count, int* ier) {
    if (*count < 0 || *count > 100000) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*count}));
    return host::kOk;
}

}  // namespace

extern "C" {

int gtbmae(const int* model, const int* object, const int* first, const char* attribute, const char* column,
           const int* count, const void* values, int* ier, std::size_t attribute_len, std::size_t column_len) {
    *ier = 0;
    objects::TableColumn c;
    // The tests run in this order and stop at the first failure, each having filled *ier itself.
    // Up to here only the copy c exists, so a refused call leaves the table as it was.
    if (column_of("GTBMAE", *model, *object, attribute, column, &c, ier, attribute_len, column_len) ||
        count_ok(count, ier) || count_ok(first, ier))
        return host::kFailed;
    // From row first on (0 as 1).
    const std::size_t from = std::size_t(std::max(*first, 1) - 1);
    // The column grows when needed and is never shortened. With 3 rows held, first 5 and count 2,
    // from is 4 and the size becomes 6; row 4, which nobody wrote, holds a default value.
    if (c.values.size() < from + std::size_t(*count)) c.values.resize(from + std::size_t(*count));
    for (int i = 0; i < *count; ++i) c.values[from + std::size_t(i)] = value_at(c, values, i);
    // The whole column goes back, so rows outside the written range keep the values copied from
    // the table.
    objects::set_table_column(*model, *object, host::CharArg(attribute, attribute_len).text(), std::move(c));
    return host::kOk;
}

int gtbdae(const int* model, const int* object, const int* first, const char* attribute, const char* column,
           const int* count, int* ier, std::size_t attribute_len, std::size_t column_len) {
    *ier = 0;
    objects::TableColumn c;
    if (column_of("GTBDAE", *model, *object, attribute, column, &c, ier, attribute_len, column_len))
        return host::kFailed;
    // first 0 empties the column; otherwise count rows (at least one) go from row first on.
    if (*first <= 0) {
        // count is not looked at in this case.
        c.values.clear();
    } else if (std::size_t(*first) <= c.values.size()) {
        // Reached only when row first exists. A first row beyond the end removes nothing, and the
        // call still succeeds.
        const std::size_t from = std::size_t(*first - 1);
        // The range is cut at the end of the column: with 5 rows, first 4 and count 10, from is 3
        // and n is 2. A count of 0 or less removes one row.
        const std::size_t n = std::min(c.values.size() - from, std::size_t(std::max(*count, 1)));
        c.values.erase(c.values.begin() + std::ptrdiff_t(from), c.values.begin() + std::ptrdiff_t(from + n));
    }
    objects::set_table_column(*model, *object, host::CharArg(attribute, attribute_len).text(), std::move(c));
    return host::kOk;
}

int gj0anj(const int* model, const int* object, const char* attribute, const char* /*name*/, int* rows, int* ier,
           std::size_t attribute_len, std::size_t /*name_len*/) {
    *rows = 0;
    const host::CharArg att(attribute, attribute_len);
    if (int e = host::journal::enter("GJ0ANJ", att.str())) return host::fail(ier, e);
    // Columns are written and emptied one at a time and may differ in length, so the longest one
    // gives the number of rows. An object without the table has 0 rows, which is not an error.
    if (const auto* t = objects::table(*model, *object, att.text()))
        for (const objects::TableColumn& c : *t) *rows = std::max(*rows, int(c.values.size()));
    return host::succeed(ier);
}

}  // extern "C"
