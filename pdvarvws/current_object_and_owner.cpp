// The host's current object, and the owner check: the environments of the current project are
// marked in the session pool "%%VELKA", from the project table CONAME of the dictionary's
// environment "VELKA".
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/areas.h"
#include "pdvarvws/pdvarvws.h"
#include "pdvarvws/routine_trace.h"

namespace {

using host::dmtrace::Block;
using pdvarvws::Trace;

constexpr int kVelkaKind = 0;
constexpr int kBadString = 16410, kNoOwner = 16275, kNoProject = 16103;
constexpr std::size_t kId = 8, kEnv = 8, kTable = 18, kNameCurrentObjectAndOwner = 27, kKey = 64, kValue = 1024;
constexpr int kGrowth = 100;
constexpr char kLabel[] = "LABEL_DMBICA";
constexpr char kMark[] = "QLMA";

using Exec = int(const char*, void*, std::size_t);
const host::Bound<Exec> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<Exec> dmexc_{"PDSQLCOR", "DMEXC"};
const host::Bound<int(int*, char*, std::size_t)> dmexqu_{"PDSQLCOR", "DMEXQU"};
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw_{"PDSQLCOR", "DMLABW"};
const host::Bound<int(const char*, void*, std::size_t)> dmlabd_{"PDSQLCOR", "DMLABD"};
const host::Bound<int(char*, char*, qdb::Dbca*, std::size_t, std::size_t)> dbsvqt_{"QDBFRONT", "DBSVQT"};
const host::Bound<int(const void*, const int*, const int*, int*, int*)> oralte_{"QDBFRONT", "ORALTE"};
const host::Bound<int(int*)> ordete_{"QDBFRONT", "ORDETE"};

// The current object, as laid out as a row identifier.
char dmccoi[42] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                   ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The project table of the session, in host storage: its two arrays are dynamic tables counted
// from the base, and the fields a row is fetched into.
struct ProjectTable {
    char marker[8];
    std::int32_t count, capacity;
    std::int32_t id_index, id_handle, name_index, name_handle;
    char fetched_id[kId];
    char fetched_name[kNameCurrentObjectAndOwner];
    host::be_i16 indicator;

