// DELETE: the instances a force list names deleted whole (their rows in every component table and,
// when asked, their long fields), or the single components it names; subtract list, generate list
// and the option policies as the command gives them.
#include <algorithm>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/modify.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd::mod {

namespace {

// Code 10 from `gsfval` is taken as success and turned into 0, so callers only test for nonzero.
// The value has the width asked for, such as 8 for `$COMPID` or 27 for `$VIEWNOM`.
std::string value_of(const char* att, int rank, std::size_t n, int* e) {
    std::string v(n, ' ');
    gsfval(att, v.data(), &rank, e, std::strlen(att), n);
    if (*e == 10) *e = 0;
    return v;
}
// Finds the entry whose `$NOMTAB` and `$COR_NAME` both match. `gsfr2a` returns nonzero on failure;
// the negation makes true mean found, with `rank` set for `value_of`.
bool fr2a(std::string_view nomtab, std::string_view role, int* rank, int* e) {
    const std::string t = fixed(nomtab, 27), r = fixed(role, 18);
    return !gsfr2a("$NOMTAB", t.data(), "$COR_NAME", r.data(), rank, e, 7, 27, 9, 18);
}

// A failed long-field deletion traced: the failure, the stream area's number and the whole area.
void lf_failure(const char* what, const Dbca* d) {
    // This only traces; no status or answer changes here, so the caller decides whether the
    // failure counts.
    if (global_trace() <= 0) return;
    trace_line(what);
    trace_line(" DBCOD= " + i11(d->dbcod));
    const int len = int(sizeof(Dbca));
    shexf(d, &len);
}

// The deletion view of a component: the value of "$VD_" followed by its name; false after the
// report into the command DBCA.
bool deletion_view(const char* routine, std::string_view component, std::string* view, int* answer) {
    // The prefix of 4 and a component name of up to 27 characters fill the 31 of the variable's
    // name: component `PART` looks up `$VD_PART`.
    const std::string var = fixed("$VD_" + std::string(host::rtrim(component)), 31);
    Varchar n(31, host::rtrim(var)), v(27);
    int flag = 0, e = 0;
    if (dbparg(n.data(), v.data(), &flag, &e, n.size(), v.size())) {
        error(routine, 2999, {"PB SOFT DBPARG ", "1", var, fixed("", 27), i6(e)});
        rev().stst = 1;
        *answer = 14;
        return false;
    }
    *view = fixed(v.text(), 27);
    return true;
}

}  // namespace

// One row of a component deleted through its view, by the instance and component identifiers of
// the current description: 0 deleted, 2 refused with a warning, 445 not found, or the error.
extern "C" int gsdele(const char* nomvue, int* iretco, size_t nomvue_len) {
    // The caller must have put the component identifier at byte 24 of the description. Both
    // identifiers are in the condition, so the other components of the instance are not touched.
    const std::string view27 = fixed(std::string_view(nomvue, nomvue_len), 27);
    const std::string stmt = "EXECUTE IMMEDIATE DELETE FROM " + fixed(view27, 27) + " WHERE $COID = " +
                             hex19(rec().comm.cdescr + 16) + " AND $COMPID = " + hex19(rec().comm.cdescr + 24) + " ;";
    if (global_trace() > 2) {
        trace_line(" CORDRE = " + stmt.substr(0, 70));
        // The start of each piece is held to the statement's length, because `substr` throws when
        // it starts beyond the end.
        trace_line(stmt.substr(std::min<std::size_t>(70, stmt.size()), 70));
        trace_line(stmt.substr(std::min<std::size_t>(140, stmt.size()), 70));
    }
    const int r = run(stmt, 180);
    if (statement()->dberrd[0] == 1) rev().dbst = 2;
    int result = 0;
    if (r != 0) {
        const int e = service()->dbcod;
        // Code 105 is a warning: the row stays, and the callers go on with the next one.
        if (e == 105) {
            if (global_trace() > 0) {
                trace_line("GSDELE: WARNING COROUTINE DELETE");
                trace_line("GSDELE: PASSAGE AU COMP SUIVANT ");
            }
            result = 2;
        } else if (e == 430) {
            if (global_trace() > 0) trace_line("GSDELE: COMP EXISTS BUT NOT FOUND ");
            error("GSDELE", 445);
            result = 445;
        } else {
            if (global_trace() > 0) {
                trace_line("GSDELE: PB LORS SUR EXECUTE DU DELETE ");
                trace_line(" GSDELE   - DBCOD  = " + i11(e));
                trace_line("GSDELE: SQLCOD= " + i11(service()->sqlca.sqlcode));
            }
            // The answer is taken from the detail area, so `copy_stream` has to come before it is
            // read.
            copy_stream();
            result = detail()->dbcod;
        }
    }
    if (global_trace() > 1) trace_line("GSDELE IRETCO = " + i11(result));
    // The warning 2 raises the fail flag too, not only the real failures.
    if (result != 0) fail_flag();
    return *iretco = result, 0;
}

namespace {

// A cursor over the component identifiers of the current instance in one table.
class ComponentRows {
public:
    // One arena block holds the descriptor of one column in its first 60 bytes and the fetched
    // identifier behind it. The arena is used because the descriptor stores the buffer's address
    // as a 32-bit arena address.
    explicit ComponentRows(const std::string& table27) : table_(fixed(table27, 27)) {
        area_ = host::arena_alloc(60 + 16);
        std::memset(host::ptr(area_), 0, 76);
    }
    ~ComponentRows() { host::arena_free(area_); }
    // The destructor frees the block, so a copy would free it a second time.
    ComponentRows(const ComponentRows&) = delete;
    ComponentRows& operator=(const ComponentRows&) = delete;

