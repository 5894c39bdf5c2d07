// The init of every long-field read, with its local file cache: a long field whose information row
// names it (identifier and timestamp) is served from a copy in the cache directory; on a miss the
// copy is made first, record by record through the long-field operations, and becomes visible
// only when complete (renamed to its name ending in "R"). Whatever fails in the cache handling
// falls back to the long field's home location.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/pool.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/file_lists.h"
#include "qdbfront/streams/long_field_ops.h"
#include "qdbfront/streams/streams.h"

namespace {

using qdb::Dbca;
using qdb::streams::areas;
using qdb::streams::kNoDriver;
using qdb::streams::LfCache;

const host::Bound<int(const char*, const char*, const char*, const int*, Dbca*, size_t, size_t, size_t)> dbleir{
    "HM141", "DBLEIR"};

constexpr std::string_view kText = "INIT READ ON A LONG-FIELD";

// The entry's own DBCA and those of the information row, the server read and the cache write.
struct Dbcas {
    Dbca own, d1, d2, d3, d4;
};
Dbcas& dbcas() {
    static Dbcas d;
    return d;
}

// The location record a site's access method leaves for a migrated long field.
struct Orclfa {
    char bytes[562];
    Orclfa() { std::memset(bytes, ' ', sizeof bytes); }
};
Orclfa& orclfa() {
    static Orclfa o;
    return o;
}

LfCache& cache() { return areas().orlfca; }
bool tracing() { return qdb::streams::lf_tracing(); }
// Messages on the long-field unit; plain lines on the standard output.
void say(std::string_view text) { qdb::write_unit(areas().unitlf, text); }
void out(std::string_view text) { qdb::write_unit(6, text); }
void trace(std::string_view text) {
    if (tracing()) say(text);
}
std::string num(long long v) { return std::to_string(v); }

// A long field: access method, data and its length, in the fields of their width.
struct LongField {
    char accmet[8];
    char data[254];
    int len = 0;
    std::string_view method() const { return {accmet, 8}; }
    std::string_view text() const { return {data, std::size_t(len)}; }
    void set(std::string_view m, std::string_view d) {
        qdb::put_fixed(accmet, 8, m.substr(0, 8));
        qdb::put_fixed(data, 254, d.substr(0, 254));
        len = static_cast<int>(std::min<std::size_t>(d.size(), 254));
    }
};

// The cache declarations under "VLKQLM", read at the first read of the process.
void read_declarations() {
    LfCache& c = cache();
    c.ierlec = 0;
    if (c.cacheinit == 0) {
        const auto d = host::decl::find("VLKQLM", "VLKQLM.CACHE_DIRECTORY");
        if (d && !d->values.empty()) {
            const std::string& v = d->values.front();
            qdb::put_fixed(c.dircache, sizeof c.dircache, std::string_view(v).substr(0, sizeof c.dircache));
            c.ldircache = static_cast<std::int32_t>(std::min(v.size(), sizeof c.dircache));
        } else {
            c.ierlec = 1;
            c.ldircache = 0;
        }
    }
    if (c.ierlec != 0 || c.ldircache == 0) {
        if (c.cacheinit == 0 && tracing()) {
            say("========================================");
            say("CACHE_DIRECTORY VARIABLE NOT INITIALIZED");
            say("  IERLEC PGR'S CODE IS = " + num(c.ierlec));
            say("    LDIRCACHE           = " + num(c.ldircache));
            say("========================================");
        }
        c.cacheinit = 1;
        return;
    }
    if (c.cacheinit != 0) return;
    auto integer = [&](std::string_view key, std::int32_t* value, std::int32_t* len) {
        const std::string root = qdb::fixed("VLKQLM", 27), k = qdb::fixed(key, 64);
        const int klen = static_cast<int>(key.size()), kind = 96;
        int l = 0, rc = 0;
        std::int32_t v = 0;
        dclquv(root.data(), k.data(), &klen, &kind, &v, &l, &rc, root.size(), k.size(), sizeof v);
        c.ierlec = rc;
        if (rc != 0) return false;
        *value = v;
        *len = l;
        return true;
    };
    const bool flush = integer("VLKQLM.CACHE_FLUSH_RATIO", &c.flushratio, &c.lflushratio);
    if (flush && integer("VLKQLM.CACHE_FREE_RATIO", &c.freeratio, &c.lfreeratio)) {
        c.flushmethod = 1;
    } else {
        auto counted = [&](std::string_view key, std::int32_t* value, std::int32_t* len, int fallback,
                           std::string_view label, std::string_view fallback_line) {
            const bool declared = integer(key, value, len);
            if (!declared) {
                *value = fallback;
                *len = static_cast<std::int32_t>(num(fallback).size());
                c.ierlec = 0;
            }
            if (!tracing()) return;
            say("================================");
            say(declared ? std::string(label) + num(*value) : std::string(fallback_line));
            say("================================");
        };
        counted("VLKQLM.SIZECACHE", &c.sizecache, &c.lsizecache, 100, "  SIZECACHE VALUE = ",
                "  SIZECACHE DEFAULT VALUE = 100  ");
        counted("VLKQLM.CACHEFICFREE", &c.cacheficfree, &c.lficfree, 20, " CACHEFICFREE VALUE = ",
                " CACHEFICFREE DEFAULT VALUE = 20 ");
        c.flushmethod = 2;
    }
    c.nbignloc = 0;
    const host::Fixed<27> root("VLKQLM");
    const host::Fixed<64> key("VLKQLM.CACHE_IGNORE_LOCATION.*");
    const int keylen = 30, kind = 97, most = 50;
    int found = 0, rc = 0;
    dclqry(root.data(), key.data(), &keylen, &kind, &most, &found, &c.keyignloc[0][0], c.lkeyignloc, c.lvalignloc,
           &c.valignloc[0][0], &rc, root.size(), key.size(), sizeof c.keyignloc[0], sizeof c.valignloc[0]);
    if (rc == 0 && found > 0) {
        c.nbignloc = found;
        c.ignlocread = 1;
    }
    c.cacheinit = 1;
}

// Long fields that are never cached: "DBLFTRV", and file locations the site declared.
bool never_cached(const LongField& lf) {
    const std::string_view m = lf.method().substr(0, 7);
    if (m == "DBLFTRV") return true;
    const LfCache& c = cache();
    constexpr std::string_view kPrefix = "VLKQLM.CACHE_IGNORE_LOCATION.";
    for (int k = 0; k < c.nbignloc; ++k) {
        const std::string_view key(c.keyignloc[k], 64);
        if (key.substr(kPrefix.size(), 7) != m || (m != "DBLFAIX" && m != "DBLFVLK")) continue;
        const int n = c.lvalignloc[k];
        if (n > lf.len) continue;
        // The value as 254 characters, blank-padded.
        const std::string value = qdb::fixed(std::string_view(c.valignloc[k], std::min(n, 254)), 254);
        if (std::memcmp(lf.data, value.data(), std::size_t(n)) == 0) return true;
    }
    return false;
}

// The read's state across the steps of one call.
struct Read {
    LongField lf;          // the long field read: given, or the migrated copy's location
    char operid[18];
    std::string name;      // the cache file, with its final "R"
    LongField copy;        // the cache copy as a DBLFAIX long field
    bool from_cache = false;
    int slot = 0;
    bool ended = false;    // the call ends at once (sequence error, location record)
};

// The operation of the read in the table: its slot, or the call ends with the table's error.
bool look_up(Read& r, char* state) {
    bool found = false;
    qdb::streams::dblfgn(r.lf.accmet, r.operid, 'S', &r.slot, &found, state, &dbcas().own);
    return dbcas().own.dbcod == 0;
}

void sequence_error(Read& r) {
    say("DBLFIR: ERREUR SEQUENCE");
    qdb::streams::report(&dbcas().own, "DBLFIR", 175, {qdb::streams::ptext(std::string_view(r.operid, 18))});
    qdb::streams::free_operation(r.slot);
    r.ended = true;
}

void store(const Read& r) {
    qdb::streams::dblfsi(r.slot, r.lf.accmet, r.lf.data, r.lf.len, r.operid, 'S');
}

// The location a site's access method left for a migrated long field: the read goes there, and
// the purge deletes the copy.
bool location_record(Read& r, std::string_view message) {
    Orclfa& rec = orclfa();
    Dbca& d = dbcas().own;
    if (std::memcmp(rec.bytes + 544, r.operid, 18) != 0) {
        char pool[27], name[64];
        qdb::put_fixed(pool, 27, "DBLFQLM-INFOS-OPERATIONS");
        qdb::put_fixed(name, 64, std::string(r.operid, 18) + "ORSILR");
        const int lname = 64, size = 562;
        int got = 0;
        dbsvre(pool, name, &lname, rec.bytes, &size, &got, &d, 27, 64, 562);
        out(std::string(message) + num(d.dbcod));
        if (d.dbcod != 0) {
            r.ended = true;
            return false;
        }
    }
    const int len = std::clamp(static_cast<int>(host::load_be32(rec.bytes + 272)), 0, 254);
    r.lf.set(std::string_view(rec.bytes + 8, 8), std::string_view(rec.bytes + 18, std::size_t(len)));
    if (r.slot >= 1 && r.slot <= 10) {
        qdb::streams::Ormigc& m = areas().ormigc;
        m.migrated[r.slot - 1] = 1;
        m.deletion[r.slot - 1] = 1;
        std::memcpy(m.accmet[r.slot - 1], rec.bytes + 276, 8);
        std::memcpy(m.adatac[r.slot - 1], rec.bytes + 284, 254);
    }
    return true;
}

bool is_hmq05(const LongField& lf) { return lf.method() == "HMQ05   "; }

// The copy's access-method data: "UNIX PATH " for a file long field named that way, else
// "BIN PATH ", then the file name.
void name_copy(Read& r, std::string_view file) {
    const bool unix_path = r.lf.method() == "DBLFAIX " && r.lf.text().substr(0, 4) == "UNIX";
    r.copy.set("DBLFAIX ", std::string(unix_path ? "UNIX PATH " : "BIN PATH ") + std::string(file));
}

// The long-field operations of the fill, each with its pair of outcome areas.
using Step = int(const char*, const char*, Dbca*, Dbca*, size_t, size_t);
bool step(Step* fn, const LongField& lf, const char* operid, Dbca* a, Dbca* b) {
    fn(lf.accmet, operid, a, b, 8, 18);
    return b->dbcod == 0;
}

// The long field copied into a new cache file, validated by its rename. False when no copy
// stands: the read then goes to the home location; `ended` when the call ends at once.
bool fill(Read& r) {
    LfCache& c = cache();
    Dbcas& d = dbcas();
    const std::string dir(c.dircache, std::size_t(c.ldircache));
    int ier = 0;
    if (c.flushmethod == 1) {
        orpcfr(&c.flushratio, &c.freeratio, c.dircache, &c.ldircache, nullptr, &ier, sizeof c.dircache);
    } else {
        const int size = -c.sizecache, freed = -c.cacheficfree;
        orpcfr(&size, &freed, c.dircache, &c.ldircache, nullptr, &ier, sizeof c.dircache);
    }
    if (ier != 0) {
        if (c.flushmethod == 1) {
            say("====== ***==* WARNING *==*** ======");
            say("ERROR WHEN FLUSHING :" + dir);
            say("===============================");
            trace("ORCPFR: ORDEFI IER=" + num(ier));
        } else {
            say("==== ***==* WARNING *==*** ====");
            say("ERROR WHEN DELETING IN :" + dir);
            say("------ STATEMENT ABORTED ------");
            say("===============================");
            trace("DBLFIR: ORDEFI IER=" + num(ier));
        }
        return false;
    }
    char state = ' ';
    if (!look_up(r, &state)) return r.ended = true, false;
    if (r.slot >= 1 && r.slot <= 10) areas().ormigc.migrated[r.slot - 1] = 0;
    if (state == 'I') return sequence_error(r), false;
    store(r);
    static const std::string operidc = qdb::fixed("LF_WRITE_CACHE", 18);
    bool ok = true;
    auto fail = [&](std::string_view message) {
        say(message);
        ok = false;
    };
    d.d2.dbcod = 0;
    if (dbleir(r.lf.accmet, r.operid, r.lf.data, &r.lf.len, &d.d2, 8, 18, 254) != 0 && d.d2.dbcod == 0)
        qdb::streams::report(&d.d2, "DBLFIR", kNoDriver, {"HM141"});
    if (d.d2.dbcod != 0) {
        fail("DBLFIR: INIT READ FOR CACHE ERROR - DBCA2(3) : " + num(d.d2.dbcod));
        say("DBLEIR ACCMET :" + std::string(r.lf.method()));
        // Nothing was initialised: the registration goes, so that a state left in the slot by an
        // earlier operation cannot pass for a pending init of this one.
        qdb::streams::free_operation(r.slot);
    } else {
        if (is_hmq05(r.lf)) {
            if (!location_record(r, " DBLFIR: DBSVRE-1, DBCOD = ")) return false;
            store(r);
        }
        qdb::streams::dblfcs(r.slot, 'I');
        // The copy goes under its own name, recorded as written, whatever the deletion mode.
        qdb::streams::Ordewrma& lists = qdb::streams::file_lists();
        const bool bm = lists.mode[qdb::streams::kDeleteBm] == 1;
        if (bm) lists.mode[qdb::streams::kDeleteBm] = 0, lists.mode[qdb::streams::kDeleteRr] = 1;
        // The copy gets no information row, so none needs to be looked for.
        c.cachewrite = 1;
        dblfiw(r.copy.accmet, operidc.data(), r.copy.data, &r.copy.len, &d.d3, &d.d4, 8, 18, 254);
        c.cachewrite = 0;
        if (bm) lists.mode[qdb::streams::kDeleteBm] = 1, lists.mode[qdb::streams::kDeleteRr] = 0;
        bool write_open = false, read_open = false, write_inited = d.d4.dbcod == 0;
        if (!write_inited) {
            fail("DBLFIR: INIT WRITE FOR CACHE ERROR - DBCA4(3) : " + num(d.d4.dbcod));
        } else if (!step(dblfor, r.lf, r.operid, &d.d1, &d.d2)) {
            fail("DBLFIR : OPEN READ FOR CACHE ERROR - DBCA2(3) = " + num(d.d2.dbcod));
        } else {
            read_open = true;
            if (!step(dblfow, r.copy, operidc.data(), &d.d3, &d.d4))
                fail("DBLFIR: OPEN WRITE FOR CACHE ERROR DBCA4(3):" + num(d.d4.dbcod));
            else
                write_open = true;
        }
        if (write_open) {
            // One buffer, grown to the longest record met. Not filled beforehand: a damaged record
            // may announce far more bytes than the long field holds, and only what is read of it
            // takes memory.
            std::unique_ptr<char[]> buffer;
            std::size_t size = 0;
            for (;;) {
                int got = 0;
                const int none = 0;
                char probe_byte = 0;
                dblfre(r.lf.accmet, r.operid, &probe_byte, &none, &got, &d.d1, &d.d2, 8, 18, 0);
                if (d.d2.dbcod != 0 && d.d2.dbcod != 155) {
                    fail("DBLFIR : READ FOR CACHE WITH LNREAD = 0 ERROR - DBCA2(3)= " + num(d.d2.dbcod));
                    break;
                }
                // At least one byte: a read of capacity 0 would only measure an empty record.
                if (got > static_cast<int>(size) || size == 0) {
                    try {
                        size = std::size_t(std::max(got, 1));
                        buffer = std::make_unique_for_overwrite<char[]>(size);
                    } catch (const std::bad_alloc&) {
                        fail("DBLFIR : PB ALLOC READ ");
                        break;
                    }
                    trace("DBLFIR : ALLOC READ :" + num(got));
                }
                const int cap = static_cast<int>(size);
                char* at = buffer.get();
                dblfre(r.lf.accmet, r.operid, at, &cap, &got, &d.d1, &d.d2, 8, 18, size);
                if (d.d2.dbcod == 155) {
                    trace("-=-=-=-=-=-=-=-= NO MORE RECORDS -=-=-=-=-=-=-=-=");
                    break;
                }
                if (d.d2.dbcod != 0) {
                    fail("DBLFIR : READ FOR CACHE WITH LNREAD = " + num(got) + " ERROR - DBCA2(3)= " +
                         num(d.d2.dbcod));
                    break;
                }
                c.cachewrite = 1;
                dblfwr(r.copy.accmet, operidc.data(), at, &got, &d.d3, &d.d4, 8, 18, size);
                c.cachewrite = 0;
                if (d.d4.dbcod != 0) {
                    fail("DBLFIR : WRITE FOR CACHE ERROR - DBCA4(3)= " + num(d.d4.dbcod));
                    break;
                }
            }
            c.cachewrite = 1;
            dblfcw(r.copy.accmet, operidc.data(), &d.d3, &d.d4, 8, 18);
            c.cachewrite = 0;
            if (d.d4.dbcod != 0) fail("DBLFIR  : CLOSE WRITE FOR CACHE ERROR - DBCA4(3) = " + num(d.d4.dbcod));
        }
        if (read_open && !step(dblfcr, r.lf, r.operid, &d.d1, &d.d2))
            fail("DBLFIR  : CLOSE READ FOR CACHE ERROR - DBCA2(3) = " + num(d.d2.dbcod));
        if (write_inited && !step(dblfpw, r.copy, operidc.data(), &d.d3, &d.d4))
            fail("DBLFIR: PURGE WRITE FOR CACHE ERROR - DBCA4(3) : " + num(d.d4.dbcod));
        if (!step(dblfpr, r.lf, r.operid, &d.d1, &d.d2)) {
            fail("DBLFIR: PURGE READ FOR CACHE ERROR - DBCA2(3) : " + num(d.d2.dbcod));
            qdb::streams::free_operation(r.slot);
        }
    }
    // Validate the complete copy, or delete what was written of it.
    if (ok) {
        const int n = static_cast<int>(r.name.size()) - 1;
        orchmd(r.name.data(), &n, &ier, r.name.size());
        if (ier != 0) {
            out("== CHMOD OF LF IN CACHE DIRECTORY FAILED : IER =" + num(ier));
            ok = false;
        } else {
            orvafi(r.name.data(), &n, &ier, r.name.size());
            if (ier != 0) {
                out("== VALIDATION OF LF IN CACHE == DIRECTORY FAILED : IER =" + num(ier));
                ok = false;
            } else {
                r.copy.set(r.copy.method(), std::string(r.copy.text()) + "R");
                qdb::streams::Ordewrma& lists = qdb::streams::file_lists();
                if (lists.written_count > 0) --lists.written_count;
            }
            if (tracing()) {
                out("== VALIDATION OF LF IN CACHE DIRECTORY ==");
                out("ORVAFI: IER =" + num(ier));
            }
        }
    }
    if (!ok) {
        dblfde(r.copy.accmet, r.copy.data, &r.copy.len, &d.d1, &d.d2, 8, 254);
        trace("DBLFIR - DBLFDE:DBCA2(3)=" + num(d.d2.dbcod));
    }
    return ok;
}

// The long field's information row: its timestamp and identifier (26 characters each). A row
// that carries a datalink gives the long field's path in place of its data.
void read_row(Read& r, int lgval[2], char values[52]) {
    char names[60];
    qdb::put_fixed(names, 30, "TS");
    qdb::put_fixed(names + 30, 30, "LF_ID");
    const int count = 2, lgcol[2] = {2, 5}, width = 26;
    orreif(r.lf.accmet, r.lf.data, &r.lf.len, &count, names, lgcol, &width, lgval, values, &dbcas().d1, 8, 254, 30,
           26);
}

// Decides whether the read is served from the cache, making the copy on a miss.
void use_cache(Read& r) {
    read_declarations();
    const LfCache& c = cache();
    if (c.ierlec != 0 || c.ldircache == 0 || never_cached(r.lf)) return;
    Dbcas& d = dbcas();
    char values[52];
    int lgval[2] = {0, 0};
    std::memset(values, ' ', sizeof values);
    read_row(r, lgval, values);
    if (d.d1.dbcod != 0) {
        trace("ERROR AFTER ORREIF DBCA1(3)=" + num(d.d1.dbcod) + "<");
        return;
    }
    // A row without its timestamp or identifier names no copy of its own.
    if (lgval[0] <= 0 || lgval[1] <= 0) return;
    const std::string ts(values, std::size_t(std::min(lgval[0], 26)));
    const std::string id(values + 26, std::size_t(std::min(lgval[1], 16)));
    // The row's values name a file of the cache directory and nothing beside it.
    const auto leads_out = [](const std::string& v) { return v.find_first_of(std::string("/\0", 2)) != std::string::npos; };
    if (leads_out(ts) || leads_out(id)) return;
    const std::string dir(c.dircache, std::size_t(c.ldircache));
    r.name = dir + "/" + id + ts + "R";
    if (tracing()) {
        say("TMSTPR:" + ts);
        say("LGLU(1):" + num(lgval[0]));
        say("IDENTLF:" + id);
        say("LGLU(2):" + num(lgval[1]));
        say("DIRCACHE:" + dir);
        say("LDIRCACHE:" + num(c.ldircache));
        say("NOMFIC:" + r.name);
        say("LNOMFIC:" + num(static_cast<long long>(r.name.size())));
    }
    // A name the copy's data cannot hold whole would name another file.
    if (r.name.size() + 10 > 254) return;
    int ier = 0;
    const int n = static_cast<int>(r.name.size());
    orgtfi(r.name.data(), &n, &ier, r.name.size());
    trace("ORGTFI IERRECH=" + num(ier));
    if (ier == 0) {
        name_copy(r, r.name);
        r.from_cache = true;
        return;
    }
    name_copy(r, std::string_view(r.name).substr(0, r.name.size() - 1));
    if (tracing()) {
        say("== INIT WRITE CACHE - DBLFAIX ");
        say("ADATACH:" + std::string(r.copy.text()));
        say("LDACACH:" + num(r.copy.len));
        say("OPERIDC:LF_WRITE_CACHE    ");
        say("FLUSHING METHOD : " + num(c.flushmethod));
    }
    r.from_cache = fill(r);
}

// The caller's read initialised in the driver, on the copy or on the home location.
void init_read(Read& r) {
    Dbcas& d = dbcas();
    trace(std::string("DBLFIR:470 LECTCACHE: ") + (r.from_cache ? "T" : "F") + "<");
    if (qdb::streams::datalink_flag() != 0) {
        char values[52];
        int lgval[2] = {0, 0};
        read_row(r, lgval, values);
        if (d.d1.dbcod != 0) trace("ERR AFTER ORREIF DBCA1(3)=" + num(d.d1.dbcod));
    }
    char state = ' ';
    if (!look_up(r, &state)) return;
    if (state == 'I') return sequence_error(r);
    store(r);
    LfCache& c = cache();
    if (r.from_cache) {
        if (tracing()) {
            say("== INIT READ CACHE - ACCMET =" + std::string(r.copy.method()));
            say("DBLFIR: DMA  CACHE: " + std::string(r.copy.text()));
            say("DBLFIR: LDMA CACHE: " + num(r.copy.len));
        }
        if (dbleir(r.copy.accmet, r.operid, r.copy.data, &r.copy.len, &d.own, 8, 18, 254) != 0 && d.own.dbcod == 0)
            qdb::streams::report(&d.own, "DBLFIR", kNoDriver, {"HM141"});
        if (r.slot >= 1 && r.slot <= 10) {
            c.cacheslot[r.slot - 1] = 1;
            std::memcpy(c.accmetcache[r.slot - 1], r.copy.accmet, 8);
        }
    } else {
        if (r.slot >= 1 && r.slot <= 10) c.cacheslot[r.slot - 1] = 0;
        if (dbleir(r.lf.accmet, r.operid, r.lf.data, &r.lf.len, &d.own, 8, 18, 254) != 0 && d.own.dbcod == 0)
            qdb::streams::report(&d.own, "DBLFIR", kNoDriver, {"HM141"});
        if (d.own.dbcod != 0) return;
        if (is_hmq05(r.lf)) {
            if (!location_record(r, " DBLFIR: DBSVRE-2, DBCOD = ")) return;
            store(r);
        }
    }
    trace("DBLEIR  :  DBCA(3)=" + num(d.own.dbcod));
}

}  // namespace

