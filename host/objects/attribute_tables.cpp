// Attribute tables of plant objects, over a store of typed columns per object and attribute.
#include "host/objects/attribute_tables.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace objects = host::objects;
using host::CharArg;
using host::CharOut;

namespace {

using TableKey = std::tuple<int, int, std::string>;  // model, object, attribute

struct AttributeTables {
    std::map<TableKey, std::vector<objects::TableColumn>> tables;
    std::map<std::pair<int, int>, std::string> applications;
    // class, attribute, column -> type: what gj0art answers
    std::map<std::tuple<std::string, std::string, std::string>, std::string> schema;
    std::string prepared_class;
};

AttributeTables& attribute_tables() {
    static AttributeTables t;
    return t;
}

std::string key_text(std::string_view s) { return std::string(host::rtrim(s)); }

void learn_schema(int model, int object, const std::string& attribute, const objects::TableColumn& c) {
    if (const objects::Object* o = objects::find({model, object}))
        attribute_tables().schema[{o->cls, attribute, key_text(c.name)}] = c.type;
}

std::int64_t as_integer(const objects::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}
double as_real(const objects::Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return 0.0;
}
std::string as_text(const objects::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::get<double>(v));
    return buf;
}

char kind_of(std::string_view type) { return type.empty() ? ' ' : type.front(); }

// One value in the bytes a list of width-byte entries holds for a column of the type.
std::vector<unsigned char> value_bytes(std::string_view type, std::size_t width, const objects::Value& v) {
    std::vector<unsigned char> out(width, ' ');
    switch (kind_of(type)) {
        case 'I': host::store_be32(out.data(), static_cast<std::uint32_t>(as_integer(v))); break;
        case 'R': host::store_be_f64(out.data(), as_real(v)); break;
        default: {
            const std::string s = as_text(v);
            std::copy_n(s.begin(), std::min(s.size(), width), out.begin());
        }
    }
    return out;
}

void drop_list(int* list) {
    if (*list > 0) {
        int own = 0;
        gusend(list, &own);
    }
    *list = 0;
}

