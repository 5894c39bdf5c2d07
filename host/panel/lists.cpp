// The panel's lists of the database function panel (query texts, rename lists, object lists) and
// the statement-trimmed service's stored texts, library members and query-trimmed analysis.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/panel/panel.h"

namespace {

using host::panel::Listed;
using host::panel::RenameList;

constexpr std::size_t kListRecord = 80, kListEnv = 8, kListTable = 18, kListId = 8;

struct ListStore {
    std::map<std::string, std::vector<std::string>> records, texts, members;
    std::map<std::string, std::vector<Listed>> objects;
    std::map<std::string, std::vector<RenameList>> renames;
    std::map<std::string, int> text_tables;  // the storage of the last read of each trimmed
    std::string current;
};

ListStore& panel_lists() {
    static ListStore s;
    return s;
}

std::string trimmed(const char* p, std::size_t n) {
    return std::string(host::rtrim(std::string_view(p, n)));
}

int fail_on(int* ier, int code, std::string_view t) {
    *ier = host::post_error(code, {t});
    return host::kFailed;
}
int bad_value(int* ier, int value) {
    *ier = host::post_error(host::panel::kBadArgument, {}, {value});
    return host::kFailed;
}

// The i-th record of width w, as kept (fixed width, blank-padded).
std::string record_at(const char* p, std::size_t i, std::size_t w) {
    return std::string(p + i * w, w);
}
void put_at(char* p, std::size_t i, std::size_t w, std::string_view s) {
    host::copy_out(s, p + i * w, w);
}

// A count the caller gives for its arrays: none when negative or beyond the field it gave.
bool room_for(int n, std::size_t field_len, std::size_t width) {
    return n >= 0 && std::size_t(n) <= field_len / width;
}

void free_text_table(const std::string& name) {
    const auto it = panel_lists().text_tables.find(name);
    if (it == panel_lists().text_tables.end()) return;
    int e = 0;
    detes(&it->second, &e);
    panel_lists().text_tables.erase(it);
}

}  // namespace

extern "C" {

int dqfcii(const int* kind, const char* identifier, char* name, int* ier,
           std::size_t identifier_len, std::size_t name_len) {
    if (int e = host::journal::enter("DQFCII", std::to_string(*kind))) return host::fail(ier, e);
    if (*kind < 1 || *kind > 9) return bad_value(ier, *kind);
    if (!trimmed(identifier, identifier_len).empty())
        return fail_on(ier, host::panel::kNoList, trimmed(identifier, identifier_len));
    host::CharOut(name, name_len).assign(host::panel::list_name(*kind));
    return host::succeed(ier);
}

int dqflpr(const char* env, const char* owner, const char* query, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t query_len) {
    const std::string q = trimmed(query, query_len);
    if (int e = host::journal::enter("DQFLPR", q)) return host::fail(ier, e);
    panel_lists().current = trimmed(env, env_len) + " " + trimmed(owner, owner_len) + " " + q;
    return host::succeed(ier);
}

int dqfren(const int* direction, const char* name, const int* capacity, int* count, char* records,
           int* ier, std::size_t name_len, std::size_t records_len) {
    const std::string n = trimmed(name, name_len);
    if (int e = host::journal::enter("DQFREN", n)) return host::fail(ier, e);
    if (!room_for(*capacity, records_len, kListRecord)) return bad_value(ier, *capacity);
    if (*direction == -1) {
        const auto it = panel_lists().records.find(n);
        if (it == panel_lists().records.end()) return host::fail(ier, host::panel::kNoList);
        *count = int(it->second.size());
        const std::size_t copied = std::min(it->second.size(), std::size_t(*capacity));
        for (std::size_t i = 0; i < copied; ++i) put_at(records, i, kListRecord, it->second[i]);
        return host::succeed(ier);
    }
    if (*direction != 1) return bad_value(ier, *direction);
    if (*count < 0 || *count > *capacity) return bad_value(ier, *count);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < std::size_t(*count); ++i)
        kept.push_back(record_at(records, i, kListRecord));
    panel_lists().records[n] = std::move(kept);
    return host::succeed(ier);
}

