// Writing one column of an object's attribute table (HM031) and counting its rows (HM172). The
// values come from the caller's array: 8-byte reals for a real column, 4-byte integers for an
// integer one, texts of the element length otherwise.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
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
    if (int e = host::journal::enter(routine, std::string(att.text()) + "." + std::string(col.text())))
        return host::fail(ier, e);
    const auto* t = objects::table(model, object, att.text());
    if (t)
        for (const objects::TableColumn& c : *t)
            if (host::equal(c.name, col.text())) {
                *out = c;
                return host::kOk;
            }
    return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {att.text(), col.text()}));
}

objects::Value value_at(const objects::TableColumn& c, const void* values, int i, std::size_t element_len) {
    const auto* base = static_cast<const char*>(values);
    if (c.type == "R") {
        double d = 0;
        std::memcpy(&d, base + std::size_t(i) * 8, 8);
        return d;
    }
    if (c.type == "I") {
        std::int32_t v = 0;
        std::memcpy(&v, base + std::size_t(i) * 4, 4);
        return std::int64_t(v);
    }
    return std::string(host::rtrim(std::string_view(base + std::size_t(i) * element_len, element_len)));
}

int count_ok(const int* count, int* ier) {
    if (*count < 0 || *count > 100000) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*count}));
    return host::kOk;
}

}  // namespace

extern "C" {

int gtbaae(const int* model, const int* object, const int* /*kind*/, const char* attribute, const char* column,
           const int* count, const void* values, int* ier, std::size_t attribute_len, std::size_t column_len,
           std::size_t element_len) {
    *ier = 0;
    objects::TableColumn c;
    if (column_of("GTBAAE", *model, *object, attribute, column, &c, ier, attribute_len, column_len) ||
        count_ok(count, ier))
        return host::kFailed;
    for (int i = 0; i < *count; ++i) c.values.push_back(value_at(c, values, i, element_len));
    objects::set_table_column(*model, *object, host::CharArg(attribute, attribute_len).text(), std::move(c));
    return host::kOk;
}

int gtbmae(const int* model, const int* object, const int* /*kind*/, const char* attribute, const char* column,
           const int* count, const void* values, int* ier, std::size_t attribute_len, std::size_t column_len,
           std::size_t element_len) {
    *ier = 0;
    objects::TableColumn c;
    if (column_of("GTBMAE", *model, *object, attribute, column, &c, ier, attribute_len, column_len) ||
        count_ok(count, ier))
        return host::kFailed;
    if (c.values.size() < std::size_t(*count)) c.values.resize(std::size_t(*count));
    for (int i = 0; i < *count; ++i) c.values[std::size_t(i)] = value_at(c, values, i, element_len);
    objects::set_table_column(*model, *object, host::CharArg(attribute, attribute_len).text(), std::move(c));
    return host::kOk;
}

int gtbdae(const int* model, const int* object, const int* /*kind*/, const char* attribute, const char* column,
           const int* /*count*/, int* ier, std::size_t attribute_len, std::size_t column_len) {
    *ier = 0;
    objects::TableColumn c;
    if (column_of("GTBDAE", *model, *object, attribute, column, &c, ier, attribute_len, column_len))
        return host::kFailed;
    c.values.clear();
    objects::set_table_column(*model, *object, host::CharArg(attribute, attribute_len).text(), std::move(c));
    return host::kOk;
}

int gj0anj(const int* model, const int* object, const char* attribute, const char* /*name*/, int* rows, int* ier,
           std::size_t attribute_len, std::size_t /*name_len*/) {
    *rows = 0;
    const host::CharArg att(attribute, attribute_len);
    if (int e = host::journal::enter("GJ0ANJ", att.str())) return host::fail(ier, e);
    if (const auto* t = objects::table(*model, *object, att.text()))
        for (const objects::TableColumn& c : *t) *rows = std::max(*rows, int(c.values.size()));
    return host::succeed(ier);
}

}  // extern "C"