    // 0 open, 2 no row, 4 warning, 14 failure.
    int open() {
        char name[18];
        int rc = 0;
        service()->dbcod = 0;
        dbgcur(&number_, name, &rc, service(), 18);
        if (service()->dbcod != 0 || rc != 0) {
            copy_stream();
            rev().stst = 1;
            return 14;
        }
        std::memcpy(cursor_, name, 18);
        int e = 0;
        // This call blanks and describes the area, so the buffer address can only be put in
        // afterwards; set earlier it would be lost.
        gscois(table_.data(), &number_, cursor_, label_.data(), area(), &e, 27, 18, 18, 60);
        // Here 2 says that the cursor was already open. `opened_` stays false, so `close` leaves
        // that cursor alone, and `gsdvac` answers 4 for it.
        if (e == 2) return 2;
        if (e > 100 || e < 0) return 14;
        opened_ = true;
        auto* da = host::ptr_as<Sqlda>(area_);
        // Each fetch now writes the component identifier at byte 60 of the block, where `id` reads
        // it.
        da->var[0].sqldata = area_ + 60;
        da->var[0].sqlind = 0;
        return 0;
    }
    // 0 a row, 1 no more, other the error number.
    int fetch() {
        int e = 0;
        gselcp(&number_, label_.data(), nullptr, nullptr, &e, 18);
        return e;
    }
    // The pointer leads into the fetch buffer, so the identifier has to be copied before the next
    // fetch replaces it.
    const char* id() const { return static_cast<const char*>(host::ptr(area_ + 60)); }
    // Closes, purges and releases the label; 0, or 14 after a failure of these.
    int close(int answer) {
        // The answer so far passes through unchanged unless a step here fails. A cursor that was
        // not opened, or was closed before, makes this a call with no effect.
        if (!opened_) return answer;
        opened_ = false;
        int rc = 0;
        service()->dbcod = 0;
        dbclse(&number_, &rc, service());
        if (service()->dbcod != 0) {
            // The failure is copied only if no earlier one has set the status, so the first cause
            // remains the one reported.
            if (rev().stst == 0) copy_stream();
            rev().stst = 2;
            return 14;
        }
        dbpuge(&number_, &rc, service());
        if (service()->dbcod != 0) {
            if (answer == 0) copy_stream();
            rev().stst = 2;
            return 14;
        }
        dblabd(label_.data(), service(), 18);
        if (service()->dbcod != 0 && answer != 14) {
            copy_stream();
            return 14;
        }
        return answer;
    }

private:
    char* area() { return static_cast<char*>(host::ptr(area_)); }
    std::string table_;
    const std::string label_ = fixed("$QLM_GSDVAC_L01", 18);
    host::A32 area_ = 0;
    int number_ = 0;
    // The name fills all 18 characters and has no terminating zero.
    char cursor_[18];
    bool opened_ = false;
};

// The view check of a component before its first deletion: 0 go on, otherwise the answer.
int verify_view(const char* routine, std::string_view component, std::string* view) {
    int v = 0;
    // Above 100 the check itself failed and the command stops. Other nonzero codes are refusals,
    // which the option decides: with code 6 and `IF_DELETE_FAILS` at `NEXT_COI` the answer is 6
    // and the walk can go on, otherwise it is 14. Only after a good check is the view's name
    // looked up.
    gsveri("$VD_", &v, 4);
    if (v > 100) {
        rev().stst = 1;
        copy_stream();
        return 14;
    }
    if (v != 0) {
        rev().next = 1;
        if (slot_is(slot_of("IF_DELETE_FAILS"), "NEXT_COI")) return 6;
        rev().stst = 1;
        copy_stream();
        return 14;
    }
    int answer = 0;
    if (!deletion_view(routine, component, view, &answer)) return answer;
    return 0;
}

// The component's entry in the structure gives the component's name there.
int component_entry(const char* routine, const std::string& component, const std::string& table) {
    // Finds the table's entry under the role `CO_COMPONENT` and puts its 8-character `$COMPID`
    // into the description. Any failure sets the status and answers 14, so the caller need only
    // test for nonzero.
    int rank = 0, e = 0;
    const std::string r(routine);
    if (!fr2a(component, "CO_COMPONENT", &rank, &e)) {
        // Code 2 means that the catalogue has no such entry and gets a report of its own, 917;
        // other codes are reported as a failed service.
        if (e == 2) {
            error(routine, 917, {cdescr(9, 8), host::rtrim(component), host::rtrim(table)});
            if (global_trace() > 0 && r == "GSDVAC") trace_line(" GSDVAC : GSFR2A PB CAT");
        } else {
            if (global_trace() > 1) trace_line(" " + r + " : PB GSFR2A IER " + i11(e));
            error(routine, 2999, {"PB SOFT GSFR2A", "1", component, i6(rank), i6(e)});
        }
        rev().stst = 1;
        return 14;
    }
    const std::string name = value_of("$COMPID", rank, 8, &e);
    if (e != 0) {
        if (global_trace() > 0) trace_line(r + " : PB GSFVAL");
        error(routine, 2999, {"PB SOFT GSFVAL", "2", name, i6(rank), i6(e)});
        rev().stst = 1;
        return 14;
    }
    // The name fills bytes 59 to 66, directly in front of the record type at 67.
    std::memcpy(rec().comm.cdescr + 59, name.data(), 8);
    return 0;
}

}  // namespace

// The rows of one component table of the current instance deleted through the component's view.
extern "C" int gsdvac(const char* cgener, const char* nomtab, const char* cmpnam, const int* mode, int* count,
                      int* answer_out, size_t cgener_len, size_t nomtab_len, size_t cmpnam_len) {
    // Answers 0 when the rows are done, 4 when a row or the cursor was refused with a warning, 6
    // when the instance is to be left alone and 14 to stop. `count` is the number of rows deleted
    // and, in mode 2, also written to the generate list.
    if (global_trace() > 2) trace_line("ENTREE DANS GSDVAC ");
    // The line is traced on each return. The answer is read through the pointer at that moment, so
    // each way out stores it in its return expression, which is evaluated before the destructors
    // run.
    const AtExit exit_line([answer_out] {
        if (global_trace() > 2) trace_line("SORTIE GSDVAC IRETCO =" + i11(*answer_out));
    });
    const std::string glist = stream19(cgener, cgener_len), table = fixed(std::string_view(nomtab, nomtab_len), 27),
                      component = fixed(std::string_view(cmpnam, cmpnam_len), 27);
    *count = 0;
    put_fixed(rec().comm.cdescr + 32, 27, component);
    if (const int a = component_entry("GSDVAC", component, table)) return *answer_out = a, 0;
    // Mode 2 writes a record for each deleted row, so the description is given that record's type
    // here, once for the whole table.
    if (*mode == 2) std::memcpy(rec().comm.cdescr + 67, "APPLICAT", 8);
    ComponentRows rows(table);
    int answer = rows.open();
    if (answer == 2) return *answer_out = 4, 0;
    if (answer != 0) return *answer_out = answer, 0;
    std::string view;
    // Answer 1 of the fetch is the normal end of the rows; any other nonzero answer is an error
    // and stops the command.
    for (int e = rows.fetch(); e != 1; e = rows.fetch()) {
        if (e != 0) {
            rev().stst = 1;
            answer = 14;
            break;
        }
        // The view is checked at the first row, so a table without rows for this instance needs no
        // valid view. While rows are skipped or refused `count` stays 0, and then the filled
        // `view` keeps the check from running again.
        if (*count == 0 && view.empty()) {
            if (const int a = verify_view("GSDVAC", component, &view)) {
                answer = a;
                break;
            }
        }
        // `gsdele` deletes by the identifier at this place and the generate list record is written
        // from the same description, so it must be set before either.
        std::memcpy(rec().comm.cdescr + 24, rows.id(), 8);
        char sub[4];
        gsubst(sub, 4);
        // `YCOM` says that the subtract list names this component: the row stays and is not
        // counted.
        if (std::string_view(sub, 4) == "YCOM") continue;
        int r = 0;
        gsdele(view.data(), &r, view.size());
        // A refused row does not end the table; the answer 4 is kept while the other rows are
        // tried.
        if (r == 2) {
            answer = 4;
            continue;
        }
        if (r != 0) {
            answer = 14;
            break;
        }
        // The row is already deleted at this point. If its record cannot be written, list and
        // database differ, so `fist` is set to 2 and the work stops.
        if (*mode == 2 && write_desc(glist, rec().comm.cdescr) != 0) {
            copy_stream();
            rev().stst = 1;
            rev().fist = 2;
            answer = 14;
            if (global_trace() > 0) trace_line(" GSDVAC : PB WDESC ");
            break;
        }
        ++*count;
    }
    if (answer != 14 && global_trace() > 1) trace_line(" GSDVAC FIN DE LA COI :" + hex19(rec().comm.cdescr + 16));
    // The cursor is closed on this common way out, and a failed close turns any answer into 14.
    return *answer_out = rows.close(answer), 0;
}

