// Long fields as a whole: renaming one and asking the driver for a new identification, the
// access-method data of a file long field, the unit name, and the long-field trace switch.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/long_field_ops.h"
#include "qdbfront/streams/streams.h"

namespace {

using qdb::Dbca;

using qdb::streams::dblern;
using qdb::streams::kNoDriver;

// The three trailing sizes are the lengths of accmet, adatac and adatan, in that order; the
// integers and the DBCA have none.
const host::Bound<int(const char*, const char*, const int*, char*, int*, Dbca*, size_t, size_t, size_t)> orlegd{
    "HM141", "ORLEGD"};

// Runs one driver step on the own DBCA of the whole-field entries and reports it into the two
// caller DBCAs. A driver that cannot be reached counts as a failure of the step.
template <class Step>
void whole_field(std::string_view text, std::size_t width, const char* routine, Step step, Dbca* zonerg,
                 Dbca* zonerl) {
    // This DBCA lives in the shared areas, so a step must not call another whole-field entry: that
    // would overwrite the result being built here.
    Dbca& own = qdb::streams::areas().dbcelf;
    const std::string t = qdb::fixed(text, width);
    dberin(&own, t.data(), width);
    // Only a nonzero return with no code set becomes the kNoDriver report. A code the driver set
    // itself is kept, whether the step returned zero or not.
    if (step(&own) && own.dbcod == 0) qdb::streams::report(&own, routine, kNoDriver, {"HM141"});
    dbgerr(&own, t.data(), zonerg, zonerl, width);
}

}  // namespace

