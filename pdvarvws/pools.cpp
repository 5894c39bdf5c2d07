// Symbolic variables of the session's pools, chosen by a pool kind, with the pool layer's codes
// turned into the host convention.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/msgver.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/areas.h"
#include "pdvarvws/pdvarvws.h"
#include "pdvarvws/routine_trace.h"

namespace {

using qdb::Dbca;
using host::dmtrace::Block;
using pdvarvws::Trace;

constexpr int kPool = 27, kNamePools = 64, kValuePools = 1024;
constexpr int kGlobalKind = 2, kVelkaKindPools = 0, kPrivateKind = -1;
constexpr int kNotFound = 769, kEmpty = 768, kEnd = 774;
constexpr int kMissing = 16277, kBadName = 16410;

const host::Bound<int(const char*, char*, Dbca*, std::size_t, std::size_t)> dbsvgp{"QDBFRONT", "DBSVGP"};
const host::Bound<int(const char*, char*, Dbca*, std::size_t, std::size_t)> dbsvdc{"QDBFRONT", "DBSVDC"};
const host::Bound<int(char*, const char*, const int*, const char*, const int*, Dbca*, std::size_t, std::size_t,
                      std::size_t)>
    dbsvwr{"QDBFRONT", "DBSVWR"};
const host::Bound<int(char*, const char*, const int*, char*, const int*, int*, Dbca*, std::size_t, std::size_t,
                      std::size_t)>
    dbsvre{"QDBFRONT", "DBSVRE"};
const host::Bound<int(char*, char*, int*, char*, const int*, int*, Dbca*, std::size_t, std::size_t, std::size_t)>
    dbsvfe{"QDBFRONT", "DBSVFE"};
const host::Bound<int(char*, Dbca*, std::size_t)> dbsvbk{"QDBFRONT", "DBSVBK"};
const host::Bound<int(char*, const char*, const int*, Dbca*, std::size_t, std::size_t)> dbsvde{"QDBFRONT", "DBSVDE"};
const host::Bound<int(char*, Dbca*, std::size_t)> dbsvdr{"QDBFRONT", "DBSVDR"};
const host::Bound<int(char*, Dbca*, std::size_t)> dbqucn{"QDBFRONT", "DBQUCN"};
const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};

pdsql::ErrorPair& er1() { return pdsql::areas().dmcer1; }
Dbca* layer() { return &er1().detail; }
int code() { return layer()->dbcod; }
bool done(int c) { return c == 0 || c == 700; }

int from_pair(int* ier) {
    dmbver(&er1(), ier);
    return 1;
}

// The text of a length-prefixed argument: "0 " takes the rest of the argument; a stored length
// beyond the argument is cut to it. Null for a negative length.
bool text_of(const char* arg, std::size_t n, std::string_view* out) {
    if (n < 2) return *out = {}, true;
    if (arg[0] == '0' && arg[1] == ' ') return *out = {arg + 2, n - 2}, true;
    const int len = std::int16_t(host::load_be16(arg));
    if (len < 0) return false;
    *out = {arg + 2, std::min<std::size_t>(std::size_t(len), n - 2)};
    return true;
}

// The pool of a kind for one call; for kinds 0 and -1 the pool that was "GLOBAL" is declared so
// again when the call ends (a failing declaration fails a call that went well).
struct Selection {
    char pool[kPool];
    char global[kPool];
    int kind;
    bool ok = false;

    Selection(const int* k, int* ier) : kind(*k) { ok = dmparc(k, pool, global, ier, kPool, kPool) == 0; }
    // The text of a length-prefixed argument; a negative length ends the call with 16410.
    bool text(const char* arg, std::size_t n, std::string_view* out, int* ier) {
        if (text_of(arg, n, out)) return true;
        *ier = kBadName;
        end(1, ier);
        return false;
    }
    int end(int result, int* ier) {
        if (ok && (kind == kVelkaKindPools || kind == kPrivateKind)) {
            dbsvdc("GLOBAL    ", global, layer(), 10, kPool);
            if (!done(code()) && result == 0) return from_pair(ier);
        }
        return result;
    }
};

}  // namespace

