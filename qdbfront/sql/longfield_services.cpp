// Long-field relations of the rows that pass between the program and a DDCS database: the
// access-method data of a row of a table with long-field relations is converted in place (after
// a fetch, before an insert or update), the bytes it had kept for the executor, and the relation
// values of an immediate insert decoded into the relation descriptor. Also the case conversion of
// a long field's key, and the release of the long-field operations when the SQL layer starts, stops,
// commits or rolls back.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::sql::sa;

// The long-field cursor area: eleven entries of a name, a short name, a text and a flag.
struct LfCursor {
    char name[18];
    char short_name[8];
    char text[254];
    char flag;
};
LfCursor lf_cursors[11];

// The table each cached relation answer belongs to (owner and name): a number that comes back
// for another table asks again.
char answered_for[50][26];

// The step trace of the relation conversion.
void step(const std::string& line) {
    const auto& t = qdb::areas().dbtrai;
    if (t.level >= 1) qdb::write_list(t.unit, line);
}
void step_dump(const char* value) {
    if (qdb::areas().dbtrai.level >= 1) qdb::dump(value, 45);
}

constexpr std::size_t kTrgSize = 884;
constexpr std::size_t kSaved = 620, kPosition = 876, kCount = 880;
// The six relation columns in the order of the descriptor, with the place and size of their value.
struct Relation {
    const char* name;
    std::size_t at, size;
};
constexpr Relation kRelations[6] = {{"$COID", 324, 8},          {"$COMPID", 332, 8},
                                    {"$TYPE", 340, 8},          {"$COMPID_FATHER", 356, 8},
                                    {"$CUR_ACC_MET", 348, 8},   {"$CUR_ACC_MET_DATA", 364, 256}};

char* make_trg() {
    const host::A32 a = host::arena_alloc(kTrgSize);
    if (a == 0) host::trap("qdbfront: no host storage for the relation descriptor");
    char* p = host::ptr_as<char>(a);
    host::store_be16(p + 12, 6);
    host::store_be16(p + 14, 6);
    for (int i = 0; i < 6; ++i) {
        auto* v = reinterpret_cast<qdb::SqlVar*>(p + qdb::kSqldaHead + qdb::kSqlvarSize * std::size_t(i));
        v->sqltype = qdb::kChar;
        v->namelen = static_cast<std::int16_t>(std::strlen(kRelations[i].name));
        qdb::put_fixed(v->name, 30, kRelations[i].name);
    }
    return p;
}

// A column name of a descriptor entry, blank-padded to 30.
std::string entry_name(const void* sqlda, int i, int* type, int* len, int* data) {
    char name[32];
    int ind = 0, ier = 0;
    dbsqrf(sqlda, &i, sqlda, type, len, data, &ind, name, &ier, sizeof name);
    if (ier == -1) return {};
    const int n = std::clamp(qdb::vc_prefix(name), 0, 30);
    return qdb::fixed(std::string_view(name + 2, std::size_t(n)), 30);
}

const Relation* relation(const std::string& name30) {
    for (const Relation& r : kRelations)
        if (qdb::fixed(r.name, 30) == name30) return &r;
    return nullptr;
}

}  // namespace

namespace qdb::sql {
char* psd_trg() noexcept {
    static char* p = make_trg();
    return p;
}
LongFieldSlotRelease& long_field_slot_release() noexcept {
    static LongFieldSlotRelease f = nullptr;
    return f;
}
}  // namespace qdb::sql

extern "C" {

int orpscv(const int* flag, const char* mode, char* text, const int* count, std::size_t, std::size_t) {
    if (*flag == 0) return 0;
    // Characters 28 to 43 keep their case.
    const bool upper = *mode == 'B';
    for (int k = 1; k <= *count; ++k) {
        if (k >= 28 && k <= 43) continue;
        char& c = text[k - 1];
        c = upper ? host::to_upper(c) : host::to_lower(c);
    }
    return 0;
}

int orpstr2(const char* lit, const int* litlen, char* out, int* outlen, std::size_t, std::size_t out_len) {
    const int n = *litlen;
    if (n >= 1 && lit[0] == 'X') {
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
        };
        // A value longer than its buffer is cut to it.
        const int bytes = std::min(std::max((n - 3) / 2, 0), static_cast<int>(out_len));
        for (int k = 1; k <= bytes; ++k) out[k - 1] = char(hex(lit[2 * k]) * 16 + hex(lit[2 * k + 1]));
        *outlen = bytes;
        return 0;
    }
    const int len = std::min(std::max(n - 2, 0), static_cast<int>(out_len));
    if (len > 0) std::memcpy(out, lit + 1, std::size_t(len));
    *outlen = len;
    return 0;
}