// The rows of a long-field relation table of the current instance and the long fields they name.
extern "C" int gsdtlf(const char* cgener, const char* nomtab, const char* cmpnam, const int* mode, int* count,
                      int* answer_out, size_t cgener_len, size_t nomtab_len, size_t cmpnam_len) {
    // Each row is deleted in two steps: the relation row through the component's view, then the
    // long field it names. The same description area serves for both records in turn, so it is
    // saved and put back around the second step.
    if (global_trace() > 2) trace_line("ENTREE DANS GSDTLF ");
    const AtExit exit_line([answer_out] {
        if (global_trace() > 2) trace_line("SORTIE GSDTLF IRETCO =" + i11(*answer_out));
    });
    const std::string glist = stream19(cgener, cgener_len), table = fixed(std::string_view(nomtab, nomtab_len), 27),
                      component = fixed(std::string_view(cmpnam, cmpnam_len), 27);
    *count = 0;
    // This is the pattern of the long field's record, taken before the component's fields are put
    // in. Its length word is 00 00 01 5c, which is 256 + 92 = 348; the explicit 4 is needed
    // because the bytes begin with zeros.
    std::string lfrec(rec().comm.cdescr, 348);
    lfrec.replace(67, 8, "LNGFIELD");
    lfrec.replace(4, 4, std::string("\0\0\x01\x5c", 4));
    put_fixed(rec().comm.cdescr + 32, 27, component);
    if (const int a = component_entry("GSDTLF", component, table)) return *answer_out = a, 0;
    // The type of the relation row's own record, set after the entry is known to exist.
    std::memcpy(rec().comm.cdescr + 67, "LGFLDREL", 8);
    // The fetch area: identifier, method, data (length word first) and three indicators.
    const host::A32 fa = host::arena_alloc(148 + 8 + 8 + 256 + 6);
    // The block is 426 bytes: the descriptor of three columns (16 + 3 * 44 = 148), the identifier
    // at 148, the method at 156, the data at 164 with 2 bytes of length and 254 of text, and the
    // three indicators at 420. Every return from here on has to free it.
    char* area = static_cast<char*>(host::ptr(fa));
    std::memset(area, 0, 148 + 8 + 8 + 256 + 6);
    char* id = area + 148;
    char* meth = id + 8;
    char* data = meth + 8;
    char* inds = data + 256;
    const std::string lab = fixed("$QLM_GSDTLF_L01", 18);
    const std::string cur = "GSDTLF_CUR";
    int answer = 0, stage = 0;
    const std::string dot = std::string(host::rtrim(table));
    const std::size_t p = dot.find('.');
    // The table must come as owner and name joined by a dot. No cursor or label exists yet, so
    // freeing the block is the whole cleanup.
    if (p == std::string::npos) {
        error("GSDTLF", 2999, {"PB SOFT DBSPLI", "1", table});
        rev().stst = 1;
        host::arena_free(fa);
        return *answer_out = 14, 0;
    }
    const std::string stmt = "DECLARE " + cur + " CURSOR FOR SELECT $COMPID, $CUR_ACC_MET, $CUR_ACC_MET_DATA FROM " +
                             fixed(dot.substr(0, p), 8) + "." + fixed(dot.substr(p + 1), 18) + " WHERE $COID = " +
                             hex19(rec().comm.cdescr + 16) + " ;";
    if (global_trace() > 1) {
        trace_line("GSDTLF  : LOWN   = " + i11(long(p)));
        trace_line("GSDTLF  : OWNNOM = " + fixed(dot.substr(0, p), 8));
        trace_line("GSDTLF  : LTAB   = " + i11(long(dot.size() - p - 1)));
        trace_line("GSDTLF  : TABNOM = " + fixed(dot.substr(p + 1), 18));
        trace_line("GSDTLF  :        = ----.----1----.----2----.----3----.----4----.----5----.----6");
        trace_line("GSDTLF  : CORDRE = " + stmt);
    }
    std::string view;
    // The failure's code becomes the answer, or 14 if the detail area holds 0, so a failure can
    // never be answered as success.
    auto fail_copy = [&]() {
        copy_stream();
        rev().stst = 1;
        return detail()->dbcod != 0 ? int(detail()->dbcod) : 14;
    };
    // The block runs once; a `break` at this level leads to the cleanup below, which goes by
    // `stage`: 1 declared, 2 label bound, 3 described, 4 open.
    do {
        if (run(stmt, 200) != 0) {
            answer = fail_copy();
            break;
        }
        stage = 1;
        std::memcpy(area, "SQLDA   ", 8);
        host::store_be32(area + 8, 148);
        host::store_be16(area + 12, 3);
        const int len = 148;
        service()->dbcod = 0;
        dblabw(lab.data(), area, &len, service(), 18);
        if (service()->dbcod != 0) {
            if (global_trace() > 0) trace_line(" GSDTLF : PB DBLABW ");
            answer = fail_copy();
            break;
        }
        stage = 2;
        if (run("DESCRIBE " + cur + " INTO DESCRIPTOR :" + lab + " ;", 80) != 0) {
            if (global_trace() > 0) {
                trace_line(" GSDTLF : PB DESCRIBE ");
                trace_line(" SQLDA APRES DESCRIBE ");
            }
            answer = fail_copy();
            break;
        }
        stage = 3;
        if (run("OPEN " + cur + " ;", 80) != 0) {
            if (global_trace() > 0) trace_line(" GSDTLF : PB OPEN ");
            // A cursor already open is only a warning, answer 4. The stage stays 3, so the cleanup
            // skips the `CLOSE` but still purges and releases the label.
            if (service()->dbcod == 105) {
                if (global_trace() > 0) trace_line("GSDTLF: WARNING  COROUTINE OPEN");
                answer = 4;
            } else {
                answer = fail_copy();
            }
            break;
        }
        stage = 4;
        // The addresses are filled in after the `DESCRIBE`, which writes the entries. Each column
        // gets its buffer and an indicator of two bytes.
        auto* da = reinterpret_cast<Sqlda*>(area);
        char* fields[3] = {id, meth, data};
        for (int i = 0; i < 3; ++i) {
            da->var[i].sqldata = host::a32(fields[i]);
            da->var[i].sqlind = host::a32(inds + 2 * i);
        }
        // The data column is fetched as variable-length text, which puts the length in the first
        // two bytes of `data`. The added 1 is the form that admits nulls and uses the indicator.
        da->var[2].sqltype = std::int16_t(kVarchar + 1);
        for (;;) {
            // Clearing the buffer keeps the end of a longer value from an earlier row out of this
            // one.
            std::memset(data, 0, 256);
            if (run("FETCH " + cur + " USING DESCRIPTOR :" + lab + " ;", 80) != 0) {
                if (service()->dbcod == 430) {
                    if (global_trace() > 1) trace_line("GSDTLF FIN DE COI");
                } else {
                    if (global_trace() > 0) trace_line("GSDTLF PBAPI =" + i11(service()->dbcod));
                    answer = fail_copy();
                }
                break;
            }
            static constexpr const char* kNames[3] = {"$COMPID", "$CUR_ACC_MET", "$CUR_ACC_MET_DATA"};
            // A negative indicator means a null. The first column found null is reported by name,
            // and the row ends the work, since none of the three values can be done without.
            int null = -1;
            for (int i = 0; i < 3 && null < 0; ++i)
                if (std::int16_t(host::load_be16(inds + 2 * i)) < 0) null = i;
            if (null >= 0) {
                if (global_trace() > 0) {
                    trace_line(" GSDTLF: ILIVRE = " + i11(std::int16_t(host::load_be16(inds))));
                    trace_line(" INOMMA = " + i11(std::int16_t(host::load_be16(inds + 2))));
                    trace_line(" IDATAL = " + i11(std::int16_t(host::load_be16(inds + 4))));
                }
                error("GSDTLF", 970, {kNames[null]});
                rev().stst = 1;
                answer = detail()->dbcod;
                break;
            }
            // As in `gsdvac`, the view is checked at the first row met, and once only.
            if (*count == 0 && view.empty()) {
                if (const int a = verify_view("GSDTLF", component, &view)) {
                    answer = a;
                    break;
                }
            }
            std::memcpy(rec().comm.cdescr + 24, id, 8);
            char sub[4];
            gsubst(sub, 4);
            if (std::string_view(sub, 4) == "YCOM") continue;
            int r = 0;
            gsdele(view.data(), &r, view.size());
            // A refused row leaves its long field alone and gives 2. `gsdlci` still adds the count
            // for such an answer, as it does for every answer below 4.
            if (r == 2) {
                answer = 2;
                continue;
            }
            if (r != 0) {
                answer = 14;
                break;
            }
            // True also when nothing had to be written, that is outside mode 2. On a failure it
            // has already set the status and the answer, so the caller only has to leave the loop.
            auto written = [&]() {
                if (*mode != 2 || write_desc(glist, rec().comm.cdescr) == 0) return true;
                if (global_trace() > 0) trace_line(" GSDTLF : PB WDESC ");
                copy_stream();
                rev().stst = 1;
                rev().fist = 2;
                answer = 14;
                return false;
            };
            if (!written()) break;
            ++*count;
            // The first 83 bytes of the relation row's description are saved here and put back at
            // the end of the round, because the next row starts from them.
            const std::string head(rec().comm.cdescr, 83);
            std::memcpy(rec().comm.cdescr, lfrec.data(), 348);
            std::memcpy(rec().comm.cdescr + 84, meth, 8);
            // The length is held to 0..254. With a length of 10, 12 bytes go to 92 to 103 and 244
            // blanks to 104 to 347, which fills the record to its 348 bytes exactly.
            const int dl = std::clamp<int>(std::int16_t(host::load_be16(data)), 0, 254);
            std::memcpy(rec().comm.cdescr + 92, data, 2 + std::size_t(dl));
            std::memset(rec().comm.cdescr + 94 + dl, ' ', std::size_t(254 - dl));
            // The question is asked again with the long field's own description in place, so the
            // subtract list can spare the long field although its relation row is gone.
            gsubst(sub, 4);
            bool stop = false;
            if (std::string_view(sub, 4) != "YCOM") {
                statement()->dbcod = 0;
                service()->dbcod = 0;
                dblfde(meth, data + 2, &dl, statement(), service(), 8, 254);
                if (statement()->dbcod != 0) {
                    copy_stream();
                    rev().stst = 1;
                    answer = 14;
                    break;
                }
                Dbca g{}, l{};
                dblfdm(meth, data + 2, &dl, &g, &l, 8, 254);
                // A failure of this second deletion is traced and nothing more; the answer and the
                // count are those of a success.
                if (g.dbcod != 0) lf_failure(" GSDTLF: ERREUR DELETE MAO LF", &l);
                // `dbsysi` is given the component identifier's place in the record, so it must run
                // before the record is written.
                if (*mode == 2) dbsysi(rec().comm.cdescr + 24, 8);
                stop = !written();
                // A row and its long field count separately: one row with its field deleted adds 2
                // to `count`.
                ++*count;
            }
            // The relation row's description is put back before `stop` is tested, so it is right
            // again on that way out as well.
            std::memset(rec().comm.cdescr, ' ', 348);
            std::memcpy(rec().comm.cdescr, head.data(), 83);
            if (stop) break;
        }
    } while (false);
    // The cleanup by the stage reached, each step whatever the one before did: a cursor or label
    // that is not released fails the component.
    auto cordre_line = [] {
        if (global_trace() > 2) trace_line("CORDRE =" + std::string(rec().comm.cordre, 40));
    };
    // The failure is copied only when none came before it, so the report keeps its first cause,
    // while `stst` becomes 2 and the answer 14 in either case.
    if (stage >= 4 && run("CLOSE " + cur + " ;", 80) != 0) {
        cordre_line();
        if (rev().stst == 0) copy_stream();
        rev().stst = 2;
        answer = 14;
    }
    if (stage >= 1 && run("PURGE " + cur + " ;", 80) != 0) {
        cordre_line();
        if (answer == 0) copy_stream();
        rev().stst = 2;
        answer = 14;
    }
    if (stage >= 2) {
        service()->dbcod = 0;
        dblabd(lab.data(), service(), 18);
        // If the answer is already 14, a label that cannot be released adds nothing to the report.
        if (service()->dbcod != 0 && answer != 14) {
            answer = 14;
            copy_stream();
            if (global_trace() > 0) trace_line(" GSDTLF : PB DBLABD ");
        }
    }
    host::arena_free(fa);
    return *answer_out = answer, 0;
}

