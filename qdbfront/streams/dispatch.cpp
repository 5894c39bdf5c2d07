// The stream entries: a stream opened by name into a unit of the registry, and every operation
// dispatched to the routine of the stream's kind; the version words of the units; the dump.
#include <cstring>
#include <string>
#include <utility>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

// These four numbers reach the caller as the DBCODE of the result. The command stream entries
// report the same ones as literals, so a change here has to be matched there.
constexpr int kNotServed = 9880;
constexpr int kNotOpen = 9980;
constexpr int kAlreadyOpen = 635;
constexpr int kNoUnit = 620;

// The stream name of a 19-character argument: after a leading ":", else its first 18.
Name18 stream_name(const char* n, std::size_t len) {
    // The ":" selects memory and is not part of the name: ":ABC" and "ABC" give the same key. A
    // stream open under one form therefore makes an open under the other end with 635.
    std::string_view s(n, len);
    if (!s.empty() && s[0] == ':') s.remove_prefix(1);
    Name18 r;
    qdb::put_fixed(r.text, kNameLen, s);
    return r;
}

// Steps 3 and 4 of every entry: the name in text 1 of gsperr, the result reset to `number`.
void start(std::string_view name, int number, std::string_view routine) {
    // This has to run before lookup and before the kind routine, because the reset would wipe out
    // a number they had already reported.
    qdb::put_fixed(areas().gsperr.text[0], 80, name);
    kind_report(routine, number);
}

// Gives 0 for success and failure alike, so a caller learns the outcome only from the DBCA filled
// here.
int copy_result(qdb::Dbca* dbca) {
    qdb::copy_area(dbca, &reg().result);
    return 0;
}

// The entry line of an entry at the trace level read when it starts: the name as the caller gave
// it, and what `more` adds.
template <class More>
void trace_start(int level, const char* routine, const char* cddnme, std::size_t len, More&& more) {
    // `more` runs only past this test, so with the trace off no text is built and the arguments it
    // reads are not touched.
    if (level < 1) return;
    qdb::write_unit(qdb::trace_unit(), std::string(" ") + routine + ": DEBUT, CDDNME = -" +
                                           std::string(cddnme, len < 19 ? len : 19) + "-" + more());
}
void trace_start(int level, const char* routine, const char* cddnme, std::size_t len) {
    trace_start(level, routine, cddnme, len, [] { return std::string(); });
}

// The end of an entry whose kind routine went well: its exit line with the result number and
// what `more` adds; after a failure, from trace level 2, the dump of its unit (0 when it has
// none). Then the result goes to the caller.
template <class More>
int finish_traced(int level, qdb::Dbca* dbca, const char* routine, int u, More&& more) {
    // Writes without testing for level 1 itself; finish below makes that test and is the way in.
    qdb::write_unit(qdb::trace_unit(), std::string(" ") + routine + ": FIN, DBCODE = " +
                                           std::to_string(reg().result.dbcod) + more());
    if (reg().result.dbcod != 0 && level > 1) {
        const int unit = u < 0 ? 0 : u;
        woropr(&unit);
    }
    return copy_result(dbca);
}
// While the trace is off an entry ends with the copy of its result alone.
template <class More>
inline int finish(int level, qdb::Dbca* dbca, const char* routine, int u, More&& more) {
    // Kept apart from the traced path so that the usual call costs one comparison and the copy.
    // `more` is not run here, so values it would print are not read either.
    if (level < 1) return copy_result(dbca);
    return finish_traced(level, dbca, routine, u, std::forward<More>(more));
}
int finish(int level, qdb::Dbca* dbca, const char* routine, int u) {
    return finish(level, dbca, routine, u, [] { return std::string(); });
}

// Both bounds are inclusive, and the first match wins. oopen2 looks a name up here before it takes
// a unit, and the other entries rely on that to reach the right stream.
int find_unit(std::string_view name) {
    for (int u = reg().iunmin; u <= reg().iunmax; ++u)
        if (slot_is(u, name)) return u;
    return -1;
}