    const char* id(int i) const { return host::table_at<const char>(this, id_index + i - 1, kId); }
    const char* name(int i) const { return host::table_at<const char>(this, name_index + i - 1, kNameCurrentObjectAndOwner); }
    char* id(int i) { return const_cast<char*>(std::as_const(*this).id(i)); }
    char* name(int i) { return const_cast<char*>(std::as_const(*this).name(i)); }
    const char* base() const { return reinterpret_cast<const char*>(this); }
};

ProjectTable& table() {
    static ProjectTable* t = [] {
        const host::A32 a = host::arena_alloc(sizeof(ProjectTable));
        if (a == 0) host::trap("pdvarvws: no host storage for the project table");
        auto* p = new (host::ptr(a)) ProjectTable{};
        std::memset(p->marker, ' ', sizeof p->marker);
        return p;
    }();
    return *t;
}

// Both arrays extended by 100 entries; what they hold stays.
bool grow(ProjectTable& t) {
    // A load starts new tables. Those of an earlier load of this session are given back; those of
    // an earlier session went with its storage at its end, and their handles are no longer known.
    if (t.capacity == 0) {
        for (std::int32_t* h : {&t.id_handle, &t.name_handle}) {
            if (*h != 0) ordete_(h);
            *h = 0;
        }
    }
    const int cap = t.capacity + kGrowth, ids = -int(kId), names = -int(kNameCurrentObjectAndOwner);
    if (oralte_(&t, &ids, &cap, &t.id_index, &t.id_handle) || oralte_(&t, &names, &cap, &t.name_index, &t.name_handle))
        return false;
    for (int i = t.capacity + 1; i <= cap; ++i) std::memset(t.name(i), ' ', kNameCurrentObjectAndOwner);
    t.capacity = cap;
    return true;
}

int bad_string(int* ier, int err, std::string_view text) {
    *ier = host::post_error(kBadString, {text}, {err});
    return 1;
}

// "*" and the packed environment: the key of its mark.
bool mark_key(const char* env, char* key, int* key_len, int* err) {
    char e[kEnv];
    std::memcpy(e, env, kEnv);
    int n = int(kEnv);
    const int one = 1;
    return crktas(e, &n, err, kEnv) == 0 && *err == 0 &&
           crkcct("*", &one, e, &n, key, key_len, err, 1, kEnv, kKey) == 0 && *err == 0;
}

// A blank-padded name as the length-prefixed name of a pool variable.
bool pool_name(const char* fixed, std::size_t n, char* var, std::size_t var_len) {
    int err = 0;
    return dbc2vf(var, fixed, &err, var_len, n) == 0 && err == 0;
}

int write_mark(const char* fixed, std::size_t n, int* ier) {
    char var[2 + kKey], value[2 + 4];
    if (!pool_name(fixed, n, var, sizeof var)) return bad_string(ier, 1, {fixed, n});
    host::store_be16(value, 4);
    std::memcpy(value + 2, kMark, 4);
    return dmparw(&kVelkaKind, var, value, ier, sizeof var, sizeof value);
}

// The statements of one owner check, through DMEXC while the executor is at work.
struct Statements {
    void* dbca;
    bool locked;
    int run(std::string_view s) const {
        char* buf = pdsql::areas().dmcord;
        std::memset(buf, ' ', pdsql::kStatementLen);
        std::memcpy(buf, s.data(), std::min(s.size(), pdsql::kStatementLen));
        return (locked ? dmexc_ : dmexec_)(buf, dbca, pdsql::kStatementLen);
    }
};

// Empties "%%VELKA". The names are read first, then deleted: a delete does not disturb the walk.
int clear_session_pool(int* ier) {
    if (dmparb(&kVelkaKind, ier)) return 1;
    std::vector<std::string> names;
    char name[kKey];
    static char value[kValue];
    int ln = 0, lv = 0;
    int r;
    while ((r = dmparf(&kVelkaKind, name, &ln, value, &lv, ier, kKey, kValue)) == 0)
        names.emplace_back(name, std::size_t(std::clamp<int>(ln, 0, int(kKey))));
    if (r == 1) return 1;
    *ier = 0;
    for (const std::string& n : names) {
        char before[kKey], after[kKey];
        const int len = int(n.size()), one = 1;
        int bl = int(kKey), al = int(kKey), found = 0, err = 0;
        if (crksrc(n.data(), &len, "*", &one, before, &bl, after, &al, &found, &err, n.size(), 1, kKey, kKey) || err)
            return bad_string(ier, err, n);
        const host::Fixed<kKey> fixed(n);
        char var[2 + kKey];
        if (!pool_name(fixed.data(), kKey, var, sizeof var)) return bad_string(ier, 1, n);
        if (dmpard(&kVelkaKind, var, ier, sizeof var)) return 1;
    }
    return 0;
}

// Reads CONAME into the project table. False with ier set on failure; the cursor and the label
// of a failed load are given up, so that the next check can declare them again.
bool load_projects(const Statements& st, Trace& t, int* ier) {
    ProjectTable& pt = table();
    std::memcpy(pt.marker, "INBICA  ", 8);
    char velka[kEnv];
    std::memcpy(velka, "VELKA   ", kEnv);
    int vlen = 0;
    if (dmqdi1(velka, &vlen, ier, kEnv)) return false;
    const std::string declare = "DECLARE CURS1 CURSOR FOR SELECT $COID, S_CONAME FROM " +
                                std::string(velka, std::size_t(std::clamp<int>(vlen, 0, int(kEnv)))) + ".CONAME";
    t.value("VCORAP", declare, 5);
    pdsql::ErrorPair& p = pdsql::pair(st.dbca);
    auto failed = [&](bool declared, bool labelled) {
        t.line("SEQ 9000", 2);
        dmbver(&p, ier);
        const Statements scratch{&pdsql::areas().dmcer1, st.locked};
        if (declared) {
            scratch.run("CLOSE CURS1");
            scratch.run("PURGE CURS1");
        }
        if (labelled) dmlabd_(kLabel, &pdsql::areas().dmcer1, sizeof kLabel - 1);
        return false;
    };
    if (st.run(declare)) return failed(false, false);

    pdsql::Areas& a = pdsql::areas();
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda1);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(qdb::sqlda_size(2));
    da->sqln = 2;
    da->sqld = 2;
    pt.indicator = 0;
    const struct {
        const char* name;
        char* field;
        std::size_t len;
    } vars[2] = {{"$COID", pt.fetched_id, kId}, {"S_CONAME", pt.fetched_name, kNameCurrentObjectAndOwner}};
    for (int i = 0; i < 2; ++i) {
        qdb::SqlVar& v = da->var[i];
        v.sqltype = 452;
        v.sqllen = std::int16_t(vars[i].len);
        v.sqldata = host::a32(vars[i].field);
        v.sqlind = host::a32(&pt.indicator);
        v.namelen = std::int16_t(std::strlen(vars[i].name));
        host::copy_out(vars[i].name, v.name, sizeof v.name);
    }
    const int room = int(qdb::sqlda_size(2));
    if (dmlabw_("DESCRIPTOR", kLabel, a.dmcda1, &room, st.dbca, 10, sizeof kLabel - 1, qdb::sqlda_size(2)))
        return failed(true, false);
    if (st.run("OPEN CURS1")) return failed(true, true);