int orpstr(const int* icur, const char* cquand, const void* sqlda, const int* flag, const char* data,
           const char* owner, const char* table, int* lfrel, int* ier, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    *ier = 0;
    char* trg = qdb::sql::psd_trg();
    host::store_be32(trg + kCount, 0);
    const bool cursor_mode = *flag != 0;
    const int cur = *icur;
    const bool cached = cur >= 0 && cur < 50;
    auto& words = sa().lf_state;
    const char* o = owner;
    const char* t = table;
    if (cursor_mode) {
        if (cur < 0 || cur > qdb::sql::kMaxCursor) return *lfrel = 0, 0;
        o = sa().cursors.slot[cur].owner;
        t = sa().cursors.slot[cur].table;
    }
    char qualified[26];
    std::memcpy(qualified, o, 8);
    std::memcpy(qualified + 8, t, 18);
    if (cached && words[cur] != 0 && std::memcmp(answered_for[cur], qualified, sizeof qualified) == 0) {
        *lfrel = words[50 + cur];
    } else {
        char vowner[10], vtable[20], coid[8], compid[8];
        std::memset(vowner, ' ', sizeof vowner);
        std::memset(vtable, ' ', sizeof vtable);
        int code = 0, found = 0, islf = 0;
        dbk2vf(vowner, o, &code, sizeof vowner, 8);
        dbk2vf(vtable, t, &code, sizeof vtable, 18);
        Dbca own{};
        dbtypl(vowner, vtable, coid, compid, &found, &islf, &own, 10, 20, 8, 8, 1);
        *lfrel = islf == 1 ? 1 : 0;
        step("ORPSTR ==> VCREAT = " + std::string(qdb::vc_text(vowner), std::size_t(std::max(qdb::vc_prefix(vowner), 0))));
        step("ORPSTR ==> VOBJET = " + std::string(qdb::vc_text(vtable), std::size_t(std::max(qdb::vc_prefix(vtable), 0))));
        step("ORPSTR ==> LF_RELATION = " + qdb::fmt_i(*lfrel, 11));
        if (cached) {
            words[cur] = 1;
            words[50 + cur] = *lfrel;
            std::memcpy(answered_for[cur], qualified, sizeof qualified);
        }
    }
    if (*lfrel == 0) return 0;
    int ncol = 0, e = 0;
    dbsqrs(sqlda, &ncol, &e);
    const auto* base = static_cast<const char*>(sqlda);
    // The row's access method: data of the long fields the front end keeps are converted apart.
    int qlm = 0;
    for (int i = 1; i <= ncol; ++i) {
        int type = 0, len = 0, at = 0;
        if (entry_name(sqlda, i, &type, &len, &at) != qdb::fixed("$CUR_ACC_MET", 30)) continue;
        const auto* var = reinterpret_cast<const qdb::SqlVar*>(base + qdb::kSqldaHead + qdb::kSqlvarSize * std::size_t(i - 1));
        const char* value = cursor_mode ? host::ptr_as<const char>(var->sqldata) : data + static_cast<std::uint32_t>(var->sqldata) + 1;
        qlm = value && std::memcmp(value, "DBLFQLM ", 8) == 0 ? 1 : 0;
        break;
    }
    for (int i = 1; i <= ncol; ++i) {
        int type = 0, len = 0, at = 0;
        const std::string name = entry_name(sqlda, i, &type, &len, &at);
        if (name.empty()) continue;
        const auto* var = reinterpret_cast<const qdb::SqlVar*>(base + qdb::kSqldaHead + qdb::kSqlvarSize * std::size_t(i - 1));
        if (!cursor_mode) {
            const Relation* r = relation(name);
            if (!r) continue;
            char* buffer = trg + r->at;
            int decoded = 0;
            const int litlen = len;
            orpstr2(data + static_cast<std::uint32_t>(var->sqldata), &litlen, buffer, &decoded, std::size_t(std::max(len, 0)),
                    r->size);
            auto* entry = reinterpret_cast<qdb::SqlVar*>(trg + qdb::kSqldaHead +
                                                          qdb::kSqlvarSize * std::size_t(r - kRelations));
            entry->sqllen = static_cast<std::int16_t>(decoded);
            entry->sqldata = host::a32(buffer);
            if (r->size == 256) orpscv(&qlm, cquand, buffer, &decoded, 1, std::size_t(decoded));
            continue;
        }
        step("ORPSTR ==> TABLE LF_RELATION");
        step("ORPSTR ==> COLNOM = " + name);
        if (name != qdb::fixed("$CUR_ACC_MET_DATA", 30)) continue;
        // The characters behind a varying value's length, or from the first byte; their place and
        // bytes are kept so that the executor can put them back after the statement.
        const bool varying = type == qdb::kVarchar || type == qdb::kVarchar + 1;
        char* value = host::ptr_as<char>(var->sqldata);
        step("ORPSTR ==> CALL --> ORPSCV");
        step("ORPSTR ==> LMAQLM =" + qdb::fmt_i(qlm, 11));
        step("ORPSTR ==> CQUAND =" + std::string(cquand, 1));
        step("ORPSTR ==> LGDMA  =" + qdb::fmt_i(int(host::load_be32(trg + kCount)), 11));
        if (!value || len <= 0) break;
        if (varying) value += 2;
        step_dump(value);
        const std::int64_t offset = static_cast<std::int64_t>(var->sqldata) - static_cast<std::int64_t>(host::a32(sqlda));
        host::store_be32(trg + kPosition, static_cast<std::uint32_t>(offset + (varying ? 3 : 1)));
        host::store_be32(trg + kCount, static_cast<std::uint32_t>(len));
        std::memcpy(trg + kSaved, value, std::size_t(std::min(len, 256)));
        orpscv(&qlm, cquand, value, &len, 1, std::size_t(len));
        step("ORPSTR ==> RETURN --> ORPSCV");
        step_dump(value);
        break;
    }
    return 0;
}

int dblfpn(const int* n) {
    if (*n < 1 || *n > 11) return 0;
    if (auto release = qdb::sql::long_field_slot_release()) return release(*n), 0;
    std::memset(&lf_cursors[*n - 1], ' ', sizeof(LfCursor));
    return 0;
}

}  // extern "C"