// Finds the stream of the entry; reports 9980 when none is open.
int lookup(std::string_view name, std::string_view routine) {
    // The error is already in the result when -1 comes back. The entry then only has to skip its
    // switch and go on to its normal end, which copies the 9980 out.
    const int u = find_unit(name);
    if (u < 0) kind_report(routine, kNotOpen);
    return u;
}

}  // namespace

extern "C" {

// Opens in a fixed order: the kind is chosen, the name must be unused, a unit must be free, and
// only then does the kind's routine run. A refusal at one of the first three steps leaves the
// registry entries as they were.
int oopen2(const char* cddnme, const int* lappen, const int* modopn, qdb::Dbca* dbca, size_t cddnme_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    // Read once and handed to both trace calls, so the entry and exit lines agree even if the
    // trace level changes while the stream is being opened.
    const int level = level_now();
    const bool memory = cddnme_len > 0 && cddnme[0] == ':';
    // Zero means that no routine serves the request. MODOPN 1 with ":ABC" gives kMemoryIn, while
    // MODOPN 3 with ":ABC" stays 0 and ends in 9880, as does a MODOPN outside 1 to 4.
    int kind = 0;
    switch (*modopn) {
    case 1: kind = memory ? kMemoryIn : kFileIn; break;
    case 2: kind = memory ? kMemoryOut : kFileOut; break;
    case 3: kind = memory ? 0 : kHeaderIn; break;
    case 4: kind = memory ? 0 : kJournalOut; break;
    default: break;
    }
    trace_start(level, "OOPEN", cddnme, cddnme_len, [&] {
        return "MODOPN = " + std::to_string(*modopn) + " LAPPEN = " + tf(*lappen != 0);
    });
    start(name, 0, "OOPEN");
    // Tested only after start, which resets the result to 0 and would otherwise erase the 9880.
    if (kind == 0) {
        kind_report("OOPEN", kNotServed);
        return finish(level, dbca, "OOPEN", -1);
    }
    // The report carries the kind of the stream already open, and its unit goes to finish so that
    // the dump shows the entry standing in the way.
    if (const int u = find_unit(name); u >= 0) {
        kind_report("OOPEN", kAlreadyOpen, {pnum(reg().ifcopn[u])});
        return finish(level, dbca, "OOPEN", u);
    }
    int unit = -1;
    // Takes the lowest unit whose ifcopn is 0, the mark of a free entry; the loop stops as soon as
    // one is found. The unit is only picked here, not marked as taken.
    for (int u = reg().iunmin; u <= reg().iunmax && unit < 0; ++u)
        if (reg().ifcopn[u] == 0) unit = u;
    if (unit < 0) {
        kind_report("OOPEN", kNoUnit, {pnum(reg().iunmax)});
        return finish(level, dbca, "OOPEN", -1);
    }
    int rc = 0;
    // The name goes out as exactly 18 characters with its length as the trailing argument. LAPPEN
    // reaches only the file and memory output kinds.
    switch (kind) {
    case kFileOut: boopen(name.data(), &unit, lappen, &rc, 18); break;
    case kMemoryOut: asopen(name.data(), &unit, lappen, &rc, 18); break;
    case kMemoryIn: csopen(name.data(), &unit, &rc, 18); break;
    case kFileIn: doopen(name.data(), &unit, &rc, 18); break;
    case kJournalOut: joopen(name.data(), &unit, &rc, 18); break;
    case kHeaderIn: hoopen(name.data(), &unit, &rc, 18); break;
    default: kind_report("OOPEN", kNotServed); break;
    }
    // A kind that failed ends the entry without its exit line.
    if (rc != 0) return copy_result(dbca);
    return finish(level, dbca, "OOPEN", unit);
}

// Like the other traced entries, this one can fail in two ways. A kind routine that sets rc ends
// the entry at once without an exit line. A 9980 or 9880 reported here leaves rc at 0 and passes
// through finish, with its exit line and, from level 2, the dump.
int oclos(const char* cddnme, int* ildstr, qdb::Dbca* dbca, size_t cddnme_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    const int level = level_now();
    trace_start(level, "OCLOS", cddnme, cddnme_len);
    start(name, 0, "OCLOS");
    const int u = lookup(name, "OCLOS");
    if (u >= 0) {
        int rc = 0;
        switch (static_cast<int>(reg().ifcopn[u])) {
        case kFileOut: boclos(&u, ildstr, &rc); break;
        case kMemoryOut: asclos(&u, ildstr, &rc); break;
        case kMemoryIn: csclos(&u, ildstr, &rc); break;
        case kFileIn: doclos(&u, ildstr, &rc); break;
        // The journal and header kinds are not given ILDSTR, so the caller's value stays as it
        // came and the exit line prints that value.
        case kJournalOut: joclos(&u, &rc); break;
        case kHeaderIn: hoclos(&u, &rc); break;
        default: kind_report("OCLOS", kNotServed); break;
        }
        if (rc != 0) return copy_result(dbca);
    }
    return finish(level, dbca, "OCLOS", u, [&] { return " ILDSTR = " + std::to_string(*ildstr); });
}

int rxxxx(const char* cddnme, const int* lprmsq, int* unused, const int* nocori, const char* cbase, int* ixrec,
          int* ilxxxx, int* nocoro, char* ctypen, qdb::Dbca* dbca, size_t cddnme_len, size_t cbase_len,
          size_t ctypen_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    const int level = level_now();
    trace_start(level, "RXXXX", cddnme, cddnme_len, [&] {
        return std::string(" LPRMSQ = ") + tf(*lprmsq != 0) + " NOCORI = " + std::to_string(*nocori);
    });
    start(name, 0, "RXXXX");
    const int u = lookup(name, "RXXXX");
    if (u >= 0) {
        int rc = 0;
        // Only the three input kinds can be read; a unit opened for output falls to the default
        // and gives 9880.
        switch (static_cast<int>(reg().ifcopn[u])) {
        case kFileIn:
            doxxxx(&u, lprmsq, unused, nocori, cbase, ixrec, ilxxxx, nocoro, ctypen, &rc, cbase_len, ctypen_len);
            break;
        case kMemoryIn: {
            // Six characters with no terminating zero, so it must be compared by length and not
            // used as a C string.
            char version[6];
            int vrc = 0;
            dbdsvr(&u, "GET", version, &vrc, 3, 6);
            // The version word stored for the unit picks the record routine: V01R01 goes to
            // csxxv1, and any other word to csxxxx.
            if (std::memcmp(version, "V01R01", 6) == 0)
                csxxv1(&u, lprmsq, unused, nocori, cbase, ixrec, ilxxxx, nocoro, ctypen, &rc, cbase_len, ctypen_len);
            else
                csxxxx(&u, lprmsq, unused, nocori, cbase, ixrec, ilxxxx, nocoro, ctypen, &rc, cbase_len, ctypen_len);
            break;
        }
        case kHeaderIn:
            hoxxxx(&u, lprmsq, unused, nocori, cbase, ixrec, ilxxxx, nocoro, ctypen, &rc, cbase_len, ctypen_len);
            break;
        default: kind_report("RXXXX", kNotServed); break;
        }
        if (rc != 0) return copy_result(dbca);
    }
    // The output arguments describe a record only when the result is 0, so after an error or any
    // other nonzero number they are neither printed nor used to find bytes to dump.
    const bool read = level > 0 && u >= 0 && reg().result.dbcod == 0;
    finish(level, dbca, "RXXXX", u, [&] {
        return read ? " ILXXXX = " + std::to_string(*ilxxxx) + "NOCORO = " + std::to_string(*nocoro) + " CTYPEN = -" +
                          std::string(1, *ctypen) + "-"
                    : std::string();
    });
    // IXREC counts from 1 relative to cbase, so 1 means the byte at cbase itself. The dump comes
    // after finish and so follows the exit line.
    if (read) {
        // The record read, its first 64 bytes and, in detail, the rest.
        const char* rec = cbase + (*ixrec - 1);
        // A record of 100 bytes is dumped as 64 bytes at level 1 and 36 more at level 2; one of 40
        // bytes goes out whole at level 1, leaving 0 for the second call.
        const int head = *ilxxxx < 64 ? *ilxxxx : 64;
        dump_at(1, rec, head);
        dump_at(2, rec + head, *ilxxxx - head);
    }
    return 0;
}

int wdesc(const char* cddnme, const char* cdescr, int* nocorl, qdb::Dbca* dbca, size_t cddnme_len,
          size_t cdescr_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    const int level = level_now();
    trace_start(level, "WDESC", cddnme, cddnme_len);
    start(name, 0, "WDESC");
    const int u = lookup(name, "WDESC");
    if (u >= 0) {
        int rc = 0;
        // The three output kinds take a description; input units give 9880.
        switch (static_cast<int>(reg().ifcopn[u])) {
        case kFileOut: bodesc(&u, cdescr, nocorl, &rc, cdescr_len); break;
        case kJournalOut: jodesc(&u, cdescr, nocorl, &rc, cdescr_len); break;
        case kMemoryOut: asdesc(&u, cdescr, nocorl, &rc, cdescr_len); break;
        default: kind_report("WDESC", kNotServed); break;
        }
        if (rc != 0) return copy_result(dbca);
    }
    return finish(level, dbca, "WDESC", u, [&] { return " NOCORL = " + std::to_string(*nocorl); });
}

int wdbda(const char* cddnme, const char* cdbda, qdb::Dbca* dbca, size_t cddnme_len, size_t cdbda_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    const int level = level_now();
    trace_start(level, "WDBDA", cddnme, cddnme_len);
    start(name, 0, "WDBDA");
    const int u = lookup(name, "WDBDA");
    if (u >= 0) {
        int rc = 0;
        // Narrower than WDESC and WDATA: a journal stream has no routine for this operation and
        // gives 9880.
        switch (static_cast<int>(reg().ifcopn[u])) {
        case kFileOut: bodbda(&u, cdbda, &rc, cdbda_len); break;
        case kMemoryOut: asdbda(&u, cdbda, &rc, cdbda_len); break;
        default: kind_report("WDBDA", kNotServed); break;
        }
        if (rc != 0) return copy_result(dbca);
    }
    return finish(level, dbca, "WDBDA", u);
}

int wdata(const char* cddnme, const int* ilindt, const char* cdata, qdb::Dbca* dbca, size_t cddnme_len,
          size_t cdata_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    const int level = level_now();
    // ILINDT is input only, so it is shown on the entry line, unlike NOCORL in WDESC, which the
    // kind routine may change and which is shown at the end.
    trace_start(level, "WDATA", cddnme, cddnme_len, [&] { return " ILINDT = " + std::to_string(*ilindt); });
    start(name, 0, "WDATA");
    const int u = lookup(name, "WDATA");
    if (u >= 0) {
        int rc = 0;
        switch (static_cast<int>(reg().ifcopn[u])) {
        case kFileOut: bodata(&u, ilindt, cdata, &rc, cdata_len); break;
        case kJournalOut: jodata(&u, ilindt, cdata, &rc, cdata_len); break;
        case kMemoryOut: asdata(&u, ilindt, cdata, &rc, cdata_len); break;
        default: kind_report("WDATA", kNotServed); break;
        }
        if (rc != 0) return copy_result(dbca);
    }
    return finish(level, dbca, "WDATA", u);
}

int oroll(const char* cddnme, const int* nocorl, qdb::Dbca* dbca, size_t cddnme_len) {
    const Name18 name = stream_name(cddnme, cddnme_len);
    // The result starts at 600 instead of 0, so the caller receives 600 unless lookup, the default
    // case or the kind routine reports another number. This entry writes no trace lines of its
    // own.
    start(name, 600, "OROLL");
    const int u = lookup(name, "OROLL");
    if (u >= 0) {
        int rc = 0;
        switch (static_cast<int>(reg().ifcopn[u])) {
        case kFileOut: boroll(&u, nocorl, &rc); break;
        case kMemoryOut: asroll(&u, nocorl, &rc); break;
        default: kind_report("OROLL", kNotServed); break;
        }
    }
    return copy_result(dbca);
}

// Stores or fetches the version word of a unit. After a PUT of V01R01 on a memory input unit,
// rxxxx reads that unit through csxxv1.
int dbdsvr(const int* unit, const char* function, char* version, int* rc, size_t function_len, size_t) {
    *rc = 0;
    // The bound is the size of the versions table, not the iunmin to iunmax range that the
    // searches use.
    if (*unit < 0 || *unit >= kUnits) {
        *rc = 1;
        return 0;
    }
    char* slot = areas().versions[*unit];
    // The length is tested first so that a shorter function word is not read past its end.
    // Anything other than PUT is treated as a fetch.
    if (function_len >= 3 && std::memcmp(function, "PUT", 3) == 0) {
        // Only these two words are accepted; another one sets rc to 1 and leaves the stored word
        // unchanged.
        for (const char* known : {"V01R02", "V01R01"}) {
            if (std::memcmp(version, known, 6) == 0) {
                std::memcpy(slot, known, 6);
                return 0;
            }
        }
        *rc = 1;
        return 0;
    }
    std::memcpy(version, slot, 6);
    return 0;
}

int woropr(const int* unit) {
    const int level = level_now();
    const int out = qdb::trace_unit();
    Woroco& w = reg();
    auto line = [&](std::string_view label, long long v) {
        qdb::write_unit(out, " WOROPR: " + std::string(label) + " = " + std::to_string(v));
    };
    // The comma joins both calls into one statement, so the two lines depend on the level
    // together. The lines that follow are written at any level.
    if (level > 0) line("ILUNIT", *unit), line("DBCOD1", w.result.dbcod);
    qdb::write_unit(out, " WOROPR: CMIDEN = " + std::string(w.cmiden, 8));
    line("DBCOD2", w.work.dbcod);
    line("INTRAC", level);
    auto slot = [&](int u) {
        line("ILUNIT", u);
        line("IFCOPN", w.ifcopn[u]);
        line("ILDATA", w.ildata[u]);
        line("IPOSBF", w.iposbf[u]);
        line("NUMALO", w.numalo[u]);
        line("IDECAL", w.idecal[u]);
        line("ILBUFR", w.ilbufr[u]);
        qdb::dump(&w.result, static_cast<int>(qdb::kDbcaSize));
        line("IPOSFC", w.iposfc[u]);
        qdb::write_unit(out, " WOROPR: CDNAME = " + std::string(w.cdname[u], kSlotNameLen));
        // Both tests are needed: wcdes can register an area with an offset but a length of 0, and
        // an entry without storage has no address to read from.
        if (w.idecal[u] != 0 && w.ilbufr[u] > 0) {
            qdb::write_unit(out, " WOROPR: CCENRG = " + std::string(unit_storage(u), 4));
            qdb::dump(unit_storage(u), w.ilbufr[u]);
        }
        qdb::write_unit(out, " WOROPR: CBUFER = " + std::string(w.cbufer, 8));
    };
    // The number indexes the registry arrays, so one outside the range gets no slot lines. Callers
    // pass 0 when they have no unit.
    const bool in_range = *unit >= w.iunmin && *unit <= w.iunmax;
    if (in_range) slot(*unit);
    // From level 2 the other units in use follow; the one asked for is skipped because its lines
    // are already out.
    if (level > 1) {
        qdb::dump(&w.work, static_cast<int>(qdb::kDbcaSize));
        for (int u = w.iunmin; u <= w.iunmax; ++u)
            if (u != *unit && w.ifcopn[u] > 0) slot(u);
    }
    if (level > 0) qdb::write_unit(out, " WOROPR: FIN");
    return 0;
}

}  // extern "C"