extern "C" {

// The return value is 0 even when the rename fails; callers must look at the DBCAs for the
// outcome.
int dblfrn(const char* accmet, const char* adatac, const int* ldatac, const char* adatan, const int* ldatan,
           Dbca* zonerg, Dbca* zonerl, size_t accmet_len, size_t adatac_len, size_t adatan_len) {
    qdb::streams::lf_entry_trace("DBLFRN", {{accmet, "ACCMET", 'C', accmet_len}, {adatac, "ADATAC", 'C', adatac_len}, {ldatac, "LDATAC", 'I'}, {adatan, "ADATAN", 'C', adatan_len}, {ldatan, "LDATAN", 'I'}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    whole_field(
        "RENAME OF A LONG-FIELD", 254, "DBLFRN",
        [&](Dbca* own) {
            return dblern(accmet, adatac, ldatac, adatan, ldatan, own, accmet_len, adatac_len, adatan_len);
        },
        zonerg, zonerl);
    qdb::streams::lf_exit_trace("DBLFRN", zonerg, zonerl);
    return 0;
}

// Shares the path of dblfrn, with adatan and ldatan as outputs, which is why the entry trace
// leaves them out. The return value is 0 here too.
int dblfgd(const char* accmet, const char* adatac, const int* ldatac, char* adatan, int* ldatan, Dbca* zonerg,
           Dbca* zonerl, size_t accmet_len, size_t adatac_len, size_t adatan_len) {
    qdb::streams::lf_entry_trace("DBLFGD", {{accmet, "ACCMET", 'C', accmet_len}, {adatac, "ADATAC", 'C', adatac_len}, {ldatac, "LDATAC", 'I'}, {zonerg, "ZONERG", 'D'}, {zonerl, "ZONERL", 'D'}});
    whole_field(
        "GEN NEW IDENTIFICATION FOR A LONG-FIELD", 50, "DBLFGD",
        [&](Dbca* own) {
            if (orlegd(accmet, adatac, ldatac, adatan, ldatan, own, accmet_len, adatac_len, adatan_len) == 0) return 0;
            // Without an answer from the driver the new length would keep whatever the caller had
            // in it, so it is set to zero before whole_field reports the failure.
            if (own->dbcod == 0) *ldatan = 0;
            return 1;
        },
        zonerg, zonerl);
    qdb::streams::lf_exit_trace("DBLFGD", zonerg, zonerl);
    return 0;
}

// Stores the unit and turns the switch on; the first argument is ignored, and a zero unit does not
// turn the switch off.
int ortclf(const void*, const int* unit) {
    qdb::streams::areas().tracelf = 1;
    qdb::streams::areas().unitlf = *unit;
    return 0;
}

// Builds the access-method data from type and file name, then has dblfgd produce the
// identification. A length of zero in lnflid asks for a made-up file name, which comes back in
// fileid and lnflid. Only the start of type counts, so a longer word beginning with BIN passes as
// BIN.
int dbgfid(const char* type, char* fileid, int* lnflid, char* accmet, char* adatan, int* ldatan, Dbca* dbca1,
           Dbca* dbca2, size_t type_len, size_t fileid_len, size_t accmet_len, size_t adatan_len) {
    const std::string_view t(type, type_len);
    int m = 0;
    const char* bad = nullptr;
    int number = 2072;
    if (t.substr(0, 3) == "BIN") m = 3;
    else if (t.substr(0, 4) == "EDIT") m = 4;
    else bad = "TYPE";
    if (!bad && *lnflid < 0) bad = "FILELEN";
    std::string data;
    if (!bad) {
        // accmet is an output of this entry and at the same time the input of the dblfgd call
        // below, so it must be set first.
        host::CharOut(accmet, accmet_len).assign("DBLFAIX");
        // The prefix is m + 6 characters long, 9 for BIN and 10 for EDIT. The extraction of the
        // made-up name further down counts on this layout.
        data = std::string(t.substr(0, static_cast<std::size_t>(m))) + " PATH ";
        if (*lnflid == 0) {
            host::CharOut(fileid, fileid_len).clear();
        } else if (static_cast<std::size_t>(*lnflid) > fileid_len || data.size() + static_cast<std::size_t>(*lnflid) > 254) {
            bad = "FILEID";
            number = 1201;
        } else {
            data.append(fileid, static_cast<std::size_t>(*lnflid));
        }
    }
    if (bad) {
        qdb::streams::report(dbca1, "DBGFID", number, {bad});
        const int ten = 10, none = 0;
        const std::string r = qdb::fixed("DBGFID", 8);
        // The normal path fills both DBCAs through whole_field; this early return never gets
        // there, so the second one is filled here.
        dberd2(dbca2, r.data(), &ten, &none, " ", 8, 1);
        return 0;
    }
    const int len = static_cast<int>(data.size());
    // lnflid is overwritten with the resulting length below, so the request is noted while it
    // still holds the caller's value.
    const bool asked_new = *lnflid == 0;
    dblfgd(accmet, data.data(), &len, adatan, ldatan, dbca1, dbca2, accmet_len, data.size(), adatan_len);
    if (dbca1->dbcod == 0 && asked_new) {
        // The identifier the driver made up, without blanks.
        const std::size_t from = static_cast<std::size_t>(m) + 6;
        // A negative length counts as an empty answer, and an answer no longer than the prefix
        // gives an empty name and length 0.
        const std::string_view answer(adatan, static_cast<std::size_t>(*ldatan < 0 ? 0 : *ldatan));
        std::string id(answer.size() > from ? answer.substr(from) : std::string_view{});
        id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
        // For BIN, the answer "BIN PATH AB 12" loses 9 characters and the inner blank, giving
        // "AB12" and length 4. The length returned is capped at the size of fileid.
        host::CharOut(fileid, fileid_len).assign(id);
        *lnflid = static_cast<int>(std::min(id.size(), fileid_len));
    }
    return 0;
}

// Nothing is looked up: the name and number are constants, whatever the caller passed in.
int orunit(int* unit, char* name, size_t name_len) {
    host::CharOut(name, name_len).assign("SYSDA");
    *unit = 5;
    return 0;
}

}  // extern "C"
