// UPDATE: the instances of the input stream checked record by record, then their component rows
// changed through prepared UPDATE statements keyed by instance and component identifiers; a row
// that matched nothing told apart from a missing component.
#include <algorithm>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/modify.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/long_field_presence.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd::mod {

namespace {

// A descriptor record is 16 bytes followed by an SQLDA. With 255 columns, the most gsbsda accepts,
// it takes 16 + 16 + 44 * 255 = 11252 bytes, which fits.
constexpr std::size_t kStoredLen = 11296;
// The label bound to a row's variables while its update runs.
constexpr const char* kUpdateLabel = "$QLM_GSUPEX_3     ";
// The two identifiers find the row and are not set by the UPDATE. Names are compared blank-padded
// to 30, the form name30() gives.
bool is_key(std::string_view n) { return n == fixed("$COID", 30) || n == fixed("$COMPID", 30); }
// traced(0) holds from trace level 1 on, traced(2) from level 3.
bool traced(int above) { return global_trace() > above; }
// The ruled exit line of a routine: its name from column 11, the answer in six columns from 30.
void exit_banner(const std::string& routine, int answer) {
    // "SORTIE GSUPLG" with answer 0 gives ten dashes, the 13 characters of the name, six dashes,
    // then the answer. A name longer than 19 characters would be overwritten by the answer.
    std::string line(80, '-');
    line.replace(10, routine.size(), routine);
    line.replace(29, 6, i6(answer));
    trace_line(line);
}

// The areas of the execution pass and the row update: in host storage, for the statements.
struct Areas {
    // Descriptors hold addresses as 32-bit values, so what they point to is taken from the arena
    // and addressed through host::a32().
    char update[kAreaLen];   // the run's update descriptor
    char work[kAreaLen];     // the view's described columns
    char bound[kAreaLen];    // the variables of one row's statement, keys left out
    char stored[kStoredLen]; // the run's descriptor record
    // These two take the reference gsupda binds in place of the record's own: the method in 8
    // bytes, then the data reference as a halfword length and up to 254 characters, 2 + 254 = 256.
    char method[8];
    char data[256];
    char zero[4];  // the indicator of a value the record gives none for: not null
};
// One block, zeroed once and kept for the life of the process. gsupex and gsuplg share it, so a
// gsbsda call made by either replaces the stored and update descriptors built before.
Areas& areas() {
    static Areas* a = [] {
        auto* p = static_cast<Areas*>(host::ptr(host::arena_alloc(sizeof(Areas))));
        std::memset(p, 0, sizeof(Areas));
        return p;
    }();
    return *a;
}

}  // namespace

// Whether a component row exists although its update matched nothing: 0 go on, 10 the option
// stops the command, 14 failure.
extern "C" int gsccnf(const char* nomvue, int* iretco, size_t nomvue_len) {
    if (traced(0)) trace_line("           ENTREE DANS GSCCNF ");
    const std::string view27 = fixed(std::string_view(nomvue, nomvue_len), 27);
    // NEXT_COMP is the one value that lets the walk go on, so without it no look-up is made;
    // copy_stream() then passes on the code the UPDATE left, 430, as the reason for the stop.
    const int s = slot_of("IF_COMP_NOT_FOUND");
    if (s == 0 || !slot_is(s, "NEXT_COMP")) {
        copy_stream();
        rev().stst = 1;
        // The comma expression sets the answer through the pointer and returns 0 from the
        // function. The other routines here do the same, and their callers look at the pointer's
        // value, not at the return.
        return *iretco = 10, 0;
    }
    char sel[27];
    int e = 0;
    gsvcoa(view27.data(), sel, &e, 27, 27);
    if (e != 0) {
        rev().stst = 1;
        return *iretco = 14, 0;
    }
    const std::string cur = fixed("$QLM_GSCCNF_C", 18);
    if (run("DECLARE " + cur + " CURSOR FOR SELECT $COMPID  FROM " + std::string(sel, 27) + " WHERE $COID = " +
                hex19(rec().comm.cdescr + 16) + " AND $COMPID = " + hex19(rec().comm.cdescr + 24) + " ;",
            300) != 0) {
        copy_stream();
        rev().stst = 1;
        return *iretco = 14, 0;
    }
    // `stage` records how far the cursor got: 1 declared, 2 label bound, 3 described, 4 open. The
    // closing steps undo just what was reached: a failed OPEN leaves 3, and no CLOSE is tried.
    int answer = 0, stage = 1;
    // An SQLDA for one column takes 16 + 44 = 60 bytes; the 16 behind it receive the fetched
    // $COMPID.
    const host::A32 a = host::arena_alloc(60 + 16);
    char* da = static_cast<char*>(host::ptr(a));
    std::memset(da, 0, 76);
    std::memcpy(da, "SQLDA   ", 8);
    host::store_be32(da + 8, 60);
    host::store_be16(da + 12, 1);
    const std::string lab = fixed("$QLM_GSCCNF_L01", 18);
    auto failure = [&]() {
        copy_stream();
        rev().stst = 1;
        answer = 14;
    };
    do {
        const int len = 60;
        service()->dbcod = 0;
        dblabw(lab.data(), da, &len, service(), 18);
        if (service()->dbcod != 0) {
            if (traced(0)) trace_line(" GSCOIS : PB DBLABW ");
            failure();
            break;
        }
        stage = 2;
        const std::string describe = "DESCRIBE " + cur + " INTO DESCRIPTOR :" + lab + "  ;";
        if (run(describe, 100) != 0) {
            if (traced(0)) {
                const std::string c = fixed(describe, 170);
                trace_line(" GSCCNF : PB DESCRIBE ");
                trace_line(" CORDRE = " + c.substr(0, 50));
                trace_line(c.substr(50, 50));
                trace_line(c.substr(100, 70));
            }
            failure();
            break;
        }
        stage = 3;
        // Set after the DESCRIBE, which fills in the entry: the value goes to the bytes behind the
        // descriptor, and address 0 says that there is no indicator.
        host::store_be32(da + 16 + 4, host::a32(da + 60));
        host::store_be32(da + 16 + 8, 0);
        const std::string open = "OPEN " + cur + " ;";
        if (run(open, 40) != 0) {
            if (traced(0)) {
                trace_line(" GSCCNF : PB OPEN ");
                trace_line(" CORDRE =  " + fixed(open, 70));
            }
            failure();
            break;
        }
        stage = 4;
        if (run(" FETCH " + cur + " USING DESCRIPTOR :" + lab + "  ; ", 80) == 0) {
            // The component is there: its row was not updated for another reason.
            error("GSCCNF", 445);
            // `answer` stays 0, so gsupda reports the row as not updated and the walk continues,
            // while stst at 1 is what gspupd turns into 14 at the end.
            rev().stst = 1;
        } else {
            if (traced(2)) {
                trace_line("GSCCNF : DBCOD = " + i11(service()->dbcod));
                trace_line("GSCCNF : SQLCOD = " + i11(service()->sqlca.sqlcode));
            }
            // 430 means no row: the component is missing, which NEXT_COMP allows. Another code is
            // a failure of the look-up itself.
            if (service()->dbcod != 430) failure();
        }
    } while (false);
    // A closing step that fails becomes the reported reason only if nothing failed before it;
    // otherwise the earlier code stays and the state alone goes to 2.
    auto cleanup = [&](bool failed, const char* line) {
        if (!failed) return;
        if (rev().stst == 0) {
            copy_stream();
            answer = 14;
        }
        if (traced(0)) trace_line(line);
        rev().stst = 2;
    };
    if (stage > 3) cleanup(run("CLOSE " + cur + " ;   ", 30) != 0, "GSCCNF: ERREUR CLOSE");
    cleanup(run("PURGE " + cur + " ;   ", 30) != 0, "GSCCNF: ERREUR PURGE");
    if (stage >= 2) {
        service()->dbcod = 0;
        dblabd(lab.data(), service(), 18);
        cleanup(service()->dbcod != 0, "GSCCNF: ERREUR DBLABD ");
    }
    host::arena_free(a);
    return *iretco = answer, 0;
}

