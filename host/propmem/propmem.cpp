/*
 * Serves property types, instances, ranges and values out of one process-wide state holding named
 * projects, through C entry points that take texts with their lengths. Every entry point enters
 * the journal first, and those that work on project data then require a current project, which
 * pmmwev selects. Beside the projects the state keeps current sets of types, instance, ranges and
 * values: some calls load or count a set, and the listing calls refuse to run until its state is
 * 2. The pmmr and pmmw calls read and write these sets directly. Project data outlives a change of
 * project, the current sets do not.
 */
#include "host/propmem/propmem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace host::propmem {

State& state() {
    static State s;
    return s;
}

// Drops the projects as well as the current sets; pmmwev has to move the projects aside before
// calling it.
void reset() { state() = State{}; }

}  // namespace host::propmem

namespace {

namespace pm = host::propmem;

// Arguments come with a length and need no terminator. Trailing blanks are cut so that the same
// name passed in a wider field gives the same map key; leading blanks stay.
std::string pm_text(const char* p, std::size_t n) { return std::string(host::rtrim(std::string_view(p, n))); }
void pm_put(std::string_view s, char* p, std::size_t n) { host::copy_out(s, p, n); }

// Null if the selected name is not among the projects, as before any project has been chosen. It
// is looked up afresh on each call, so no pointer is kept across a change of project.
pm::Project* pm_current() {
    pm::State& s = pm::state();
    auto it = s.projects.find(s.project);
    return it == s.projects.end() ? nullptr : &it->second;
}

// Enters the journal; with a project required, a memory without one fails with 16602.
#define PM_ENTER(name, need_project)                                              \
    do {                                                                         \
        if (int e = host::journal::enter(name)) return host::fail(ier, e);      \
        if ((need_project) && !pm_current()) return host::fail(ier, 16602);        \
    } while (0)

// The instance of that name and link in the current project, made with the next code if new.
pm::Instance& pm_instance_of(const std::string& attribute, const std::string& link) {
    // Relies on the caller having passed PM_ENTER with a project required, as the pointer is not
    // tested here.
    auto& m = pm_current()->instances;
    // try_emplace leaves an existing instance with its code and attributes alone, so asking twice
    // is harmless.
    auto [it, added] = m.try_emplace({attribute, link});
    if (added) {
        char code[9];
        // The size already counts the new instance, so the first one in a project gets "00000001".
        // The buffer holds eight digits and the terminator.
        std::snprintf(code, sizeof code, "%08d", int(m.size()));
        it->second.code = code;
    }
    return it->second;
}

// Copies out the three values that the current sets have in common; the pmmr calls add whatever
// belongs to their own set.
void pm_read_set(const pm::Set& s, int* st, int* count, char* label, std::size_t label_len) {
    *st = s.state;
    *count = s.count;
    pm_put(s.label, label, label_len);
}
// Stores what the caller gives without checking it against the project, so a written state of 2
// makes the set count as loaded.
void pm_write_set(pm::Set& s, const int* st, const int* count, const char* label, std::size_t label_len) {
    s.state = *st;
    s.count = *count;
    s.label = pm_text(label, label_len);
}

}  // namespace

