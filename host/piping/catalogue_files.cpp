// The piping catalogue files (HM157, HM376): catalogues of part records grouped under 32-character
// keys, each record's fields addressed by a field name and a sub-key (8 each) with two dimensions.
// A test declares the catalogues by the path of their first file; records read are copies under
// handles of their own until freed or written back. Also the catalogue names and part categories
// (HM130), the piping class objects' attribute values (HM029) and the text clean-up (HM055).
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"

namespace {

namespace piping = host::piping;

struct OpenCatalogue {
    std::string path;
    bool writable = false;
};

struct Catalogues {
    std::map<std::string, piping::Catalogue> files;  // by the path of the first file
    std::map<int, OpenCatalogue> open;
    std::map<int, piping::CatalogueRecord> records;
    std::map<std::pair<int, int>, std::string> names;  // (kind, catalogue number) -> name
    std::map<std::string, std::string> categories;     // part code -> category
    std::map<std::string, std::vector<piping::SpecAttribute>> spec_objects;
    int next = 500;
};

Catalogues& catalogues() {
    static Catalogues c;
    return c;
}

std::string field_key(std::string_view field, std::string_view subkey) {
    return host::upper(host::rtrim(field.substr(0, 8))) + "." + host::upper(host::rtrim(subkey.substr(0, 8)));
}

int no_catalogue(int* ier, std::string_view what) {
    return host::fail(ier, host::post_error(piping::kNoCatalogueFile, {what}));
}

piping::Catalogue* catalogue_of(int handle) {
    const auto it = catalogues().open.find(handle);
    if (it == catalogues().open.end()) return nullptr;
    const auto c = catalogues().files.find(it->second.path);
    return c == catalogues().files.end() ? nullptr : &c->second;
}

int new_record(piping::CatalogueRecord r) {
    const int h = ++catalogues().next;
    catalogues().records[h] = std::move(r);
    return h;
}

const piping::CatalogueField* record_field(int record, std::string_view field, std::string_view subkey) {
    const auto it = catalogues().records.find(record);
    if (it == catalogues().records.end()) return nullptr;
    const auto f = it->second.find(field_key(field, subkey));
    return f == it->second.end() ? nullptr : &f->second;
}

}  // namespace

namespace host::piping {
void set_catalogue(std::string_view path, Catalogue catalogue) { catalogues().files[std::string(path)] = std::move(catalogue); }
const Catalogue* catalogue(std::string_view path) {
    const auto it = catalogues().files.find(std::string(path));
    return it == catalogues().files.end() ? nullptr : &it->second;
}
CatalogueRecord record(std::initializer_list<std::pair<std::string, CatalogueField>> fields) {
    CatalogueRecord r;
    for (const auto& [k, f] : fields) {
        const std::size_t dot = k.find('.');
        r[field_key(k.substr(0, dot), dot == std::string::npos ? "" : k.substr(dot + 1))] = f;
    }
    return r;
}
std::string options_text(const CatalogueRecord& r) {
    const auto it = r.find(field_key("TYPEOPTS", "OPTIONS"));
    return it == r.end() ? std::string() : it->second.text;
}
void set_catalogue_file_name(int kind, int number, std::string_view name) {
    catalogues().names[{kind, number}] = std::string(name);
}
void set_part_category(std::string_view code, std::string_view category) {
    catalogues().categories[host::upper(host::rtrim(code))] = std::string(category);
}
void set_spec_object(std::string_view name, std::vector<SpecAttribute> attributes) {
    catalogues().spec_objects[host::upper(host::rtrim(name))] = std::move(attributes);
}
int open_catalogue_count() { return int(catalogues().open.size() + catalogues().records.size()); }
void reset_catalogues() { catalogues() = Catalogues(); }
}  // namespace host::piping

