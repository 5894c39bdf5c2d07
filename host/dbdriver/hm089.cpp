// HM089: statements under cursor numbers, translation for the front end, commit and rollback.
#include <algorithm>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

namespace qdb::drv {
namespace {

Slot* slot(const int* number) {
    if (!number || *number < 0 || *number >= kSlots) return nullptr;
    return &driver().slots[std::size_t(*number)];
}

int bad_number(Dbca* dbca, const int* number) {
    DbError e{-514, "26501", number ? std::to_string(*number) : "", "no such statement"};
    return refuse(dbca, e);
}

int prepare(const int* number, const char* text, Dbca* dbca) {
    Driver& d = driver();
    d.area(dbca);
    Slot* s = slot(number);
    if (!s) return bad_number(dbca, number);
    if (!d.connected()) return not_connected(dbca);
    const std::string_view t = varchar_text(text);
    const Translation& tr = translate(t, 1, d.context(t));
    if (tr.sqlcode) return refuse_translation(dbca, tr);
    DbError err;
    // The statement of an open cursor stays: its rows are still being read.
    if (s->open) {
        err = {-519, "24506", std::to_string(*number), "the cursor of the statement is open"};
        return refuse(dbca, err);
    }
    *s = Slot{};
    if (refused_on_demand(Step::Prepare, t, err)) return refuse(dbca, err);
    s->stmt = d.be->prepare(tr.sql, tr.nparams, err);
    if (!s->stmt) return refuse(dbca, err);
    s->text = t;
    s->counts = counts_rows(tr.sql);
    report_ok(dbca, d.product);
    return 0;
}

// Runs the statement under a number with the values of an input SQLDA: a cursor stays open
// (OPEN), any other statement is done (EXECUTE).
int run(const int* number, const Sqlda* da, Dbca* dbca, bool as_cursor) {
    Driver& d = driver();
    d.area(dbca);
    Slot* s = slot(number);
    if (!s || !s->stmt) return bad_number(dbca, number);
    DbError& err = d.err;  // set by whatever fails; kept to spare its making per call
    if (as_cursor && s->open) {
        err = {-502, "24502", std::to_string(*number), "cursor already open"};
        return refuse(dbca, err);
    }
    if (refused_on_demand(Step::Run, s->text, err)) return refuse(dbca, err);
    Rc rc;
    if (s->held) {
        // The row a fetch refused stays the cursor's unless the new values can be read.
        if (!read_sqlda(da, s->in_plan, d.values, d.scratch, err)) return refuse(dbca, err);
        s->held = false;
        rc = s->stmt->execute(d.values, err);
    } else {
        rc = s->stmt->execute_with(da, s->in_plan, d.values, d.scratch, err);
    }
    if (rc != Rc::Ok) return refuse(dbca, err);
    if (as_cursor) s->open = true;
    else if (s->stmt->isQuery()) s->stmt->close();
    report_done(dbca, !as_cursor && s->counts);
    return 0;
}

int end_transaction(bool commit, Dbca* dbca) {
    Driver& d = driver();
    d.area(dbca);
    if (!d.connected()) return not_connected(dbca);
    d.close_all();
    DbError err;
    if (refused_on_demand(Step::End, commit ? "COMMIT" : "ROLLBACK", err)) return refuse(dbca, err);
    Rc rc = commit ? d.be->commit(err) : d.be->rollback(err);
    if (rc != Rc::Ok) return refuse(dbca, err);
    report_ok(dbca, d.product);
    return 0;
}

// The front end's token table, read and rewritten through its own entries.
using TkNm = int(void*, int*, int*, int*);
using TkQr = int(void*, const int*, int*, int*, int*, int*);
using TkMj = int(void*, const int*, const int*, const int*, const int*, int*);
const host::Bound<TkNm> dbtknm{"QDBFRONT", "DBTKNM"};
const host::Bound<TkQr> dbtkqr{"QDBFRONT", "DBTKQR"};
const host::Bound<TkMj> ortkmj{"QDBFRONT", "ORTKMJ"};

}  // namespace

}  // namespace qdb::drv

using namespace qdb::drv;
using qdb::Dbca;
using qdb::Sqlda;

