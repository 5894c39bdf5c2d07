// The stored models or plots of a library, listed once per library key in the memory
// environment "DATMGT04" and chosen from there by their description.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/strings/trim.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"

namespace {

// Answers which models or plots a library holds and which of them carries a given description.
// dmtldb serves the list from its memory environment when the header there has the same key;
// otherwise it finds the library in the dictionary, connects to its database, reads the object
// names from the library member as a stream and stores one entry per object. dmtsdb calls dmtldb
// first, then scans the entries from the position and count it got and makes the found object's
// environment current. The header's key is written last, so a list broken off midway is not taken
// for a whole one.
const host::Bound<int(char*, int*, std::size_t)> dmcqdb{"PDSQLCOR", "DMCQDB"};
const host::Bound<int(const int*, const char*, int*, std::size_t)> dmccdb{"PDSQLCOR", "DMCCDB"};
const host::Bound<int(const int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmpre1{
    "PDSTREAM", "DMPRE1"};

constexpr int kNoLibrary = 16279, kOtherTable = 16280, kNotListed = 16281, kNoRoom = 16263, kEnvKind = 3;
// Sizes count 8-byte words: 18 for the header and 18 per entry, with room added for 100 entries at
// a time. The first request is 18 + 18 * 100 = 1818 words, the second 3618. Entry n starts at pos
// + 18 * n, so entry 1 directly follows the header.
constexpr int kUnit = 30, kHeadWords = 18, kEntryWords = 18, kStep = 100;
constexpr char kListName[] = "DATMGT04";
constexpr std::size_t kKey = 8, kDescription = 80, kDescriptor = 44;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kQualified;
using pdsql::width::kTable;

// Word w of `ensor` (8 bytes, counted from 1).
std::size_t at(int w) { return 8 * std::size_t(w - 1); }

// The module's area of tracking words, handed to the host's trace record.
int dmctra[2] = {0, 0};

int own_error(int* ier, int code) {
    *ier = host::post_error(code);
    return 1;
}

}  // namespace

extern "C" {

int dmtldb(const char* key, char* table, int* count, int* position, int* ier, std::size_t key_len,
           std::size_t table_len) {
    *ier = 0;
    host::copy_out("", table, table_len);
    char k[kKey];
    // The key is brought to exactly 8 characters, because the header comparison below and the
    // dictionary calls work on that fixed width.
    host::copy_out({key, std::min(key_len, kKey)}, k, kKey);
    const host::HostArea ensor = host::ensor();
    int kind = 0, size = 0, pos = 0, e = 0;
    if (envinq(kListName, &kind, &size, &pos, &e, 8) == 0 && e == 0) {
        // Word 1 of the header holds the key the list was built for. On a hit the count comes from
        // the second half of word 3 and the table from word 4 on, and neither the dictionary nor
        // the database is touched.
        if (ensor.text(at(pos + 1), kKey) == std::string_view(k, kKey)) {
            *count = ensor.int_at(at(pos + 3) + 4);
            *position = pos;
            host::copy_out(ensor.text(at(pos + 4), kTable), table, table_len);
            return 0;
        }
        // A list of another key is dropped here; the new one is built under the same name, so only
        // one library's list exists at a time.
        envfre(kListName, &e, 8);
    }

    // The library, and the database that holds it.
    char descriptor[kDescriptor], extra[6];
    std::string_view type = "MODEL";
    // Only the answer 3 settles the library as a MODEL; any other repeats the lookup as SHEET, and
    // there 1 or 2 means not found. The type that matched is needed again for the allocation
    // below.
    int answer = ddlib2(k, "MODEL   ", descriptor, extra, kKey, 8, kDescriptor, sizeof extra);
    if (answer != 3) {
        type = "SHEET";
        answer = ddlib2(k, "SHEET   ", descriptor, extra, kKey, 8, kDescriptor, sizeof extra);
        if (answer == 1 || answer == 2) return own_error(ier, kNoLibrary);
    }
    const std::string_view d(descriptor, kDescriptor);
    const std::size_t dot = d.find('.');
    if (d[0] != '%' || dot == std::string_view::npos) return own_error(ier, kNoLibrary);
    char database[kEnv];
    // The database name stands between the leading percent sign and the first dot: "%ABC.X" gives
    // "ABC" padded to 8. As character 0 is the percent sign, the dot is at index 1 or later and
    // dot - 1 cannot wrap; a dot at index 1 gives a blank name.
    host::copy_out(d.substr(1, std::min(dot - 1, kEnv)), database, kEnv);
    char connected[kEnv];
    if (dmcqdb(connected, ier, kEnv)) return 1;
    const bool blank = host::rtrim({database, kEnv}).empty();
    // Mode 3 when the wanted database is already the connected one, 1 when the descriptor names
    // none, 0 for a different one.
    const int mode = std::memcmp(connected, database, kEnv) == 0 ? 3 : blank ? 1 : 0;
    if (dmccdb(&mode, database, ier, kEnv)) return 1;
    const int one = 1;
    if (dmtrak(&dmctra[1], &dmctra[0], ier, &one)) return 1;

    int n = 0, capacity = 0;
    pos = 0;
    char type8[8];
    host::copy_out(type, type8, sizeof type8);
    if (gifall(type8, k, "SHR", ier, sizeof type8, kKey, 3)) return 1;
    const auto release = [&] {
        int ignored = 0;
        gifres(k, &ignored, kKey);
    };
    if (dmpope(k, &kUnit, ier, kKey)) return release(), 1;
    // Undoes the open and the allocation after a failure in the loop. Code 0 keeps the error a
    // called routine left in ier; the results of the cleanup go to a local, so they cannot
    // overwrite it.
    const auto failed = [&](int code) {
        int ignored = 0;
        dmpclo(&kUnit, &ignored);
        release();
        if (code != 0) *ier = host::post_error(code);
        return 1;
    };

    char list_table[kTable];
    std::memset(list_table, ' ', kTable);
    bool first = true;
    for (;;) {
        char name[kQualified], coid[kId], compid[kId];
        // The answer 2 ends the stream, 0 delivers one name with its identifiers, and anything
        // else is a failure already described in ier.
        const int r = dmpre1(&kUnit, name, coid, compid, ier, kQualified, kId, kId);
        if (r == 2) break;
        if (r != 0) return failed(0);
        const std::string_view q(name, kQualified);
        const std::size_t stop = q.find('.');
        if (stop == std::string_view::npos) return failed(kNoLibrary);
        const std::string_view tab = host::rtrim(q.substr(stop + 1, kTable));
        // Members of other tables are passed over without being counted. The first model or plot
        // fixes the table of the whole list, and a later one of the other table ends the build.
        if (tab != "VELKA_MODEL" && tab != "VELKA_PLOT") continue;
        if (first) {
            host::copy_out(tab, list_table, kTable);
            first = false;
        } else if (tab != host::rtrim({list_table, kTable})) {
            return failed(kOtherTable);
        }
        char description[kDescription];
        if (dmbqna(name, coid, compid, description, ier, kQualified, kId, kId, kDescription)) return failed(0);
        // Room is requested when entry 1, 101, 201 and so on arrives. The request may give a new
        // pos, so entry addresses are worked out from pos afresh for each object.
        if (++n > capacity) {
            capacity += kStep;
            size = kHeadWords + kEntryWords * capacity;
            if (envget(&kEnvKind, &size, &pos, kListName, &e, 8) || e != 0) return failed(kNoRoom);
            // An environment the host did not free or find keeps its header: until this list is
            // whole, its key names no library.
            ensor.fill(at(pos + 1), kKey, 0);
        }
        // Entry layout in words: description 0 to 9, environment 10, table 11 to 13, COID 14,
        // COMPID 15, two integers 16, a blank text 17. dmtsdb reads the same offsets, so both must
        // change together.
        const int entry = pos + kEntryWords * n;
        ensor.set_text(at(entry), kDescription, {description, kDescription});
        ensor.set_text(at(entry + 10), kEnv, q.substr(0, std::min(stop, kEnv)));
        ensor.set_text(at(entry + 11), 3 * 8, tab);
        std::memcpy(ensor.bytes().data() + at(entry + 14), coid, kId);
        std::memcpy(ensor.bytes().data() + at(entry + 15), compid, kId);
        ensor.set_int_at(at(entry + 16), 0);
        ensor.set_int_at(at(entry + 16) + 4, 0);
        ensor.set_text(at(entry + 17), 8, "");
    }
    dmpclo(&kUnit, ier);
    if (gifres(k, ier, kKey)) return 1;
    // A library with nothing to list still gets its list, so that it is not read again.
    if (pos == 0) {
        size = kHeadWords;
        if (envget(&kEnvKind, &size, &pos, kListName, &e, 8) || e != 0) return own_error(ier, kNoRoom);
    }
    // The header is completed only now, after the stream ended and the library was released; from
    // here on the next call with this key finds the list.
    ensor.set_text(at(pos), 8, kListName);
    ensor.set_text(at(pos + 1), kKey, {k, kKey});
    ensor.set_text(at(pos + 2), kEnv, {database, kEnv});
    ensor.set_int_at(at(pos + 3), 0);
    ensor.set_int_at(at(pos + 3) + 4, n);
    ensor.set_text(at(pos + 4), 3 * 8, host::rtrim({list_table, kTable}));
    *count = n;
    *position = pos;
    host::copy_out({list_table, kTable}, table, table_len);
    return 0;
}

int dmtsdb(const char* key, const char* description, char* environment, char* table, char* coid, char* compid,
           int* word, int* ier, std::size_t key_len, std::size_t description_len, std::size_t environment_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len) {
    *ier = 0;
    char wanted[kDescription];
    host::copy_out({description, std::min(description_len, kDescription)}, wanted, kDescription);
    int count = 0, pos = 0;
    if (dmtldb(key, table, &count, &pos, ier, key_len, table_len)) return 1;
    const host::HostArea ensor = host::ensor();
    for (int i = 1; i <= count; ++i) {
        const int entry = pos + kEntryWords * i;
        // Both sides are 80 characters with their padding, so the comparison is exact. When
        // several objects share a description, the first in stream order is taken.
        if (ensor.text(at(entry), kDescription) != std::string_view(wanted, kDescription)) continue;
        host::copy_out(ensor.text(at(entry + 10), kEnv), environment, environment_len);
        std::memcpy(coid, ensor.bytes().data() + at(entry + 14), std::min(coid_len, kId));
        std::memcpy(compid, ensor.bytes().data() + at(entry + 15), std::min(compid_len, kId));
        *word = ensor.int_at(at(entry + 16));
        char current[kQualified];
        // The environment is named with its blanks removed and a dot behind it, so "ABC     "
        // becomes "ABC.".
        host::copy_out(std::string(host::rtrim(ensor.text(at(entry + 10), kEnv))) + ".", current, kQualified);
        const int level = 0;
        return dmccev(&level, current, ier, kQualified) ? 1 : 0;
    }
    *ier = host::post_error(kNotListed, {std::string_view(wanted, kDescription)});
    return 1;
}

}  // extern "C"