// One instance of the force list deleted whole (`first`: its own record on the generate list): 0
// done, 2 nothing deleted, 4 partly, 6 left alone, above that a failure.
extern "C" int gsdlci(const char* cgener, const int* glslot, int* first, int* iretco, size_t cgener_len) {
    // Goes through the tables of the loaded structure and hands each to `gsdvac` or `gsdtlf`. The
    // description must hold the instance's own record on entry, as it is written to the generate
    // list before the first table is touched.
    if (global_trace() > 1) trace_line("ENTREE DANS GSDLCI");
    const AtExit exit_line([iretco] {
        if (global_trace() > 1) trace_line(" GSDLCI   - IRETCO = " + i11(*iretco));
    });
    const std::string glist = stream19(cgener, cgener_len);
    const bool lf = slot_value(slot_of("PROCESS_LONG_FIELDS")).substr(0, 3) == "YES";
    // Mode 0 writes no generate list, 1 writes the instance's own record, and 2 also writes a
    // record for each row deleted.
    int mode = 0;
    if (*glslot != 0) {
        if (slot_is(*glslot, "COMP")) mode = 2;
        else if (slot_is(*glslot, "COI")) mode = 1;
        else {
            error("GSDLCI", 2999, {"PB ORSPAR", "2", "GENERATE_LIST", i6(*glslot)});
            rev().stst = 1;
            if (global_trace() > 0) trace_line(" GSDLCI PB ORSPAR GENE");
            return *iretco = 14, 0;
        }
    }
    if (mode != 0 && global_trace() > 2) {
        trace_line("NOMGEN =" + glist + "+");
        trace_line(" GSDLCI  :  CDESCR = " + std::string(rec().comm.cdescr, 348));
        trace_line(" GSDLCI  :  I4CDEB = " + i11(*first));
    }
    // `first` is filled by this write and later passed to `oroll`, which takes the record back if
    // the instance fails or proves empty.
    if (mode != 0 && write_desc(glist, rec().comm.cdescr, first) != 0) {
        copy_stream();
        rev().stst = 1;
        if (global_trace() > 0) trace_line(" GSDLCI PB WDESC1 ");
        return *iretco = 14, 0;
    }
    int result = 0, total = 0;
    // The structure is a row of entries of 357 bytes, and `gsnvac` is asked for them by numbers
    // counted from 1.
    const int n = int(rec().comm.structure.size() / 357);
    for (int i = 1; i <= n; ++i) {
        char table[27], component[27];
        int flag = 0, e = 0;
        gsnvac(&i, table, component, &flag, &e, 27, 27);
        // Code 2 marks an entry to pass over, not an error.
        if (e == 2) continue;
        if (e != 0) {
            rev().stst = 1;
            if (global_trace() > 0) trace_line(" GSDLCI PB GSNVAC ");
            return *iretco = 14, 0;
        }
        int count = 0, answer = 0;
        const std::string t(table, 27), c(component, 27);
        // Flag 0 is an ordinary component table, any other a long-field relation table. When the
        // long fields were not asked for, such a table is left alone and answers 4, so the
        // instance counts as partly done.
        if (flag == 0) gsdvac(glist.data(), t.data(), c.data(), &mode, &count, &answer, glist.size(), 27, 27);
        else if (lf) gsdtlf(glist.data(), t.data(), c.data(), &mode, &count, &answer, glist.size(), 27, 27);
        else answer = 4;
        // Below 4 the rows are added to the total, 4 marks the instance as partly done, and
        // anything above ends it at once with that same answer, such as 6 for an instance left
        // alone.
        if (answer < 4) total += count;
        else if (answer == 4) result = 4;
        else {
            if (global_trace() > 0) trace_line(" GSDLCI PB GSDVAC ");
            if (mode != 0) {
                // The list is rolled back into a spare area so that the reported failure stays in
                // place; a rollback that fails shows only in `fist`.
                Dbca spare{};
                oroll(glist.data(), first, &spare, 19);
                if (spare.dbcod != 0) rev().fist = 2;
            }
            return *iretco = answer, 0;
        }
    }
    // A total of 0 gives 2, even where a table had answered 4. The instance's own record is then
    // taken back, so the generate list does not name an instance from which nothing was counted.
    if (total == 0) {
        result = 2;
        if (mode != 0) {
            service()->dbcod = 0;
            oroll(glist.data(), first, service(), 19);
            if (service()->dbcod != 0) {
                rev().stst = 1;
                rev().fist = 2;
                copy_stream();
                return *iretco = 14, 0;
            }
        }
        if (global_trace() > 1) trace_line("GSDLCI RIEN A DELETER DANS " + hex19(rec().comm.cdescr + 16));
    }
    return *iretco = result, 0;
}