extern "C" {

int pu3catn(const int* kind, const int* number, char* name, int* ier, std::size_t name_len) {
    host::pad(name, name_len);
    if (int e = host::journal::enter("PU3CATN", std::to_string(*kind))) return host::fail(ier, e);
    const auto it = catalogues().names.find({*kind, *number});
    if (it == catalogues().names.end()) return host::fail(ier, host::post_error(piping::kNoCatalogue, {}, {*number}));
    host::copy_out(it->second, name, name_len);
    return host::succeed(ier);
}

int pu3pcat(const int* /*mode*/, const char* code, char* category, int* ier, std::size_t code_len,
            std::size_t category_len) {
    host::pad(category, category_len);
    const host::CharArg c(code, code_len);
    if (int e = host::journal::enter("PU3PCAT", c.text())) return host::fail(ier, e);
    const auto it = catalogues().categories.find(host::upper(c.text()));
    if (it == catalogues().categories.end())
        return host::fail(ier, host::post_error(piping::kNoCatalogueFile, {c.text()}));
    host::copy_out(it->second, category, category_len);
    return host::succeed(ier);
}

int csgopen(const char* mode, const char* first, const char* /*second*/, int* handle, int* ier, std::size_t mode_len,
            std::size_t first_len, std::size_t /*second_len*/) {
    *handle = 0;
    const std::string path(host::CharArg(first, first_len).text());
    if (int e = host::journal::enter("CSGOPEN", path)) return host::fail(ier, e);
    if (!catalogues().files.count(path)) return no_catalogue(ier, path);
    const int h = ++catalogues().next;
    catalogues().open[h] = {path, host::CharArg(mode, mode_len).text().find('+') != std::string_view::npos};
    *handle = h;
    return host::succeed(ier);
}

int csgcls(const int* handle, int* ier) {
    if (int e = host::journal::enter("CSGCLS")) return host::fail(ier, e);
    if (!catalogues().open.erase(*handle)) return no_catalogue(ier, "closed");
    return host::succeed(ier);
}

int cspgtnky(const int* handle, const char* key, char* next, int* status, int* ier, std::size_t key_len,
             std::size_t next_len) {
    *status = 1;
    host::pad(next, next_len);
    if (int e = host::journal::enter("CSPGTNKY")) return host::fail(ier, e);
    piping::Catalogue* c = catalogue_of(*handle);
    if (!c) return no_catalogue(ier, "not open");
    const std::string k(host::rtrim(std::string_view(key, key_len)));
    const auto it = k.empty() ? c->begin() : c->upper_bound(k);
    if (it != c->end()) {
        host::copy_out(it->first, next, next_len);
        *status = 0;
    }
    return host::succeed(ier);
}

int csggetm(const int* handle, const char* key, int* records, int* status, int* ier, std::size_t key_len) {
    *records = 0;
    *status = 1;
    if (int e = host::journal::enter("CSGGETM")) return host::fail(ier, e);
    piping::Catalogue* c = catalogue_of(*handle);
    if (!c) return no_catalogue(ier, "not open");
    const auto it = c->find(std::string(host::rtrim(std::string_view(key, key_len))));
    if (it == c->end()) return host::succeed(ier);
    const int four = 4;
    if (gusini(&four, records, ier)) return host::kFailed;
    for (const auto& r : it->second) {
        unsigned char word[4];
        host::store_be32(word, static_cast<std::uint32_t>(new_record(r)));
        int at = 0;
        if (guspus(records, word, &at, ier)) return host::kFailed;
    }
    *status = 0;
    return host::succeed(ier);
}

int csgputip(const int* handle, const char* key, const int* records, int* ier, std::size_t key_len) {
    if (int e = host::journal::enter("CSGPUTIP")) return host::fail(ier, e);
    piping::Catalogue* c = catalogue_of(*handle);
    if (!c || !catalogues().open[*handle].writable) return no_catalogue(ier, "not open for writing");
    int size = 0, count = 0;
    if (gusinf(records, &size, &count, ier)) return host::kFailed;
    std::vector<piping::CatalogueRecord> group;
    for (int i = 1; i <= count; ++i) {
        unsigned char word[4];
        if (gusrea(records, &i, word, ier)) return host::kFailed;
        const auto it = catalogues().records.find(int(host::load_be32(word)));
        if (it == catalogues().records.end()) return no_catalogue(ier, "record");
        group.push_back(it->second);
    }
    (*c)[std::string(host::rtrim(std::string_view(key, key_len)))] = std::move(group);
    return host::succeed(ier);
}

int csgget(const int* handle, const char* part, int* record, int* status, int* ier, std::size_t part_len) {
    *record = 0;
    *status = 1;
    if (int e = host::journal::enter("CSGGET")) return host::fail(ier, e);
    piping::Catalogue* c = catalogue_of(*handle);
    if (!c) return no_catalogue(ier, "not open");
    const std::string_view p = host::rtrim(std::string_view(part, part_len));
    for (const auto& [key, group] : *c)
        for (const auto& r : group) {
            const auto f = r.find(field_key("PARTNUM", "PARTNO"));
            if (f != r.end() && !p.empty() && host::rtrim(f->second.text) == p) {
                *record = new_record(r);
                *status = 0;
                return host::succeed(ier);
            }
        }
    return host::succeed(ier);
}

int csggetn(const int* record, const char* field, const char* subkey, int* first, int* second, int* status, int* ier,
            std::size_t field_len, std::size_t subkey_len) {
    *first = *second = 0;
    *status = 1;
    if (int e = host::journal::enter("CSGGETN")) return host::fail(ier, e);
    const piping::CatalogueField* f = record_field(*record, {field, field_len}, {subkey, subkey_len});
    if (!f) return host::fail(ier, host::post_error(piping::kNoCatalogueFile, {std::string_view(field, field_len)}));
    *first = f->first;
    *second = f->second;
    *status = 0;
    return host::succeed(ier);
}

int csggetv(const int* record, const char* field, const char* subkey, const int* kind, char* text, int* integer,
            double* real, int* status, int* ier, std::size_t field_len, std::size_t subkey_len, std::size_t text_len) {
    host::pad(text, text_len);
    *integer = 0;
    *real = 0;
    *status = 1;
    if (int e = host::journal::enter("CSGGETV")) return host::fail(ier, e);
    const piping::CatalogueField* f = record_field(*record, {field, field_len}, {subkey, subkey_len});
    if (!f) return host::fail(ier, host::post_error(piping::kNoCatalogueFile, {std::string_view(field, field_len)}));
    if (*kind == 2) *integer = f->integer;
    else if (*kind == 3) *real = f->real;
    else host::copy_out(f->text, text, text_len);
    *status = 0;
    return host::succeed(ier);
}

int csgreplv(const int* record, const char* field, const char* subkey, const char* text, int* ier,
             std::size_t field_len, std::size_t subkey_len, std::size_t text_len) {
    if (int e = host::journal::enter("CSGREPLV")) return host::fail(ier, e);
    const auto it = catalogues().records.find(*record);
    if (it == catalogues().records.end()) return no_catalogue(ier, "record");
    piping::CatalogueField& f = it->second[field_key({field, field_len}, {subkey, subkey_len})];
    f.text = std::string(host::rtrim(std::string_view(text, text_len)));
    f.first = int(text_len);
    f.second = 1;
    return host::succeed(ier);
}

int csgfree(const int* record, int* ier) {
    if (int e = host::journal::enter("CSGFREE")) return host::fail(ier, e);
    catalogues().records.erase(*record);
    return host::succeed(ier);
}

int gtbsas(const char* cls, const char* /*selector*/, int* objects, int* ier, std::size_t cls_len,
           std::size_t /*selector_len*/) {
    *objects = 0;
    if (int e = host::journal::enter("GTBSAS", host::CharArg(cls, cls_len).text())) return host::fail(ier, e);
    const int eight = 8;
    if (gusini(&eight, objects, ier)) return host::kFailed;
    for (const auto& [name, attributes] : catalogues().spec_objects) {
        const host::Fixed<8> n(name);
        int at = 0;
        if (guspus(objects, n.data(), &at, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

int gj0asa(const char* object, int* attributes, int* ier, std::size_t object_len) {
    *attributes = 0;
    const std::string o = host::upper(host::rtrim(std::string_view(object, object_len)));
    if (int e = host::journal::enter("GJ0ASA", o)) return host::fail(ier, e);
    const int eight = 8;
    if (gusini(&eight, attributes, ier)) return host::kFailed;
    for (const auto& a : catalogues().spec_objects[o]) {
        const host::Fixed<8> n(a.attribute);
        int at = 0;
        if (guspus(attributes, n.data(), &at, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

int gj0aua(const char* object, const char* attribute, char* value, int* ier, std::size_t object_len,
           std::size_t attribute_len, std::size_t value_len) {
    host::pad(value, value_len);
    const std::string o = host::upper(host::rtrim(std::string_view(object, object_len)));
    if (int e = host::journal::enter("GJ0AUA", o)) return host::fail(ier, e);
    for (const auto& a : catalogues().spec_objects[o])
        if (host::equal(a.attribute, std::string_view(attribute, attribute_len))) {
            host::copy_out(a.value, value, value_len);
            return host::succeed(ier);
        }
    return host::fail(ier, host::post_error(piping::kNoCatalogueFile, {std::string_view(attribute, attribute_len)}));
}

int gj0aka(const char* object, const char* value, char* key, int* ier, std::size_t object_len, std::size_t value_len,
           std::size_t key_len) {
    host::pad(key, key_len);
    const std::string o = host::upper(host::rtrim(std::string_view(object, object_len)));
    if (int e = host::journal::enter("GJ0AKA", o)) return host::fail(ier, e);
    for (const auto& a : catalogues().spec_objects[o])
        if (host::equal(a.value, std::string_view(value, value_len))) {
            host::copy_out(a.key, key, key_len);
            return host::succeed(ier);
        }
    return host::succeed(ier);
}

int pu6rmb(char* text, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("PU6RMB")) return host::fail(ier, e);
    // Leading blanks go and runs of blanks become one.
    std::string out;
    for (std::size_t i = 0; i < text_len; ++i) {
        const char c = text[i] == '\0' ? ' ' : text[i];
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    host::copy_out(host::rtrim(out), text, text_len);
    return host::succeed(ier);
}

}  // extern "C"