int dqfpro(const char* env, const char* owner, const char* table, const int* width,
           const int* table_capacity, const int* entry_capacity, int* tables_count, char* tables,
           int* counts, char* entries, int* more, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t table_len, std::size_t tables_len,
           std::size_t entries_len) {
    (void)owner, (void)owner_len, (void)table, (void)table_len, (void)width;
    const std::string e = trimmed(env, env_len);
    if (int code = host::journal::enter("DQFPRO", e)) return host::fail(ier, code);
    if (!room_for(*table_capacity, tables_len, kListTable)) return bad_value(ier, *table_capacity);
    if (!room_for(*entry_capacity, entries_len, kListTable)) return bad_value(ier, *entry_capacity);
    const auto it = panel_lists().renames.find(e);
    static const std::vector<RenameList> none;
    const std::vector<RenameList>& lists = it == panel_lists().renames.end() ? none : it->second;
    std::size_t total = 0;
    for (const RenameList& l : lists) total += l.entries.size();
    *tables_count = int(lists.size());
    *more = 0;
    if (lists.size() > std::size_t(*table_capacity) || total > std::size_t(*entry_capacity)) {
        *more = std::max<int>(1, int(total) - *entry_capacity);
        return host::succeed(ier);
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        put_at(tables, i, kListTable, lists[i].table);
        counts[i] = int(lists[i].entries.size());
        for (const std::string& entry : lists[i].entries) put_at(entries, at++, kListTable, entry);
    }
    return host::succeed(ier);
}

int dqfcne(const char* name, const int* total, int*, const char* envs, const char* tables,
           const char* coids, const char* compids, int* ier, std::size_t name_len,
           std::size_t envs_len, std::size_t tables_len, std::size_t coids_len,
           std::size_t compids_len) {
    const std::string n = trimmed(name, name_len);
    if (int e = host::journal::enter("DQFCNE", n)) return host::fail(ier, e);
    if (!room_for(*total, envs_len, kListEnv) || !room_for(*total, tables_len, kListTable) ||
        !room_for(*total, coids_len, kListId) || !room_for(*total, compids_len, kListId))
        return bad_value(ier, *total);
    std::vector<Listed> list;
    for (std::size_t i = 0; i < std::size_t(*total); ++i)
        list.push_back({record_at(envs, i, kListEnv), record_at(tables, i, kListTable),
                        record_at(coids, i, kListId), record_at(compids, i, kListId)});
    panel_lists().objects[n] = std::move(list);
    return host::succeed(ier);
}

int dqfrne(const char* name, const int* n, int* total, int*, char* envs, char* tables, char* coids,
           char* compids, int* ier, std::size_t name_len, std::size_t envs_len,
           std::size_t tables_len, std::size_t coids_len, std::size_t compids_len) {
    const std::string nm = trimmed(name, name_len);
    if (int e = host::journal::enter("DQFRNE", nm)) return host::fail(ier, e);
    if (!room_for(*n, envs_len, kListEnv) || !room_for(*n, tables_len, kListTable) ||
        !room_for(*n, coids_len, kListId) || !room_for(*n, compids_len, kListId))
        return bad_value(ier, *n);
    const auto it = panel_lists().objects.find(nm);
    if (it == panel_lists().objects.end()) return host::fail(ier, host::panel::kNoList);
    *total = int(it->second.size());
    const std::size_t copied = std::min(it->second.size(), std::size_t(*n));
    for (std::size_t i = 0; i < copied; ++i) {
        const Listed& l = it->second[i];
        std::memcpy(envs + i * kListEnv, l.env.data(), kListEnv);
        std::memcpy(tables + i * kListTable, l.table.data(), kListTable);
        std::memcpy(coids + i * kListId, l.coid.data(), kListId);
        std::memcpy(compids + i * kListId, l.compid.data(), kListId);
    }
    return host::succeed(ier);
}

