// Identifiers of stored objects: the model that two conditions select, the row identifier text
// made and taken apart, a space-request profile compiled for the host, and the session's last
// pair of communication areas.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/bindings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr std::size_t kRowId = 42, kProfile = 30, kArea = 720;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kTable;
constexpr int kNoMemory = 16284;
// The two areas of the session's error copy, by byte offset in "DATMGT02".
constexpr std::size_t kFirstAt = 123, kSecondAt = 1681;
constexpr int kModelRoom = 4009, kPartRoom = 3955;
constexpr char kLabelObjectIdentifiers[] = "LAB_GDROID2";

using Exec = int(const char*, void*, std::size_t);
const host::Bound<Exec> dmexcObjectIdentifiers{"PDSQLCOR", "DMEXC"};
using pdqry::dmlabd;
using pdqry::dmlabw;
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmugid{"PDSQLCOR", "DMUGID"};
const host::Bound<int(const char*, char*, char*, char*, int*, char*, int*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmuqid{"PDSQLCOR", "DMUQID"};
const host::Bound<int(const char*, const char*, int*, int*, int*, std::size_t, std::size_t)> csbprof{"PDVARVWS",
                                                                                                       "CSBPROF"};

// Where a fetched row lands: the SQL layer is handed arena addresses only.
struct Fetched {
    char coid[kId];
    char compid[kId];
    host::be_i16 indicator;
};

Fetched& fetched() {
    static Fetched* f = host::arena_new<Fetched>("pdhostif: no host storage for the fetched identifiers");
    return *f;
}

// The caller's length of a condition, bounded by what the caller's field holds.
std::size_t condition_length(const int* length, std::size_t field_len) {
    return std::min<std::size_t>(std::size_t(std::max(0, *length)), field_len);
}

// One statement of the routine in dmcord, blank-padded (the text cut at its size).
int run(std::string_view text) {
    char* buf = pdsql::areas().dmcord;
    std::memset(buf, ' ', pdsql::kStatementLen);
    std::memcpy(buf, text.data(), std::min(text.size(), pdsql::kStatementLen));
    return dmexcObjectIdentifiers(buf, &pdsql::areas().dmcerr, pdsql::kStatementLen);
}

}  // namespace

extern "C" {

int gdroid2(const char* env_arg, const char* part_cond, const int* part_len, const char* model_cond,
            const int* model_len, char* coid_arg, char* compid_arg, int* ier, std::size_t env_len,
            std::size_t part_field, std::size_t model_field, std::size_t coid_len, std::size_t compid_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDROID2");
    pdhostif::Frame f(block, ier);
    const pdhostif::In<kEnv> e(env_arg, env_len);
    // The environment goes into the statement as a name: anything else could change it.
    if (!f.name_ok(e.data(), int(kEnv))) return f.fail();
    const std::string env(e.raw());
    const std::size_t pn = condition_length(part_len, part_cond ? part_field : 0);
    const std::size_t mn = condition_length(model_len, model_cond ? model_field : 0);
    const std::string head = "DECLARE CUR_GDROID2 CURSOR FOR SELECT $COID ,$COMPID FROM " + env + " .VELKA_MODEL WHERE ";
    const std::string parts = "$COID IN ( SELECT $COID FROM " + env + " .PART_LIST WHERE ";
    std::string text;
    if (mn == 0) {
        text = head + parts + std::string(part_cond ? part_cond : "", std::min<std::size_t>(pn, kPartRoom)) + ");";
    } else {
        text = head + "(" + std::string(model_cond, std::min<std::size_t>(mn, kModelRoom)) + ")";
        text += pn != 0 ? " AND " + parts + std::string(part_cond, pn) + ");" : ";";
    }
    f.text(2, "STATEMENT ", std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 200)));

    pdsql::Areas& a = pdsql::areas();
    const auto failed = [&] {
        dmbver(&a.dmcerr, ier);
        f.value(1, "<- DMBVER DBCOD", a.dmcerr.detail.dbcod);
        return f.fail();
    };
    if (run(text)) return failed();

    Fetched& row = fetched();
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda1);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(2));
    da->sqln = 2;
    da->sqld = 2;
    const struct {
        const char* name;
        char* field;
    } vars[2] = {{"$COID", row.coid}, {"$COMPID", row.compid}};
    for (int i = 0; i < 2; ++i) {
        qdb::SqlVar& v = da->var[i];
        v.sqltype = 452;
        v.sqllen = std::int16_t(kId);
        v.sqldata = host::a32(vars[i].field);
        v.sqlind = host::a32(&row.indicator);
        v.namelen = std::int16_t(std::strlen(vars[i].name));
        host::copy_out(vars[i].name, v.name, sizeof v.name);
    }
    const int room = int(qdb::sqlda_size(2));
    if (dmlabw("DESCRIPTOR", kLabelObjectIdentifiers, a.dmcda1, &room, &a.dmcerr, 10,
               sizeof kLabelObjectIdentifiers - 1, qdb::sqlda_size(2)))
        return failed();
    if (run("OPEN CUR_GDROID2 ;")) return failed();
    const auto fetch = [&] {
        const int r = run("FETCH CUR_GDROID2 USING DESCRIPTOR :LAB_GDROID2 ;");
        if (r == 0) {
            host::copy_out(std::string_view(row.coid, kId), coid_arg, coid_len);
            host::copy_out(std::string_view(row.compid, kId), compid_arg, compid_len);
        }
        return r;
    };
    int outcome = 0;
    int r = fetch();
    if (r == 1) return failed();
    if (r == 2) {
        outcome = 2;
    } else {
        r = fetch();
        if (r == 1) return failed();
        if (r == 0) outcome = 1;
    }
    if (run("CLOSE CUR_GDROID2 ;") || run("PURGE CUR_GDROID2 ;")) return failed();
    if (dmlabd(kLabelObjectIdentifiers, &a.dmcerr, sizeof kLabelObjectIdentifiers - 1))
        return failed();

    // Kept for the rest of the session; its outcome does not matter to the caller.
    const host::Fixed<27> root("VLKQLMA");
    const int value_len = 12;
    int err = outcome;
    dclvwr(root.data(), "VLKQLMA.EXPORTVLKMFG", "EXPORTVLKMFG", &value_len, &err, root.size(), 20);
    const int result = f.ok();
    *ier = outcome;
    return result;
}