extern "C" {

int dblfir(char* accmet, const char* operid, const char* adatac, const int* ldatac, Dbca* zonerg, Dbca* zonerl,
           size_t accmet_len, size_t operid_len, size_t adatac_len) {
    qdb::streams::lf_entry_trace("DBLFIR", {{accmet, "ACCMET", 'C', accmet_len}, {operid, "OPERID", 'C', operid_len},
                                            {adatac, "ADATAC", 'C', adatac_len}, {ldatac, "LDATAC", 'I'},
                                            {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    Read r;
    r.lf.set(std::string_view(accmet, std::min<size_t>(accmet_len, 8)),
             std::string_view(adatac, std::size_t(std::clamp<long long>(*ldatac, 0, static_cast<long long>(adatac_len)))));
    qdb::put_fixed(r.operid, 18, std::string_view(operid, std::min<size_t>(operid_len, 18)));
    std::int32_t cpu = 0, elapsed = 0;
    qdb::streams::lf_init_lines("dblfir", std::string_view(r.operid, 18), r.lf.method(), r.lf.data, r.lf.len, &cpu,
                                &elapsed);
    LfCache& c = cache();
    c.cachewrite = 0;
    Dbcas& d = dbcas();
    const std::string text = qdb::fixed(kText, 254);
    for (Dbca* a : {&d.own, &d.d1, &d.d2, &d.d3, &d.d4}) dberin(a, text.data(), 254);
    if (qdb::streams::file_lists().print) qdb::write_list(6, "dblfir -> rea=" + std::string(r.lf.text()));
    {
        // Asked first without columns, for a datalink's path; its outcome is not the read's.
        int lgval = 0;
        const int none = 0, width = 26;
        orreif(r.lf.accmet, r.lf.data, &r.lf.len, &none, nullptr, nullptr, &width, &lgval, nullptr, &d.d1, 8, 254, 30,
               26);
    }
    use_cache(r);
    if (!r.ended) init_read(r);
    // The operation stays initialised, or is released when the call failed.
    bool found = false;
    char state = ' ';
    int slot = 0;
    qdb::streams::dblfgn(r.lf.accmet, r.operid, 'S', &slot, &found, &state, &d.d1);
    if (slot != 0) {
        if (d.own.dbcod != 0) qdb::streams::free_operation(slot);
        else qdb::streams::dblfcs(slot, 'I');
    }
    dbgerr(&d.own, text.data(), zonerg, zonerl, 254);
    if (tracing() && slot >= 1 && slot <= 10) {
        c.t_cpu[slot - 1] = cpu;
        c.t_elapse[slot - 1] = elapsed;
        c.lf_size[slot - 1] = 0;
    }
    // The access method actually read goes back to the caller.
    host::CharOut(accmet, accmet_len).assign(r.lf.method());
    qdb::streams::lf_exit_trace("DBLFIR", zonerg, zonerl);
    return 0;
}

}  // extern "C"