int dmqbwr(const int*, const char* name, const int* length, char* item, const char* records,
           int* status, int* ier, std::size_t name_len, std::size_t item_len,
           std::size_t records_len) {
    const std::string n = trimmed(name, name_len);
    if (int e = host::journal::enter("DMQBWR", n)) return host::fail(ier, e);
    // length counts 8-byte words (10 to a line): a last part line is kept, blank-padded.
    if (*length < 0 || std::size_t(*length) > records_len / 8) return bad_value(ier, *length);
    const std::size_t bytes = std::size_t(*length) * 8;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes; at += kListRecord) {
        std::string line(records + at, std::min(kListRecord, bytes - at));
        line.resize(kListRecord, ' ');
        lines.push_back(std::move(line));
    }
    panel_lists().texts[n] = std::move(lines);
    host::CharOut(item, item_len).assign(n);
    *status = 0;
    return host::succeed(ier);
}

int dmqcii(const int*, int* word, const char* env, const char* owner, const char* object, const char* kind,
           const char* use, char* name, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t object_len,
           std::size_t kind_len, std::size_t use_len, std::size_t name_len) {
    *word = 0;
    host::CharOut(name, name_len).clear();
    if (int e = host::journal::enter("DMQCII")) return host::fail(ier, e);
    std::string n;
    for (const auto& [text, len] : {std::pair{owner, owner_len}, {use, use_len}, {env, env_len}, {object, object_len},
                                    {kind, kind_len}}) {
        if (!n.empty()) n += '.';
        n += trimmed(text, len);
    }
    if (n.size() > name_len) return bad_value(ier, int(n.size()));
    host::CharOut(name, name_len).assign(n);
    return host::succeed(ier);
}

int dmqbre(const int*, const char* name, const void* base, int* index, int* length, char* handle,
           int* status, int* ier, std::size_t name_len, std::size_t handle_len) {
    const std::string n = trimmed(name, name_len);
    if (int e = host::journal::enter("DMQBRE", n)) return host::fail(ier, e);
    *index = 0;
    *length = 0;
    host::CharOut(handle, handle_len).clear();
    const auto it = panel_lists().texts.find(n);
    if (it == panel_lists().texts.end()) {
        *status = 1;
        return host::succeed(ier);
    }
    free_text_table(n);
    const std::vector<std::string>& lines = it->second;
    const std::size_t bytes = host::panel::kTextHeader + lines.size() * kListRecord;
    const int kind = 3, elements = int((bytes + 7) / 8);
    int table = 0;
    if (altes(base, &kind, &elements, index, &table, ier)) return host::kFailed;
    panel_lists().text_tables[n] = table;
    auto* at = host::table_at(base, *index, 8);
    host::store_be32(at, std::uint32_t(lines.size()));
    std::memset(at + 4, ' ', host::panel::kTextHeader - 4);
    for (std::size_t i = 0; i < lines.size(); ++i)
        std::memcpy(at + host::panel::kTextHeader + i * kListRecord, lines[i].data(), kListRecord);
    *length = int(lines.size() + 2) * 10;
    host::CharOut(handle, handle_len).assign(std::to_string(table));
    *status = 0;
    return host::succeed(ier);
}

int dbclec(const int*, const char* library, const char* member, const int* capacity, char* records,
           int* count, int* ier, std::size_t library_len, std::size_t member_len,
           std::size_t records_len) {
    const std::string m = trimmed(member, member_len);
    if (int e = host::journal::enter("DBCLEC", m)) return host::fail(ier, e);
    if (!room_for(*capacity, records_len, kListRecord)) return bad_value(ier, *capacity);
    const auto it = panel_lists().members.find(m);
    if (trimmed(library, library_len) != "SYSEXT" || it == panel_lists().members.end())
        return fail_on(ier, host::panel::kNoMember, m);
    *count = int(it->second.size());
    const std::size_t copied = std::min(it->second.size(), std::size_t(*capacity));
    for (std::size_t i = 0; i < copied; ++i) put_at(records, i, kListRecord, it->second[i]);
    return host::succeed(ier);
}