extern "C" {

int pmmqev(char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len) {
    // PM_ENTER returns from the enclosing function on an error and uses its ier by name, so an
    // entry point has to call that parameter ier. No project is required here, since having none
    // is a valid answer: empty texts and loaded 0.
    PM_ENTER("PMMQEV", false);
    const pm::Project* p = pm_current();
    pm_put(p ? pm::state().project : "", project, project_len);
    pm_put(p ? p->code : "", code, code_len);
    *loaded = p ? 1 : 0;
    return host::succeed(ier);
}

// Selects the current project and gives its code. An unknown name is refused before anything
// changes, so the old project and its sets stay. Selecting the project that is already current
// keeps the sets too.
int pmmwev(const char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len) {
    PM_ENTER("PMMWEV", false);
    const std::string name = pm_text(project, project_len);
    if (!pm::state().projects.contains(name)) return host::fail(ier, pm::kUnknownProject);
    // Another project: none of the sets of the old one stays current.
    if (pm::state().project != name) {
        // reset replaces the whole state, so the projects are moved out first and back afterwards;
        // without this the one just asked for would be lost with the sets.
        auto projects = std::move(pm::state().projects);
        pm::reset();
        pm::state().projects = std::move(projects);
        pm::state().project = name;
    }
    // The name was checked above and the projects are back in place, so at cannot throw.
    pm_put(pm::state().projects.at(name).code, code, code_len);
    *loaded = 1;
    return host::succeed(ier);
}

// An environment that is not listed answers 0 and succeeds, which looks the same as one listed
// with 0.
int pmmqpt(const char* environment, int* flag, int* ier, std::size_t environment_len) {
    PM_ENTER("PMMQPT", true);
    const auto& m = pm_current()->environment_types;
    auto it = m.find(pm_text(environment, environment_len));
    *flag = it == m.end() ? 0 : it->second;
    return host::succeed(ier);
}

int pmmrop(int* st, int* count, char* label, int* ier, std::size_t label_len) {
    PM_ENTER("PMMROP", false);
    pm_read_set(pm::state().types, st, count, label, label_len);
    return host::succeed(ier);
}
// pminpt later answers with the count written here, not with the number of types in the project.
int pmmwop(const int* st, const int* count, const char* label, int* ier, std::size_t label_len) {
    PM_ENTER("PMMWOP", false);
    pm_write_set(pm::state().types, st, count, label, label_len);
    return host::succeed(ier);
}

// Gives back the instance set together with the attribute and link that identify the instance and
// the code found for it, in the form that pmmwoa takes.
int pmmroa(int* st, int* count, char* label, char* attribute, char* link, char* code, int* ier, std::size_t label_len,
           std::size_t attribute_len, std::size_t link_len, std::size_t code_len) {
    PM_ENTER("PMMROA", false);
    pm::State& s = pm::state();
    pm_read_set(s.instance, st, count, label, label_len);
    pm_put(s.attribute, attribute, attribute_len);
    pm_put(s.link, link, link_len);
    pm_put(s.code, code, code_len);
    return host::succeed(ier);
}
// The attribute and link matter beyond being read back: pminpa and pmilpa look up the instance by
// them, so writing them selects another instance.
int pmmwoa(const int* st, const int* count, const char* label, const char* attribute, const char* link,
           const char* code, int* ier, std::size_t label_len, std::size_t attribute_len, std::size_t link_len,
           std::size_t code_len) {
    PM_ENTER("PMMWOA", false);
    pm::State& s = pm::state();
    pm_write_set(s.instance, st, count, label, label_len);
    s.attribute = pm_text(attribute, attribute_len);
    s.link = pm_text(link, link_len);
    s.code = pm_text(code, code_len);
    return host::succeed(ier);
}

int pmmror(int* st, int* count, char* label, char* environment, int* ier, std::size_t label_len,
           std::size_t environment_len) {
    PM_ENTER("PMMROR", false);
    pm_read_set(pm::state().ranges, st, count, label, label_len);
    pm_put(pm::state().environment, environment, environment_len);
    return host::succeed(ier);
}
// The environment written here is the one whose ranges pmilpr lists.
int pmmwor(const int* st, const int* count, const char* label, const char* environment, int* ier,
           std::size_t label_len, std::size_t environment_len) {
    PM_ENTER("PMMWOR", false);
    pm_write_set(pm::state().ranges, st, count, label, label_len);
    pm::state().environment = pm_text(environment, environment_len);
    return host::succeed(ier);
}

int pmmrov(int* st, int* count, char* label, char* row, int* word, int* ier, std::size_t label_len,
           std::size_t row_len) {
    PM_ENTER("PMMROV", false);
    pm_read_set(pm::state().values, st, count, label, label_len);
    pm_put(pm::state().row, row, row_len);
    *word = pm::state().values_word;
    return host::succeed(ier);
}
// The row is what pmigpa later hands out, provided that the state written is not 0.
int pmmwov(const int* st, const int* count, const char* label, const char* row, const int* word, int* ier,
           std::size_t label_len, std::size_t row_len) {
    PM_ENTER("PMMWOV", false);
    pm_write_set(pm::state().values, st, count, label, label_len);
    pm::state().row = pm_text(row, row_len);
    pm::state().values_word = *word;
    return host::succeed(ier);
}

// Loads the project's types as the current set with state 2. A project without types is refused,
// and a set loaded earlier then stays as it was.
int pmirpt(const char* label30, int* ier, std::size_t label_len) {
    PM_ENTER("PMIRPT", true);
    if (pm_current()->types.empty()) return host::fail(ier, pm::kNoPropertyTypes);
    // The count is taken now and does not follow later changes of the project's types; pmilpt goes
    // to the project itself.
    pm::state().types = {2, int(pm_current()->types.size()), pm_text(label30, label_len)};
    return host::succeed(ier);
}

int pminpt(const char*, const char*, int* count, int* ier, std::size_t, std::size_t) {
    PM_ENTER("PMINPT", true);
    // Needs pmirpt first, or a state of 2 written by pmmwop.
    if (pm::state().types.state != 2) return host::fail(ier, pm::kNothingLoaded);
    *count = pm::state().types.count;
    return host::succeed(ier);
}

// Makes the instance of the attribute and link current. It succeeds even if there is none: the
// code is then kNoInstance, and the later pminpa or pmilpa call fails.
int pmirpa(const char* attribute, const char* link, const char* label30, char* code, int* ier,
           std::size_t attribute_len, std::size_t link_len, std::size_t label_len, std::size_t code_len) {
    PM_ENTER("PMIRPA", true);
    pm::State& s = pm::state();
    s.attribute = pm_text(attribute, attribute_len);
    s.link = pm_text(link, link_len);
    const auto& m = pm_current()->instances;
    auto it = m.find({s.attribute, s.link});
    s.code = it == m.end() ? pm::kNoInstance : it->second.code;
    // The count starts at 0 and is filled in by pminpa.
    s.instance = {2, 0, pm_text(label30, label_len)};
    pm_put(s.code, code, code_len);
    return host::succeed(ier);
}

int pminpa(const char*, const char*, int* count, int* ier, std::size_t, std::size_t) {
    PM_ENTER("PMINPA", true);
    pm::State& s = pm::state();
    // The instance is looked up again rather than remembered, because pmidpa may have removed it
    // since pmirpa.
    auto it = pm_current()->instances.find({s.attribute, s.link});
    if (s.instance.state != 2 || it == pm_current()->instances.end()) return host::fail(ier, pm::kNothingLoaded);
    *count = s.instance.count = int(it->second.attributes.size());
    return host::succeed(ier);
}

// Loads and counts in one step, with no separate load call as for types. An environment without
// ranges is a loaded set with count 0, so pmilpr afterwards succeeds and lists nothing.
int pminpr(const char* environment, const char* label10, const char*, int* count, int* ier,
           std::size_t environment_len, std::size_t label10_len, std::size_t) {
    PM_ENTER("PMINPR", true);
    pm::State& s = pm::state();
    s.environment = pm_text(environment, environment_len);
    auto it = pm_current()->ranges.find(s.environment);
    const int n = it == pm_current()->ranges.end() ? 0 : int(it->second.size());
    s.ranges = {2, n, pm_text(label10, label10_len)};
    *count = n;
    return host::succeed(ier);
}

int pmilpt(const int* capacity, char* types, int* count, int* ier, std::size_t types_len) {
    PM_ENTER("PMILPT", true);
    if (pm::state().types.state != 2) return host::fail(ier, pm::kNothingLoaded);
    const auto& t = pm_current()->types;
    *count = std::min(int(t.size()), std::max(*capacity, 0));
    // The texts lie back to back, each types_len long: with a length of 8, the third starts at
    // byte 16.
    for (int i = 0; i < *count; ++i) pm_put(t[std::size_t(i)], types + std::size_t(i) * types_len, types_len);
    return host::succeed(ier);
}

// Lists the current instance's attributes into parallel arrays, where index i means the same
// attribute in all four. The state and the instance are both checked, as in pminpa.
int pmilpa(int* count, char* names, int* values, int* types, char* units, int* ier, std::size_t names_len,
           std::size_t units_len) {
    PM_ENTER("PMILPA", true);
    pm::State& s = pm::state();
    auto it = pm_current()->instances.find({s.attribute, s.link});
    if (s.instance.state != 2 || it == pm_current()->instances.end()) return host::fail(ier, pm::kNothingLoaded);
    const auto& a = it->second.attributes;
    // count: in, the room of the arrays; out, the attributes listed.
    *count = std::min(int(a.size()), std::max(*count, 0));
    for (std::size_t i = 0; i < std::size_t(*count); ++i) {
        pm_put(a[i].name, names + i * names_len, names_len);
        values[i] = a[i].value;
        types[i] = a[i].type;
        pm_put(a[i].unit, units + i * units_len, units_len);
    }
    return host::succeed(ier);
}

int pmilpr(int* count, char* names, int* lows, int* highs, char* links, char* tables, char* columns, int* ier,
           std::size_t names_len, std::size_t links_len, std::size_t tables_len, std::size_t columns_len) {
    PM_ENTER("PMILPR", true);
    pm::State& s = pm::state();
    if (s.ranges.state != 2) return host::fail(ier, pm::kNothingLoaded);
    // Stands in for an environment without ranges, so that r can refer to a vector in both cases
    // without copying one.
    static const std::vector<pm::Range> none;
    auto it = pm_current()->ranges.find(s.environment);
    const auto& r = it == pm_current()->ranges.end() ? none : it->second;
    *count = std::min(int(r.size()), std::max(*count, 0));
    for (std::size_t i = 0; i < std::size_t(*count); ++i) {
        pm_put(r[i].attribute, names + i * names_len, names_len);
        lows[i] = r[i].low;
        highs[i] = r[i].high;
        pm_put(r[i].link, links + i * links_len, links_len);
        pm_put(r[i].table, tables + i * tables_len, tables_len);
        pm_put(r[i].column, columns + i * columns_len, columns_len);
    }
    return host::succeed(ier);
}

int pmifpa(const char* row, char* attribute, char* link, int* ier, std::size_t row_len, std::size_t attribute_len,
           std::size_t link_len) {
    PM_ENTER("PMIFPA", true);
    const auto& m = pm_current()->objects;
    // The key is the full row_len bytes, trailing blanks included, so the row must be passed with
    // the same length as the stored key.
    auto it = m.find(std::string(row, row_len));
    if (it == m.end()) return host::fail(ier, pm::kNoObject);
    pm_put(it->second.attribute, attribute, attribute_len);
    pm_put(it->second.link, link, link_len);
    return host::succeed(ier);
}

int pmigpa(char* row, int* ier, std::size_t row_len) {
    PM_ENTER("PMIGPA", true);
    // Any state but 0 will do here, as pminvr sets 1 and not the 2 that the listing calls ask for.
    if (pm::state().values.state == 0) return host::fail(ier, pm::kNothingLoaded);
    pm_put(pm::state().row, row, row_len);
    return host::succeed(ier);
}

int pmiqpp(const char* row, char* attribute, int* count, int* ier, std::size_t row_len, std::size_t attribute_len) {
    PM_ENTER("PMIQPP", true);
    const auto& m = pm_current()->objects;
    auto it = m.find(std::string(row, row_len));
    if (it == m.end()) return host::fail(ier, pm::kNoObject);
    // An object can carry an error code as its answer. It is returned before attribute and count
    // are written, so the caller's variables stay as they were.
    if (it->second.answer != 0) return host::fail(ier, it->second.answer);
    pm_put(it->second.attribute, attribute, attribute_len);
    *count = it->second.count;
    return host::succeed(ier);
}

// Makes the row current together with its word and the number of its values. The outputs are
// written only for a row that has values, so the caller should set them beforehand.
int pminvr(const char* row, const char*, const int* word, char* attribute, int* count_instance, int*,
           int* count_values, int* ier, std::size_t row_len, std::size_t, std::size_t attribute_len) {
    PM_ENTER("PMINVR", true);
    pm::State& s = pm::state();
    const std::string key(row, row_len);
    if (auto v = pm_current()->values.find(key); v != pm_current()->values.end()) {
        // Values and objects are kept in separate maps, so a row may have values but no object. It
        // then gets an empty attribute and an instance count of 0.
        const auto o = pm_current()->objects.find(key);
        pm_put(o == pm_current()->objects.end() ? "" : o->second.attribute, attribute, attribute_len);
        *count_instance = o == pm_current()->objects.end() ? 0 : o->second.count;
        *count_values = int(v->second.size());
    }
    s.values.state = 1;
    s.values.count = *count_values;
    // Kept at full length without trimming, so pmigpa returns a row that still matches the keys.
    s.row = std::string(row, row_len);
    s.values_word = *word;
    return host::succeed(ier);
}

int pmiwpr(const char* attribute, const char* environment, const char* link, const char* table, const char* column,
           int* ier, std::size_t attribute_len, std::size_t environment_len, std::size_t link_len,
           std::size_t table_len, std::size_t column_len) {
    PM_ENTER("PMIWPR", true);
    // The index operator makes an empty list for a new environment, so the first range needs no
    // preparation.
    auto& r = pm_current()->ranges[pm_text(environment, environment_len)];
    // Low and high start at 0. Duplicates are not looked for: adding the same range twice stores
    // two, and one pmidpr call removes both.
    r.push_back({pm_text(attribute, attribute_len), 0, 0, pm_text(link, link_len), pm_text(table, table_len),
                 pm_text(column, column_len)});
    return host::succeed(ier);
}

int pmiwpa(const char* instance, const int* value, const char* attribute, const char* link, const int* type,
           char* result, int* ier, std::size_t instance_len, std::size_t attribute_len, std::size_t link_len,
           std::size_t result_len) {
    PM_ENTER("PMIWPA", true);
    // The first argument, not attribute, is what identifies the instance along with the link;
    // attribute names the entry added to it. An instance that does not exist yet is made here, and
    // its code is the result.
    pm::Instance& in = pm_instance_of(pm_text(instance, instance_len), pm_text(link, link_len));
    // Appends without looking for the same name, so a second call adds another entry instead of
    // changing the first.
    in.attributes.push_back({pm_text(attribute, attribute_len), *value, *type, ""});
    pm_put(in.code, result, result_len);
    return host::succeed(ier);
}

int pmidpt(int* ier) {
    PM_ENTER("PMIDPT", true);
    pm_current()->types.clear();
    // Cleared along with the types, because pminpt would otherwise go on reporting the count of
    // types that are gone.
    pm::state().types = {};
    return host::succeed(ier);
}

int pmidpr(const char* attribute, const char* environment, const char* link, int* result, int* ier,
           std::size_t attribute_len, std::size_t environment_len, std::size_t link_len) {
    PM_ENTER("PMIDPR", true);
    auto& r = pm_current()->ranges[pm_text(environment, environment_len)];
    const std::string a = pm_text(attribute, attribute_len), l = pm_text(link, link_len);
    // Attribute and link must both be equal. Ranges added by pmiapr have an empty link, so they
    // are found only with a blank one.
    const auto n = std::erase_if(r, [&](const pm::Range& x) { return x.attribute == a && x.link == l; });
    *result = int(n);
    // Removing nothing is an error, but result is set to 0 before it is reported.
    return n ? host::succeed(ier) : host::fail(ier, pm::kNotDefined);
}

// Removes the instance with all its attributes; the result is 1, or 0 with an error. If it was the
// current one, pminpa and pmilpa fail from then on because their lookup finds nothing.
int pmidpa(const char* attribute, const char* link, int* result, int* ier, std::size_t attribute_len,
           std::size_t link_len) {
    PM_ENTER("PMIDPA", true);
    *result = int(pm_current()->instances.erase({pm_text(attribute, attribute_len), pm_text(link, link_len)}));
    return *result ? host::succeed(ier) : host::fail(ier, pm::kNotDefined);
}

int pmiapr(const int* count, const char* names, const char* environment, const char* table, const char* column,
           const char*, const char*, int* result, int* ier, std::size_t names_len, std::size_t environment_len,
           std::size_t table_len, std::size_t column_len, std::size_t, std::size_t) {
    PM_ENTER("PMIAPR", true);
    auto& r = pm_current()->ranges[pm_text(environment, environment_len)];
    // Adds one range for each name, taking the names at steps of names_len: with a length of 8,
    // the second starts at byte 8. They share the table and column. A negative count is treated as
    // 0 and adds none.
    for (std::size_t i = 0; i < std::size_t(std::max(*count, 0)); ++i)
        r.push_back({pm_text(names + i * names_len, names_len), 0, 0, "", pm_text(table, table_len),
                     pm_text(column, column_len)});
    *result = std::max(*count, 0);
    return host::succeed(ier);
}

int pmiapa(const char* attribute, const int*, const char* link, int* ier, std::size_t attribute_len,
           std::size_t link_len) {
    PM_ENTER("PMIAPA", true);
    // Called for its effect of making the instance if it is new, without attributes. The code is
    // not returned here; pmirpa gives it.
    pm_instance_of(pm_text(attribute, attribute_len), pm_text(link, link_len));
    return host::succeed(ier);
}

}  // extern "C"