extern "C" {

int orgtcr(const int* number, int* answer) {
    Slot* s = slot(number);
    *answer = s && !s->open ? 1 : 0;
    return 0;
}

// The size of the translation of the statement in the front end's token table: a bound of the
// VARCHAR drstid writes.
int drstln(void* work, int* n, int* ier) {
    int count = 0, pos = 0;
    if (dbtknm(work, &count, &pos, ier)) return host::kFailed;
    *n = int(2 + translation_bound(std::size_t(std::max(pos, 0))));
    return host::succeed(ier);
}

// Writes the translation of STMT (a VARCHAR) as a VARCHAR into AREA and its size into N. The token
// starts of the front end's table are moved to the translated text, so that clauses found by token
// positions are found in the new text too.
int drstid(void* work, const int* mode, const char* stmt, int* n, char* area, int* ier, std::size_t stmt_len,
           std::size_t area_len) {
    Driver& d = driver();
    std::string_view text = varchar_text(stmt, stmt_len > 2 ? stmt_len - 2 : 32767);
    const Translation& tr = translate(text, *mode, d.context(text));
    // No DBCA here: the refusal goes into the area last handed over, as a fetch's does.
    if (tr.sqlcode) return refuse_translation(d.area(nullptr), tr), host::fail(ier, tr.outside ? kOutsideDialect : kRefused);
    // An area of more than one byte says its size; otherwise the caller gave what drstln announced.
    std::size_t cap = area_len > 1 ? area_len : 2 + translation_bound(text.size());
    if (tr.sql.size() + 2 > cap || tr.sql.size() > 32767) return host::fail(ier, kRefused);
    host::store_be16(area, std::uint16_t(tr.sql.size()));
    std::memcpy(area + 2, tr.sql.data(), tr.sql.size());
    *n = int(tr.sql.size() + 2);

    int count = 0, pos = 0, e = 0;
    if (!dbtknm.bindable() || dbtknm(work, &count, &pos, &e)) return host::succeed(ier);
    const std::vector<int>& from = tr.source_start;  // in the order of the text
    for (int k = 1; k <= count; ++k) {
        int start = 0, len = 0, kind = 0;
        if (dbtkqr(work, &k, &start, &len, &kind, &e)) break;
        for (auto at = std::lower_bound(from.begin(), from.end(), start - 1); at != from.end() && *at == start - 1; ++at) {
            const int j = tr.token_start[std::size_t(at - from.begin())];
            if (j < 0) continue;
            int moved = j + 1;
            ortkmj(work, &k, &moved, &len, &kind, &e);
            break;
        }
    }
    return host::succeed(ier);
}

int dbldpr(const int* number, const char* text, Dbca* dbca) { return prepare(number, text, dbca); }
int dbldpp(const int* number, const char* text, Dbca* dbca) { return prepare(number, text, dbca); }

int dblddc(const int* number, Dbca* dbca) {
    Driver& d = driver();
    d.area(dbca);
    Slot* s = slot(number);
    if (!s || !s->stmt) return bad_number(dbca, number);
    if (!s->stmt->isQuery()) {
        DbError e{-517, "07005", std::to_string(*number), "not a query"};
        return refuse(dbca, e);
    }
    s->declared = true;
    report_ok(dbca, d.product);
    return 0;
}

int dbldds(const int* number, Sqlda* da) {
    Driver& d = driver();
    Dbca* dbca = d.area(nullptr);
    Slot* s = slot(number);
    if (!s || !s->stmt) return bad_number(dbca, number);
    describe_into(s->stmt->columns(), da);
    report_ok(dbca, d.product);
    return 0;
}

int dbldop(const int* number, const Sqlda* da, Dbca* dbca) { return run(number, da, dbca, true); }
int dblduo(const int* number, Dbca* dbca) { return run(number, nullptr, dbca, true); }

int dbldfe(const int* number, Sqlda* da) {
    Driver& d = driver();
    Dbca* dbca = d.area(nullptr);
    Slot* s = slot(number);
    DbError& err = d.err;  // set by whatever fails; kept to spare its making per row
    if (!s || !s->stmt) return bad_number(dbca, number);
    if (!s->open) {
        err = {-501, "24501", std::to_string(*number), "cursor not open"};
        return refuse(dbca, err);
    }
    if (refused_on_demand(Step::Fetch, s->text, err)) return refuse(dbca, err);
    // A row the area could not take is still the cursor's: it comes again.
    bool truncated = false, refused = false;
    Rc rc;
    if (s->held) {
        refused = !write_row(*s->stmt, da, s->plan, truncated, err);
        rc = refused ? Rc::Error : Rc::Ok;
    } else {
        rc = s->stmt->fetch_into(da, s->plan, truncated, refused, err);
    }
    s->held = refused;
    if (rc == Rc::NoRow) {
        report(dbca, kNoMoreRows, nullptr, d.product);
        return 0;
    }
    if (rc == Rc::Error) return refuse(dbca, err);
    if (truncated) report(dbca, kWarning, nullptr, d.product, true);
    else d.report_ok(dbca);
    return 0;
}

int dbldcl(const int* number, Dbca* dbca) {
    Driver& d = driver();
    d.area(dbca);
    Slot* s = slot(number);
    if (!s || !s->stmt) return bad_number(dbca, number);
    if (!s->open) {
        DbError e{-501, "24501", std::to_string(*number), "cursor not open"};
        return refuse(dbca, e);
    }
    s->stmt->close();
    s->open = false;
    s->held = false;
    report_ok(dbca, d.product);
    return 0;
}

int dbldex(const int* number, const Sqlda* da, Dbca* dbca) { return run(number, da, dbca, false); }
int dbldue(const int* number, Dbca* dbca) { return run(number, nullptr, dbca, false); }
int dbldei(const char* text, Dbca* dbca) { return exec_text(varchar_text(text), dbca); }
int dbldcw(Dbca* dbca) { return end_transaction(true, dbca); }
int dbldrw(Dbca* dbca) { return end_transaction(false, dbca); }

int dbqdb(char* product, int* kind, std::size_t product_len) {
    Driver& d = driver();
    std::string name = d.be ? d.be->productName() : database_target().rfind("postgresql:", 0) == 0 ? "POSTGRESQL" : "SQLITE";
    host::CharOut(product, product_len).assign(name);
    *kind = 1;
    return 0;
}

int orstbf(const void*) { return 0; }

int hm089go(int* ier) { return host::succeed(ier); }

}  // extern "C"