int dbcmaq(const int* lines, const int* width, const void* text_area, const int* condition_capacity,
           const int* value_capacity, const int* value_width, int* conditions, int* values,
           char* names, int* per, char* first, char* value_names, char* second, char* texts, void*,
           int* ier, std::size_t names_len, std::size_t first_len, std::size_t value_names_len,
           std::size_t second_len, std::size_t texts_len) {
    if (int e = host::journal::enter("DBCMAQ")) return host::fail(ier, e);
    if (*lines < 0 || *width < 1) return bad_value(ier, *lines < 0 ? *lines : *width);
    const std::size_t vw = std::size_t(std::max(*value_width, 0));
    if (!room_for(*condition_capacity, names_len, kListTable))
        return bad_value(ier, *condition_capacity);
    if (vw == 0 || !room_for(*value_capacity, first_len, 4) ||
        !room_for(*value_capacity, value_names_len, kListTable) ||
        !room_for(*value_capacity, second_len, 4) || !room_for(*value_capacity, texts_len, vw))
        return bad_value(ier, *value_capacity);
    const auto* t = static_cast<const char*>(text_area);
    const std::size_t cc = std::size_t(*condition_capacity), vc = std::size_t(*value_capacity);
    std::size_t nc = 0, nv = 0;
    std::string last;
    for (std::size_t i = 0; i < std::size_t(*lines); ++i) {
        const std::string_view line =
            host::rtrim(std::string_view(t + i * std::size_t(*width), std::size_t(*width)));
        const std::size_t b = line.find_first_not_of(' ');
        if (b == std::string_view::npos || line[b] == '*') continue;
        std::string_view rest = line.substr(b);
        const auto word = [&rest] {
            const std::size_t e = std::min(rest.find(' '), rest.size());
            const std::string_view w = rest.substr(0, e);
            rest.remove_prefix(e);
            const std::size_t s = rest.find_first_not_of(' ');
            rest.remove_prefix(s == std::string_view::npos ? rest.size() : s);
            return w;
        };
        const std::string name(word());
        const std::string_view code = word();
        if (name != last || nc == 0) {
            if (nc < cc) {
                put_at(names, nc, kListTable, name);
                per[nc] = 0;
            }
            ++nc;
            last = name;
        }
        if (nc <= cc) ++per[nc - 1];
        if (nv < vc) {
            put_at(value_names, nv, kListTable, name);
            put_at(first, nv, 4, code);
            put_at(second, nv, 4, "OR");
            put_at(texts, nv, vw, rest);
        }
        ++nv;
    }
    *conditions = int(nc);
    *values = int(nv);
    return host::succeed(ier);
}

}  // extern "C"

namespace host::panel {

void set_rename_lists(std::string_view env, std::vector<RenameList> lists) {
    panel_lists().renames[std::string(host::rtrim(env))] = std::move(lists);
}

std::vector<std::string> records(std::string_view name) {
    const auto it = panel_lists().records.find(std::string(host::rtrim(name)));
    return it == panel_lists().records.end() ? std::vector<std::string>{} : it->second;
}

std::vector<Listed> objects(std::string_view name) {
    const auto it = panel_lists().objects.find(std::string(host::rtrim(name)));
    return it == panel_lists().objects.end() ? std::vector<Listed>{} : it->second;
}

std::vector<std::string> stored_text(std::string_view name) {
    const auto it = panel_lists().texts.find(std::string(host::rtrim(name)));
    return it == panel_lists().texts.end() ? std::vector<std::string>{} : it->second;
}

void set_member(std::string_view member, std::vector<std::string> lines) {
    panel_lists().members[std::string(host::rtrim(member))] = std::move(lines);
}

std::string list_name(int kind) {
    return "$PANEL_LIST_" + std::to_string(kind);
}

std::string current_query() {
    return panel_lists().current;
}

void reset_lists() {
    while (!panel_lists().text_tables.empty())
        free_text_table(panel_lists().text_tables.begin()->first);
    panel_lists() = ListStore{};
}

}  // namespace host::panel
