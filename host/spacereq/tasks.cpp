// The space-request task module: the boxes of a zone query.
#include "host/spacereq/tasks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/spacereq/bindings.h"
#include "host/spacereq/spacereq.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" int csbqzez(const int* boxes, int* new_boxes, int* work, int* ier) {
    if (int e = host::journal::enter("CSBQZEZ")) return host::fail(ier, e);
    int size = 0, n = 0;
    *new_boxes = 0;
    if (gusinf(boxes, &size, &n, ier) || gusini(&size, new_boxes, ier)) return 1;
    unsigned char box[48];
    for (int i = 1; i <= n; ++i) {
        int pos = 0;
        if (size != int(sizeof box) || gusrea(boxes, &i, box, ier) || guspus(new_boxes, box, &pos, ier)) {
            int own = 0;
            gusend(new_boxes, &own);
            *new_boxes = 0;
            return *ier ? 1 : host::fail(ier, 1);
        }
    }
    *work = n;
    return host::succeed(ier);
}

namespace host::spacereq {
namespace {

struct Masters {
    std::string env, table;
    int mode = 0;
    std::vector<std::string> shown;
    std::pair<int, int> lists{0, 0};
};
Masters& masters() {
    static Masters m;
    return m;
}

}  // namespace

void set_master_tables(std::string_view env, std::string_view table, int mode) {
    masters() = Masters{std::string(env), std::string(table), mode, {}, {0, 0}};
}
const std::vector<std::string>& shown_rows() { return masters().shown; }
std::pair<int, int> shown_lists() { return masters().lists; }

}  // namespace host::spacereq

namespace sr = host::spacereq;

extern "C" {

int csbrmst(char* env, char* table, int* flag, int* ier, std::size_t env_len, std::size_t table_len) {
    if (int e = host::journal::enter("CSBRMST")) return host::fail(ier, e);
    char id[8], e8[8];
    if (csbrpid(id, e8, ier, 8, 8)) return 1;
    const sr::Masters& m = sr::masters();
    host::copy_out(m.env.empty() ? host::rtrim(std::string_view(e8, 8)) : std::string_view(m.env), env, env_len);
    host::copy_out(m.env.empty() ? std::string_view("PART_LIST") : std::string_view(m.table), table, table_len);
    *flag = m.env.empty() ? 0 : m.mode;
    return host::succeed(ier);
}

int csbwcp2(const char* id, const char* env, const char* name, const char* version, int* ier, std::size_t id_len,
            std::size_t env_len, std::size_t name_len, std::size_t version_len) {
    if (int e = host::journal::enter("CSBWCP2")) return host::fail(ier, e);
    // The context csbrpal gives back: environment, identifier and current version.
    (void)name;
    (void)name_len;
    host::dm::set_partial_assembly(std::string_view(env, env_len), std::string_view(id, id_len),
                                   std::string_view(version, version_len));
    return host::succeed(ier);
}

int gddesc(const char* env, const char* table, const char* prefix, const int* prefix_len, const int* max,
           char* names, int* count, int* ier, std::size_t env_len, std::size_t table_len, std::size_t prefix_size,
           std::size_t) {
    if (int e = host::journal::enter("GDDESC")) return host::fail(ier, e);
    *count = 0;
    constexpr int kEntries = 255;
    const std::size_t da_len = qdb::sqlda_size(kEntries);
    struct Block {
        host::A32 a;
        ~Block() { host::arena_free(a); }
    } block{host::arena_alloc(da_len + 2 * sizeof(qdb::Dbca))};
    if (!block.a) return host::fail(ier, 1);
    auto* base = host::ptr_as<unsigned char>(block.a);
    auto* da = reinterpret_cast<qdb::Sqlda*>(base);
    void* pair = base + da_len;
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(da_len);
    da->sqln = kEntries;
    const std::string e(host::rtrim(std::string_view(env, env_len))), t(host::rtrim(std::string_view(table, table_len)));
    const auto run = [&](const std::string& s) { return sr::dmexec(s.data(), pair, s.size()) != 1; };
    const int len = int(da_len);
    bool ok = sr::dmlabw("DESCRIPTOR", "GDDESC", da, &len, pair, 10, 6, da_len) == 0 &&
              run("DECLARE GDDESC CURSOR FOR SELECT * FROM " + e + "." + t + " ;");
    if (ok) {
        ok = run("DESCRIBE GDDESC INTO DESCRIPTOR :GDDESC ;");
        run("PURGE GDDESC ;");
    }
    sr::dmlabd("GDDESC", pair, 6);
    const int code = static_cast<qdb::Dbca*>(pair)->dbcod;
    if (!ok) return host::fail(ier, code ? code : 1);
    const std::string_view p(prefix, std::min(std::size_t(std::max(*prefix_len, 0)), prefix_size));
    for (int i = 0; i < std::min<int>(da->sqld, kEntries) && *count < *max; ++i) {
        const qdb::SqlVar& v = da->var[i];
        const std::string_view n(v.name, std::size_t(std::clamp<int>(v.namelen, 0, int(qdb::kSqlNameLen))));
        if (n.substr(0, p.size()) != p) continue;
        host::copy_out(n, names + 18 * std::size_t(*count), 18);
        ++*count;
    }
    return host::succeed(ier);
}

int csbppl3(const int* tables, const int* columns, int* ier) {
    if (int e = host::journal::enter("CSBPPL3")) return host::fail(ier, e);
    int size = 0;
    auto& lists = sr::masters().lists;
    if (gusinf(tables, &size, &lists.first, ier) || gusinf(columns, &size, &lists.second, ier)) return 1;
    return host::succeed(ier);
}

int csbicr(const int* results, const int*, const int*, int* ier) {
    if (int e = host::journal::enter("CSBICR")) return host::fail(ier, e);
    int size = 0, n = 0;
    if (gusinf(results, &size, &n, ier)) return 1;
    auto& shown = sr::masters().shown;
    shown.clear();
    for (int i = 1; i <= n; ++i) {
        std::string row(std::size_t(size), ' ');
        if (gusrea(results, &i, row.data(), ier)) return 1;
        shown.push_back(row);
    }
    return host::succeed(ier);
}

}  // extern "C"