// The update descriptor of a run from its descriptor record and the view's columns: 0, or 14.
extern "C" int gsbsda(const char* curins, const char* nomvue, const char* cflage, char* sqlda1, char* sqlda3,
                      int* ier, size_t curins_len, size_t nomvue_len, size_t) {
    if (traced(0)) trace_line("GSBSDA: ENTREE ");
    const AtExit exit_line([ier] {
        if (traced(0)) trace_line(" GSBSDA: FIN, IRETCO = " + i11(*ier));
    });
    const std::string stream = stream19(curins, curins_len), view27 = fixed(std::string_view(nomvue, nomvue_len), 27);
    const char flag = *cflage;
    Areas& a = areas();
    std::memset(sqlda3, ' ', kAreaLen);
    // The stream stands behind the description of a run's first component, so this read is
    // expected to give its DBDA record.
    const Read r = read(stream, false);
    if (r.e != 0) {
        copy_stream();
        return *ier = 14, 0;
    }
    // Zeroed first, so that a short record leaves a column count of 0 instead of the one of an
    // earlier run. The caller's area must have room for kStoredLen bytes.
    std::memset(sqlda1, 0, kStoredLen);
    std::memcpy(sqlda1, r.text(), std::min<std::size_t>(std::size_t(r.len), kStoredLen));
    const std::string cur = "$QLM_GSBSDA_C", lab = fixed("$QLM_GSBSDA_L02", 18);
    // The cursor is declared for its DESCRIBE alone: the view's columns are wanted, not its rows,
    // so it is purged without having been opened.
    if (run("DECLARE " + cur + " CURSOR FOR  SELECT * FROM " + view27 + " ; ", 160) != 0) {
        copy_stream();
        return *ier = 14, 0;
    }
    int answer = 0, flagged = 0;
    const int len = kAreaLen;
    service()->dbcod = 0;
    dblabw(lab.data(), a.work, &len, service(), 18);
    // The capacity is written after the binding and before the DESCRIBE, which reads it to know
    // how many columns fit.
    host::store_be16(a.work + 12, 256);
    if (service()->dbcod != 0 && service()->dbcod != 845) {
        copy_stream();
        answer = 14;
        flagged = 1;
    } else if (run("DESCRIBE " + cur + " INTO DESCRIPTOR :" + lab + " ; ", 80) != 0) {
        copy_stream();
        answer = 14;
        flagged = 1;
    } else {
        int e = 0;
        // The stored SQLDA starts at byte 16 and its head takes 16 more, hence at least 32 bytes.
        // When the record is shorter, or its count lies outside 0 to 255, its entries are not used
        // and the update descriptor gets no columns.
        if (sqld(sqlda1 + 16) >= 0 && sqld(sqlda1 + 16) <= 255 && r.len >= 32) {
            gsqlda(sqlda1 + 16, a.work, sqlda3, &e);
            if (e != 0 && traced(0)) trace_line("GSBSDA : PB GSQLDA IER =" + qdb::fmt_i(e, 5));
        } else {
            host::store_be16(sqlda3 + 14, 0);
        }
        if (flag != 'F') {
            // Both key columns have to be in the update descriptor although gsupda does not set
            // them; a missing one gives error 972 with its name. Flag 'F', which gsuplg passes for
            // relation rows, leaves this check out.
            for (const char* key : {"$COID", "$COMPID"}) {
                const std::string k = fixed(key, 10);
                gsratt(k.data(), sqlda3, &e, 10);
                if (e != 0) {
                    error("GSBSDA", 972, {key});
                    answer = 14;
                    flagged = 1;
                    break;
                }
            }
        }
    }
    // Cursor and label are released after a failure too. `flagged` keeps the first failure's code:
    // a PURGE or a dblabd that fails as well does not replace it.
    if (run("PURGE " + cur + " ; ", 30) != 0 && flagged == 0) {
        copy_stream();
        answer = 14;
        flagged = 2;
    }
    service()->dbcod = 0;
    dblabd(lab.data(), service(), 18);
    if (service()->dbcod != 0 && flagged == 0) {
        copy_stream();
        answer = 14;
    }
    return *ier = answer, 0;
}

namespace {

// A relation row's long-field references: the one it had, and the one it is given.
struct LfRef {
    // Eight blanks and an empty text mean no reference. That is what stored_reference() leaves
    // when the row is absent or holds a null, and what gsuplg tests before it deletes anything.
    std::string old_method = std::string(8, ' '), old_data;
    std::string new_method = std::string(8, ' '), new_data;
};
// Set while the long-field update has a relation row updated: its references are read and given there.
LfRef* relation_ref = nullptr;

// Whether the reference a relation row is given names a long field that stands (its information
// row, or its file however the reference spells it) or the file of the row's old reference: then
// the new contents need a name of their own. False after the look-up failed, its reason in the
// stream DBCA.
bool fresh_name_needed(const std::string& method, const std::string& data, const LfRef& lf, bool* fresh) {
    streams::Presence now;
    if (!streams::presence(method, data, &now, service())) return false;
    *fresh = now.stands();
    // The old reference is looked up only when nothing stands under the new one, since either
    // reason is enough. File names are compared, not the texts, because two spellings can lead to
    // one file.
    if (!*fresh && !blank(lf.old_method) && !lf.old_data.empty()) {
        // A reference another store keeps names no file of the driver's.
        streams::Presence old;
        // `spare` takes the codes of this look-up: an old reference that cannot be resolved counts
        // as another file and leaves no code in the stream DBCA, where gsupex would take it for a
        // failure.
        Dbca spare{};
        *fresh = streams::presence(lf.old_method, lf.old_data, &old, &spare) && old.file_name == now.file_name;
    }
    return true;
}

}  // namespace