    pt.count = pt.capacity = 0;
    const std::string fetch = std::string("FETCH CURS1 USING DESCRIPTOR :") + std::string(host::Fixed<18>(kLabel).data(), 18);
    while (true) {
        std::memset(pt.fetched_name, ' ', kNameCurrentObjectAndOwner);
        const int r = st.run(fetch);
        if (r == 2) break;
        if (r != 0) return failed(true, true);
        ++pt.count;
        if (pt.count > pt.capacity && !grow(pt)) return failed(true, true);
        char marked[kKey];
        const int one = 1, nlen = int(kNameCurrentObjectAndOwner);
        int mlen = 0, err = 0;
        if (crkcct("*", &one, pt.fetched_name, &nlen, marked, &mlen, &err, 1, kNameCurrentObjectAndOwner, kKey) || err) {
            bad_string(ier, err, {pt.fetched_name, kNameCurrentObjectAndOwner});
            failed(true, true);
            *ier = kBadString;
            return false;
        }
        t.value("*CONAME", {marked, std::size_t(mlen)}, 5);
        std::memcpy(pt.id(pt.count), pt.fetched_id, kId);
        char before[kKey], after[kKey];
        int bl = int(kKey), al = int(kKey), found = 0;
        if (crksrc(marked, &mlen, ".", &one, before, &bl, after, &al, &found, &err, kKey, 1, kKey, kKey) || err) {
            bad_string(ier, err, {marked, std::size_t(mlen)});
            failed(true, true);
            *ier = kBadString;
            return false;
        }
        if (found) std::memcpy(pt.name(pt.count), pt.fetched_name, kNameCurrentObjectAndOwner);
    }
    if (st.run("CLOSE CURS1") || st.run("PURGE CURS1")) return failed(true, true);
    if (dmlabd_(kLabel, st.dbca, sizeof kLabel - 1)) return failed(false, false);
    return true;
}

// Marks the project's environments, each name with and without what follows its point.
int mark_project(const char* project, const Trace& t, int* ier) {
    ProjectTable& pt = table();
    for (int i = 1; i <= pt.count; ++i) {
        if (std::memcmp(pt.id(i), project, kId) != 0) continue;
        const std::string_view name = host::rtrim(std::string_view(pt.name(i), kNameCurrentObjectAndOwner));
        if (name.empty()) continue;  // a row without a point marks nothing
        t.value("*CONAME", "*" + std::string(pt.name(i), kNameCurrentObjectAndOwner), 5);
        const std::string m1 = "*" + std::string(name);
        if (write_mark(m1.data(), m1.size(), ier)) return 1;
        const std::size_t dot = m1.find('.');
        if (dot == std::string::npos) continue;
        char m2[kKey];
        const int mode = 3, in = int(std::min<std::size_t>(dot, 9));
        int out = int(kKey), err = 0;
        if (crksup(&mode, m1.data(), &in, m2, &out, &err, m1.size(), kKey) || err) return bad_string(ier, err, m1);
        if (write_mark(m2, std::size_t(out), ier)) return 1;
    }
    char var[] = "0 $PROJECT";
    char value[2 + kId];
    host::store_be16(value, kId);
    std::memcpy(value + 2, project, kId);
    return dmparw(&kVelkaKind, var, value, ier, sizeof var - 1, sizeof value);
}

}  // namespace

