// Piping standards of the extraction stand-in, declared by the fixture of a test.
#include "host/extract/standard_tables.h"

#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace {

// Holds declared standards, project setups and translation columns in one process-wide table, and
// answers gtbsui, gj0slm and pu2g2a from it. The setters trim trailing blanks from names, so
// blank-padded Fortran-style arguments can match them. Each lookup clears its outputs, passes the
// call journal and then searches; gtbsui alone falls back to the model's object layer. A missing
// standard or setup counts as success with an empty result, whereas a missing translation table is
// an error.
struct StandardTables {
    std::map<std::pair<int, std::string>, int> standards;
    std::map<int, int> setups;
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> translation_columns;
};

StandardTables& standard_tables() {
    static StandardTables t;
    return t;
}

}  // namespace

namespace host::extract {
void set_standard(int model, std::string_view name, int object) {
    standard_tables().standards[{model, std::string(host::rtrim(name))}] = object;
}
void set_project_setup(int model, int setup) { standard_tables().setups[model] = setup; }
void set_translation_columns(std::string_view table, std::string_view column1, std::string_view column2) {
    standard_tables().translation_columns[std::string(host::rtrim(table))] = {std::string(host::rtrim(column1)),
                                                                              std::string(host::rtrim(column2))};
}
void reset_standard_tables() { standard_tables() = StandardTables(); }
}  // namespace host::extract

extern "C" {

int gtbsui(const int* model, const char* cls, const int* length, const char* name, int* object, int* ier,
           std::size_t cls_len, std::size_t name_len) {
    *object = 0;
    // Length counts only when it lies between 1 and name_len - 1; otherwise the whole argument is
    // used. With name_len 8, a length of 4 takes four characters, while 0 or 12 takes all eight.
    const std::size_t n = *length > 0 && std::size_t(*length) < name_len ? std::size_t(*length) : name_len;
    const std::string key(host::rtrim(host::CharArg(name, n).raw()));
    if (int e = host::journal::enter("GTBSUI", key)) return host::fail(ier, e);
    const auto& t = standard_tables().standards;
    // A declared standard wins over the object layer, and its class is not checked against cls.
    if (const auto it = t.find({*model, key}); it != t.end()) {
        *object = it->second;
        return host::succeed(ier);
    }
    const std::string_view c = host::CharArg(cls, cls_len).text();
    for (int h : host::objects::by_name(*model, key)) {
        const host::objects::Object* o = host::objects::find({*model, h});
        // The first object of that name with a fitting class is taken; handles that find no object
        // are passed over.
        if (o && host::objects::derives_from(o->cls, c)) {
            *object = h;
            break;
        }
    }
    return host::succeed(ier);
}

int gj0slm(const int* model, const char*, const char*, const char*, const char*, int* list1, int* list2, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    *list1 = *list2 = 0;
    if (int e = host::journal::enter("GJ0SLM")) return host::fail(ier, e);
    const int four = 4;
    if (gusini(&four, list1, ier)) return host::kFailed;
    // Receives the status of the clean-up calls, so ier still holds the error that caused them.
    int own = 0;
    if (gusini(&four, list2, ier)) {
        // The caller gets both lists or neither, so the first is released when the second cannot
        // be made.
        gusend(list1, &own);
        *list1 = 0;
        return host::kFailed;
    }
    const auto& s = standard_tables().setups;
    const auto it = s.find(*model);
    // No setup, or one declared as 0, still returns two valid lists, both empty.
    if (it == s.end() || it->second == 0) return host::succeed(ier);
    const host::be_i32 setup(it->second);
    int at = 0;
    // The setup is stored big-endian as the single 4-byte entry of list1; list2 stays empty.
    if (guspus(list1, &setup, &at, ier)) {
        gusend(list1, &own);
        gusend(list2, &own);
        *list1 = *list2 = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

int pu2g2a(const char* table, char* column1, char* column2, int* ier, std::size_t table_len, std::size_t column1_len,
           std::size_t column2_len) {
    // Clearing comes before the journal, so no failure path leaves old column names with the
    // caller.
    host::CharOut(column1, column1_len).clear();
    host::CharOut(column2, column2_len).clear();
    const std::string t = host::CharArg(table, table_len).str();
    if (int e = host::journal::enter("PU2G2A", t)) return host::fail(ier, e);
    const auto& c = standard_tables().translation_columns;
    const auto it = c.find(t);
    // The posted error carries the table name as its text, and both columns stay cleared.
    if (it == c.end()) return host::fail(ier, host::post_error(host::extract::kNoTranslationTable, {t}));
    host::CharOut(column1, column1_len).assign(it->second.first);
    host::CharOut(column2, column2_len).assign(it->second.second);
    return host::succeed(ier);
}

}  // extern "C"