// One component row updated from its data record: 0 (with *updated 1, or 0 when no row matched and
// the walk goes on), 2 refused with a warning, 14 failure. A long-field relation row updated for
// the long-field update has its references taken as that update's record says.
extern "C" int gsupda(const char* curins, const char* nomvue, const char* labnom, const char* sqlda1, char* sqlda3,
                      const char* cflage, int* updated, int* iretco, size_t curins_len, size_t nomvue_len,
                      size_t labnom_len, size_t) {
    const std::string stream = stream19(curins, curins_len), view27 = fixed(std::string_view(nomvue, nomvue_len), 27);
    if (traced(0)) {
        banner("ENTREE GSUPDA");
        trace_line(" CURINS = " + stream + " NOMVUE = " + view27 +
                   " LABNOM = " + fixed(std::string_view(labnom, labnom_len), 18));
    }
    int nocoro = 0;  // the number of the data record read
    const AtExit exit_line([iretco, &nocoro] {
        if (!traced(0)) return;
        trace_line(" GSUPDA: FIN, IRETCO = " + i11(*iretco) + " NOCORO = " + i11(nocoro));
        exit_banner("SORTIE GSUPDA", *iretco);
    });
    const char flag = *cflage;
    LfRef* const lf = relation_ref;
    Areas& a = areas();
    *updated = 1;
    // `updated` starts at 1 and goes to 0 in one place, where gsccnf lets the walk go on. It is
    // still 1 after a failure, so a caller has to look at the answer first.
    int answer = 0;
    auto failure = [&]() {
        answer = 14;
        fail_flag();
        copy_stream();
    };
    const int n = std::min(sqld(sqlda3), 255);
    std::string text = "PREPARE $QLM_GSUPDA_S FROM UPDATE " + view27 + " SET ";
    int last = 0;
    // Finds the last column that is set, so that no comma follows it even when key columns come
    // behind. With $COID, $COMPID, N, TXT it is 4, and the text reads "N=?, TXT=? ".
    for (int i = 1; i <= n; ++i)
        if (!is_key(name30(entry_of(sqlda3, i)))) last = i;
    for (int i = 1; i <= n; ++i) {
        const char* e = entry_of(sqlda3, i);
        if (is_key(name30(e))) continue;
        // The clamp keeps the copy inside the 30 bytes of the name field, whatever length the
        // descriptor holds.
        const int nl = std::clamp<int>(std::int16_t(host::load_be16(e + 12)), 0, 30);
        text.append(e + 14, std::size_t(nl));
        text += i == last ? "=? " : "=?, ";
    }
    // The row is addressed by the identifiers of the current description, at offsets 16 and 24,
    // not by the key values in the data record.
    text += " WHERE $COID = " + hex19(rec().comm.cdescr + 16) + " AND $COMPID = " + hex19(rec().comm.cdescr + 24) +
            " ; ";
    if (traced(2)) {
        trace_line("GSUPDA  - NOMBRE D ATTRIBUTS 1" + i11(n));
        trace_line("GSUPDA  - NOMBRE D ATTRIBUTS 3" + i11(std::min(sqld(sqlda1), 255)));
        trace_line("GSUPDA  - L ORDRE DE PREPARE EST :" + text + "<");
    }
    if (text.size() > sizeof rec().comm.cordre) {
        error("GSUPDA", 328);
        rev().stst = 1;
        return *iretco = 14, 0;
    }
    // An empty SET list is tested first and short-circuits the PREPARE. Both failures return at
    // once, as there is no prepared statement to purge.
    if (last == 0 || run(text, text.size()) != 0) {
        if (last == 0) {
            // Nothing to set: the statement cannot be formed.
            error("GSUPDA", 972, {"SET"});
            rev().stst = 1;
            return *iretco = 14, 0;
        }
        failure();
        return *iretco = answer, 0;
    }
    do {
        Read data;
        // gsupva accepts a DBDA for each component, but gsbsda takes in the one behind a run's
        // first description. A repeated one is passed over here, and the run's first descriptor
        // goes on applying.
        do data = read(stream, false);
        while (data.e == 0 && data.kind == 'A');
        nocoro = data.number;
        if (data.e != 0) {
            failure();
            break;
        }
        if (traced(2)) trace_line("GSUPDA : DATA LUES OK ");
        // The row's variables, keys left out, in the statement's order, pointed into the record.
        char* b = a.bound;
        std::memcpy(b, "SQLDA   ", 8);
        int m = 0;
        const char* stored = sqlda1;
        const int ns = std::min(sqld(stored), 255);
        bool inside = true;
        // Walks the columns in the order that built the SET list and skips the same keys, so that
        // variable m belongs to the m-th question mark.
        for (int i = 1; i <= n && inside; ++i) {
            const char* e = entry_of(sqlda3, i);
            if (is_key(name30(e))) continue;
            // Columns are matched by name, not by place. A name that is not found leaves j at ns +
            // 1; pos is then 0 and fails the range test without the entry being read.
            int j = 1;
            while (j <= ns && name30(stored + kSqldaHead + kSqlvarSize * std::size_t(j - 1)) != name30(e)) ++j;
            const char* s = stored + kSqldaHead + kSqlvarSize * std::size_t(j - 1);
            const long pos = j <= ns ? std::int32_t(host::load_be32(s + 4)) : 0;
            const long ind = j <= ns ? std::int32_t(host::load_be32(s + 8)) : 0;
            // Positions count from 1 within the data record. An indicator position of 0 means
            // none; otherwise its two bytes must lie inside, so that 43 is the last one a 44-byte
            // record allows.
            inside = pos >= 1 && pos <= data.len && (ind == 0 || (ind >= 1 && ind + 1 <= data.len));
            if (inside) {
                // The value's own extent counts, not just its start: four bytes at position 44 of
                // a 44-byte record give 43 + 4 = 47 and are refused. A negative extent is refused
                // too.
                const long need = value_extent(e, data.text() + pos - 1, data.len - pos + 1);
                inside = need >= 0 && pos - 1 + need <= data.len;
            }
            ++m;
            char* o = entry_of(b, m);
            std::memcpy(o, e, kSqlvarSize);
            // The variable points into the record itself and not to a copy, so the record has to
            // stay in place until the EXECUTE.
            host::store_be32(o + 4, inside ? host::a32(data.text() + pos - 1) : 0);
            // Each variable gets an indicator address. Where the record gives none it is a.zero,
            // zeroed with the areas and so read as not null.
            host::store_be32(o + 8, inside && ind != 0 ? host::a32(data.text() + ind - 1) : host::a32(a.zero));
        }
        if (!inside) {
            // The break leaves the block and not the function, so the prepared statement is still
            // purged below.
            error("GSUPDA", 640, {fixed("$CURINSTREAM", 80), i11(data.number)});
            rev().stst = 1;
            answer = 14;
            break;
        }
        host::store_be32(b + 8, std::uint32_t(16 + 44 * m));
        host::store_be16(b + 12, std::uint16_t(m));
        host::store_be16(b + 14, std::uint16_t(m));
        if (flag == 'F' || lf) {
            char* vm = nullptr;
            char* vd = nullptr;
            for (int i = 1; i <= m; ++i) {
                char* e = entry_of(b, i);
                if (name30(e) == fixed("$CUR_ACC_MET", 30)) vm = e;
                if (name30(e) == fixed("$CUR_ACC_MET_DATA", 30)) vd = e;
            }
            if (vm && vd && host::load_be32(vm + 4) != 0 && host::load_be32(vd + 4) != 0) {
                const char* pm = static_cast<const char*>(host::ptr(host::load_be32(vm + 4)));
                const char* pd = static_cast<const char*>(host::ptr(host::load_be32(vd + 4)));
                const int sl = std::clamp<int>(std::int16_t(host::load_be16(pd)), 0, 254);
                std::string meth(pm, 8), dat(pd + 2, std::size_t(sl));
                if (slot_is(slot_of("IDENTIFICATION"), "GLOBAL")) {
                    // The long field's reference of this database.
                    char om[8], od[254];
                    int dl = 0;
                    if (traced(1)) {
                        trace_line("GSUPDA : --- IDENT GLOBALE CHGMNT ADDR ---");
                        trace_line("GSUPDA : MNMSCE : " + meth);
                        trace_line("GSUPDA : DMASCE : " + dat);
                        trace_line("GSUPDA : LNGSCE : " + i11(sl));
                        trace_line("GSUPDA : --- APPEL DBXLFM ---");
                    }
                    service()->dbcod = 0;
                    dbxlfm(meth.data(), dat.data(), &sl, om, od, &dl, service(), 8, dat.size(), 8, 254);
                    if (traced(1)) {
                        trace_line("GSUPDA : --- SORTIE DBXLFM : " + i11(service()->dbcod));
                        trace_line("GSUPDA : MNMDST : " + std::string(om, 8));
                        trace_line("GSUPDA : DMADST : " + std::string(od, std::size_t(std::clamp(dl, 0, 254))));
                        trace_line("GSUPDA : LNGDST : " + i11(dl));
                    }
                    if (service()->dbcod != 0) {
                        failure();
                        break;
                    }
                    meth.assign(om, 8);
                    dat.assign(od, std::size_t(std::clamp(dl, 0, 254)));
                }
                bool own_name = false;
                // Asked for a long-field update alone; an empty reference names no file that the
                // new contents could clash with.
                if (lf && !dat.empty() && !fresh_name_needed(meth, dat, *lf, &own_name)) {
                    failure();
                    break;
                }
                if (own_name) {
                    // Written under a name that stands, the new contents would take the place of
                    // a stored long field (another row's, or the old one, which goes at COMMIT and
                    // whose loss a ROLLBACK could not undo): they get a name of their own.
                    const int ol = int(dat.size());
                    int nl = 0;
                    char nd[254];
                    statement()->dbcod = 0;
                    service()->dbcod = 0;
                    dblfgd(meth.data(), dat.data(), &ol, nd, &nl, statement(), service(), 8, dat.size(), 254);
                    if (statement()->dbcod != 0) {
                        failure();
                        break;
                    }
                    dat.assign(nd, std::size_t(std::clamp(nl, 0, 254)));
                }
                // `meth` and `dat` end with this block, before the EXECUTE, and are not in host
                // storage: they are copied to the shared areas and the variables pointed there.
                std::memcpy(a.method, meth.data(), 8);
                host::store_be16(a.data, std::uint16_t(dat.size()));
                std::memcpy(a.data + 2, dat.data(), dat.size());
                host::store_be32(vm + 4, host::a32(a.method));
                host::store_be32(vd + 4, host::a32(a.data));
                if (lf) {
                    // Tells gsuplg which reference was bound, after any translation or renaming.
                    // The long field is then written under that one, so that row and file agree.
                    lf->new_method = meth;
                    lf->new_data = dat;
                }
            }
        }
        const std::string lab = fixed(std::string_view(labnom, labnom_len), 18);
        const int len = kAreaLen;
        // Binding and releasing the label report to `spare`, so that the code the EXECUTE left in
        // the stream DBCA is still there to be judged after dblabd.
        Dbca spare{};
        dblabw(lab.data(), b, &len, &spare, 18);
        const int r = run("EXECUTE $QLM_GSUPDA_S USING DESCRIPTOR :" + lab + " ; ", 80);
        dblabd(lab.data(), &spare, 18);
        if (statement()->dberrd[0] == 1) rev().dbst = 2;
        if (r != 0) {
            const int e = service()->dbcod;
            // No row matched. Whether that stops the command depends on the option and on what the
            // look-up in gsccnf gives; an answer other than 0 becomes 14, with stst already set
            // there.
            if (e == 430) {
                int c = 0;
                gsccnf(view27.data(), &c, view27.size());
                if (c != 0) answer = 14;
                else *updated = 0;
            } else if (e == 105) {
                if (traced(0)) trace_line("GSUPLF: WARN COR SUR DELETE");
                answer = 2;
            } else {
                failure();
            }
        }
    } while (false);
    // Each row prepares its statement under the same name, so it is purged before the next call.
    // When stst already marks a failure, that one's code stays the reported one.
    if (run("PURGE $QLM_GSUPDA_S ; ", 30) != 0) {
        if (rev().stst == 0) {
            copy_stream();
            answer = 14;
        }
        if (traced(0)) trace_line("GSUPDA: ERREUR PURGE");
        rev().stst = 2;
    }
    return *iretco = answer, 0;
}

