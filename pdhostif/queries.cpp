// The host's questions about stored queries: their objects and attributes, the work identifiers
// made from them, the conditions written under those and the run of a query; the attribute count
// of a table, the relation module's two routines and the count of parts kept for the host.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/panel/panel.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "host/dbdriver/dbca.h"

namespace {

constexpr std::size_t kOwner = 8, kQuery = 19, kTextQueries = 512;
using pdsql::width::kEnv;
using pdsql::width::kName;
constexpr int kNotFound = 16558, kInUse = 16559;
const int kMode = 1, kReadMode = 2;
constexpr int kScratchInts = 256;

using Nat = int(const char*, const char*, int*, void*, int*, std::size_t, std::size_t);
const host::Bound<Nat> dmqnat{"PDSQLCOR", "DMQNAT"};
const host::Bound<Nat> dmqnat2{"PDSQLCOR", "DMQNAT2"};
const host::Bound<int(const char*, char*, qdb::Dbca*, std::size_t, std::size_t)> dbsvgp{"QDBFRONT", "DBSVGP"};
const host::Bound<int(char*, const char*, const int*, const char*, const int*, qdb::Dbca*, std::size_t, std::size_t,
                      std::size_t)>
    dbsvwr{"QDBFRONT", "DBSVWR"};

std::string_view field(const char* p, std::size_t n) { return {p, n}; }

using EnvIn = pdhostif::In<kEnv>;
using OwnerIn = pdhostif::In<kOwner>;
using Id = pdhostif::In<kQuery>;
using NameIn = pdhostif::In<kName>;
using Env = pdhostif::Out<kEnv>;
using Owner = pdhostif::Out<kOwner>;
using QueryOut = pdhostif::Out<kQuery>;
using Flag = pdhostif::Out<1>;

bool environment(const char* env, int* ier) { return gdienv(env, ier, kEnv) == 0; }

// A failure of its own with the query identifier as its parameter.
void attach(int* ier, int code, const char* query) {
    *ier = code;
    const int none = 0, one = 1, len = int(kQuery);
    guepar(ier, &none, nullptr, &none, nullptr, &one, &len, query, kQuery);
}
int failed_on(pdhostif::HostCall& r, int code, const char* query) {
    attach(r.ier(), code, query);
    return r.fail();
}

// Whether the stored query is there under the visibility; false with ier set when the look-up
// fails.
bool stored(const char* env, const char* owner, char visibility, const char* query, bool* found, int* ier) {
    const int kind = 4;
    const host::Fixed<8> blank;
    char yes = ' ';
    if (dmqbse(&kind, env, owner, &visibility, query, blank.data(), &yes, ier, kEnv, kOwner, 1, kQuery, 8, 1))
        return false;
    *found = yes != ' ';
    return true;
}

// The query under visibility "B"; false with ier set (16558 when it is not there) otherwise.
bool exists(const char* env, const char* owner, const char* query, int* ier) {
    bool found = false;
    if (!stored(env, owner, 'B', query, &found, ier)) return false;
    if (!found) attach(ier, kNotFound, query);
    return found;
}

// A work identifier decoded into its query's environment, owner and identifier.
struct Decoded {
    char env[kEnv], owner[kOwner], query[kQuery];
};

// The caller's length of a value field as the host hands it on: 0 for a negative one.
std::size_t given(std::size_t n) { return static_cast<std::ptrdiff_t>(n) < 0 ? 0 : n; }

void out_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The per-entry trace of a listing, up to the smaller of count and capacity.
void trace_entries(const pdhostif::HostCall& r, int count, int capacity, const char* names, const int* first,
                   const int* second) {
    const int n = std::min(count, capacity);
    for (int i = 0; i < n; ++i) {
        r.out(field(names + std::size_t(i) * kName, kName));
        r.out(first[i]);
        if (second) r.out(second[i]);
    }
}

// One panel query as the host asks it: the routine's name, its trace name and the mode word it
// hands the panel (1 for the queries, 2 for their read variants).
struct PanelQuery {
    std::string_view name, trace;
    int mode;
};

// The environment, owner and query of a panel query as it is asked, traced as inputs.
struct Asked {
    EnvIn e;
    OwnerIn o;
    Id q;
    Asked(const pdhostif::HostCall& r, const char* env, const char* owner, const char* query, std::size_t env_len,
          std::size_t owner_len, std::size_t query_len)
        : e(env, env_len), o(owner, owner_len), q(query, query_len) {
        r.in(e.raw());
        r.in(o.raw());
        r.in(q.raw());
    }
};

int count_objects(const PanelQuery& pq, const char* env, const char* owner, const char* query, int* count,
                  char* flag, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
                  std::size_t flag_len) {
    pdhostif::HostCall r(pq.name, pq.trace, ier);
    const Asked a(r, env, owner, query, env_len, owner_len, query_len);
    const EnvIn& e = a.e;
    const OwnerIn& o = a.o;
    const Id& q = a.q;
    Flag f(flag, flag_len);
    if (!environment(e.data(), ier)) return r.fail();
    *count = 0;
    if (dqqnoq(e.data(), o.data(), q.data(), &pq.mode, count, f.data(), ier, kEnv, kOwner, kQuery, 1))
        return r.fail();
    r.out(*count);
    r.out(f.raw());
    return r.ok();
}

int list_objects(const PanelQuery& pq, const char* env, const char* owner, const char* query, const int* capacity,
                 int* count, char* flag, char* names, int* integers, int* ier, std::size_t env_len,
                 std::size_t owner_len, std::size_t query_len, std::size_t flag_len) {
    pdhostif::HostCall r(pq.name, pq.trace, ier);
    const Asked a(r, env, owner, query, env_len, owner_len, query_len);
    const EnvIn& e = a.e;
    const OwnerIn& o = a.o;
    const Id& q = a.q;
    Flag f(flag, flag_len);
    r.in(*capacity);
    if (!environment(e.data(), ier)) return r.fail();
    *count = 0;
    if (dqqnao(e.data(), o.data(), q.data(), capacity, &pq.mode, count, f.data(), names, integers, ier, kEnv, kOwner,
               kQuery, 1, kName))
        return r.fail();
    r.out(f.raw());
    r.out(*count);
    trace_entries(r, *count, *capacity, names, integers, nullptr);
    return r.ok();
}

int list_attributes(const PanelQuery& pq, const char* env, const char* owner, const char* query, const int* capacity,
                    const char* name, int* count, char* flag, char* names, int* first, int* second, int* ier,
                    std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t name_len,
                    std::size_t flag_len) {
    pdhostif::HostCall r(pq.name, pq.trace, ier);
    const Asked a(r, env, owner, query, env_len, owner_len, query_len);
    const EnvIn& e = a.e;
    const OwnerIn& o = a.o;
    const Id& q = a.q;
    const NameIn n(name, name_len);
    Flag f(flag, flag_len);
    r.in(*capacity);
    r.in(n.raw());
    if (!environment(e.data(), ier)) return r.fail();
    *count = 0;
    if (dqqlao(e.data(), o.data(), q.data(), capacity, n.data(), &pq.mode, count, f.data(), names, first, second, ier,
               kEnv, kOwner, kQuery, kName, 1, kName))
        return r.fail();
    r.out(f.raw());
    r.out(*count);
    trace_entries(r, *count, *capacity, names, first, second);
    return r.ok();
}

int store_list(const PanelQuery& pq, const char* env, const char* owner, const char* visibility, const int* kind,
               const char* query, const char* name, const int* count, const char* names, const int* first,
               const int* second, int* third, int* ier, std::size_t env_len, std::size_t owner_len,
               std::size_t visibility_len, std::size_t query_len, std::size_t name_len) {
    pdhostif::HostCall r(pq.name, pq.trace, ier);
    const EnvIn e(env, env_len);
    const OwnerIn o(owner, owner_len);
    const pdhostif::In<1> vis(visibility, visibility_len);
    const Id q(query, query_len);
    const NameIn n(name, name_len);
    const char v = vis.raw()[0];
    const bool shared_owner = host::equal(o.raw(), "C_QLMA");
    if (!(v == 'A' || v == 'B' || (v == 'P' && shared_owner))) return r.refuse("VISIBILITY");
    if (!environment(e.data(), ier)) return r.fail();
    if (dqqilo(e.data(), o.data(), vis.data(), kind, q.data(), &pq.mode, n.data(), count, names, first, second, third,
               ier, kEnv, kOwner, 1, kQuery, kName, kName))
        return r.fail();
    return r.ok();
}

// The attribute count of a table by either entry of the one body.
int count_attributes(const host::Bound<Nat>& counter, const char* env, const char* table, int* count, int* ier,
                     std::size_t env_len, std::size_t table_len) {
    pdhostif::HostCall r("GDQNAT", "%GDQNAT", ier);
    const EnvIn e(env, env_len);
    const NameIn t(table, table_len);
    if (!environment(e.data(), ier)) return r.fail();
    if (counter(e.data(), t.data(), count, &pdsql::areas().dmcerr, ier, kEnv, kName)) return r.fail();
    return r.ok();
}

}  // namespace

