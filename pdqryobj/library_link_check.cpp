// The link of a library detail: its map row found among those of the member, and the map's
// timestamp compared with the detail's own. A stale link is tolerated or refused as
// "$CHECK_LINK" says.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/strings/names.h"
#include "host/strings/trim.h"
#include "pdhostif/dmcinf.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/library_list.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::Buffer, pdqry::drop, pdqry::head, pdqry::label, pdqry::run;
using pdsql::ErrorPair;
const host::Bound<int(int*, int*, int*, int*, int*)> dmrdrp{"PDMODSTO", "DMRDRP"};
const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim1{"PDSQLCOR", "DMTIM1"};
const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim2{"PDSQLCOR", "DMTIM2"};
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};

constexpr int kNoMapRow = 16115, kStale = 16117, kMissingVariable = 16277;
using pdsql::width::kBadString;
constexpr int kToleratedFactor = -17851;
constexpr std::size_t kDetail = 16, kFile = 48, kLibrary = 44, kStamp = 16, kConame = 27,
                      kTable = 18, kMapFile = 80, kTimestamp = 19, kHostDate = 14;
using pdsql::width::kEnv;
using pdsql::width::kId;
// The label names are kept in 20-character fields.
constexpr std::string_view kIn = "SQLDIN              ", kOut = "SQLDOUT             ";

// What the layer reads and fills: in host storage, since it is handed the addresses.
struct WorkLibraryLinkCheck {
    alignas(8) unsigned char sqlda5[qdb::sqlda_size(1)];
    char member[kDetail];
    char coname[kConame];
    char coid[kId], compid[kId];
    host::be_i32 version;
    char file[kMapFile];
    char stamp[kTimestamp];
    host::be_i16 indicator;
};
WorkLibraryLinkCheck& workLibraryLinkCheck() {
    static WorkLibraryLinkCheck* w =
        host::arena_new<WorkLibraryLinkCheck>("pdqryobj: no host storage for the link check");
    return *w;
}

// The 14-character date-time form in a 16-character field, a blank for the hour's leading zero
// made "0" so that the two spellings of one time compare equal.
void zero_hour(char* stamp) {
    if (stamp[6] == ' ') stamp[6] = '0';
}

// "$CHECK_LINK" of the current global pool begins with "NO": a stale link is tolerated. A
// variable that is not there is the strict mode, and its pending report is dropped.
bool tolerant() {
    const int pool = 2;
    char value[2 + 254];
    int e = 0;
    if (dmparr(&pool, "0 $CHECK_LINK", value, &e, 13, sizeof value) != 0 || e != 0) {
        if (host::pending_error() == kMissingVariable) guerjo();
        return false;
    }
    const std::uint16_t n = host::load_be16(value);
    return n >= 2 && n <= sizeof value - 2 && std::memcmp(value + 2, "NO", 2) == 0;
}

// "$INCOHERENT_C_VERSION" of the current global pool set to the text.
int incoherent(std::string_view text, int* ier) {
    const int pool = 2;
    char value[2 + kDetail];
    host::store_be16(value, std::uint16_t(text.size()));
    std::memcpy(value + 2, text.data(), text.size());
    return dmparw(&pool, "0 $INCOHERENT_C_VERSION", value, ier, 23, 2 + text.size());
}

}  // namespace