namespace {

// The long-field reference a relation row holds now: false after the failure was reported.
bool stored_reference(const std::string& view27, LfRef* lf) {
    const std::string cur = "$QLM_GSUPLG_C", lab = fixed("$QLM_GSUPLG_L01", 18);
    if (run("DECLARE " + cur + " CURSOR FOR SELECT $CUR_ACC_MET, $CUR_ACC_MET_DATA FROM " + view27 +
                " WHERE $COID = " + hex19(rec().comm.cdescr + 16) + " AND $COMPID = " + hex19(rec().comm.cdescr + 24) +
                " ;",
            300) != 0) {
        copy_stream();
        return false;
    }
    // One block holds the descriptor of two columns, 16 + 2 * 44 = 104 bytes, the 8 of the method,
    // 256 for the data reference and two halfword indicators: 372 in all.
    const host::A32 fa = host::arena_alloc(104 + 8 + 256 + 4);
    char* area = static_cast<char*>(host::ptr(fa));
    std::memset(area, 0, 104 + 8 + 256 + 4);
    char* meth = area + 104;
    char* data = meth + 8;
    char* inds = data + 256;
    std::memcpy(area, "SQLDA   ", 8);
    host::store_be32(area + 8, 104);
    host::store_be16(area + 12, 2);
    const int len = 104;
    Dbca spare{};
    dblabw(lab.data(), area, &len, &spare, 18);
    bool ok = run("DESCRIBE " + cur + " INTO DESCRIPTOR :" + lab + " ;", 80) == 0;
    bool opened = false;
    if (ok) {
        auto* da = reinterpret_cast<Sqlda*>(area);
        da->var[0].sqldata = host::a32(meth);
        da->var[0].sqlind = host::a32(inds);
        da->var[1].sqldata = host::a32(data);
        da->var[1].sqlind = host::a32(inds + 2);
        // The data reference is fetched as a nullable varying string of at most 254 characters,
        // whatever the DESCRIBE said, so that it fits the 256 bytes together with its length.
        da->var[1].sqltype = std::int16_t(kVarchar + 1);
        da->var[1].sqllen = 254;
        ok = run("OPEN " + cur + " ;", 40) == 0;
        opened = ok;
    }
    if (ok && run("FETCH " + cur + " USING DESCRIPTOR :" + lab + " ;", 80) == 0) {
        // A negative indicator is a null. A null in either column, or no row at all (430), leaves
        // the old reference blank and is no failure.
        if (std::int16_t(host::load_be16(inds)) >= 0 && std::int16_t(host::load_be16(inds + 2)) >= 0) {
            lf->old_method.assign(meth, 8);
            lf->old_data.assign(data + 2, std::size_t(std::clamp<int>(std::int16_t(host::load_be16(data)), 0, 254)));
        }
    } else if (ok && service()->dbcod != 430) {
        ok = false;
    }
    // Taken before the CLOSE and the PURGE, whose own codes could replace the reason.
    if (!ok) copy_stream();
    if (opened) run("CLOSE " + cur + " ;", 40);
    run("PURGE " + cur + " ;", 40);
    dblabd(lab.data(), &spare, 18);
    host::arena_free(fa);
    return ok;
}

}  // namespace