extern "C" {

int dmgsco(const char* coid, const char* compid, const char* table_name, const char* environment, int* ier,
           std::size_t, std::size_t, std::size_t table_len, std::size_t environment_len) {
    static Block b = host::dmtrace::block("DMGSCO");
    Trace t(b, Trace::kRoutineEntry);
    std::memset(dmccoi, ' ', sizeof dmccoi);
    std::memcpy(dmccoi, coid, kId);
    std::memcpy(dmccoi + 8, compid, kId);
    std::memcpy(dmccoi + 16, environment, std::min(environment_len, kEnv));
    std::memcpy(dmccoi + 24, table_name, std::min(table_len, kTable));
    return t.ok(ier);
}

int dmgrco(char* coid, char* compid, char* table_name, char* environment, int* ier, std::size_t, std::size_t,
           std::size_t table_len, std::size_t environment_len) {
    static Block b = host::dmtrace::block("DMGRCO");
    Trace t(b, Trace::kRoutineEntry);
    const std::size_t tl = std::min(table_len, kTable), el = std::min(environment_len, kEnv);
    // Blank to the whole field, as the caller declared it.
    std::memset(table_name, ' ', table_len);
    std::memset(environment, ' ', environment_len);
    std::memcpy(coid, dmccoi, kId);
    std::memcpy(compid, dmccoi + 8, kId);
    std::memcpy(environment, dmccoi + 16, el);
    std::memcpy(table_name, dmccoi + 24, tl);
    return t.ok(ier);
}

int dmbica(const char* environment, void* dbca, int* ier, std::size_t environment_len) {
    static Block b = host::dmtrace::block("DMBICA");
    static char key[kKey], var[2 + kKey], value[2 + kValue];
    Trace t(b, Trace::kRoutineEntry);
    *ier = 0;
    char env[kEnv];
    std::memset(env, ' ', kEnv);
    std::memcpy(env, environment, std::min(environment_len, kEnv));
    t.value("Owner", {env, kEnv}, 3);
    int mode = 0;
    char name[8];
    dmexqu_(&mode, name, sizeof name);
    const Statements st{dbca, mode != 0};

    int klen = 0, err = 0;
    if (!mark_key(env, key, &klen, &err)) return bad_string(ier, err, {env, kEnv}), t.fail(ier);
    t.value("Test owner", {key, std::size_t(klen)});
    if (!pool_name(key, kKey, var, sizeof var)) return bad_string(ier, 1, {key, kKey}), t.fail(ier);
    if (dmparr(&kVelkaKind, var, value, ier, sizeof var, sizeof value) == 0) {
        t.number("Test OK", *ier);
        return t.ok(ier);
    }
    t.number("Test Not OK", *ier);
    t.line("Init %%VELKA...");
    *ier = 0;

    if (clear_session_pool(ier)) return t.fail(ier);
    {
        char pool[27], stamp[26];
        host::copy_out("%%VELKA", pool, sizeof pool);
        dbsvqt_(pool, stamp, &pdsql::pair(dbca).detail, sizeof pool, sizeof stamp);
    }
    ProjectTable& pt = table();
    std::memset(pt.marker, ' ', sizeof pt.marker);
    if (pt.marker[0] == ' ' && !load_projects(st, t, ier)) return t.fail(ier);

    // The owner: the first entry named by the environment and a point.
    char want[kNameCurrentObjectAndOwner];
    std::memset(want, ' ', kNameCurrentObjectAndOwner);
    const std::string_view packed(key + 1, std::size_t(klen - 1));
    std::memcpy(want, packed.data(), std::min(packed.size(), kNameCurrentObjectAndOwner - 1));
    want[std::min(packed.size(), kNameCurrentObjectAndOwner - 1)] = '.';
    int owner = 0;
    for (int i = 1; i <= pt.count && owner == 0; ++i)
        if (std::memcmp(pt.name(i), want, kNameCurrentObjectAndOwner) == 0) owner = i;
    if (owner == 0) {
        *ier = host::post_error(kNoOwner, {std::string_view(env, kEnv)});
        t.line("SEQ 9900", 2);
        return t.fail(ier);
    }
    char project[kId];
    std::memcpy(project, pt.id(owner), kId);
    if (mark_project(project, t, ier)) {
        // The marks written so far would pass the next check for a project marked in part.
        int scratch = 0;
        clear_session_pool(&scratch);
        return t.fail(ier);
    }
    return t.ok(ier);
}

int dmbqpr(char* project, void* dbca, int* ier, std::size_t project_len) {
    static Block b = host::dmtrace::block("DMBQPR");
    Trace t(b, Trace::kRoutineEntry);
    char owner[kEnv];
    if (dmcqow(owner, ier, kEnv) || dmbica(owner, dbca, ier, kEnv)) return t.fail(ier);
    char* buf = pdsql::areas().dmcord;
    if (dmparr(&kVelkaKind, "0 $PROJECT", buf, ier, 10, pdsql::kStatementLen)) return t.fail(ier);
    std::memcpy(project, buf + 2, std::min(project_len, kId));
    return t.ok(ier);
}

int dmbqco(const int* max, int* count, char* names, int* ier, std::size_t) {
    static Block b = host::dmtrace::block("DMBQCO");
    static char value[4096];
    Trace t(b, Trace::kRoutineEntry);
    *count = 0;
    char owner[kEnv];
    if (dmcqow(owner, ier, kEnv) || dmbica(owner, &pdsql::areas().dmcerr, ier, kEnv) || dmparb(&kVelkaKind, ier))
        return t.line("SEQ 2001", 2), t.fail(ier);
    char name[kKey];
    int ln = 0, lv = 0, r;
    while ((r = dmparf(&kVelkaKind, name, &ln, value, &lv, ier, kKey, sizeof value)) == 0) {
        char before[kKey], after[kKey], b2[kKey], a2[kKey];
        const int len = std::clamp<int>(ln, 0, int(kKey)), one = 1;
        int bl = int(kKey), al = int(kKey), found = 0, err = 0;
        if (crksrc(name, &len, "*", &one, before, &bl, after, &al, &found, &err, kKey, 1, kKey, kKey) || err)
            return bad_string(ier, err, {name, std::size_t(len)}), t.line("SEQ 3001", 2), t.fail(ier);
        if (!found || bl != 0) continue;
        int bl2 = int(kKey), al2 = int(kKey), dot = 0;
        if (crksrc(after, &al, ".", &one, b2, &bl2, a2, &al2, &dot, &err, kKey, 1, kKey, kKey) || err)
            return bad_string(ier, err, {name, std::size_t(len)}), t.line("SEQ 3001", 2), t.fail(ier);
        if (!dot) continue;
        ++*count;
        if (*count > *max) continue;
        char* into = names + kNameCurrentObjectAndOwner * std::size_t(*count - 1);
        std::memset(into, ' ', kNameCurrentObjectAndOwner);
        const int n = std::min(al, int(kNameCurrentObjectAndOwner));
        int moved = 0;
        if (crkcop(after, &n, into, &moved, &err, kKey, kNameCurrentObjectAndOwner) || err)
            return bad_string(ier, err, {after, std::size_t(al)}), t.line("SEQ 3011", 2), t.fail(ier);
    }
    if (r == 1) return t.line("SEQ 2001", 2), t.fail(ier);
    if (*count > *max) return *ier = -1, t.line("SEQ 2001", 2), t.fail(ier);
    return t.ok(ier);
}

int dmbsco(int* count, int* ier) {
    char one[kNameCurrentObjectAndOwner];
    const int max = 1;
    dmbqco(&max, count, one, ier, kNameCurrentObjectAndOwner);
    if (*ier == -1) *ier = 0;
    return *ier == 0 ? 0 : 1;
}

int dmbrco(int* count, char* names, int* ier, std::size_t names_len) {
    const int max = 100000;
    dmbqco(&max, count, names, ier, names_len);
    if (*ier == -1) *ier = 0;
    return *ier == 0 ? 0 : 1;
}

int dmlopj(const char* name, void* dbca, int* ier, std::size_t name_len) {
    static Block b = host::dmtrace::block("DMLOPJ");
    static unsigned char description[152];
    static char keys[20][80];
    static const bool keyed = [] {
        const char* first[] = {".ATTRIBUT", "PATTERN : DESCRIPTIONS", "PATTERN : IDENTIFICATEURS", "PATTERN : MOTIFS",
                               ".MATERIAL", ".TEXCOT : STANDARDS", ".TEXCOT : DESCRIPTIONS"};
        for (int i = 0; i < 7; ++i) host::copy_out(first[i], keys[i], 80);
        return true;
    }();
    (void)keyed;
    Trace t(b, Trace::kRoutineEntry);
    auto failed = [&]() {
        t.line("SEQ 9900", 2);
        return t.fail(ier);
    };
    char n[kId];
    std::memset(n, ' ', kId);
    std::memcpy(n, name, std::min(name_len, kId));
    std::memcpy(description + 8, n, kId);
    int status = 0;
    char first[kId], second[kId], third[kId];
    if (dmkrpj("PRJ     ", first, second, third, ier, 8, kId, kId, kId)) {
        if (*ier != kNoProject) return failed();
        status = kNoProject;
        *ier = 0;
    } else {
        status = std::memcmp(n, third, kId) == 0 ? 1 : 0;
        char values[20][16];
        const int count = 20;
        if (dmbrst(n, &count, &keys[0][0], &values[0][0], dbca, ier, kId, 80, 16)) {
            t.line("SEQ 1000", 2);
            dmbver(dbca, ier);
            return failed();
        }
        std::memcpy(description + 40, values, 7 * 16);
    }
    host::store_be32(description + 32, std::uint32_t(status));
    char value[2 + sizeof description];
    host::store_be16(value, sizeof description);
    std::memcpy(value + 2, description, sizeof description);
    if (dmparw(&kVelkaKind, "0 $BUF01", value, ier, 8, sizeof value)) return failed();
    return t.ok(ier);
}

}  // extern "C"