// The walk of the instance mode.
extern "C" int gsdcoi(const char* curins, const char* cgener, const int* glslot, const int* subslot, int* iretco,
                      size_t curins_len, size_t cgener_len) {
    // Moves from instance to instance with `gsncoi`, which passes over the component records
    // between them. The answer 6 once given is kept to the end: later instances that succeed do
    // not set it back.
    if (global_trace() > 1) trace_line("ENTREE DANS GSDCOI");
    const std::string flist = stream19(curins, curins_len), glist = stream19(cgener, cgener_len);
    state().subtract_slot = *subslot;
    int answer = 0, met = 0, number = 0, e = 0;
    gsncoi(flist.data(), &number, &e, 19);
    while (e != 610) {
        if (e != 0) {
            if (global_trace() > 0) trace_line("GSDCOI - PB LECTURE COI SUIVANTE");
            rev().stst = 1;
            copy_stream();
            answer = 14;
            break;
        }
        // An instance must begin with its own record. Any other type here means components without
        // their instance, and the command stops with report 630.
        if (identification() != "LOC_SELF") {
            rev().stst = 1;
            error("GSDCOI", 630, {"FORCE_LIST_STREAM"});
            answer = 14;
            break;
        }
        // Subtracted instances are counted too, so a list whose instances are all subtracted is
        // not taken for an empty one.
        ++met;
        char sub[4];
        gsubst(sub, 4);
        if (std::string_view(sub, 4) != "YCOI") {
            char found = ' ';
            gsfstr(&found, 1);
            if (found == 'Y') {
                int first = 0;
                int r = 0;
                gsdlci(glist.data(), glslot, &first, &r, glist.size());
                // After 0 or 2 the walk simply goes on, and after 6 it goes on with that answer
                // noted. The other answers above 2 end it.
                if (r == 6) {
                    answer = 6;
                } else if (r > 2) {
                    answer = 14;
                    break;
                }
            } else if (found != 'N') {
                copy_stream();
                answer = 14;
                break;
            } else {
                rev().next = 1;
                const int s = slot_of("IF_STRUCTURE_NOT_FOUND");
                if (slot_is(s, "NEXT_COI")) {
                    // The status goes back to 0 because the option accepts a missing structure;
                    // left nonzero, it would make `gspdel` fail the whole command.
                    rev().stst = 0;
                    answer = 6;
                } else if (slot_is(s, "NEXT_COMM")) {
                    copy_stream();
                    answer = 14;
                    break;
                } else {
                    error("GSDCOI", 2999, {"PB ORSPAR", "4", "IF_STRUCTURE_NOT_FOUND", i6(s)});
                    answer = 14;
                    break;
                }
            }
        }
        gsncoi(flist.data(), &number, &e, 19);
    }
    if (e == 610) {
        if (global_trace() > 0) trace_line(" GSDCOI - FIN DU FICHIER : PLUS DE COI");
        if (met == 0 && global_trace() > 0) trace_line(" FICHIER D ENTREE SANS COI ");
    }
    // A stream that ends before any instance was met answers 2.
    if (e == 610 && met == 0) answer = 2;
    // The failures above all leave by `break`, so the structure is released on each way out of the
    // walk.
    release_structure();
    return *iretco = answer, 0;
}