// A long-field group of the input stream: its relation row updated, the long field it named before
// deleted and the one of the stream written. 0 with the next description current (or *end), else
// the failure's answer.
extern "C" int gsuplg(const char* curins, const char* cgener, const char* cdesc1, int* count, int* i4cdeb,
                      int* number, int* end, int* iretco, size_t curins_len, size_t cgener_len, size_t cdesc1_len) {
    if (traced(0)) banner("ENTREE GSUPLG");
    const AtExit exit_line([=] {
        if (!traced(0)) return;
        trace_line("GSUPLG  -0366- NBCOMP=" + i11(*count) + " - I4NCOR=" + i11(*number) + " - L4FINF=" +
                   (*end ? "T" : "F"));
        trace_line("GSUPLG  -0400- IRETCO=" + i11(*iretco));
        exit_banner("SORTIE GSUPLG", *iretco);
    });
    const std::string stream = stream19(curins, curins_len), glist = stream19(cgener, cgener_len), own(cdesc1, cdesc1_len);
    // Moves past what is left of a group that is not updated. With `check` false the group is left
    // out from the relation row's data on; with true that data record has been read, and a
    // LNGFIELD description must come next.
    auto pass_over = [&](bool check) {
        // The group's records up to the next component or instance.
        for (;;) {
            const Read r = read(stream, false);
            // A group cut short after its relation row is a failure, not the end of the stream.
            if (r.e == 610 && !check) {
                *end = true;
                return 0;
            }
            if (r.e != 0) {
                copy_stream();
                rev().stst = 1;
                return 14;
            }
            if (check) {
                // The long field's own record, its information record, then its data records up to
                // what follows the group.
                to_cdescr(r);
                if (!r.desc() || identification() != "LNGFIELD") {
                    if (traced(0)) {
                        trace_line("GSUPLG  - INVALID RECORD SEQUENCE IN DATA STREAM $CURINSTREAM, NO=" + i11(r.number));
                        trace_line("GSUPLG  - LONG FIELD COMPONENT SHOULD FOLLOW A RELATION COMPONENT");
                    }
                    error("GSUPLG", 640, {fixed("$CURINSTREAM", 80), i11(r.number)});
                    rev().stst = 1;
                    return 14;
                }
                const Read info = read(stream, false);
                if (info.e != 0) {
                    copy_stream();
                    rev().stst = 1;
                    return 14;
                }
                for (;;) {
                    const Read d = read(stream, false);
                    if (d.e == 610) {
                        *end = true;
                        return 0;
                    }
                    if (d.e != 0) {
                        copy_stream();
                        rev().stst = 1;
                        return 14;
                    }
                    // Data records are passed over until another kind comes. That one is left
                    // current together with its number, so that the caller does not read it again
                    // and lose it.
                    if (d.kind == 'D') continue;
                    to_cdescr(d);
                    *number = d.number;
                    return 0;
                }
            }
            // The identifier lies at offsets 67 to 74, hence at least 75 bytes. LGFLDREL is not a
            // stop, so a second long-field group right behind is passed over in the same call.
            if (r.desc() && r.len >= 75 && (r.view().substr(67, 8) == "LOC_SELF" || r.view().substr(67, 8) == "APPLICAT")) {
                to_cdescr(r);
                *number = r.number;
                return 0;
            }
        }
    };
    {
        const std::string option = fixed("PROCESS_LONG_FIELDS", 30);
        char value[15];
        int e = 0;
        if (gsarco(option.data(), value, &e, option.size(), sizeof value)) {
            error("GSUPLG", 2020, {option});
            return *iretco = 14, 0;
        }
        // NO leaves the whole group alone, the relation row included; another value goes on to the
        // update.
        if (std::string_view(value, sizeof value) == fixed("NO", 15)) return *iretco = pass_over(false), 0;
    }
    int rank = 0, e = 0;
    // cdescr() counts from 1: position 60 is the byte at offset 59, where gsupex writes a
    // translated component name.
    const std::string comp(cdescr(60, 8));
    if (gsfira("$COMPID", comp.data(), &rank, &e, 7, 8)) {
        error("GSUPLG", 2999, {"PB SOFT GSFIRA", "1", comp, i6(rank), i6(e)});
        return *iretco = 14, 0;
    }
    std::string view(27, ' ');
    if (gsfval("$VIEWNOM", view.data(), &rank, &e, 8, 27) && e != 10) {
        error("GSUPLG", 2999, {"PB SOFT GSFVAL", "2", view, i6(rank), i6(e)});
        return *iretco = 14, 0;
    }
    LfRef lf;
    if (traced(1)) trace_line("GSUPLG  -352- *** SELECT DE LA RELATION EFFECTIVEMENT EN COURS DANS LA BASE");
    // Read before the relation row is changed: after the UPDATE the old reference is no longer
    // there to be found, and its long field could not be deleted.
    if (!stored_reference(view, &lf)) return *iretco = 14, 0;
    if (traced(1)) {
        trace_line("GSUPLG  -572- *** UPDATE COMPOSANT RELATION");
        trace_line("GSUPLG  -605- APPEL GSBSDA");
    }
    Areas& a = areas();
    int e1 = 0;
    gsbsda(curins, view.data(), "F", a.stored, a.update, &e1, curins_len, view.size(), 1);
    if (e1 != 0) return *iretco = 14, 0;
    int updated = 0, u = 0;
    if (traced(1)) trace_line("GSUPLG  -650- APPEL GSUPDA");
    // The relation row's references are taken as the long-field update needs them.
    relation_ref = &lf;
    // relation_ref is set around this one call; left set, it would make gsupda treat ordinary rows
    // as relation rows. The descriptor is passed from byte 16, where its SQLDA starts.
    gsupda(curins, view.data(), kUpdateLabel, a.stored + 16, a.update, "F", &updated, &u, curins_len, view.size(), 18, 1);
    relation_ref = nullptr;
    if (u != 0 && u != 2) return *iretco = 14, 0;
    // The relation row was not changed, so its long field is not either: the rest of the group is
    // passed over, and nothing is written, deleted or counted.
    if (u == 2 || updated == 0) return *iretco = pass_over(true), 0;
    const int mode = state().list_mode;
    // With list_mode 0 nothing is listed. Otherwise the instance's own description goes before its
    // first updated component, while the count is still 0; mode 2 adds the component's
    // description.
    if ((mode != 0 && *count == 0 && write_desc(glist, fixed(own, 348).data(), i4cdeb) != 0) ||
        (mode == 2 && write_desc(glist, rec().comm.cdescr) != 0)) {
        copy_stream();
        rev().fist = 2;
        return *iretco = 14, 0;
    }
    ++*count;
    // The new long field is written before the old one goes: a group that fails keeps the old.
    std::string vc(256, ' ');
    host::store_be16(vc.data(), std::uint16_t(lf.new_data.size()));
    std::memcpy(vc.data() + 2, lf.new_data.data(), lf.new_data.size());
    int nocorl = 0, nocoro = 0;
    if (traced(1)) trace_line("GSUPLG  -762- *** TRAITEMENT LONG FIELD");
    const std::string gl = mode == 2 ? glist : std::string(19, ' ');
    // Answer 0 leaves the number of the following record in `nocoro`; 860 is taken as the end of
    // the stream behind the long field and is no failure.
    const int c = copy_long_field(stream, gl, lf.new_method, vc.data(), int(lf.new_data.size()), &nocorl, &nocoro, true);
    if (c != 0 && c != 860) {
        if (detail()->dbcod == 0) copy_stream();
        return *iretco = 14, 0;
    }
    // The old long field goes only if there was one and the row now names another; with the same
    // reference, the delete would hit what was just written.
    if (!blank(lf.old_method) && !lf.old_data.empty() &&
        (lf.old_method != lf.new_method || lf.old_data != lf.new_data)) {
        const int ol = int(lf.old_data.size());
        if (traced(1)) {
            trace_line("GSUPLG  -734- *** DELETE LONG FIELD REFERENCE DANS LA BASE");
            trace_line("GSUPLG  -736- APPEL DBLFDE");
        }
        statement()->dbcod = 0;
        service()->dbcod = 0;
        dblfde(lf.old_method.data(), lf.old_data.data(), &ol, statement(), service(), 8, lf.old_data.size());
        if (statement()->dbcod != 0 && !(statement()->dbcod == 10 && service()->dbcod == 151)) {
            copy_stream();
            return *iretco = 14, 0;
        }
        Dbca g{}, l{};
        dblfdm(lf.old_method.data(), lf.old_data.data(), &ol, &g, &l, 8, lf.old_data.size());
        // Cleared because the accepted delete may leave 151 here, and gsupex takes a code left in
        // the stream DBCA for a failure of the command.
        service()->dbcod = 0;
    }
    if (c == 860) {
        *end = true;
        return *iretco = 0, 0;
    }
    if (mode == 2) ++*count;
    *number = nocoro;
    return *iretco = 0, 0;
}