extern "C" {

int dmbrlt(const char* detail, const char* file, const char* timestamp, char* ids, char* coname, int* version,
           void* dbca, int* ier, std::size_t detail_len, std::size_t file_len, std::size_t timestamp_len,
           std::size_t ids_len, std::size_t coname_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBRLT");
    pdsql::Trace t(block);
    ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    WorkLibraryLinkCheck& w = workLibraryLinkCheck();
    *ier = 0;
    host::gmacer().set_int_at(host::gm::kTextCount, 0);
    char member[kDetail], library[kFile], stamp_in[kStamp];
    host::copy_out({detail, std::min(detail_len, kDetail)}, member, kDetail);
    host::copy_out({file, std::min(file_len, kFile)}, library, kFile);
    host::copy_out({timestamp, std::min(timestamp_len, kStamp)}, stamp_in, kStamp);
    const std::string_view member_v(member, kDetail);
    t.chars(4, "DETAIL NAME", member, int(kDetail));

    int w1 = 0, w2 = 0, w3 = 0, w4 = 0, e = 0;
    dmrdrp(&w1, &w2, &w3, &w4, &e);

    const int one = 1;
    // The fixed environment, "." after its eight characters.
    char velka[kConame];
    std::memset(velka, ' ', kConame);
    std::memcpy(velka, pdhostif::dmcinf().data(), kEnv);
    velka[kEnv] = '.';
    if (dmccev(&one, velka, ier, kConame)) return t.failed(*ier), 2;

    int scratch = 0;
    const auto close = [&](ErrorPair& on) {
        run("CLOSE CURS4", on);
        run("PURGE CURS4", on);
    };
    const auto unlabel = [&] {
        drop(kIn, p);
        drop(kOut, p);
    };
    // The closing statements run on the module's own pair so that the caller's keeps the codes
    // of a failing one.
    const auto undo = [&](int result) {
        close(a.dmcer1);
        unlabel();
        dmcrev(&one, &scratch);
        return t.failed(*ier), result;
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        return undo(2);
    };
    const auto refused = [&](std::string_view text, int code) {
        *ier = host::post_error(kBadString, {text}, {code});
        return undo(1);
    };

    if (label(kIn, w.sqlda5, 60, p) || label(kOut, a.sqlda6, 280, p)) return failed();
    Buffer s(a.dmcord, pdsql::kStatementLen);
    s.put(1, "DECLARE CURS4 CURSOR FOR")
        .put(67, "SELECT S_CONAME, S_COID_REF, S_COMPID_REF,")
        .put(133, "C_VERSION_REF, C_FILE, C_TIMESTAMP")
        .put(199, "FROM &$VIEWS_MAP_LIB")
        .put(265, "WHERE C_MEMBER= ? ");
    t.chars(4, "VCORAP", a.dmcord, 400);
    if (s.run(p) == 1) return failed();
    head(a.sqlda6, 6, 0);
    if (run("DESCRIBE CURS4 INTO DESCRIPTOR :SQLDOUT ; ", p) == 1) return failed();
    std::memcpy(w.member, member, kDetail);
    w.indicator = 0;
    qdb::Sqlda& in = head(w.sqlda5, 1, 1);
    pdqry::entry(in.var[0], 452, int(kDetail), w.member, &w.indicator, "C_MEMBER");
    qdb::Sqlda& out = head(a.sqlda6, 6, 6);
    pdqry::entry(out.var[0], 452, int(kConame), w.coname, &w.indicator, "S_CONAME");
    pdqry::entry(out.var[1], 452, int(kId), w.coid, &w.indicator, "S_COID_REF");
    pdqry::entry(out.var[2], 452, int(kId), w.compid, &w.indicator, "S_COMPID_REF");
    pdqry::entry(out.var[3], 496, 4, &w.version, &w.indicator, "C_VERSION_REF");
    pdqry::entry(out.var[4], 452, int(kMapFile), w.file, &w.indicator, "C_FILE");
    pdqry::entry(out.var[5], 392, int(kTimestamp), w.stamp, &w.indicator, "C_TIMESTAMP");
    if (run("OPEN CURS4 USING DESCRIPTOR :SQLDIN", p) == 1) return failed();

    char map_stamp[kStamp], detail_stamp[kStamp];
    int fetched_version = 0, which = 0;
    while (which == 0) {
        // A null column leaves its field as set here, never as an earlier row had it.
        std::memset(w.coname, ' ', sizeof w.coname);
        std::memset(w.coid, ' ', sizeof w.coid);
        std::memset(w.compid, ' ', sizeof w.compid);
        w.version = 0;
        std::memset(w.file, ' ', sizeof w.file);
        std::memset(w.stamp, ' ', sizeof w.stamp);
        const int r = run("FETCH CURS4 USING DESCRIPTOR :SQLDOUT", p);
        if (r == 1) return failed();
        if (r == 2) {
            *ier = host::post_error(kNoMapRow, {member_v});
            return undo(1);
        }
        host::copy_out({w.coname, kConame}, coname, coname_len);
        if (ids_len >= 2 * kId) {
            std::memcpy(ids, w.coid, kId);
            std::memcpy(ids + kId, w.compid, kId);
        }
        fetched_version = w.version;
        *version = fetched_version;
        t.chars(4, "CONAME", w.coname, int(kConame));
        t.chars(4, "COID", w.coid, int(kId));
        t.chars(4, "COMPID", w.compid, int(kId));

        char hostdate[kHostDate];
        // A map timestamp that is no date keeps the conversion's code: no statement failed.
        if (dmtim1(w.stamp, hostdate, ier, kTimestamp, kHostDate)) return undo(2);
        std::memset(map_stamp, ' ', kStamp);
        std::memcpy(map_stamp, hostdate, kHostDate);
        zero_hour(map_stamp);
        std::memcpy(detail_stamp, stamp_in, kStamp);
        zero_hour(detail_stamp);
        int len = int(kMapFile), err = 0;
        if (crktas(w.file, &len, &err, kMapFile) || err != 0) return refused({w.file, kMapFile}, err);

        if (std::memcmp(w.file, library, kFile) == 0) {
            which = 1;
        } else {
            const pdqry::LibraryList& l = pdqry::library_list();
            for (int i = 1; i <= l.count && which == 0; ++i)
                if (pdqry::library_name(l, i) == std::string_view(w.file, kLibrary)) which = 2;
        }
    }

    // The map row of the library at hand, or of a library linked to it.
    if (t.level() >= 4) {
        const std::string_view line = which == 1 ? "CHECK TIMESTAMP: CASE 1" : "CHECK TIMESTAMP: CASE 2";
        dmtwco(line.data(), line.size());
    }
    t.chars(4, "MAP_LIB TIMESTAMP", map_stamp, int(kStamp));
    t.chars(4, "DETAIL  TIMESTAMP", stamp_in, int(kStamp));
    const bool current = std::memcmp(map_stamp, detail_stamp, kStamp) == 0 || w3 != 0;
    if (current) {
        *ier = 0;
        if (run("CLOSE CURS4", p) == 1 || run("PURGE CURS4", p) == 1) return failed();
        unlabel();
        if (dmcrev(&one, ier)) return t.failed(*ier), 2;
        if (tolerant()) {
            char env[kEnv], table[kTable];
            int err = 0;
            if (dbc2ex(w.coname, env, table, &err, kConame, kEnv, kTable) != 0 || err != 0) {
                *ier = host::post_error(kBadString, {std::string_view(w.file, kMapFile)}, {err});
                return t.failed(*ier), 1;
            }
            char name[82];
            std::memset(name, ' ', sizeof name);
            char created[44], transfer[1], lastmod[kTimestamp], lastmod14[kHostDate];
            int found = 0, referenced = 0;
            if (dmsobj(name, w.coid, w.compid, env, "VELKA_DETAIL      ", &found, created, &referenced, transfer,
                       lastmod, lastmod14, nullptr, ier, sizeof name, kId, kId, kEnv, kTable, sizeof created, 1,
                       kTimestamp, kHostDate))
                return t.failed(*ier), 2;
            if (referenced != fetched_version && incoherent(member_v, ier)) return t.failed(*ier), 2;
        }
        *ier = 0;
        return t.ok();
    }

    // A stale link.
    if (dmcrev(&one, ier)) return t.failed(*ier), 2;
    close(p);
    unlabel();
    if (incoherent("$C_TIMESTAMP", ier)) return t.failed(*ier), 2;
    if (tolerant()) {
        // Wraps rather than overflows: the caller reads the sign and the factor back.
        *version = std::int32_t(std::int64_t(fetched_version) * kToleratedFactor);
        *ier = 0;
        return t.ok();
    }
    char recorded[kTimestamp];
    if (dmtim2(stamp_in, recorded, ier, kHostDate, kTimestamp)) return t.failed(*ier), 2;
    *ier = host::post_error(kStale, {member_v, std::string_view(library, kLibrary), {recorded, kTimestamp},
                                     {w.stamp, kTimestamp}});
    return t.failed(*ier), 2;
}

}  // extern "C"