// The components of the force list's current instance judged before they are deleted: 0 some to
// delete, 2 subtracted, 4 none, 6 skip, 14 stop.
extern "C" int gspcom(const char* curins, int* number, int* endflg, int* iretco, size_t curins_len) {
    // A pass that only judges: it reads ahead through the instance's records, counts the
    // components that may go and deletes nothing. `gsscom` then reads the same records again. The
    // first record must already be in the description, since the loop judges before it reads.
    if (global_trace() > 1) {
        trace_line("ENTREE DANS GSPCOM");
        trace_line(" GSPCOM-CDESCRLOCAL =" + std::string(rec().comm.cdescr, 83));
    }
    const AtExit exit_line([iretco] {
        if (global_trace() > 0) trace_line(" GSPCOM - IRETCO = " + i11(*iretco));
    });
    const std::string flist = stream19(curins, curins_len);
    *endflg = 0;
    // The key of the instance being judged; a record with another key ends the pass.
    const std::string key = coi_key();
    bool open = false;
    int count = 0;
    for (;;) {
        char kind[4], sub[4];
        gsixft(kind, 4);
        if (std::string_view(kind, 4) == "LOCS") {
            gsubst(sub, 4);
            if (std::string_view(sub, 4) == "YCOI") return *iretco = 2, 0;
            char found = ' ';
            gsfstr(&found, 1);
            if (found == 'N') {
                rev().next = 1;
                const int s = slot_of("IF_STRUCTURE_NOT_FOUND");
                // The instance is skipped only while the status is not 2. With a 2 already set,
                // even `NEXT_COI` falls through to the stop below.
                if (slot_is(s, "NEXT_COI") && rev().stst != 2) {
                    rev().stst = 0;
                    return *iretco = 6, 0;
                }
                if (slot_is(s, "NEXT_COI") || slot_is(s, "NEXT_COMM")) {
                    rev().stst = 1;
                    copy_stream();
                    return *iretco = 14, 0;
                }
                error("GSPCOM", 2999, {"PB ORSPAR", "1", "IF_STRUCTURE_NOT_FOUND", i6(s)});
                rev().stst = 1;
                return *iretco = 14, 0;
            }
            if (found != 'Y') {
                copy_stream();
                return *iretco = 14, 0;
            }
            // From here on component records are accepted; one that comes before the instance's
            // own record is refused with report 630.
            open = true;
        } else {
            if (!open) {
                if (global_trace() > 0) trace_line(" GSPCOM : IL MANQUE UN LOCAL SELF");
                rev().stst = 1;
                error("GSPCOM", 630, {"$FORCE_LIST_STREAM"});
                return *iretco = 14, 0;
            }
            gsubst(sub, 4);
            if (std::string_view(sub, 4) != "YCOM") {
                char verdict[2];
                // A refusal makes `gscomv` set the status to 1. With `NEXT_COI` it is put back to
                // 0 below, so that skipping one instance does not fail the command.
                gscomv(verdict, 2);
                if (std::string_view(verdict, 2) == "OK") {
                    ++count;
                } else if (std::string_view(verdict, 2) == "PV") {
                    rev().next = 1;
                    const int s = slot_of("IF_DELETE_FAILS");
                    if (slot_is(s, "NEXT_COI")) {
                        rev().stst = 0;
                        return *iretco = 6, 0;
                    }
                    if (slot_is(s, "NEXT_COMM")) copy_stream();
                    else error("GSPCOM", 2999, {"PB ORSPAR", "2", "IF_DELETE_FAILS", i6(s)});
                    return *iretco = 14, 0;
                } else {
                    copy_stream();
                    return *iretco = 14, 0;
                }
            }
        }
        // Reads until there is a record of the same instance to judge; the end of the stream, an
        // error or a change of key returns from inside.
        for (;;) {
            const Read r = read(flist, true);
            *number = r.number;
            if (global_trace() > 1) trace_line(" GSPCOM - NUMERO LU =" + i11(r.number));
            if (r.e == 610) {
                if (global_trace() > 0) trace_line("GSPCOM FIN FICHIER");
                // With components counted, the end of the stream answers 0 and `endflg` stays 0:
                // `gsscom` still has to do its work and will meet the end itself. Only an instance
                // with none sets the flag here.
                if (count > 0) return *iretco = 0, 0;
                *endflg = 1;
                return *iretco = 4, 0;
            }
            if (r.e != 0) {
                if (global_trace() > 0) trace_line("GSPCOM PB RXXXX DBCOD =" + i11(r.e));
                rev().stst = 1;
                copy_stream();
                return *iretco = 14, 0;
            }
            to_cdescr(r);
            if (global_trace() > 3) {
                const char* d = rec().comm.cdescr;
                trace_line(" CRDESC=" + std::string(d, 4));
                trace_line(" ILRECL=" + i11(std::int32_t(host::load_be32(d + 4))));
                trace_line(" CXNMID=" + std::string(d + 8, 8));
                trace_line(" CXOIID=" + hex19(d + 16));
                trace_line(" COMPID=" + hex19(d + 24));
                trace_line(" CMPNAM=" + std::string(d + 32, 27));
                trace_line(" CMNAID=" + std::string(d + 59, 8));
                trace_line(" EDBTYP=" + std::string(d + 67, 8));
                trace_line(" CMPIRF=" + std::string(d + 75, 8));
            }
            // At this point the description and `number` already belong to the next instance, so
            // after an answer of 4 the caller can go on without another read.
            if (coi_key() != key) {
                if (global_trace() > 1) {
                    if (count == 0) {
                        trace_line(" GSPCOM - COI VIDE DE COMP ");
                        trace_line(" COID =" + hex19(rec().comm.cdescr + 16));
                        trace_line("COMPID =" + hex19(rec().comm.cdescr + 24));
                    }
                    trace_line(" GSPCOM - IL Y A CHANGEMENT DE COI ");
                }
                return *iretco = count > 0 ? 0 : 4, 0;
            }
            // A second own record of the same instance closes the first group if that has
            // components to delete. If it has none, the record is passed over and the reading goes
            // on.
            if (identification() == "LOC_SELF" && open) {
                if (global_trace() > 2) trace_line("GSPCOM - 2 LOC_SELF MEME COI: PASSE");
                if (count > 0) return *iretco = 0, 0;
                if (global_trace() > 2) trace_line("GSPCOM 1ER NO COMP A DLTER:CONTINUE");
                continue;
            }
            break;
        }
    }
}