// The checking pass over one instance: 0 execute it, 2 or 4 pass over it, 6 skip it, 14 stop.
extern "C" int gsupva(const char* curins, int* number, int* end, int* irecod, size_t curins_len) {
    if (traced(0)) banner("ENTREE GSUPVA");
    if (traced(1)) trace_line("GSUPVA  - DESCRIPTEUR EN COURS=" + std::string(rec().comm.cdescr, 83));
    const AtExit exit_line([irecod] {
        if (traced(2)) {
            trace_line(" GSUPVA - IRETCO = " + i11(*irecod));
            trace_line(" GSUPVA - I4STST = " + i11(rev().stst));
        }
        if (traced(0)) exit_banner("SORTIE GSUPVA", *irecod);
    });
    const std::string stream = stream19(curins, curins_len);
    *end = false;
    const bool global = slot_is(slot_of("IDENTIFICATION"), "GLOBAL");
    char local[8];
    std::memcpy(local, rec().comm.cdescr + 8, 8);
    if (global) {
        // With GLOBAL identification the structure name is translated in place before coi_key() is
        // taken, as the later descriptions are compared with that key.
        service()->dbcod = 0;
        dbxstr("G_TO_L  ", rec().comm.cdescr + 8, local, service(), 8, 8, 8);
        if (service()->dbcod != 0) {
            copy_stream();
            rev().stst = 1;
            return *irecod = 14, 0;
        }
        std::memcpy(rec().comm.cdescr + 8, local, 8);
    }
    const std::string key = coi_key();
    // These flags hold the place in the record order: `first` until a component is met, `dbda` and
    // `data` once the current component has its descriptor and its data, `lf_pending` while a
    // relation description waits for its long field.
    bool loaded = false, first = true, component_seen = false, data = false, dbda = false, lf_pending = false,
         lf_seen = false;
    int count = 0;
    std::string previous(8, ' ');
    // A record out of its place: the line that says which kind, and error 640.
    auto sequence = [&](int n, const char* line = "GSUPVA  - INVALID RECORD SEQUENCE INDATA STREAM $CURINSTREAM, NO=") {
        if (traced(0)) trace_line(line + i11(n));
        error("GSUPVA", 640, {fixed("$CURINSTREAM", 80), i11(n)});
        rev().stst = 1;
        return 14;
    };
    // Applies the option when an instance cannot be updated: NEXT_COI clears the state and answers
    // 6, so gspupd moves to the next instance; NEXT_COMM answers 14. For a structure, stst at 2
    // stops the command even under NEXT_COI. Another value is error 2999.
    auto policy = [&](const char* option, bool structure) {
        rev().next = 1;
        const int s = slot_of(option);
        if (slot_is(s, "NEXT_COI") && !(structure && rev().stst == 2)) {
            if (!structure) trace_line(" UPDATE FAILS : NEXT COI ");
            rev().stst = 0;
            return 6;
        }
        if (slot_is(s, "NEXT_COI") || slot_is(s, "NEXT_COMM")) {
            copy_stream();
            return 14;
        }
        error("GSUPVA", 2999, {"PB ORSPAR", "1", option, i6(s)});
        return 14;
    };
    // True while cdescr holds a description not yet examined. Reading on clears it, so that a DBDA
    // or data record does not get the same component counted twice.
    bool judge = true;
    for (;;) {
        if (judge) {
            char kind[4];
            gsixft(kind, 4);
            if (std::string_view(kind, 4) == "LOCS") {
                char sub[4];
                gsubst(sub, 4);
                if (std::string_view(sub, 4) != "N   ") return *irecod = 2, 0;
                char found = ' ';
                gsfstr(&found, 1);
                if (found == 'N') return *irecod = policy("IF_STRUCTURE_NOT_FOUND", true), 0;
                if (found != 'Y') {
                    copy_stream();
                    return *irecod = 14, 0;
                }
                loaded = true;
            } else {
                // A structure counts as loaded once a LOC_SELF record has been through gsfstr; a
                // component met before that is error 630.
                if (!loaded) {
                    trace_line("GSUPVA  - COMPLEX OBJECT NOT FOUND");
                    error("GSUPVA", 630, {fixed("$CURINSTREAM", 80)});
                    rev().stst = 1;
                    return *irecod = 14, 0;
                }
                char verdict[2];
                gsupvv(verdict, 2);
                if (std::string_view(verdict, 2) == "OK") {
                    ++count;
                } else {
                    // "PV" is left to the option IF_UPDATE_FAILS; another verdict than "OK" stops
                    // the command.
                    if (std::string_view(verdict, 2) == "PV") return *irecod = policy("IF_UPDATE_FAILS", false), 0;
                    copy_stream();
                    return *irecod = 14, 0;
                }
            }
        }
        judge = false;
        const std::string before(rec().comm.cdescr + 16, 16);
        const Read r = read(stream, false);
        if (traced(2)) {
            trace_line("GSUPVA  - RC(RXXXX)=" + i11(r.e));
            trace_line("GSUPVA  - ENREGISTREMENT NO=" + i11(r.number));
            trace_line("GSUPVA  - ENREGISTREMENT   =" +
                       std::string(r.e == 0 ? r.view().substr(0, std::min<std::size_t>(r.view().size(), 83)) : ""));
        }
        // The stream may end only behind a data record. With no component counted the answer is 4,
        // and `end` tells gspupd to leave its loop instead of checking a next instance.
        if (r.e == 610) {
            if (!data) return *irecod = sequence(r.number, "GSUPVA  - DATASTREAM SHOUD END WITH A DATA TYPE RECORD"), 0;
            *end = true;
            return *irecod = count == 0 ? 4 : 0, 0;
        }
        if (r.e != 0) {
            rev().stst = 1;
            copy_stream();
            return *irecod = 14, 0;
        }
        *number = r.number;
        if (r.kind == 'A' && r.desc()) {
            // A new description needs the data record of the component before it; the first
            // component has none before it.
            if (!first && !data) return *irecod = sequence(r.number), 0;
            const std::string id(r.len >= 75 ? r.view().substr(67, 8) : std::string(8, ' '));
            if (id == "LOC_SELF") {
                if (!data) return *irecod = sequence(r.number), 0;
                to_cdescr(r);
            } else {
                if (id == "LNGFIELD") {
                    // A long field must come after a relation description, and the flag is cleared
                    // so that one relation lets in one long field.
                    if (!lf_pending) return *irecod = sequence(r.number), 0;
                    lf_seen = true;
                    lf_pending = false;
                } else if (id == "LGFLDREL") {
                    lf_pending = true;
                } else if (id != "APPLICAT") {
                    return *irecod = sequence(r.number, "GSUPVA  - INVALID -A-DESC- TYPE RECORD IN DATA STREAM $CURINSTREAM, NO="), 0;
                }
                to_cdescr(r);
                dbda = data = false;
                component_seen = true;
                first = false;
                if (cdescr(60, 8) != previous) {
                    previous = std::string(cdescr(60, 8));
                    if (global) {
                        char translated[8];
                        Dbca spare{};
                        dbxcmp(previous.data(), local, translated, &spare, 8, 8, 8);
                        std::memcpy(rec().comm.cdescr + 59, translated, 8);
                        std::memcpy(rec().comm.cdescr + 8, local, 8);
                    }
                }
            }
        } else if (r.kind == 'A') {
            if (r.len < 4 || std::memcmp(r.text(), "DBDA", 4) != 0)
                return *irecod = sequence(r.number, "GSUPVA  - INVALID -A- TYPE RECORD INDATA STREAM $CURINSTREAM, NO="), 0;
            if (first || data || dbda) return *irecod = sequence(r.number), 0;
            dbda = true;
            continue;
        } else if (r.kind == 'D') {
            if (!component_seen) return *irecod = sequence(r.number), 0;
            // A second data record is accepted once a long field has been seen, whose contents may
            // take several; before that it is error 640.
            if (data && !lf_seen) return *irecod = sequence(r.number), 0;
            data = true;
            continue;
        }
        // The instance test.
        if (coi_key() != key) {
            if (traced(1)) {
                trace_line("-$COID=" + hex19(before.data()));
                trace_line("-$COID1=" + hex19(rec().comm.cdescr + 16));
                trace_line("-$COMPID=" + hex19(before.data() + 8));
                trace_line("-$COMPID1=" + hex19(rec().comm.cdescr + 24));
                trace_line("GSUPVA  - NEW COMPLEX INSTANCE DETECTED");
                if (count == 0) {
                    trace_line("GSUPVA  - EMPTY COMPLEX INSTANCE");
                    trace_line("I4NCOM=" + i11(count));
                }
            }
            // The next instance's record is already in cdescr and its number in `number`; on
            // answer 4 gspupd starts the next check from there without reading again.
            return *irecod = count == 0 ? 4 : 0, 0;
        }
        char kind[4];
        gsixft(kind, 4);
        // A repeated LOC_SELF of the same instance ends the pass if a component was counted;
        // otherwise it is passed over and the reading goes on.
        if (std::string_view(kind, 4) == "LOCS" && loaded) {
            if (traced(2)) trace_line(" GSUPVA - 2 LOC_SELF MEME COI: PASSE");
            if (count != 0) return *irecod = 0, 0;
            if (traced(2)) trace_line("GSUPVA- 1ER SANS CMP A UPD:CONTINUE");
            continue;
        }
        judge = true;
    }
}

