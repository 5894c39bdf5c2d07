// The report engine: reporter definitions, extraction of element properties, sorting, grouping
// and the layout of report lines.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/files.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/report/report.h"
#include "host/report/state.h"

namespace host::report {

namespace {

// Definitions are a few lines: a larger file is refused, not read.
constexpr std::size_t kMaxDefinitionFile = std::size_t{1} << 20;
constexpr std::int32_t kBreakEntriesPerProperty = 20;       // two per level 0 to 9
constexpr std::int32_t kUnusedLevelValue = 0x20202020;  // four blanks
constexpr int kReportColumnWidth = 12;
constexpr int kEngineOutOfOrder = 516;  // an engine step called before the one it follows

// The element attributes a definition may name, by property number.
constexpr std::string_view kAttributes[] = {"TYPE", "FORM", "COLOUR", "LINETYPE", "LAYER",
                                            "THICKNESS", "WORKSPACE", "OWNER", "WORDS", "PROJECT"};

std::int32_t attribute_number(std::string_view name) {
    if (iequal(name, "/ID/")) return prop::kIdentifier;
    for (std::size_t i = 0; i < std::size(kAttributes); ++i)
        if (iequal(name, kAttributes[i])) return static_cast<std::int32_t>(i + 1);
    return -1;
}

std::int64_t attribute_value(const host::model::Model& m, std::int32_t elem, std::int32_t number) {
    const auto* rec = host::model::record(m, elem);
    if (!rec) return 0;
    const host::model::Header h = host::model::header(rec);
    switch (number) {
    case 0: return elem;
    case 1: return h.type;
    case 2: return h.form;
    case 3: return h.colour;
    case 4: return h.line_type;
    case 5: return h.layer;
    case 6: return h.thickness;
    case 7: return h.workspace;
    case 8: return h.owner;
    case 9: return static_cast<std::int64_t>(h.length);
    case 10: {
        // The project attributes are those the element pass created for the model, 0 without.
        const auto it = state().projects.find(m.serial);
        return it == state().projects.end() ? 0 : it->second;
    }
    default: return 0;
    }
}

// A definition is a file of the library's folder: its name reaches no other.
bool definition_name_ok(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '$' || c == '#' || c == '@' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string key_of(const char* p, std::size_t n) { return upper(trim(std::string_view(p, n))); }

// The words of a definition line, a quoted text kept whole.
std::vector<std::string> definition_words(std::string_view line, bool* ok) {
    std::vector<std::string> w;
    *ok = true;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const std::size_t e = line.find('"', i + 1);
            if (e == std::string_view::npos) { *ok = false; return w; }
            w.emplace_back(line.substr(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        const std::size_t s = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        w.emplace_back(line.substr(s, i - s));
    }
    return w;
}

bool small_int(const std::string& s, std::int32_t lo, std::int32_t hi, std::int32_t* out) {
    if (s.empty() || s.size() > 6) return false;
    std::int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Reads a definition file; on a line it cannot take, its number into bad_line.
bool parse_definition_text(std::string_view text, Definition& d, int* bad_line) {
    int no = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = std::min(text.find('\n', at), text.size());
        const std::string_view line = trim(text.substr(at, nl - at));
        at = nl + 1;
        ++no;
        if (line.empty() || line.front() == '#') continue;
        bool ok = true;
        const auto w = definition_words(line, &ok);
        const std::string key = w.empty() ? "" : upper(w[0]);
        if (ok && key == "TEXT" && w.size() == 2 && w[1].size() <= ctx::kTextLen) {
            d.text = w[1];
        } else if (ok && key == "PAGE" && w.size() == 3 && small_int(w[1], 1, 32000, &d.width) &&
                   small_int(w[2], 1, 99999, &d.length)) {
        } else if (ok && key == "SEPARATOR" && w.size() == 2 && small_int(w[1], 0, 9, &d.separator)) {
        } else if (ok && key == "LANGUAGE" && w.size() == 2 && small_int(w[1], 0, 3, &d.language)) {
        } else if (ok && key == "PROPERTY" && (w.size() == 4 || w.size() == 5) && w[1].size() <= prop::kNameLen &&
                   attribute_number(w[1]) >= 0) {
            Property p;
            p.number = attribute_number(w[1]);
            p.name = upper(w[1]);
            if (!small_int(w[2], 0, 9, &p.level) || !small_int(w[3], 0, 99, &p.brk) ||
                (w.size() == 5 && !small_int(w[4], 1, 9, &p.column))) {
                *bad_line = no;
                return false;
            }
            d.properties.push_back(std::move(p));
        } else {
            *bad_line = no;
            return false;
        }
    }
    return true;
}

// A table of count records in the context (offset kept as the entry before the first).
unsigned char* context_table(unsigned char* context, int kind, int count, std::size_t offset_at, int* ier) {
    int index = 0, handle = 0;
    const int n = std::max(count, 1);
    if (altes(context, &kind, &n, &index, &handle, ier)) return nullptr;
    state().context_tables.push_back(handle);
    set_i32(context, offset_at, index - 1);
    return table_at(context, index, table_kind_size(kind));
}

void free_context_tables() {
    int ier = 0;
    for (int h : state().context_tables) detes(&h, &ier);
    state().context_tables.clear();
}

Data* data_of(const char* name, std::size_t len, int* ier) {
    auto& d = state().data;
    const auto it = d.find(key_of(name, len));
    if (it == d.end()) {
        fail(ier, kEngineOutOfOrder);
        return nullptr;
    }
    return &it->second;
}

// The definition and data of an engine step that must follow `stage`.
bool step_inputs(const char* report, std::size_t report_len, const char* data, std::size_t data_len,
                 int stage, const Definition** def, Data** rows, int* ier) {
    *def = definition(std::string_view(report, report_len));
    if (!*def || !state().programs.count(key_of(report, report_len))) return fail(ier, kEngineOutOfOrder), false;
    *rows = data_of(data, data_len, ier);
    if (!*rows) return false;
    if ((*rows)->stage != stage) return fail(ier, kEngineOutOfOrder), false;
    return true;
}

constexpr const char* kEngineStepNames[] = {"GX2SRT", "GX2XOR", "GX2GRP", "GX2HAB"};

// One engine step over the data of a report: it follows step `stage` and, done, marks its own.
template <class Step>
int engine_step(const char* report, std::size_t report_len, const char* data, std::size_t data_len, int stage,
                int* ier, Step&& step) {
    if (int e = journal::enter(kEngineStepNames[stage])) return fail(ier, e);
    const Definition* def = nullptr;
    Data* d = nullptr;
    if (!step_inputs(report, report_len, data, data_len, stage, &def, &d, ier)) return kFailed;
    if (const int e = step(*def, *d)) return fail(ier, e);
    d->stage = stage + 1;
    return succeed(ier);
}

std::vector<std::size_t> used_by_level(const Definition& d) {
    std::vector<std::size_t> by;
    for (std::size_t i = 0; i < d.properties.size(); ++i)
        if (d.properties[i].level > 0) by.push_back(i);
    std::stable_sort(by.begin(), by.end(), [&](std::size_t a, std::size_t b) {
        return d.properties[a].level < d.properties[b].level;
    });
    return by;
}

// The engine reports what it refused in a definition, as the reporter's errors are reported.
int report_definition_error(const unsigned char* context, int* ier, int code, int kind, const std::string& text) {
    *ier = code;
    char t[80];
    copy_out(text, t, sizeof t);
    const int len = static_cast<int>(std::min(text.size(), sizeof t)), host_code = 0;
    const char standalone = static_cast<char>(context[ctx::kStandalone]);
    rpterr(ier, "RPTCHA  ", &standalone, &kind, &host_code, t, &len, 8, sizeof t);
    return kFailed;
}

bool is_column(const Property& p) { return p.level > 0 && p.column != 3 && p.column != 4; }
bool is_break(const Property& p) { return p.level > 0 && p.brk >= 1 && p.brk <= 4; }

// Appends a 1000-character line and its value to the layout lists.
bool push_line(int lines, int values, std::string_view text, int value, int* ier) {
    char line[kLineLen];
    copy_out(text.substr(0, std::min(text.size(), kLineLen)), line, kLineLen);
    int pos = 0;
    if (guspus(&lines, line, &pos, ier)) return false;
    return host::push_handle(values, value, ier, &pos) == 0;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

const Definition* definition(std::string_view report) {
    const auto& d = state().definitions;
    const auto it = d.find(upper(trim(report)));
    return it == d.end() ? nullptr : &it->second;
}

void fill_context_template(unsigned char* t) noexcept {
    std::memset(t, 0, kContextSize);
    t[0] = 1;
    std::memcpy(t + ctx::kUnusedLevel, "    ", 4);
    for (std::size_t off : {ctx::kWorkName, std::size_t{484}, ctx::kUserDataKind}) std::memcpy(t + off, "REPORTER", 8);
    std::memcpy(t + 2556, "REPORTERREPORTERTXTUSER ", 24);
    set_i32(t, 2604, -1);
    std::memset(t + 253, 255, 18);
    t[271] = 253;
}

void reset() {
    free_context_tables();
    State& s = state();
    s = State{};
}

std::string_view attribute_name(std::int32_t number) {
    return number >= 1 && number <= std::int32_t(std::size(kAttributes)) ? kAttributes[number - 1] : std::string_view();
}

const Data* report_data(std::string_view report) {
    const std::string key = key_of(report.data(), report.size());
    for (const auto* held : {&state().data, &state().finished})
        if (const auto it = held->find(key); it != held->end()) return &it->second;
    return nullptr;
}

}  // namespace host::report

namespace report_engine = host::report;

extern "C" {

int gx2dcl(int* mode, int* ier) {
    if (int e = host::journal::enter("GX2DCL")) return host::fail(ier, e);
    // A new run starts from nothing the last one left.
    auto& s = report_engine::state();
    report_engine::free_context_tables();
    s.definitions.clear();
    s.programs.clear();
    s.data.clear();
    s.finished.clear();
    *mode = 0;
    return host::succeed(ier);
}

int rptco3(int* ier) {
    if (int e = host::journal::enter("RPTCO3")) return host::fail(ier, e);
    return host::succeed(ier);
}

int rptco2(unsigned char* templ, int* ier) {
    if (int e = host::journal::enter("RPTCO2")) return host::fail(ier, e);
    report_engine::fill_context_template(templ);
    return host::succeed(ier);
}

int rptini(int* ier, char* text, std::size_t text_len) {
    if (int e = host::journal::enter("RPTINI")) {
        host::CharOut(text, text_len).assign("ENGINE STORAGE REFUSED");
        return host::fail(ier, e);
    }
    host::CharOut(text, text_len).clear();
    report_engine::state().initialised = true;
    return host::succeed(ier);
}

int egkmod(const char* program, const char*, const char* variable, const int*, const int*, const int* index,
           const int* type, int* ier, std::size_t program_len, std::size_t, std::size_t variable_len) {
    if (int e = host::journal::enter("EGKMOD", host::rtrim(std::string_view(variable, variable_len)))) return host::fail(ier, e);
    if (host::trim(std::string_view(program, program_len)).empty() ||
        host::trim(std::string_view(variable, variable_len)).empty() || *index <= 0 || *type != -4)
        return host::fail(ier, report_engine::kBadDefinition);
    return host::succeed(ier);
}

int rptcha(unsigned char* context, const unsigned char*, int* ier) {
    if (int e = host::journal::enter("RPTCHA")) return host::fail(ier, e);
    using namespace host;
    using namespace host::report;
    const std::string library(trim(get_text(context, ctx::kReporterLibrary, 8)));
    const std::string name(trim(get_text(context, ctx::kReporterName, 16)));
    const std::string folder = allocated_folder(library);
    std::string text, why;
    if (folder.empty() || !definition_name_ok(name) ||
        !read_regular_file((folder + "/" + name + ".rpt").c_str(), text, &why, kMaxDefinitionFile)) {
        return report_definition_error(context, ier, kNoDefinition, -1, name);
    }
    Definition d;
    d.name = upper(name);
    int bad = 0;
    if (!parse_definition_text(text, d, &bad)) {
        return report_definition_error(context, ier, kBadDefinition, -2, "LINE " + std::to_string(bad));
    }
    free_context_tables();
    const auto n = static_cast<std::int32_t>(d.properties.size());
    set_i32(context, ctx::kProperties, n);
    set_i32(context, ctx::kBreakEntries, kBreakEntriesPerProperty);
    set_i32(context, ctx::kUnusedLevel, kUnusedLevelValue);
    set_i32(context, ctx::kPageWidth, d.width);
    set_i32(context, ctx::kPageLength, d.length);
    set_i32(context, ctx::kSeparator, d.separator);
    set_i32(context, ctx::kLanguage, d.language);
    copy_out(d.text, reinterpret_cast<char*>(context + ctx::kText), ctx::kTextLen);
    if (n > 0) {
        unsigned char* props = context_table(context, -static_cast<int>(kPropertyRecord), n, ctx::kPropertyTable, ier);
        if (!props) return kFailed;
        const int two = 2;
        int index = 0, handle = 0;
        const int count = n * kBreakEntriesPerProperty;
        if (altes(context, &two, &count, &index, &handle, ier)) return kFailed;
        report_engine::state().context_tables.push_back(handle);
        set_i32(context, ctx::kBreakTable, index - 1);
        auto* breaks = table_at(context, index, 4);
        for (std::int32_t i = 0; i < n; ++i) {
            const Property& p = d.properties[std::size_t(i)];
            unsigned char* rec = props + std::size_t(i) * kPropertyRecord;
            set_i32(rec, prop::kNumber, p.number);
            copy_out(p.name, reinterpret_cast<char*>(rec + prop::kName), prop::kNameLen);
            set_i32(rec, prop::kLevel, p.level > 0 ? p.level : kUnusedLevelValue);
            set_i32(rec, prop::kColumnType, p.column);
            set_i32(rec, prop::kValueType, p.value_type);
            if (p.level > 0)
                set_i32(breaks, 4 * std::size_t(i * kBreakEntriesPerProperty + 2 * p.level - 1), p.brk);
        }
    }
    report_engine::state().definitions[d.name] = std::move(d);
    return succeed(ier);
}

int gx2rrp(const char* library, const char* report, int* ier, std::size_t library_len, std::size_t report_len) {
    if (int e = host::journal::enter("GX2RRP")) return host::fail(ier, e);
    if (report_engine::allocated_folder(std::string_view(library, library_len)).empty())
        return host::fail(ier, host::post_error(report_engine::kNotAllocated, {host::CharArg(library, library_len).text()}));
    const std::string key = report_engine::key_of(report, report_len);
    if (!report_engine::definition(key)) return host::fail(ier, report_engine::kNoDefinition);
    report_engine::state().programs[key] = true;
    report_engine::state().data.erase(key);
    report_engine::state().finished.erase(key);
    return host::succeed(ier);
}

int gx2dae(const char* data, const int* words, const int* refs, const int* ints, int* ier, std::size_t data_len) {
    if (int e = host::journal::enter("GX2DAE")) return host::fail(ier, e);
    int size = 0, count = 0, size2 = 0, count2 = 0, size3 = 0, count3 = 0;
    if (gusinf(words, &size, &count, ier) || gusinf(refs, &size2, &count2, ier) || gusinf(ints, &size3, &count3, ier))
        return host::kFailed;
    if (size != 8 || size2 != 80 || size3 != 4 || count != count2 || count != count3)
        return host::fail(ier, report_engine::kEngineOutOfOrder);
    report_engine::Data& d = report_engine::state().data[report_engine::key_of(data, data_len)];
    if (d.stage != 0) return host::fail(ier, report_engine::kEngineOutOfOrder);
    d.rows.reserve(d.rows.size() + std::size_t(count));
    unsigned char ref[80];
    for (int i = 1; i <= count; ++i) {
        if (gusrea(refs, &i, ref, ier)) return host::kFailed;
        d.rows.push_back({host::report::get_i32(ref, 0), host::report::get_i32(ref, 4), {}});
    }
    return host::succeed(ier);
}

int gx2xex(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len) {
    if (int e = host::journal::enter("GX2XEX")) return host::fail(ier, e);
    const report_engine::Definition* def = report_engine::definition(std::string_view(report, report_len));
    if (!def || !report_engine::state().programs.count(report_engine::key_of(report, report_len))) return host::fail(ier, report_engine::kEngineOutOfOrder);
    report_engine::Data* d = report_engine::data_of(data, data_len, ier);
    if (!d || d->stage != 0) return host::fail(ier, report_engine::kEngineOutOfOrder);
    // Values are read while the elements' model is in its slot.
    for (; d->extracted < d->rows.size(); ++d->extracted) {
        report_engine::Row& r = d->rows[d->extracted];
        const host::model::Model* m = host::model::slot(r.model);
        if (!m || !host::model::record(*m, r.elem))
            return host::fail(ier, host::post_error(host::model::err::kNoSuchElement, {}, {r.elem}));
        r.values.reserve(def->properties.size());
        for (const report_engine::Property& p : def->properties) r.values.push_back(report_engine::attribute_value(*m, r.elem, p.number));
    }
    return host::succeed(ier);
}

int gx2srt(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len) {
    return report_engine::engine_step(report, report_len, data, data_len, 0, ier, [](const report_engine::Definition& def, report_engine::Data& d) {
        if (d.extracted != d.rows.size()) return report_engine::kEngineOutOfOrder;
        const auto keys = report_engine::used_by_level(def);
        d.order.resize(d.rows.size());
        for (std::size_t i = 0; i < d.order.size(); ++i) d.order[i] = i;
        // Equal keys keep the order the elements were handed over in.
        std::stable_sort(d.order.begin(), d.order.end(), [&](std::size_t a, std::size_t b) {
            const auto& va = d.rows[a].values;
            const auto& vb = d.rows[b].values;
            for (std::size_t k : keys)
                if (va[k] != vb[k]) return va[k] < vb[k];
            return false;
        });
        return 0;
    });
}

// The order of the groups is the sort's: a group-order level sorts within its group like any other.
int gx2xor(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len) {
    return report_engine::engine_step(report, report_len, data, data_len, 1, ier, [](const report_engine::Definition&, report_engine::Data&) { return 0; });
}

int gx2grp(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len) {
    return report_engine::engine_step(report, report_len, data, data_len, 2, ier, [](const report_engine::Definition& def, report_engine::Data& d) {
        std::vector<std::size_t> breaks;
        for (std::size_t k : report_engine::used_by_level(def))
            if (report_engine::is_break(def.properties[k])) breaks.push_back(k);
        d.starts.assign(d.order.size(), 0);
        for (std::size_t i = 0; i < d.order.size() && !breaks.empty(); ++i) {
            if (i == 0) {
                d.starts[i] = 1;
                continue;
            }
            const auto& a = d.rows[d.order[i - 1]].values;
            const auto& b = d.rows[d.order[i]].values;
            for (std::size_t k : breaks)
                if (a[k] != b[k]) {
                    d.starts[i] = 1;
                    break;
                }
        }
        return 0;
    });
}

// The values are dressed as the layout writes them: nothing is kept between.
int gx2hab(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len) {
    return report_engine::engine_step(report, report_len, data, data_len, 3, ier, [](const report_engine::Definition&, report_engine::Data&) { return 0; });
}

int gx2out(const char* report, const char* data, const int* count, const char* key, const int* value, char*,
           int* lines, int* values, int* ier, std::size_t report_len, std::size_t data_len, std::size_t key_len,
           std::size_t) {
    if (int e = host::journal::enter("GX2OUT")) return host::fail(ier, e);
    const report_engine::Definition* def = nullptr;
    report_engine::Data* d = nullptr;
    if (!report_engine::step_inputs(report, report_len, data, data_len, 4, &def, &d, ier)) return host::kFailed;
    if (*count != 1 || !host::equal(std::string_view(key, key_len), "PAGEMODE") || (*value != 1 && *value != 2))
        return host::fail(ier, report_engine::kBadDefinition);
    *lines = 0;
    *values = 0;
    const int line_size = static_cast<int>(report_engine::kLineLen), value_size = 4;
    if (gusini(&line_size, lines, ier)) return host::kFailed;
    if (gusini(&value_size, values, ier)) {
        int e = 0;
        gusend(lines, &e);
        *lines = 0;
        return host::kFailed;
    }
    const auto fail_out = [&]() {
        int e = 0;
        gusend(lines, &e);
        gusend(values, &e);
        *lines = *values = 0;
        return host::kFailed;
    };
    std::vector<std::size_t> columns, breaks;
    for (std::size_t k = 0; k < def->properties.size(); ++k)
        if (report_engine::is_column(def->properties[k])) columns.push_back(k);
    for (std::size_t k : report_engine::used_by_level(*def))
        if (report_engine::is_break(def->properties[k])) breaks.push_back(k);
    std::string heading, rule;
    for (std::size_t k : columns) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%-*.*s ", report_engine::kReportColumnWidth, report_engine::kReportColumnWidth, def->properties[k].name.c_str());
        heading += cell;
        rule += std::string(report_engine::kReportColumnWidth, '-') + ' ';
    }
    const auto headings = [&]() {
        return report_engine::push_line(*lines, *values, def->text, 1, ier) && report_engine::push_line(*lines, *values, heading, 1, ier) &&
               report_engine::push_line(*lines, *values, rule, 1, ier);
    };
    if (!headings()) return fail_out();
    int on_page = 3;
    std::string line;
    for (std::size_t i = 0; i < d->order.size(); ++i) {
        const report_engine::Row& r = d->rows[d->order[i]];
        std::vector<std::string> group;
        if (d->starts[i])
            for (std::size_t k : breaks)
                group.push_back(def->properties[k].name + " : " + std::to_string(r.values[k]));
        // In page mode the headings open every page.
        if (*value == 1 && on_page + static_cast<int>(group.size()) + 1 > def->length) {
            if (!headings()) return fail_out();
            on_page = 3;
        }
        for (const std::string& g : group) {
            if (!report_engine::push_line(*lines, *values, g, 2, ier)) return fail_out();
            ++on_page;
        }
        line.clear();
        for (std::size_t k : columns) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%*lld ", report_engine::kReportColumnWidth, static_cast<long long>(r.values[k]));
            line += cell;
        }
        if (!report_engine::push_line(*lines, *values, line, 0, ier)) return fail_out();
        ++on_page;
    }
    return host::succeed(ier);
}

int gx2mrn(const char* report, int* properties, int* ier, std::size_t report_len) {
    if (int e = host::journal::enter("GX2MRN")) return host::fail(ier, e);
    const report_engine::Definition* def = report_engine::definition(std::string_view(report, report_len));
    if (!def) return host::fail(ier, report_engine::kEngineOutOfOrder);
    *properties = static_cast<int>(def->properties.size());
    return host::succeed(ier);
}

int gx2mrv(const char* report, int* entries, int* ier, std::size_t report_len) {
    if (int e = host::journal::enter("GX2MRV")) return host::fail(ier, e);
    if (!report_engine::definition(std::string_view(report, report_len))) return host::fail(ier, report_engine::kEngineOutOfOrder);
    *entries = report_engine::kBreakEntriesPerProperty;
    return host::succeed(ier);
}

int gx2ddl(const int* number, const char* name, int* ier, std::size_t name_len) {
    const std::string key = report_engine::key_of(name, name_len);
    if (*number == 1) report_engine::state().programs.erase(key);
    else if (*number == 2) {
        // What was handed over stays readable for the user-data output of the run.
        auto& st = report_engine::state();
        if (const auto it = st.data.find(key); it != st.data.end()) {
            st.finished[key] = std::move(it->second);
            st.data.erase(it);
        }
    }
    else return host::fail(ier, report_engine::kEngineOutOfOrder);
    return host::succeed(ier);
}

int atcint(int* table, int* ier) {
    if (int e = host::journal::enter("ATCINT")) return host::fail(ier, e);
    *table = 0;
    const int kind = -static_cast<int>(report_engine::kProjectAttribute), one = 1;
    int index = 0;
    return altes(host::table_anchor(), &kind, &one, &index, table, ier);
}

int atccre(const int* model, const int*, const int* project, const int* table, int* ier) {
    if (int e = host::journal::enter("ATCCRE")) return host::fail(ier, e);
    const host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    auto* entry = static_cast<unsigned char*>(host::table_data(*table));
    if (!entry) return host::refuse(ier, host::err::kNoSuchTable, {*table});
    host::copy_out("PROJECT", reinterpret_cast<char*>(entry), 16);
    host::store_be64(entry + 16, static_cast<std::uint64_t>(std::int64_t{*project}));
    report_engine::state().projects[m->serial] = *project;
    return host::succeed(ier);
}

}  // extern "C"