int gdugid(const char* coid, const char* compid, const char* env_arg, const char* table_arg, char* text, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
           std::size_t text_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDUGID");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace,
                      host::Bracket::kKeepParams | host::Bracket::kNoName);
    pdhostif::Out<kRowId> out(text, text_len);
    const pdhostif::In<kId> co(coid, coid_len), cp(compid, compid_len);
    const pdhostif::In<kEnv> e(env_arg, env_len);
    const pdhostif::In<kTable> t(table_arg, table_len);
    // The owner may be a pattern of environments, a name ending in "*" (a parametrized detail's
    // identifier is built so): the name before it is what is tested.
    char owner[kEnv];
    std::memcpy(owner, e.data(), kEnv);
    const std::size_t used = host::rtrim({owner, kEnv}).size();
    if (used > 1 && owner[used - 1] == '*') owner[used - 1] = ' ';
    if (!f.name_ok(owner, int(kEnv)) || !f.name_ok(t.data(), int(kTable))) return f.fail();
    if (dmugid(co.data(), cp.data(), e.data(), t.data(), out.data(), ier, kId, kId, kEnv, kTable, kRowId))
        return f.fail();
    return f.ok();
}

int gduqid(const char* text, char* coid, char* compid, char* env_arg, char* table_arg, int* ier, std::size_t text_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDUQID");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace,
                      host::Bracket::kKeepParams | host::Bracket::kNoName);
    const pdhostif::In<kRowId> id(text, text_len);
    pdhostif::Out<kId> co(coid, coid_len), cp(compid, compid_len);
    pdhostif::Out<kEnv> e(env_arg, env_len);
    pdhostif::Out<kTable> t(table_arg, table_len);
    int env_length = 0, table_length = 0;
    if (dmuqid(id.data(), co.data(), cp.data(), e.data(), &env_length, t.data(), &table_length, ier, kRowId, kId, kId,
               kEnv, kTable))
        return f.fail();
    return f.ok();
}

int gdrprf(const char* env_arg, const char* profile, int* tables, int* columns, int* ier, std::size_t env_len,
           std::size_t profile_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDRPRF");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    const pdhostif::In<kEnv> e(env_arg, env_len);
    const pdhostif::In<kProfile> p(profile, profile_len);
    if (csbprof(e.data(), p.data(), tables, columns, ier, kEnv, kProfile)) return f.fail();
    return f.ok();
}

int gdrerr(int* kind, void* second, void* first, int* ier) {
    host::Bracket br("GDRERR", ier, host::Bracket::kNameAtExit);
    int env_kind = 0, size = 0, pos = 0, err = 0;
    if (envinq("DATMGT02", &env_kind, &size, &pos, &err, 8)) return br.fail(kNoMemory);
    // An environment too small to hold both areas is not the one the connect made.
    if (pos < 1 || size < int(kSecondAt + kArea)) return br.fail(kNoMemory);
    const std::size_t base = std::size_t(pos - 1) * 8;
    const std::span<unsigned char> ensor = host::ensor().bytes();
    if (base + kSecondAt + kArea > ensor.size()) return br.fail(kNoMemory);
    auto* out1 = static_cast<unsigned char*>(first);
    std::memcpy(out1, ensor.data() + base + kFirstAt, kArea);
    if (std::memcmp(out1, "DBCB", 4) == 0) {
        *kind = 1;
        std::memcpy(out1, "DBCA", 4);
        std::memcpy(second, ensor.data() + base + kSecondAt, kArea);
    } else {
        *kind = 2;
    }
    return br.ok();
}

}  // extern "C"