// The component mode's reader: the instance whose own record has `numero` read again and each of
// its components that the subtract list leaves deleted, written to the generate list `outstr`
// (`nocorl`: the instance's own record there); 0, 4 some refused with a warning, 8 none deleted,
// 14 stop.
extern "C" int gsscom(const char* curins, const char* outstr, int* numero, int* endflg, int* nocorl, int* ier,
                      size_t curins_len, size_t outstr_len) {
    const std::string flist = stream19(curins, curins_len), glist = stream19(outstr, outstr_len);
    *endflg = 0;
    // Reading by number goes back to the instance's own record, behind which `gspcom` has already
    // read; the sequential reads that follow start from there.
    Read r = read(flist, false, *numero);
    if (r.e != 0) {
        copy_stream();
        rev().stst = 1;
        return *ier = 14, 0;
    }
    to_cdescr(r);
    // The instance's own record is kept apart, because each component read below replaces it in
    // the description.
    const std::string own(rec().comm.cdescr, 348), key = coi_key();
    bool own_written = false;
    int deleted = 0, answer = 0;
    for (;;) {
        r = read(flist, true);
        if (r.e == 610) {
            *endflg = 1;
            break;
        }
        if (r.e != 0) {
            copy_stream();
            rev().stst = 1;
            return *ier = 14, 0;
        }
        // The record is made current before its type is tested, so when the next instance begins
        // here its description is ready for `gspcom`.
        to_cdescr(r);
        if (identification() == "LOC_SELF") {
            // The caller goes on at this instance's own record.
            *numero = r.number;
            break;
        }
        if (coi_key() != key) break;
        char sub[4];
        gsubst(sub, 4);
        // A component that the subtract list names is passed over and counts neither as deleted
        // nor as refused.
        if (std::string_view(sub, 4) == "YCOM") continue;
        char verdict[4];
        gsdelt(verdict, 4);
        const std::string_view v(verdict, 4);
        if (v == "OK  ") {
            ++deleted;
            const int mode = state().list_mode;
            // The instance's own record waits for the first deletion, so an instance that loses
            // nothing leaves no record on the list, and the flag keeps it from being written
            // twice.
            if (mode != 0 && !own_written) {
                if (write_desc(glist, own.data(), nocorl) != 0) {
                    copy_stream();
                    rev().stst = 1;
                    rev().fist = 2;
                    return *ier = 14, 0;
                }
                own_written = true;
            }
            // List mode 2 adds the component's own record behind that of its instance.
            if (mode == 2 && write_desc(glist, rec().comm.cdescr) != 0) {
                copy_stream();
                rev().stst = 1;
                rev().fist = 2;
                return *ier = 14, 0;
            }
        } else if (v == "WNCO") {
            // A component refused with a warning does not stop the others; the answer 4 tells the
            // caller about it.
            answer = 4;
        } else {
            return *ier = 14, 0;
        }
    }
    // Answer 8 needs both no deletion and no refusal; with only refusals the answer is 4.
    if (deleted == 0 && answer == 0) return *ier = 8, 0;
    return *ier = answer, 0;
}

// The walk of the component mode.
extern "C" int gsdcom(const char* curins, const char* cgener, const int* glslot, const int* subslot, int* iretco,
                      size_t curins_len, size_t cgener_len) {
    const AtExit exit_line([iretco] {
        if (global_trace() > 2) trace_line(" GSDCOM - IRETCO = " + i11(*iretco));
    });
    const std::string flist = stream19(curins, curins_len), glist = stream19(cgener, cgener_len);
    state().subtract_slot = *subslot;
    // The list mode is put in the shared state, where `gsscom` reads it: 0 no list, 2 for `COMP`,
    // otherwise 1.
    state().list_mode = *glslot == 0 ? 0 : slot_is(*glslot, "COMP") ? 2 : 1;
    // The first record is read here because `gspcom` expects a current description when it is
    // called.
    Read r = read(flist, true);
    if (r.e == 610) {
        if (global_trace() > 1) trace_line("FICHIER ENTREE VIDE");
        copy_stream();
        return *iretco = 2, 0;
    }
    if (r.e != 0) {
        if (global_trace() > 0) trace_line("GSDCOM-RXXXX DBCOD =" + i11(r.e));
        copy_stream();
        rev().stst = 1;
        return *iretco = 14, 0;
    }
    to_cdescr(r);
    if (global_trace() > 1) trace_line("GSDCOM - DESCRIPTEUR-LOCAL = " + std::string(rec().comm.cdescr, 83));
    int number = r.number, answer = 0;
    for (;;) {
        // `gspcom` moves this copy while it reads ahead, and `number` stays at the instance's own
        // record, from which `gsscom` must start again. Only after an answer of 4 does `number`
        // take over the copy.
        int at = number;
        int end = 0, g = 0;
        gspcom(flist.data(), &at, &end, &g, flist.size());
        bool skip = false;
        if (g == 2) {
            if (end) break;
            skip = true;
        } else if (g == 4) {
            if (global_trace() > 1) trace_line("GSDCOM PASSAGE COI SUIVANTE: COI VIDE ");
            number = at;
            if (end) break;
            continue;
        } else if (g == 6) {
            answer = 6;
            skip = true;
        } else if (g == 14) {
            if (global_trace() > 0) trace_line("PASSAGE A LA COMMANDE SUIVANTE ");
            release_structure();
            return *iretco = 14, 0;
        } else {
            // The records just gathered are read again from the instance's own record.
            int d = 0, written = 0;
            gsscom(flist.data(), glist.data(), &number, &end, &written, &d, flist.size(), glist.size());
            if (d == 14 || end) release_structure();
            if (d == 0 || d == 4) {
                // Refusals within the instance, 4 here, are reported as 6 for the walk.
                if (d == 4) answer = 6;
                if (end) break;
                continue;
            }
            return *iretco = 14, 0;
        }
        // A subtracted or skipped instance may still have component records ahead. `gsncoi` passes
        // over them and leaves the next instance in the description, with its number in `number`.
        if (skip) {
            int e = 0;
            gsncoi(flist.data(), &number, &e, 19);
            if (e == 610) {
                if (global_trace() > 0) trace_line("GSDCOM - FIN DU FICHIER : PLUS DE COI");
                release_structure();
                break;
            }
            if (e != 0) {
                if (global_trace() > 0) trace_line("GSDCOM - PB LECTURE COI SUIVANTE");
                rev().stst = 1;
                return *iretco = 14, 0;
            }
        }
    }
    return *iretco = answer, 0;
}

}  // namespace qdb::cmd::mod

using namespace qdb::cmd;