extern "C" {

int gdqcud(const char* work, char* env, char* owner, char* query, int* ier, std::size_t work_len,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len) {
    pdhostif::HostCall r("GDQCUD", "%GDQCUD", ier);
    const Id w(work, work_len);
    Env e(env, env_len);
    Owner o(owner, owner_len);
    QueryOut q(query, query_len);
    if (dqqwiw(w.data(), ier, kQuery)) return r.fail();
    if (dqqriw(w.data(), e.data(), o.data(), q.data(), ier, kQuery, kEnv, kOwner, kQuery)) return r.fail();
    return r.ok();
}

int gdqwud(const char* env, const char* owner, const char* query, char* work, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t query_len, std::size_t work_len) {
    pdhostif::HostCall r("GDQWUD", "%GDQWUD", ier);
    const EnvIn e(env, env_len);
    const OwnerIn o(owner, owner_len);
    const Id q(query, query_len);
    QueryOut w(work, work_len);
    const auto failing = [&](auto&& end) {
        out_line(" GDQWUD : FIN PB");
        return end();
    };
    if (!environment(e.data(), ier)) return failing([&] { return r.fail(); });
    bool found = false;
    for (char v : {'B', 'P', 'A'}) {
        if (!stored(e.data(), o.data(), v, q.data(), &found, ier)) return failing([&] { return r.fail(); });
        if (found) break;
    }
    if (!found) return failing([&] { return failed_on(r, kNotFound, q.data()); });
    const int mode = 0;
    int users = 0;
    char user[kQuery];
    if (dqfdwc(&mode, e.data(), o.data(), q.data(), &users, user, ier, kEnv, kOwner, kQuery, kQuery))
        return failing([&] { return r.fail(); });
    if (users >= 1) return failing([&] { return failed_on(r, kInUse, q.data()); });
    if (dqqwud(e.data(), o.data(), q.data(), w.data(), ier, kEnv, kOwner, kQuery, kQuery))
        return failing([&] { return r.fail(); });
    return r.ok();
}

int gdqwva(const char* work, const int* per_value, const char* condition, const int* count, const int* width,
           const char* names, const char* first, const char* second, const int* lengths, const char* values,
           int* ier, std::size_t work_len, std::size_t condition_len, std::size_t, std::size_t, std::size_t,
           std::size_t values_len) {
    pdhostif::HostCall r("GDQWVA", "%GDQWVA", ier);
    if (*count < 1) return r.refuse("NBR_COND");
    const Id w(work, work_len);
    const NameIn c(condition, condition_len);
    Decoded d;
    if (gdqcud(w.data(), d.env, d.owner, d.query, ier, kQuery, kEnv, kOwner, kQuery)) return r.fail();
    if (!environment(d.env, ier)) return r.fail();
    if (dqqwva(w.data(), per_value, c.data(), count, width, names, first, second, lengths, values, ier, kQuery, kName,
               kName, 4, 4, given(values_len)))
        return r.fail();
    return r.ok();
}

int gdqcva(const char* work, const int* per_value, const char* condition, const int* count, const int* width,
           const char* names, const char* first, const char* second, const int* lengths, const char* values,
           const int* position, int* ier, std::size_t work_len, std::size_t condition_len, std::size_t, std::size_t,
           std::size_t, std::size_t values_len) {
    pdhostif::HostCall r("GDQCVA", "%GDQCVA", ier);
    const Id w(work, work_len);
    const NameIn c(condition, condition_len);
    Decoded d;
    if (gdqcud(w.data(), d.env, d.owner, d.query, ier, kQuery, kEnv, kOwner, kQuery)) return r.fail();
    if (!environment(d.env, ier)) return r.fail();
    if (dqqcva(w.data(), per_value, c.data(), count, width, names, first, second, lengths, values, position, ier,
               kQuery, kName, kName, 4, 4, given(values_len)))
        return r.fail();
    return r.ok();
}

int gdqdva(const char* work, int* ier, std::size_t work_len) {
    pdhostif::HostCall r("GDQDVA", "%GDQDVA", ier);
    const Id w(work, work_len);
    Decoded d;
    if (gdqcud(w.data(), d.env, d.owner, d.query, ier, kQuery, kEnv, kOwner, kQuery)) return r.fail();
    if (!environment(d.env, ier)) return r.fail();
    if (!exists(d.env, d.owner, d.query, ier)) return r.fail();
    if (dqqdva(w.data(), ier, kQuery)) return r.fail();
    return r.ok();
}

int gdqeql(const char* query, const char* work, char* result, int* ier, std::size_t query_len, std::size_t work_len,
           std::size_t result_len) {
    pdhostif::HostCall r("GDQEQL", "%GDQEQL", ier);
    const Id q(query, query_len), w(work, work_len);
    QueryOut out(result, result_len);
    Decoded d;
    if (gdqcud(w.data(), d.env, d.owner, d.query, ier, kQuery, kEnv, kOwner, kQuery)) return r.fail();
    if (!environment(d.env, ier)) return r.fail();
    if (!exists(d.env, d.owner, d.query, ier) || !exists(d.env, d.owner, q.data(), ier)) return r.fail();
    if (dqqeql(q.data(), w.data(), out.data(), ier, kQuery, kQuery, kQuery)) return r.fail();
    return r.ok();
}

int gdqnoq(const char* env, const char* owner, const char* query, int* count, char* flag, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t flag_len) {
    return count_objects({"GDQNOQ", "%GDQNOQ", kMode}, env, owner, query, count, flag, ier, env_len, owner_len,
                         query_len, flag_len);
}

int gdrnoq(const char* env, const char* owner, const char* query, int* count, char* flag, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t flag_len) {
    return count_objects({"GDRNOQ", "%GDRNOQ", kReadMode}, env, owner, query, count, flag, ier, env_len, owner_len,
                         query_len, flag_len);
}

int gdqnao(const char* env, const char* owner, const char* query, const int* capacity, int* count, char* flag,
           char* names, int* integers, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
           std::size_t flag_len, std::size_t) {
    return list_objects({"GDQNAO", "%GDQNAO", kMode}, env, owner, query, capacity, count, flag, names, integers, ier,
                        env_len, owner_len, query_len, flag_len);
}

int gdrnao(const char* env, const char* owner, const char* query, const int* capacity, int* count, char* flag,
           char* names, int* integers, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
           std::size_t flag_len, std::size_t) {
    return list_objects({"GDRNAO", "%GDRNAO", kReadMode}, env, owner, query, capacity, count, flag, names, integers,
                        ier, env_len, owner_len, query_len, flag_len);
}

int gdqlao(const char* env, const char* owner, const char* query, const int* capacity, const char* name, int* count,
           char* flag, char* names, int* first, int* second, int* ier, std::size_t env_len, std::size_t owner_len,
           std::size_t query_len, std::size_t name_len, std::size_t flag_len, std::size_t) {
    return list_attributes({"GDQLAO", "%GDQLAO", kMode}, env, owner, query, capacity, name, count, flag, names, first,
                           second, ier, env_len, owner_len, query_len, name_len, flag_len);
}

int gdrlao(const char* env, const char* owner, const char* query, const int* capacity, const char* name, int* count,
           char* flag, char* names, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
           std::size_t name_len, std::size_t flag_len, std::size_t) {
    // The two integer arrays of the read are scratch of the call, only traced. The panel fills as
    // many entries as the caller's capacity, so they are given that room rather than a fixed 256.
    const std::size_t room = std::size_t(std::max(*capacity, kScratchInts));
    std::vector<int> first(room, 0), second(room, 0);
    return list_attributes({"GDRLAO", "%GDRLAO", kReadMode}, env, owner, query, capacity, name, count, flag, names,
                           first.data(), second.data(), ier, env_len, owner_len, query_len, name_len, flag_len);
}

int gdqilo(const char* env, const char* owner, const char* visibility, const int* kind, const char* query,
           const char* name, const int* count, const char* names, const int* first, const int* second, int* third,
           int* ier, std::size_t env_len, std::size_t owner_len, std::size_t visibility_len, std::size_t query_len,
           std::size_t name_len, std::size_t) {
    return store_list({"GDQILO", "%GDQILO", kMode}, env, owner, visibility, kind, query, name, count, names, first,
                      second, third, ier, env_len, owner_len, visibility_len, query_len, name_len);
}

int gdrilo(const char* env, const char* owner, const char* visibility, const int* integer, const char* query,
           const char* name, const int* count, const char* names, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t visibility_len, std::size_t query_len, std::size_t name_len,
           std::size_t) {
    int items[3] = {0, 0, 0};
    return store_list({"GDRILO", "%GDRILO", kReadMode}, env, owner, visibility, integer, query, name, count, names,
                      &items[0], &items[1], &items[2], ier, env_len, owner_len, visibility_len, query_len, name_len);
}

int gdqnat(const char* env, const char* table, int* count, int* ier, std::size_t env_len, std::size_t table_len) {
    return count_attributes(dmqnat, env, table, count, ier, env_len, table_len);
}

int gdqnat2(const char* env, const char* table, int* count, int* ier, std::size_t env_len, std::size_t table_len) {
    return count_attributes(dmqnat2, env, table, count, ier, env_len, table_len);
}

int gdqidt(const char* env, const char* first, const char* second, const char* text, const char* a, const char* b,
           const int* i, const int* j, int* ier, std::size_t env_len, std::size_t first_len, std::size_t second_len,
           std::size_t text_len, std::size_t a_len, std::size_t b_len) {
    pdhostif::HostCall r("GDQIDT", "%GDQIDT", ier);
    const EnvIn e(env, env_len);
    const NameIn t1(first, first_len), t2(second, second_len);
    const pdhostif::In<kTextQueries> t(text, text_len);
    const pdhostif::In<8> n1(a, a_len), n2(b, b_len);
    if (!environment(e.data(), ier)) return r.fail();
    if (dmqidt(e.data(), t1.data(), t2.data(), t.data(), n1.data(), n2.data(), i, j,
               &pdsql::areas().dmcerr, ier, kEnv, kName, kName, kTextQueries, 8, 8))
        return r.fail();
    return r.ok();
}

int gdpart(const int* count, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("GDPART");
    static qdb::Dbca dbca;  // the routine's own communication area for the pool calls
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    char pool[27];
    dbsvgp("GLOBAL    ", pool, &dbca, 10, sizeof pool);
    const int code = dbca.dbcod;
    if (code == 775) return f.fail(1);
    // Without the pool "GLOBAL" the count is not kept, and that is no failure.
    if (code != 0) return f.ok();
    char formatted[80];
    host::pad(formatted, sizeof formatted);
    if (*count >= -9999 && *count <= 99999) {
        char five[6];
        std::snprintf(five, sizeof five, "%5d", *count);
        std::memcpy(formatted, five, 5);
    } else {
        std::memcpy(formatted, "*****", 5);  // the width of the format overflows
    }
    char value[80];
    const int mode = 3, five = 5;
    int length = int(sizeof value), err = 0;
    crksup(&mode, formatted, &five, value, &length, &err, sizeof formatted, sizeof value);
    if (err != 0) return f.fail(err);
    host::Fixed<64> name("$NPART_RESULT");
    const int name_len = 13;
    dbsvwr(pool, name.data(), &name_len, value, &length, &dbca, sizeof pool, name.size(), sizeof value);
    if (int rc = dbca.dbcod; rc != 0) return f.fail(rc);
    return f.ok();
}

int gdmext(const char* name, int* ier, std::size_t name_len) {
    host::Bracket br("GDMEXT", ier, host::Bracket::kNameAtExit);
    const pdhostif::In<8> n(name, name_len);
    if (dmmext(n.data(), ier, 8)) return br.fail();
    return br.ok();
}

}  // extern "C"
