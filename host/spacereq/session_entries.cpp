// The session structure of the space-request application, and its row property writer.
#include "host/spacereq/session_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/dmdict/dmdict.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "host/spacereq/bindings.h"
#include "host/arena/arena.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

namespace host::spacereq {
namespace {

constexpr std::size_t kWidths[9] = {8, 8, 8, 27, 27, 8, 8, 8, 18};
constexpr int kNoEntry = 16301;


struct Place {
    std::string coid, compid, env, table;
};
struct Entries {
    std::vector<SessionEntry> list;
    int current = 0;
    std::map<int, Place> places;
    std::vector<std::string> grouped, printed;
    std::vector<int> marked, removed;
};
Entries& en() {
    static Entries e;
    return e;
}
const SessionEntry* find(int entry) {
    const auto& l = en().list;
    return entry >= 1 && std::size_t(entry) <= l.size() ? &l[std::size_t(entry) - 1] : nullptr;
}

const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmgcvu{
    "PDVARVWS", "DMGCVU"};
const host::Bound<int(const int*, const char*, const char*, const char*, const char*, char*, char*, int*, std::size_t,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmggut{"PDQRYOBJ", "DMGGUT"};

int next_entry(int previous, int* next, int* end, int* ier) {
    const int n = int(en().list.size()), after = std::max(previous, 0);
    *end = after < n ? 0 : 1;
    if (*end == 0) *next = after + 1;
    return host::succeed(ier);
}

std::string hex(std::string_view id) {
    static const char digits[] = "0123456789ABCDEF";
    std::string h = "X'";
    for (std::size_t i = 0; i < 8; ++i) {
        const auto b = static_cast<unsigned char>(i < id.size() ? id[i] : ' ');
        h += {digits[b >> 4], digits[b & 15]};
    }
    return h + "'";
}
// A text as a quoted literal, its quotes doubled.
std::string quoted(std::string_view t) {
    std::string q = "'";
    for (char c : host::rtrim(t)) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

}  // namespace

int add_entry(const SessionEntry& e) {
    en().list.push_back(e);
    const int h = int(en().list.size());
    if (en().list.back().link.number == 0) en().list.back().link.number = h;
    return h;
}
void set_current_entry(int entry) { en().current = entry; }
void set_model_place(int model, const std::string& coid, const std::string& compid, const std::string& env,
                     const std::string& table) {
    en().places[model] = Place{coid, compid, env, table};
}
const std::vector<std::string>& grouped_instances() { return en().grouped; }
const std::vector<std::string>& printed_instances() { return en().printed; }
const std::vector<int>& marked_entries() { return en().marked; }
const std::vector<int>& removed_entries() { return en().removed; }
void reset_entries() { en() = Entries{}; }
const SessionEntry* entry(int handle) { return find(handle); }

}  // namespace host::spacereq

namespace sr = host::spacereq;

extern "C" {

int dmzrgh(int* entry, int* ier) {
    if (int e = host::journal::enter("DMZRGH")) return host::fail(ier, e);
    if (!sr::find(sr::en().current)) return host::fail(ier, sr::kNoCurrentEntry);
    *entry = sr::en().current;
    return host::succeed(ier);
}

int dmzsgp(const int* entry, int* parent, int* ier) {
    if (int e = host::journal::enter("DMZSGP")) return host::fail(ier, e);
    const sr::SessionEntry* s = sr::find(*entry);
    if (!s) return host::fail(ier, sr::kNoEntry);
    *parent = s->parent;
    return host::succeed(ier);
}

int dmzrgr(const int* entry, int* model, char* name, double* placement, double* extra, int* ier,
           std::size_t name_len) {
    if (int e = host::journal::enter("DMZRGR")) return host::fail(ier, e);
    const sr::SessionEntry* s = sr::find(*entry);
    if (!s) return host::fail(ier, sr::kNoEntry);
    *model = s->model;
    host::copy_out(s->name, name, name_len);
    std::copy(s->placement.begin(), s->placement.end(), placement);
    *extra = 0.0;
    return host::succeed(ier);
}

int dmzsgf(const int* parent, const int* previous, int* child, int* end, int* ier) {
    if (int e = host::journal::enter("DMZSGF")) return host::fail(ier, e);
    const auto& l = sr::en().list;
    *end = 1;
    for (std::size_t i = std::size_t(std::max(*previous, 0)); i < l.size(); ++i)
        if (l[i].parent == *parent && int(i) + 1 != *parent) {
            *child = int(i) + 1;
            *end = 0;
            break;
        }
    return host::succeed(ier);
}

int dmzrg2(const int* entry, int* type, int* ier) {
    if (int e = host::journal::enter("DMZRG2")) return host::fail(ier, e);
    const sr::SessionEntry* s = sr::find(*entry);
    if (!s) return host::fail(ier, sr::kNoEntry);
    *type = s->type;
    return host::succeed(ier);
}

int dmzsgr(const int* previous, int* next, int* end, int* ier) {
    if (int e = host::journal::enter("DMZSGR")) return host::fail(ier, e);
    return sr::next_entry(*previous, next, end, ier);
}

int dmzsg2(const int* previous, int* next, int* end, int* ier) {
    if (int e = host::journal::enter("DMZSG2")) return host::fail(ier, e);
    return sr::next_entry(*previous, next, end, ier);
}

int dmzrgm(const int* model, int* entry, int* flag, int* ier) {
    *entry = 0;
    if (int e = host::journal::enter("DMZRGM")) return host::fail(ier, e);
    const auto& l = sr::en().list;
    for (std::size_t i = 0; i < l.size() && *entry == 0; ++i)
        if (*model != 0 && (l[i].model == *model ||
                            std::find(l[i].more_models.begin(), l[i].more_models.end(), *model) !=
                                l[i].more_models.end()))
            *entry = int(i) + 1;
    if (*entry == 0) *flag = 0;
    return host::succeed(ier);
}

int dmzcmo(const int* entry, const int* model, int* ier) {
    if (int e = host::journal::enter("DMZCMO")) return host::fail(ier, e);
    if (!sr::find(*entry)) return host::fail(ier, sr::kNoEntry);
    sr::SessionEntry& s = sr::en().list[std::size_t(*entry) - 1];
    (s.model == 0 ? s.model : s.more_models.emplace_back()) = *model;
    return host::succeed(ier);
}

int dmzdmo(const int* entry, const int* model, int* ier) {
    if (int e = host::journal::enter("DMZDMO")) return host::fail(ier, e);
    if (!sr::find(*entry)) return host::fail(ier, sr::kNoEntry);
    sr::SessionEntry& s = sr::en().list[std::size_t(*entry) - 1];
    if (s.model == *model) {
        s.model = 0;
        if (!s.more_models.empty()) s.model = s.more_models.front(), s.more_models.erase(s.more_models.begin());
        return host::succeed(ier);
    }
    const auto at = std::find(s.more_models.begin(), s.more_models.end(), *model);
    if (at == s.more_models.end()) return host::fail(ier, sr::kNoEntry);
    s.more_models.erase(at);
    return host::succeed(ier);
}

int dmzsmo(const int* entry, const int* previous, int* model, int* end, int* ier) {
    if (int e = host::journal::enter("DMZSMO")) return host::fail(ier, e);
    const sr::SessionEntry* s = sr::find(*entry);
    if (!s) return host::fail(ier, sr::kNoEntry);
    std::vector<int> models;
    if (s->model != 0) models.push_back(s->model);
    models.insert(models.end(), s->more_models.begin(), s->more_models.end());
    auto at = models.begin();
    if (*previous != 0) {
        at = std::find(models.begin(), models.end(), *previous);
        if (at != models.end()) ++at;
    }
    *end = at == models.end() ? 1 : 0;
    if (*end == 0) *model = *at;
    return host::succeed(ier);
}

int dmzrpi(const int* model, char* coid, char* compid, char* env, char* table, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    if (int e = host::journal::enter("DMZRPI")) return host::fail(ier, e);
    const auto it = sr::en().places.find(*model);
    if (it == sr::en().places.end()) return host::fail(ier, sr::kNoEntry);
    host::copy_out(it->second.coid, coid, coid_len);
    host::copy_out(it->second.compid, compid, compid_len);
    host::copy_out(it->second.env, env, env_len);
    host::copy_out(it->second.table, table, table_len);
    return host::succeed(ier);
}

int dmxrln(const int* entry, char* v1, char* v2, char* v3, char* v4, char* v5, char* v6, char* v7, char* v8,
           char* v9, int* number, int* ier, std::size_t l1, std::size_t l2, std::size_t l3, std::size_t l4,
           std::size_t l5, std::size_t l6, std::size_t l7, std::size_t l8, std::size_t l9) {
    if (int e = host::journal::enter("DMXRLN")) return host::fail(ier, e);
    const sr::SessionEntry* s = sr::find(*entry);
    if (!s) return host::fail(ier, sr::kNoEntry);
    char* out[9] = {v1, v2, v3, v4, v5, v6, v7, v8, v9};
    const std::size_t lens[9] = {l1, l2, l3, l4, l5, l6, l7, l8, l9};
    for (std::size_t k = 0; k < 9; ++k) {
        std::string t = s->link.texts[k];
        if (k == 1 && t.empty()) t = "00000000";
        host::copy_out(t, out[k], std::min(lens[k], sr::kWidths[k]));
    }
    *number = s->link.number;
    return host::succeed(ier);
}

int dmzsgl(const int* entry, int* count, int* stack, int* ier) {
    if (int e = host::journal::enter("DMZSGL")) return host::fail(ier, e);
    const sr::SessionEntry* s = sr::find(*entry);
    if (!s) return host::fail(ier, sr::kNoEntry);
    const int four = 4;
    if (gusini(&four, stack, ier)) return 1;
    for (int r : s->related) {
        unsigned char b[4] = {std::uint8_t(r >> 24), std::uint8_t(r >> 16), std::uint8_t(r >> 8), std::uint8_t(r)};
        int pos = 0;
        if (guspus(stack, b, &pos, ier)) return 1;
    }
    *count = int(s->related.size());
    return host::succeed(ier);
}

int dmzmg2(const int* entry, int* ier) {
    if (int e = host::journal::enter("DMZMG2")) return host::fail(ier, e);
    sr::en().marked.push_back(*entry);
    return host::succeed(ier);
}

int dmzdpg(const int* entry, int* ier) {
    if (int e = host::journal::enter("DMZDPG")) return host::fail(ier, e);
    sr::en().removed.push_back(*entry);
    return host::succeed(ier);
}

int dmxrga(const int* source, int* entry, int* flag, int* ier) {
    if (int e = host::journal::enter("DMXRGA")) return host::fail(ier, e);
    *flag = sr::find(*source) ? 1 : 0;
    *entry = *flag ? *source : 0;
    return host::succeed(ier);
}

int dmbuex(const char*, const char*, const char* values, const char* names, const char*, const int*,
           const std::int16_t* matrix_word, const char*, const int* number, const int* mode, void* pair, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    if (int e = host::journal::enter("DMBUEX")) return host::fail(ier, e);
    char owner[8];
    if (dmcqow(owner, ier, 8)) return 1;
    const std::string env(host::rtrim(std::string_view(owner, 8)));
    const std::string_view instance(values, 8), holder(values + 16, 8), placed(values + 24, 8), kind(values + 32, 8);
    const std::string table = env + ".$EXT", key = " WHERE $COID = " + sr::hex(holder) + " AND $COMPID = " + sr::hex(instance);
    const auto run = [&](const std::string& s) {
        if (sr::dmexec(s.data(), pair, s.size()) == 1) return host::fail(ier, static_cast<qdb::Dbca*>(pair)->dbcod);
        return host::succeed(ier);
    };
    const sr::SessionEntry* s = sr::find(*number);
    std::string columns, settings, numbers;
    if (s && *matrix_word == -1)
        for (int k = 0; k < 12; ++k) {
            char v[40];
            std::snprintf(v, sizeof v, "%.17g", s->placement[std::size_t(k)]);
            const std::string col = std::string(k < 9 ? "C_MAT0" : "C_MAT") + std::to_string(k + 1);
            columns += ", " + col;
            numbers += std::string(", ") + v;
            settings += (settings.empty() ? "" : ", ") + col + " = " + v;
        }
    switch (*mode) {
    case 3:
        return run("DELETE FROM " + table + key);
    case 4:
        return settings.empty() ? host::succeed(ier) : run("UPDATE " + table + " SET " + settings + key);
    case 1:
        if (run("DELETE FROM " + table + key)) return 1;
        return run("INSERT INTO " + table + " ($COID, $COMPID, $COID_REF, $CONAME, $TYPE, C_VERSION" + columns +
                   ") VALUES (" + sr::hex(holder) + ", " + sr::hex(instance) + ", " + sr::hex(placed) + ", " +
                   sr::quoted(std::string_view(names + 27, 27)) + ", " + sr::quoted(kind) + ", 0" + numbers + ")");
    default:
        return host::fail(ier, 1);
    }
}

int csbxgrp(const int* instances, int*, int*, int* ier) {
    if (int e = host::journal::enter("CSBXGRP")) return host::fail(ier, e);
    auto& g = sr::en().grouped;
    g.clear();
    int size = 0, count = 0, h = *instances;
    if (gusinf(&h, &size, &count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        char id[8];
        if (gusrea(&h, &i, id, ier)) return 1;
        g.emplace_back(id, 8);
    }
    return host::succeed(ier);
}

int csbxprt(const int* instances, const int* names, const int* parts, int* ier) {
    if (int e = host::journal::enter("CSBXPRT")) return host::fail(ier, e);
    auto& p = sr::en().printed;
    p.clear();
    int size = 0, count = 0, other = 0;
    if (gusinf(names, &size, &other, ier) || gusinf(parts, &size, &other, ier) ||
        gusinf(instances, &size, &count, ier))
        return 1;
    for (int i = 1; i <= count; ++i) {
        char id[8];
        if (gusrea(instances, &i, id, ier)) return 1;
        p.emplace_back(id, 8);
    }
    return host::succeed(ier);
}

int gduppr(const int* n, const char* names, const char* values, const char* env, const char* table,
           const char* coid, const char* compid, int* ier, std::size_t, std::size_t, std::size_t env_len,
           std::size_t table_len, std::size_t, std::size_t) {
    if (int e = host::journal::enter("GDUPPR")) return host::fail(ier, e);
    char e8[8], t18[18], c[8], d[8];
    host::copy_out(std::string_view(env, env_len), e8, 8);
    host::copy_out(std::string_view(table, table_len), t18, 18);
    std::memcpy(c, coid, 8);
    std::memcpy(d, compid, 8);
    // The update goes through the table's update view; a view defined already is no failure.
    if (sr::dmgcvu(e8, t18, "U", ier, 8, 18, 1) == 1) return 1;
    *ier = 0;
    return sr::dmggut(n, names, values, e8, t18, c, d, ier, 18, 512, 8, 18, 8, 8);
}

}  // extern "C"