extern "C" {

// Deletes what the current description names, a long field or a component's row, and answers with
// four characters: `OK  ` deleted, `WNCO` refused with a warning, `PGRA` failed.
int gsdelt(char* answer, size_t answer_len) {
    using namespace mod;
    // The answer starts as the failure, so a path that does not clearly succeed or warn needs no
    // answer of its own.
    std::string a = "PGRA";
    if (identification() == "LNGFIELD") {
        const std::string meth(rec().comm.cdescr + 84, 8);
        // The length is at byte 92 and the data at 94, the layout in which `gsdtlf` builds its
        // long field records. The clamp keeps the data within the 254 bytes of the field.
        const int dl = std::clamp<int>(std::int16_t(host::load_be16(rec().comm.cdescr + 92)), 0, 254);
        statement()->dbcod = 0;
        service()->dbcod = 0;
        dblfde(meth.data(), rec().comm.cdescr + 94, &dl, statement(), service(), 8, 254);
        if (statement()->dbcod != 0) {
            lf_failure(" GSDELT: ERREUR DELETE LF", service());
            copy_stream();
        } else {
            a = "OK  ";
            Dbca g{}, l{};
            dblfdm(meth.data(), rec().comm.cdescr + 94, &dl, &g, &l, 8, 254);
            // This second deletion does not affect the answer, which stays `OK  `.
            if (g.dbcod != 0) lf_failure(" GSDELT: ERREUR DELETE MAO LF", &l);
        }
    } else {
        int rank = 0, e = 0;
        const std::string name(rec().comm.cdescr + 59, 8);
        // The 8-character name at byte 59 leads to the component's entry in the structure, and the
        // view comes from that entry's `$VIEWNOM`. This differs from `gsdvac`, which takes the
        // view from a `$VD_` variable.
        if (gsfira("$COMPID", name.data(), &rank, &e, 7, 8) || e > 0) {
            error("GSDELT", 2999, {"PB SOFT GSFIRA", "1", name, i6(rank), i6(e)});
        } else {
            if (global_trace() > 2) trace_line("GSDELT - NUMERO DE POSTE =" + i11(rank));
            const std::string view = value_of("$VIEWNOM", rank, 27, &e);
            if (e != 0) {
                if (global_trace() > 0) {
                    trace_line(" PB LECTURE NOM DE VUE ");
                    trace_line(" VIEWNOM =" + view);
                }
                error("GSDELT", 2999, {"PB SOFT GSFVAL", "3", view, i6(rank), i6(e)});
            } else {
                const std::string stmt = "EXECUTE IMMEDIATE DELETE FROM " + view + " WHERE $COID   = " +
                                         hex19(rec().comm.cdescr + 16) + " AND   $COMPID = " +
                                         hex19(rec().comm.cdescr + 24) + " ; ";
                if (global_trace() > 2) {
                    trace_line(" GSDELT --->  CORDRE = ");
                    for (std::size_t at = 0; at < stmt.size(); at += 65) trace_line(stmt.substr(at, 65));
                }
                if (run(stmt, 140) == 0) {
                    a = "OK  ";
                } else if (service()->dbcod == 105) {
                    if (global_trace() > 0) trace_line("GSUPLF: WARNING COR SUR DELETE");
                    a = "WNCO";
                } else {
                    copy_stream();
                }
                // This is tested whether or not the statement worked. `dbst` goes from 0 to 2 and
                // from 4 to 3, and other values stay as they are.
                if (statement()->dberrd[0] == 1) {
                    if (rev().dbst == 0) rev().dbst = 2;
                    else if (rev().dbst == 4) rev().dbst = 3;
                }
            }
        }
    }
    if (global_trace() > 1) trace_line("GSDELT = " + a);
    // Unlike in `gsdele`, a warning does not raise the fail flag here.
    if (a == "PGRA") fail_flag();
    std::memcpy(state().gsdelt, a.data(), 4);
    host::CharOut(answer, answer_len).assign(a);
    return 0;
}

// Runs the whole command: opens the force list and the other lists, lets one of the two walks do
// the work, closes the lists, and turns the status into the final answer.
int gspdel(int* iretco) {
    using namespace mod;
    clear_pending();
    if (global_trace() > 0) trace_line("ENTREE DANS GSPDEL");
    start_status();
    // A reference, so the status that the walks and services set is the one tested at the end.
    Gscrev& r = rec().rev;
    *iretco = 0;
    // The generate list's name starts as 19 blanks, so the closing step gets a name of full width
    // even if the lists were never opened.
    std::string flist, glist(19, ' ');
    bool fopen = false;
    int glslot = 0;
    // The block runs once, and each failure leaves it by `break`, so `close_lists` is reached on
    // all paths; `fopen` tells it whether the force list was opened.
    do {
        if (!stream_variable("$FORCE_LIST_STREAM", &flist)) {
            error("GDPDEL", 715, {"$FORCE_LIST_STREAM"});
            r.stst = 1;
            break;
        }
        if (open_stream(flist, 1) != 0) {
            copy_stream();
            r.stst = 1;
            break;
        }
        fopen = true;
        const int fslot = slot_of("FORCE_LIST");
        if (fslot == 0) {
            error("GDPDEL", 2999, {"PB ORSPAR", "1", "FORCE_LIST", i6(fslot)});
            r.stst = 1;
            break;
        }
        if (!open_lists("GDPDEL", &glslot, &glist)) break;
        const int subslot = state().subtract_slot;
        if (global_trace() > 0) trace_line(" GSPDEL I4SUBS = " + i11(subslot));
        // `COMP` deletes the single components named, while any other value of the option deletes
        // whole instances.
        if (slot_is(fslot, "COMP")) {
            gsdcom(flist.data(), glist.data(), &glslot, &subslot, iretco, flist.size(), glist.size());
        } else {
            gsdcoi(flist.data(), glist.data(), &glslot, &subslot, iretco, flist.size(), glist.size());
            if (global_trace() > 0) trace_line(" GSPDEL : AP GSDCOI IRETCO = " + i11(*iretco));
        }
    } while (false);
    close_lists(glslot, glist, flist, fopen, false);
    if (global_trace() > 0) {
        trace_line(" GSPDEL  :  I4DBST = " + i11(r.dbst));
        trace_line(" GSPDEL  :  I4STST = " + i11(r.stst));
        trace_line(" GSPDEL  :  I4FIST = " + i11(r.fist));
        trace_line(" GSPDEL  :  I4NEXT = " + i11(r.next));
        int n = 0;
        for (const Dbca* d : {summary(), detail(), statement(), service()})
            trace_line(" GSPDEL  :  DBCOD N " + std::to_string(++n) + ": " + i11(d->dbcod));
    }
    // The status has the last word. If it is nonzero after the lists are closed, the answer is 14
    // and the return 1, whatever the walk answered. Otherwise the walk's own answer stands, such
    // as 2 for an empty list or 6 for instances skipped, with a return of 0.
    if (r.stst != 0) {
        *iretco = 14;
        return 1;
    }
    return 0;
}

}  // extern "C"