// A new list of width-byte entries; on a failure no list is left.
int new_list(std::size_t width, int* list, int* ier) {
    const int size = static_cast<int>(width);
    if (gusini(&size, list, ier)) {
        *list = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}
int push_bytes(int* list, const void* bytes, int* ier) {
    int at = 0;
    if (guspus(list, bytes, &at, ier)) {
        drop_list(list);
        return host::kFailed;
    }
    return host::kOk;
}
int column_list(const objects::TableColumn& c, std::size_t width, int* list, int* ier) {
    if (new_list(width, list, ier)) return host::kFailed;
    for (const objects::Value& v : c.values)
        if (push_bytes(list, value_bytes(c.type, width, v).data(), ier)) return host::kFailed;
    return host::succeed(ier);
}

const objects::TableColumn* find_column(const std::vector<objects::TableColumn>& t, std::string_view column) {
    for (const objects::TableColumn& c : t)
        if (host::equal(c.name, column)) return &c;
    return nullptr;
}

bool value_matches(const objects::TableColumn& c, const objects::Value& v, std::string_view key) {
    switch (kind_of(c.type)) {
        case 'I': {
            const std::string_view k = host::trim(key);
            std::int64_t n = 0;
            const auto r = std::from_chars(k.data(), k.data() + k.size(), n);
            return r.ec == std::errc() && r.ptr == k.data() + k.size() && n == as_integer(v);
        }
        case 'R': {
            const std::string k(host::trim(key));
            char* end = nullptr;
            const double d = std::strtod(k.c_str(), &end);
            return !k.empty() && end == k.c_str() + k.size() && d == as_real(v);
        }
        default: {
            std::string s = as_text(v);
            const std::size_t width = objects::column_width(c.type);
            if (s.size() > width) s.resize(width);
            return host::equal(s, key);
        }
    }
}

// The objects named among count 8-character names that the part of a name relates to under
// "CONNECTR": a new list of handles and one of classes, both 0 when none.
int named_objects_of_part(int model, int count, const char* names, std::string_view part, int* objects_out,
                          int* classes, int* ier) {
    const std::vector<int> parts = objects::by_name(model, part);
    if (parts.empty()) return host::succeed(ier);
    const std::vector<objects::Ref> connectors = objects::related({model, parts.front()}, "CONNECTR");
    for (const objects::Ref& r : connectors) {
        const objects::Object* o = objects::find(r);
        if (!o) continue;
        bool named = false;
        for (int i = 0; i < count && !named; ++i)
            named = host::equal(host::rtrim(std::string_view(names + std::size_t(i) * 8, 8)), std::string_view(o->name).substr(0, 8));
        if (!named) continue;
        if (*objects_out == 0 && (new_list(4, objects_out, ier) || new_list(8, classes, ier))) {
            drop_list(objects_out);
            return host::kFailed;
        }
        unsigned char word[4];
        host::store_be32(word, static_cast<std::uint32_t>(r.object));
        const host::Fixed<8> name(o->cls);
        if (push_bytes(objects_out, word, ier) || push_bytes(classes, name.data(), ier)) {
            drop_list(objects_out);
            drop_list(classes);
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}


}  // namespace

namespace host::objects {

std::size_t column_width(std::string_view type) noexcept {
    switch (kind_of(type)) {
        case 'I': return 4;
        case 'R': return 8;
        case 'C': {
            int n = 0;
            bool digits = false;
            for (std::size_t i = 1; i < 4 && i < type.size(); ++i)
                if (type[i] >= '0' && type[i] <= '9') {
                    n = n * 10 + (type[i] - '0');
                    digits = true;
                }
            return digits && n > 0 ? std::size_t(n) : kTableTextLen;
        }
        default: return 8;
    }
}

void set_table(int model, int object, std::string_view attribute, std::vector<TableColumn> columns) {
    const std::string a = key_text(attribute);
    for (const TableColumn& c : columns) learn_schema(model, object, a, c);
    attribute_tables().tables[{model, object, a}] = std::move(columns);
}

void set_table_column(int model, int object, std::string_view attribute, TableColumn column) {
    const std::string a = key_text(attribute);
    learn_schema(model, object, a, column);
    auto& t = attribute_tables().tables[{model, object, a}];
    for (TableColumn& c : t)
        if (host::equal(c.name, column.name)) {
            c = std::move(column);
            return;
        }
    t.push_back(std::move(column));
}

const std::vector<TableColumn>* table(int model, int object, std::string_view attribute) {
    const auto& t = attribute_tables().tables;
    const auto it = t.find({model, object, key_text(attribute)});
    return it == t.end() ? nullptr : &it->second;
}

int table_value(int model, int object, std::string_view attribute, int row, std::string_view column, void* value,
                std::string* type) {
    const auto* t = table(model, object, attribute);
    const TableColumn* c = t ? find_column(*t, column) : nullptr;
    if (!c) return 0;
    const char kind = kind_of(c->type);
    *type = kind == 'R' ? "DOUBLE" : kind == 'I' ? "INTEGER" : "TEXT";
    if (row < 1 || std::size_t(row) > c->values.size()) return 2;
    const Value& v = c->values[std::size_t(row - 1)];
    if (kind == 'R') *static_cast<double*>(value) = as_real(v);
    else if (kind == 'I') *static_cast<int*>(value) = static_cast<int>(as_integer(v));
    else host::CharOut(static_cast<char*>(value), column_width(c->type)).assign(as_text(v));
    return 1;
}

void declare_column(std::string_view cls, std::string_view attribute, std::string_view column, std::string_view type) {
    attribute_tables().schema[{key_text(cls), key_text(attribute), key_text(column)}] = std::string(host::rtrim(type));
}

void set_application(int model, int object, std::string_view application) {
    attribute_tables().applications[{model, object}] = key_text(application);
}

void clear_attribute_tables() { attribute_tables() = AttributeTables(); }

}  // namespace host::objects

extern "C" {

int gtbrae(const int* model, const int* object, const char* attribute, const char* column, int* list, int* ier,
           std::size_t attribute_len, std::size_t column_len) {
    *list = 0;
    const CharArg att(attribute, attribute_len), col(column, column_len);
    if (int e = host::journal::enter("GTBRAE", att.str())) return host::fail(ier, e);
    const auto* t = objects::table(*model, *object, att.text());
    const objects::TableColumn* c = t ? find_column(*t, col.text()) : nullptr;
    if (!c) return host::succeed(ier);
    return column_list(*c, objects::column_width(c->type), list, ier);
}

int gtbsae(const int* model, const int* object, const char* attribute, const char* column, const char* key,
           const int* key_len, int* rows, int* second, int* ier, std::size_t attribute_len, std::size_t column_len,
           std::size_t key_len_field) {
    *rows = *second = 0;
    const CharArg att(attribute, attribute_len), col(column, column_len);
    if (int e = host::journal::enter("GTBSAE", att.str())) return host::fail(ier, e);
    const std::size_t n = *key_len > 0 ? std::min(std::size_t(*key_len), key_len_field) : key_len_field;
    const std::string_view k(key, key ? n : 0);
    if (new_list(4, second, ier)) return host::kFailed;
    const auto* t = objects::table(*model, *object, att.text());
    const objects::TableColumn* c = t ? find_column(*t, col.text()) : nullptr;
    if (!c) return host::succeed(ier);
    for (std::size_t r = 0; r < c->values.size(); ++r) {
        if (!value_matches(*c, c->values[r], k)) continue;
        if (*rows == 0 && new_list(4, rows, ier)) {
            drop_list(second);
            return host::kFailed;
        }
        unsigned char word[4];
        host::store_be32(word, static_cast<std::uint32_t>(r + 1));
        if (push_bytes(rows, word, ier)) {
            drop_list(second);
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int gj0aoj(const int* model, const int* object, const char* attribute, int* names, int* types, int* rows,
           int* values, int* ier, std::size_t attribute_len) {
    *names = *types = *rows = *values = 0;
    const CharArg att(attribute, attribute_len);
    if (int e = host::journal::enter("GJ0AOJ", att.str())) return host::fail(ier, e);
    const auto* t = objects::table(*model, *object, att.text());
    if (!t) return host::succeed(ier);
    const auto undo = [&] {
        int own = 0;
        ibapil(values, &own);
        *values = 0;
        drop_list(names);
        drop_list(types);
        *rows = 0;
        return host::kFailed;
    };
    if (new_list(8, names, ier) || new_list(8, types, ier) || new_list(4, values, ier)) return undo();
    std::size_t count = 0;
    for (const objects::TableColumn& c : *t) {
        const host::Fixed<8> name(c.name), type(c.type);
        if (push_bytes(names, name.data(), ier) || push_bytes(types, type.data(), ier)) return undo();
        int list = 0;
        if (column_list(c, objects::column_width(c.type), &list, ier)) return undo();
        unsigned char word[4];
        host::store_be32(word, static_cast<std::uint32_t>(list));
        // Not push_bytes: the lists already held in it are freed with it, by undo().
        int at = 0;
        if (guspus(values, word, &at, ier)) {
            drop_list(&list);
            return undo();
        }
        count = std::max(count, c.values.size());
    }
    *rows = static_cast<int>(count);
    return host::succeed(ier);
}

int gj0aoi(const int* model, const int* object, const char* attribute, int* names, int* types, int* values,
           int* ier, std::size_t attribute_len) {
    *names = *types = *values = 0;
    if (int e = host::journal::enter("GJ0AOI", CharArg(attribute, attribute_len).str())) return host::fail(ier, e);
    int rows = 0;
    return gj0aoj(model, object, attribute, names, types, &rows, values, ier, attribute_len);
}

int gtbaae(const int* model, const int* object, const int* /*spare*/, const char* attribute, const char* column,
           const int* count, const void* values, int* ier, std::size_t attribute_len, std::size_t column_len) {
    const CharArg att(attribute, attribute_len), col(column, column_len);
    if (int e = host::journal::enter("GTBAAE", att.str() + "." + col.str())) return host::fail(ier, e);
    const objects::Object* o = objects::find({*model, *object});
    if (!o) return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    const auto& schema = attribute_tables().schema;
    const auto it = schema.find({o->cls, key_text(att.raw()), key_text(col.raw())});
    if (it == schema.end() || *count < 0)
        return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {att.text(), col.text()}));
    objects::TableColumn c{key_text(col.raw()), it->second, {}};
    // The values go after those the column holds.
    if (const auto* t = objects::table(*model, *object, att.raw()))
        if (const objects::TableColumn* held = find_column(*t, col.text())) c.values = held->values;
    const std::size_t width = objects::column_width(c.type);
    const auto* bytes = static_cast<const unsigned char*>(values);
    for (int i = 0; i < *count; ++i, bytes += width) {
        switch (kind_of(c.type)) {
            case 'R': c.values.emplace_back(host::load_be_f64(bytes)); break;
            case 'I': c.values.emplace_back(std::int64_t(std::int32_t(host::load_be32(bytes)))); break;
            default: c.values.emplace_back(std::string(host::rtrim(std::string_view(reinterpret_cast<const char*>(bytes), width))));
        }
    }
    objects::set_table_column(*model, *object, att.raw(), std::move(c));
    return host::succeed(ier);
}

int gj0pig(const char* cls, const char* /*attribute*/, const char* /*application*/, int* ier, std::size_t cls_len,
           std::size_t, std::size_t) {
    const CharArg c(cls, cls_len);
    if (int e = host::journal::enter("GJ0PIG", c.str())) return host::fail(ier, e);
    attribute_tables().prepared_class = c.str();
    return host::succeed(ier);
}

int gj0art(const char* attribute, const char* column, char* type, int* count, int* ier, std::size_t attribute_len,
           std::size_t column_len, std::size_t type_len) {
    CharOut(type, type_len).clear();
    *count = 0;
    const CharArg att(attribute, attribute_len), col(column, column_len);
    if (int e = host::journal::enter("GJ0ART", att.str())) return host::fail(ier, e);
    const AttributeTables& t = attribute_tables();
    for (const auto& [key, value] : t.schema) {
        const auto& [cls, a, c] = key;
        if ((t.prepared_class.empty() || cls == t.prepared_class) && a == att.text() && c == col.text()) {
            CharOut(type, type_len).assign(value);
            *count = 1;
            return host::succeed(ier);
        }
    }
    return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {att.text(), col.text()}));
}

int gj0esx(const int* mode, const int* second, const char* cls, const char* application, int* objects_out,
           int* classes, int* ier, std::size_t cls_len, std::size_t application_len) {
    *objects_out = *classes = 0;
    const CharArg c(cls, cls_len), app(application, application_len);
    if (int e = host::journal::enter("GJ0ESX", c.str())) return host::fail(ier, e);
    // Names that are no class: those of the objects of the model (the first word) that belong to
    // the part of the name given last, that is, that the part relates to as its connectors.
    if (!objects::class_known(c.text()))
        return named_objects_of_part(*mode, *second, cls, app.text(), objects_out, classes, ier);
    const int model = objects::current_model();
    const auto& apps = attribute_tables().applications;
    for (int h : objects::objects_of(model)) {
        const objects::Object* o = objects::find({model, h});
        if (!o || !objects::derives_from(o->cls, c.text())) continue;
        if (!app.text().empty()) {
            const auto it = apps.find({model, h});
            if (it == apps.end() || it->second != app.text()) continue;
        }
        if (*objects_out == 0 && (new_list(4, objects_out, ier) || new_list(8, classes, ier))) {
            drop_list(objects_out);
            return host::kFailed;
        }
        unsigned char word[4];
        host::store_be32(word, static_cast<std::uint32_t>(h));
        const host::Fixed<8> name(o->cls);
        if (push_bytes(objects_out, word, ier) || push_bytes(classes, name.data(), ier)) {
            drop_list(objects_out);
            drop_list(classes);
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int ibapil(const int* list, int* ier) {
    if (int e = host::journal::enter("IBAPIL")) return host::fail(ier, e);
    if (*list == 0) return host::succeed(ier);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    if (size != 4) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size}));
    for (int i = 1; i <= count; ++i) {
        unsigned char word[4];
        if (gusrea(list, &i, word, ier)) return host::kFailed;
        const int inner = static_cast<int>(host::load_be32(word));
        if (inner > 0 && gusend(&inner, ier)) return host::kFailed;
    }
    return gusend(list, ier);
}

}  // extern "C"