// The component of the current description against its update view: "OK", "PV" no usable view,
// "NC" a failure.
extern "C" int gsupvv(char* answer, size_t answer_len) {
    if (global_trace() > 1) trace_line(" ENTREE GSUPVV ");
    int v = 0;
    gsveri("$VU_", &v, 4);
    const char* a = v == 0 ? "OK" : v == 6 ? "PV" : "NC";
    // Set for "PV" as well as for "NC"; gsupva clears it again when the option allows going on
    // with the next instance.
    if (v != 0) rev().stst = 1;
    std::memcpy(state().gsupvv, a, 2);
    host::CharOut(answer, answer_len).assign(a);
    if (global_trace() > 1) trace_line(std::string(" GSUPVV =") + a);
    return 0;
}

// The execution pass over the instance of CURINS whose own record has `number`, the generate list
// CURGLS receiving what was updated (`nocorl`: the instance's record there). IRECOD 0 or 4 go on,
// else stop; L4FINF (`end`) is set at the end of the stream, and `number` then names the next
// instance's own record.
extern "C" int gsupex(const char* curins, const char* curgls, int* number, int* end, int* nocorl, int* irecod,
                      size_t curins_len, size_t curgls_len) {
    if (traced(0)) banner("ENTREE GSUPEX");
    const AtExit exit_line([irecod] {
        if (traced(1)) trace_line("GSUPEX : PURGE 2 LAB 3");
        if (traced(0)) exit_banner("SORTIE GSUPEX", *irecod);
    });
    const std::string stream = stream19(curins, curins_len), glist = stream19(curgls, curgls_len);
    if (traced(2)) {
        trace_line("GSUPEX NUMRO A LIRE = " + i11(*number));
        trace_line(" GSUPEX - LECT LOCAL SELF ");
    }
    // Goes back by number to the instance's own record, because gsupva has read on through the
    // instance.
    Read r = read(stream, false, *number);
    if (traced(2)) {
        trace_line(" GSUPEX ==> DBCOD = " + i11(r.e));
        trace_line(" GSUPEX NUM LU = " + i11(r.number));
    }
    if (r.e != 0) {
        copy_stream();
        rev().stst = 1;
        return *irecod = 14, 0;
    }
    // The first 83 bytes, blank-padded and kept as the stream gave them: the later descriptions
    // are compared with this copy, and it is what goes to the generate list.
    std::string own(83, ' ');
    std::memcpy(own.data(), r.text(), std::min<std::size_t>(std::size_t(r.len), 83));
    if (traced(2)) {
        trace_line("GSUPEX-CDESCRLOCAL = ");
        trace_line(own);
    }
    const bool global = slot_is(slot_of("IDENTIFICATION"), "GLOBAL");
    char local[8];
    std::memcpy(local, own.data() + 8, 8);
    if (global) {
        if (traced(0)) trace_line(" GSUPEX: CSTRUC = " + own.substr(8, 8));
        service()->dbcod = 0;
        dbxstr("G_TO_L  ", own.data() + 8, local, service(), 8, 8, 8);
        if (service()->dbcod != 0) {
            copy_stream();
            rev().stst = 1;
            return *irecod = 14, 0;
        }
    }
    int count = 0, result = 0;
    std::string previous(8, ' '), view(27, ' ');
    char flag = ' ';
    bool current = false;  // the long-field group left the next description current
    int next = 0;          // and its record number
    for (;;) {
        if (!current) {
            if (traced(2)) trace_line(" GSUPEX - LECTURE RECORD SUIVANT");
            r = read(stream, true);
            if (traced(2)) {
                trace_line(" GSUPEX RXXXX DBCOD = " + i11(r.e));
                trace_line(" GSUPEX NUMERO LU = " + i11(r.number));
            }
            if (r.e == 610) {
                *end = true;
                if (count == 0) result = 4;
                break;
            }
            if (r.e != 0) {
                copy_stream();
                rev().stst = 1;
                result = 14;
                break;
            }
            to_cdescr(r);
            if (traced(2)) {
                trace_line("GSUPEX-CDESCR = ");
                trace_line(std::string_view(rec().comm.cdescr, 83));
            }
        } else {
            r.number = next;
        }
        current = false;
        // Bytes 8 to 23 are the structure name and $COID. A change there, or a LOC_SELF, ends the
        // instance, with 4 if no row was updated.
        if (std::memcmp(rec().comm.cdescr + 8, own.data() + 8, 16) != 0 || identification() == "LOC_SELF") {
            if (traced(1)) trace_line(" GSUPEX 1 - CHANGEMENT DE COI");
            if (identification() == "LOC_SELF") *number = r.number;
            if (count == 0) {
                if (traced(1)) trace_line("GSUPEX - LOC SELF SANS COMPOSANT ");
                result = 4;
            }
            break;
        }
        char sub[4];
        gsubst(sub, 4);
        if (std::string_view(sub, 4) == "YCOM") continue;
        if (identification() == "LGFLDREL") {
            int g = 0;
            gsuplg(curins, curgls, fixed(own, 348).data(), &count, nocorl, &next, end, &g, curins_len, curgls_len, 348);
            if (g != 0) {
                result = g;
                break;
            }
            if (*end) {
                if (count == 0) result = 4;
                break;
            }
            // gsuplg has read up to the next description to find the end of its group; reading
            // again here would lose that component.
            current = true;
            continue;
        }
        if (identification() == "LNGFIELD") {
            // A long field without its relation row before it.
            error("GSUPEX", 640, {fixed("$CURINSTREAM", 80), i11(r.number)});
            rev().stst = 1;
            result = 14;
            break;
        }
        // View, flag and descriptor are fetched once for a run of the same component name; gsbsda
        // reads the DBDA behind the description that starts the run.
        if (cdescr(60, 8) != previous) {
            previous = std::string(cdescr(60, 8));
            std::string comp = previous;
            if (global) {
                service()->dbcod = 0;
                dbxcmp(previous.data(), local, comp.data(), service(), 8, 8, 8);
                if (service()->dbcod != 0) {
                    rev().stst = 1;
                    copy_stream();
                    result = 14;
                    break;
                }
                std::memcpy(rec().comm.cdescr + 8, local, 8);
                std::memcpy(rec().comm.cdescr + 59, comp.data(), 8);
            }
            int rank = 0, e = 0;
            if (gsfira("$COMPID", comp.data(), &rank, &e, 7, 8)) {
                error("GSUPEX", 2999, {"PB SOFT GSFIRA", "1", comp, i6(rank), i6(e)});
                result = 2999;
                break;
            }
            view.assign(27, ' ');
            if (gsfval("$VIEWNOM", view.data(), &rank, &e, 8, 27) && e != 10) {
                error("GSUPEX", 2999, {"PB SOFT GSFVAL", "2", view, i6(rank), i6(e)});
                result = 2999;
                break;
            }
            if (gsfval("$FLAG", &flag, &rank, &e, 5, 1) && e != 10) {
                error("GSUPEX", 2999, {"PB SOFT GSFVAL", "3", std::string(1, flag), i6(rank), i6(e)});
                result = 2999;
                break;
            }
            int e1 = 0;
            gsbsda(curins, view.data(), &flag, areas().stored, areas().update, &e1, curins_len, view.size(), 1);
            if (e1 != 0) {
                result = 14;
                break;
            }
        }
        int updated = 0;
        int u = 0;
        gsupda(curins, view.data(), kUpdateLabel, areas().stored + 16, areas().update, &flag, &updated, &u, curins_len,
               view.size(), 18, 1);
        // A row refused with a warning, or missing where that is allowed, is neither counted nor
        // listed; an instance with nothing else ends with 4.
        if (u == 2 || (u == 0 && updated == 0)) continue;
        if (u != 0) {
            result = 14;
            break;
        }
        const int mode = state().list_mode;
        if ((mode != 0 && count == 0 && write_desc(glist, fixed(own, 348).data(), nocorl) != 0) ||
            (mode == 2 && write_desc(glist, rec().comm.cdescr) != 0)) {
            copy_stream();
            rev().stst = 1;
            rev().fist = 2;
            result = 14;
            break;
        }
        ++count;
    }
    // A failure the stream DBCA holds (a long field refused, a group cut short) is the command's,
    // and so is any stop: none is answered as success. The end of the stream is no failure.
    const int e = service()->dbcod;
    // After a normal end the 610 is still in the stream DBCA and must not be taken for a failure.
    const bool ended = e == 610 && *end && result != 14;
    if (rev().stst == 0 && e != 0 && !ended) {
        copy_stream();
        rev().stst = 1;
        result = 14;
    } else if (rev().stst == 0 && result != 0 && result != 4) {
        fail_flag();
    }
    return *irecod = result, 0;
}

}  // namespace qdb::cmd::mod

