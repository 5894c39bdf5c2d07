// New content for an existing model: the row's data-record columns read by its identifiers and
// handed to the model writer as an update with no attributes, which queues the model update and
// the handling of the previous data record.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/generic_object_writer.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdqryobj/statement_text.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdsql::dbchhx;

constexpr int kTwoRows = 16274;
constexpr std::size_t kDataTab = 27;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kName;
using pdsql::width::kPlace;
constexpr int kEntries = 5;

// The null indicator the five entries share: in host storage, since the layer is handed it.
host::be_i16& indicator() {
    static host::be_i16* i = [] {
        const host::A32 a = host::arena_alloc(sizeof(host::be_i16));
        if (a == 0) host::trap("pdqryobj: no host storage for the model content update");
        return new (host::ptr(a)) host::be_i16{};
    }();
    return *i;
}

// The select of the row's data-record columns, $COMPID named before $COID.
bool select_text(const char* table, const char* coid, const char* compid, int* ier) {
    char* buffer = pdsql::areas().dmcord;
    char coid_hex[kLiteral], compid_hex[kLiteral];
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);
    const std::string head = "DECLARE CURS1 CURSOR FOR SELECT $COMPID, C_COMPNAME_DATA,C_COMPID_DATA, C_VERSION, "
                             "C_RESPONSIBLE FROM &$VIEWS_" +
                             std::string(table, kName) + " WHERE $COMPID=" + std::string(compid_hex, kLiteral);
    pdqry::Buffer(buffer, pdsql::kStatementLen).put(1, head);
    static char var[2 + pdsql::kStatementLen];
    pdqry::Text t(var, sizeof var, ier);
    return t.open(buffer, pdsql::kStatementLen) && t.constant(" ") && t.constant(" AND $COID=") &&
           t.piece(coid_hex, kLiteral) && t.close(buffer);
}

}  // namespace

extern "C" {

int dmggum(const int* model, const char* env, const char* table, const char* coid, char* compid, void* dbca,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static int flags[4];
    static char datatab[kDataTab], dataid[kId], owner8[kId], name18[kName], place[kPlace], row[kId];
    static int nseq;
    static constexpr char kStore[8] = {'B', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    *ier = 0;
    std::fill(flags, flags + 4, 0);
    nseq = 0;
    host::pad(datatab, kDataTab);
    host::pad(dataid, kId);
    host::pad(owner8, kId);

    // Clean-up statements run on the module's second pair, so that the caller's keeps its codes;
    // an open cursor is closed first, or the purge would leave it to refuse the next declaration.
    const auto purge = [&] {
        pdqry::run_in_buffer("CLOSE CURS1", a.dmcer1);
        pdqry::run_in_buffer("PURGE CURS1", a.dmcer1);
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        purge();
        return 1;
    };
    for (const char* mode : {"S", "U", "I"})
        if (pdqry::dmgcvu(env, table, mode, ier, kEnv, kName, 1) == 1) return purge(), 1;

    if (!select_text(table, coid, compid, ier)) return dberab(), 1;
    qdb::Sqlda& d = pdqry::head(a.dmcda2, kEntries, kEntries);
    if (pdqry::dmexec(a.dmcord, &p, pdsql::kStatementLen) == 1) return failed();
    if (pdqry::label("SQDA2", a.dmcda2, int(qdb::sqlda_size(kEntries)), p)) return failed();
    if (pdqry::run_in_buffer("DESCRIBE CURS1 INTO DESCRIPTOR :SQDA2", p) == 1) return failed();
    // The fields of the fetch area have their own shapes, whatever the describe gave: a wider
    // column must not write past them. Cleared first, so that a null gives what a new row has
    // and not what an earlier fetch left.
    pdqry::ObjectFetch& o = pdqry::object_fetch();
    std::memset(o.compid, ' ', kId);
    o.compname_len = 0;
    std::memset(o.compid_data, ' ', kId);
    o.version = 0;
    std::memset(o.responsible, ' ', kId);
    indicator() = 0;
    pdqry::entry(d.var[0], 452, kId, o.compid, &indicator(), "$COMPID");
    pdqry::entry(d.var[1], 448, kName, &o.compname_len, &indicator(), "C_COMPNAME_DATA");
    pdqry::entry(d.var[2], 452, kId, o.compid_data, &indicator(), "C_COMPID_DATA");
    pdqry::entry(d.var[3], 496, 4, &o.version, &indicator(), "C_VERSION");
    pdqry::entry(d.var[4], 452, kId, o.responsible, &indicator(), "C_RESPONSIBLE");
    if (pdqry::run_in_buffer("OPEN CURS1", p) == 1) return failed();
    constexpr std::string_view kFetch = "FETCH CURS1 USING DESCRIPTOR :SQDA2";
    int r = pdqry::run_in_buffer(kFetch, p);
    if (r == 1) return failed();
    if (r == 2) {
        dberab();
        purge();
        // Nothing is queued: a context an earlier write left must not run as this one's.
        int e = 0;
        envfre(pdqry::kWriteContextName, &e, 8);
        *ier = 0;
        return 0;
    }
    const pdqry::ObjectFetch first = o;
    r = pdqry::run_in_buffer(kFetch, p);
    if (r == 1) return failed();
    if (r == 0) return *ier = host::post_error(kTwoRows), purge(), 1;
    // What the first fetch gave, not the second.
    o = first;

    std::memcpy(compid, o.compid, kId);
    std::memcpy(dataid, o.compid_data, kId);
    nseq = o.version;
    std::memcpy(owner8, o.responsible, kId);
    const int len = std::clamp<int>(o.compname_len, 0, int(kName));
    host::pad(name18, kName);
    std::memcpy(name18, o.compname, std::size_t(len));
    std::memcpy(datatab, env, kEnv);
    datatab[kEnv] = '.';
    std::memcpy(datatab + kEnv + 1, name18, kName);
    host::pad(place, kPlace);
    std::memcpy(place, name18, kName);
    if (pdqry::run_in_buffer("CLOSE CURS1", p) == 1) return failed();

    // The writer may write the identifier back; the caller's stays as given.
    std::memcpy(row, coid, kId);
    static constexpr int kZeros[3] = {0, 0, 0};
    static constexpr char kNoText[8] = {};
    static constexpr int kNone = 0;
    static char unread_names[kName], unread_values[512], unread_table[kName];
    if (dmgiwm("WRTMODEL", model, kZeros, kNoText, &kNone, &kNone, unread_names, unread_values, env, unread_table,
               table, kStore, place, flags, datatab, dataid, &nseq, owner8, row, compid, ier, 8,
               8, kName, 512, kEnv, kName, kName, 8, kPlace, kDataTab, kId, kId, kId, kId))
        return purge(), 1;
    if (pdqry::run_in_buffer("PURGE CURS1", p) == 1) {
        // The call fails: the update it queued must not run as if it had been prepared.
        int e = 0;
        envfre(pdqry::kWriteContextName, &e, 8);
        return failed();
    }
    return 0;
}

}  // extern "C"
