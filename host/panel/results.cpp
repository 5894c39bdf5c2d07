// The panel module's query results.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/panel/panel.h"

namespace {

std::map<std::string, std::vector<host::panel::Part>, std::less<>>& results() {
    static std::map<std::string, std::vector<host::panel::Part>, std::less<>> r;
    return r;
}

// The part of that label in any result.
const host::panel::Part* find_part(std::string_view label) {
    for (const auto& [name, parts] : results())
        for (const auto& p : parts)
            if (host::equal(p.label, label)) return &p;
    return nullptr;
}

int fail_text(int* ier, int code, std::string_view text) {
    *ier = host::post_error(code, {text});
    return host::kFailed;
}
int fail_int(int* ier, int code, int value) {
    *ier = host::post_error(code, {}, {value});
    return host::kFailed;
}

}  // namespace

extern "C" {

int dqqnip(const int* mode, const char* result, int* count, int* ier, std::size_t result_len) {
    const host::CharArg label(result, result_len);
    if (int e = host::journal::enter("DQQNIP", label.text())) return host::fail(ier, e);
    if (*mode != 0) return fail_int(ier, host::panel::kBadArgument, *mode);
    const auto it = results().find(label.text());
    if (it == results().end()) return fail_text(ier, host::panel::kNoResult, label.text());
    *count = int(it->second.size());
    return host::succeed(ier);
}

int dqqoip(const char* result, const int* part, char* label, int* ier, std::size_t result_len,
           std::size_t label_len) {
    const host::CharArg name(result, result_len);
    if (int e = host::journal::enter("DQQOIP", name.text())) return host::fail(ier, e);
    const auto it = results().find(name.text());
    if (it == results().end()) return fail_text(ier, host::panel::kNoResult, name.text());
    if (*part < 0 || std::size_t(*part) > it->second.size()) return fail_int(ier, host::panel::kNoPart, *part);
    host::CharOut(label, label_len).assign(*part == 0 ? it->first : it->second[std::size_t(*part) - 1].label);
    return host::succeed(ier);
}

int dqqnva(const char* part, const int* capacity, int* count, char* tables, int* rows, int* ier, std::size_t part_len,
           std::size_t tables_len) {
    const host::CharArg name(part, part_len);
    if (int e = host::journal::enter("DQQNVA", name.text())) return host::fail(ier, e);
    if (*capacity < 0) return fail_int(ier, host::panel::kBadArgument, *capacity);
    const host::panel::Part* p = find_part(name.text());
    if (!p) return fail_text(ier, host::panel::kNoResult, name.text());
    *count = int(p->tables.size());
    const std::size_t n = std::min(p->tables.size(), std::size_t(*capacity));
    for (std::size_t i = 0; i < n; ++i) {
        host::CharOut(tables + i * tables_len, tables_len).assign(p->tables[i].name);
        rows[i] = int(p->tables[i].rows.size());
    }
    return host::succeed(ier);
}

int dqqrva(const char* part, const int* format, const int* items, const int* width, const char* table,
           const int* row, int* written, const char* column, char* flag, int* length, int* reserved, void* value,
           int* ier, std::size_t part_len, std::size_t table_len, std::size_t column_len, std::size_t flag_len) {
    (void)format;
    (void)reserved;
    (void)column;
    (void)column_len;
    const host::CharArg name(part, part_len);
    if (int e = host::journal::enter("DQQRVA", name.text())) return host::fail(ier, e);
    const host::panel::Part* p = find_part(name.text());
    if (!p) return fail_text(ier, host::panel::kNoResult, name.text());
    const host::CharArg tname(table, table_len);
    const auto t = std::find_if(p->tables.begin(), p->tables.end(),
                                [&](const host::panel::Table& x) { return host::equal(x.name, tname.raw()); });
    if (t == p->tables.end()) return fail_text(ier, host::panel::kNoResult, tname.text());
    if (*row < 1 || std::size_t(*row) > t->rows.size()) return fail_int(ier, host::panel::kNoRow, *row);
    if (*items < 0 || *width < 0 || (*width > 0 && *items > (1 << 20) / *width))
        return fail_int(ier, host::panel::kBadArgument, *items);
    const std::string& v = t->rows[std::size_t(*row) - 1];
    const std::size_t asked = std::size_t(*items) * std::size_t(*width);
    const std::size_t n = std::min(asked, v.size());
    auto* out = static_cast<char*>(value);
    std::memcpy(out, v.data(), n);
    std::memset(out + n, ' ', asked - n);
    *written = int(n);
    *length = int(v.size());
    host::CharOut(flag, flag_len).assign(n < asked ? "N" : "");
    return host::succeed(ier);
}

}  // extern "C"

namespace host::panel {

void set_result(std::string_view label, std::vector<Part> parts) {
    results().insert_or_assign(std::string(host::rtrim(label)), std::move(parts));
}

void reset_queries();
void reset_lists();

void reset() {
    results().clear();
    reset_queries();
    reset_lists();
}

}  // namespace host::panel