using namespace qdb::cmd;

extern "C" {

int gspupd(int* iretco) {
    using namespace mod;
    clear_pending();
    if (global_trace() > 0) trace_line("           ENTREE DANS GSPUPD ");
    start_status();
    Gscrev& r = rec().rev;
    std::string curins, curgls(19, ' ');
    // Tells close_lists() whether the input stream was opened, as the block may be left before
    // that.
    bool in_open = false;
    int glslot = 0;
    do {
        if (!stream_variable("$CURINSTREAM", &curins)) {
            error("GSPUPD", 715, {fixed("$CURINSTREAM", 80)});
            r.stst = 1;
            break;
        }
        if (open_stream(curins, 1) != 0) {
            copy_stream();
            r.stst = 1;
            break;
        }
        in_open = true;
        if (!open_lists("GSPUPD", &glslot, &curgls)) break;
        Read first = read(curins, true);
        if (global_trace() > 2) {
            trace_line(" GSPUPD-NUMERO LU =" + qdb::fmt_i(first.number, 8));
            trace_line(" GSPUPD-DE LONGUEUR =" + qdb::fmt_i(first.len, 8));
        }
        // An empty stream is left without setting stst, so it is not marked as a failure.
        if (first.e == 610) break;
        if (first.e != 0) {
            copy_stream();
            r.stst = 1;
            break;
        }
        to_cdescr(first);
        if (global_trace() > 2) {
            trace_line("GSPUPD - DESCRIPTEUR-LOCAL = ");
            trace_line(std::string_view(rec().comm.cdescr, 83));
        }
        int number = first.number;
        for (;;) {
            // Kept because gsupva reads on and moves `at`: gsupex needs the number of the
            // instance's own record to go back to it.
            const int coi = number;
            int at = number;
            int end = 0, c = 0;
            // The instance is checked before any of its rows is changed, so a record out of place
            // stops it untouched. Instances already done stay changed until the caller's ROLLBACK.
            gsupva(curins.data(), &at, &end, &c, curins.size());
            bool skip = false;
            if (c == 4 && !end) {
                // The pass stopped at the next instance's own record: that one is checked next.
                number = at;
                continue;
            }
            if (c == 2 || c == 4) {
                if (end) break;
                skip = true;
            } else if (c == 6) {
                skip = true;
            } else if (c == 14) {
                break;
            } else {
                int next = coi;
                end = 0;
                int x = 0, written = 0;
                gsupex(curins.data(), curgls.data(), &next, &end, &written, &x, curins.size(), curgls.size());
                if (global_trace() > 2) {
                    trace_line("GSPUPD : IRECOD = " + i11(x));
                    trace_line(std::string("GSPUPD : L4FINF = ") + (end ? "T" : "F"));
                }
                // 0 and 4 both go on with the next instance unless the stream has ended; another
                // answer stops the loop.
                if ((x == 0 || x == 4) && !end) {
                    number = next;
                    continue;
                }
                break;
            }
            if (skip) {
                int e = 0;
                // gsncoi moves `number` on to the next instance; 610 says that there is none,
                // which is a normal end.
                gsncoi(curins.data(), &number, &e, 19);
                if (e == 610) break;
                if (e != 0) {
                    r.stst = 1;
                    break;
                }
            }
        }
    } while (false);
    // Each break above leads here, so that the structure and the streams are released after a
    // failure as well.
    release_structure();
    close_lists(glslot, curgls, curins, in_open, true);
    *iretco = r.stst != 0 ? 14 : 0;
    // The answer comes from stst alone and not from the codes the passes returned, so a routine
    // that fails has to set stst for the command to answer 14.
    if (global_trace() > 0) trace_line("SORTIE GSPUPD IRETCO = " + i11(*iretco));
    return 0;
}

}  // extern "C"