extern "C" {

int dmparc(const int* kind, char* pool, char* global, int* ier, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("DMPARC");
    Trace t(b);
    if (*kind != kGlobalKind && *kind != kVelkaKindPools && *kind != kPrivateKind) {
        const int n999 = 999;
        msgver("DMPARR  ", "INVALID POOL ;", kind, &n999, 8, 14);
    }
    dbsvgp("GLOBAL    ", global, layer(), 10, kPool);
    if (!done(code())) return from_pair(ier), t.fail(ier);
    if (*kind == kPrivateKind) {
        char packed[kPool];
        std::memcpy(packed, global, kPool);
        int len = kPool, err = 0, joined = 0;
        const int one = 1;
        if (crktas(packed, &len, &err, kPool) || err ||
            crkcct("%", &one, packed, &len, pool, &joined, &err, 1, kPool, kPool) || err) {
            const int ni = 1, nr = 0, nt = 1, tl = kPool;
            *ier = kBadName;
            guepar(ier, &ni, &err, &nr, nullptr, &nt, &tl, pool, kPool);
            return t.fail(ier);
        }
    } else if (*kind == kVelkaKindPools) {
        host::copy_out("%%VELKA", pool, kPool);
    } else {
        std::memcpy(pool, global, kPool);
    }
    if (*kind == kPrivateKind || *kind == kVelkaKindPools) {
        dbsvdc("GLOBAL    ", pool, layer(), 10, kPool);
        if (!done(code())) return from_pair(ier), t.fail(ier);
    }
    return t.ok(ier);
}

int dmparw(const int* kind, const char* name, const char* value, int* ier, std::size_t name_len,
           std::size_t value_len) {
    static Block b = host::dmtrace::block("DMPARW");
    Trace t(b);
    Selection s(kind, ier);
    if (!s.ok) {
        t.line("SEQ 2001");
        return t.fail(ier);
    }
    std::string_view n, v;
    if (!s.text(name, name_len, &n, ier) || !s.text(value, value_len, &v, ier)) return t.fail(ier);
    t.value("Var", n);
    t.value("Val", v);
    const int ln = int(n.size()), lv = int(v.size());
    dbsvwr(s.pool, n.data(), &ln, v.data(), &lv, layer(), kPool, n.size(), v.size());
    int r = 0;
    if (!done(code())) {
        r = from_pair(ier);
        t.line("SEQ 9900");
    }
    r = s.end(r, ier);
    return r ? t.fail(ier) : t.ok(ier);
}

int dmparr(const int* kind, const char* name, char* value, int* ier, std::size_t name_len, std::size_t value_len) {
    static Block b = host::dmtrace::block("DMPARR");
    static char field[kNamePools + 1];
    static char buf[kValuePools];
    Trace t(b);
    Selection s(kind, ier);
    if (!s.ok) return t.fail(ier);
    std::string_view n;
    if (!s.text(name, name_len, &n, ier)) return t.fail(ier);
    std::memset(field, ' ', sizeof field);
    int ln = int(std::min<std::size_t>(n.size(), kNamePools));
    std::memcpy(field, n.data(), std::size_t(ln));
    const int room = kValuePools;
    int got = 0;
    while (true) {
        dbsvre(s.pool, field, &ln, buf, &room, &got, layer(), kPool, std::size_t(ln), sizeof buf);
        if (code() != kNotFound) break;
        // $RESULT falls back to $QUERY, $QUERYS to $INSERTS.
        const std::string_view now(field, std::size_t(ln));
        std::string next;
        if (now.starts_with("$RESULT")) next = "$QUERY" + std::string(now.substr(7));
        else if (now.starts_with("$QUERYS")) next = "$INSERTS" + std::string(now.substr(7));
        else break;
        if (next.size() > std::size_t(kNamePools)) break;
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, next.data(), next.size());
        ln = int(next.size());
    }
    int r = 0;
    if (code() == kNotFound) {
        *ier = kMissing;
        char texts[2][80];
        host::copy_out(std::string_view(field, std::size_t(ln)), texts[0], 80);
        host::copy_out(std::string_view(s.pool, kPool), texts[1], 80);
        const int ni = 0, nr = 0, nt = 2, tl[2] = {ln, kPool};
        guepar(ier, &ni, nullptr, &nr, nullptr, &nt, tl, &texts[0][0], 80);
        t.value("Var not found", std::string_view(field, std::size_t(ln)));
        r = 1;
    } else if (done(code())) {
        const int cap = int(value_len) - 2;
        const int len = std::clamp(std::min(got, cap), 0, std::max(cap, 0));
        const int copied = std::min(len, kValuePools);
        std::memcpy(value + 2, buf, std::size_t(copied));
        std::memset(value + 2 + copied, ' ', std::size_t(len - copied));
        if (value_len >= 2) host::store_be16(value, std::uint16_t(len));
        t.value("Var", std::string_view(field, std::size_t(ln)));
        t.value("Val", std::string_view(buf, std::size_t(copied)));
    } else {
        r = from_pair(ier);
    }
    r = s.end(r, ier);
    return r ? t.fail(ier) : t.ok(ier);
}

int dmparr2(const int* kind, const char* name, char* value, int* length, int* ier, std::size_t name_len,
            std::size_t value_len) {
    static Block b = host::dmtrace::block("DMPARR2");
    static char vname[2 + kNamePools];
    static char vvalue[2 + kValuePools];
    Trace t(b);
    *length = 0;
    int e = 0;
    if (dbc2vf(vname, name, &e, sizeof vname, std::min<std::size_t>(name_len, kNamePools)) || e) {
        *ier = kBadName;
        t.line("SEQ 9410", 2);
        t.line("SEQ 9900", 2);
        return t.fail(ier);
    }
    std::memset(vvalue, ' ', sizeof vvalue);
    if (dmparr(kind, vname, vvalue, ier, sizeof vname, sizeof vvalue)) {
        t.line("SEQ 9900", 2);
        return t.fail(ier);
    }
    int status = 0;
    if (dbc2fv(value, vvalue, &status, std::min<std::size_t>(value_len, kValuePools), sizeof vvalue)) {
        *ier = kBadName;
        t.line("SEQ 9410", 2);
        t.line("SEQ 9900", 2);
        return t.fail(ier);
    }
    *length = std::clamp<int>(std::int16_t(host::load_be16(vvalue)), 0, int(std::min<std::size_t>(value_len, kValuePools)));
    return t.ok(ier);
}

int dmparf(const int* kind, char* name, int* name_length, char* value, int* value_length, int* ier,
           std::size_t name_len, std::size_t value_len) {
    static Block b = host::dmtrace::block("DMPARF");
    Trace t(b);
    Selection s(kind, ier);
    if (!s.ok) return t.fail(ier), 1;
    const int room = int(std::min<std::size_t>(value_len, kValuePools));
    dbsvfe(s.pool, name, name_length, value, &room, value_length, layer(), kPool, std::min<std::size_t>(name_len, kNamePools),
           std::size_t(room));
    const int c = code();
    int r = 0;
    if (!done(c)) {
        from_pair(ier);
        r = (c == kEmpty || c == kEnd) ? 2 : 1;
    }
    const int saved = *ier;
    if (s.end(r == 0 ? 0 : 1, ier) && r == 0) r = 1;
    if (r == 2) *ier = saved;
    if (r == 0) return t.ok(ier);
    t.fail(ier);
    return r;
}

int dmparb(const int* kind, int* ier) {
    static Block b = host::dmtrace::block("DMPARB");
    Trace t(b);
    Selection s(kind, ier);
    if (!s.ok) return t.fail(ier);
    dbsvbk(s.pool, layer(), kPool);
    const int r = s.end((done(code()) || code() == kEmpty) ? 0 : from_pair(ier), ier);
    return r ? t.fail(ier) : t.ok(ier);
}

int dmpard(const int* kind, const char* name, int* ier, std::size_t name_len) {
    static Block b = host::dmtrace::block("DMPARD");
    Trace t(b);
    Selection s(kind, ier);
    if (!s.ok) return t.fail(ier);
    std::string_view n;
    if (!s.text(name, name_len, &n, ier)) return t.fail(ier);
    const int ln = int(n.size());
    dbsvde(s.pool, n.data(), &ln, layer(), kPool, n.size());
    const int r = s.end(done(code()) ? 0 : from_pair(ier), ier);
    return r ? t.fail(ier) : t.ok(ier);
}

int dmpdpo(const char* name, int* ier, std::size_t name_len) {
    static Block b = host::dmtrace::block("DMPDPO");
    Trace t(b);
    char env[8];
    std::memset(env, ' ', sizeof env);
    dbqucn(env, layer(), sizeof env);
    char packed[8], pool[kPool];
    const int mode = 2, in = int(std::min<std::size_t>(name_len, 8)), one = 1, eight = 8;
    int plen = 8, err = 0, joined = 0, whole = 0;
    const bool bad = crksup(&mode, name, &in, packed, &plen, &err, std::size_t(in), sizeof packed) || err ||
                     crkcct(packed, &plen, ".", &one, pool, &joined, &err, 8, 1, kPool) || err ||
                     crkcct(pool, &joined, env, &eight, pool, &whole, &err, kPool, 8, kPool) || err;
    if (bad) {
        *ier = kBadName;
        t.line("SEQ 9000", 2);
        t.line("SEQ 2001", 2);
        return t.fail(ier);
    }
    dbsvdr(pool, layer(), kPool);
    return t.ok(ier);
}

}  // extern "C"
