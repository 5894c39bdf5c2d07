// The read variants of the database function panel for the host: a function text handed on
// after its counts are checked, and the attributes of a stored object under the names the
// panel's rename lists give them.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/panel/panel.h"
#include "host/panel/renaming.h"
#include "host/strings/names.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr std::size_t kListName = 100, kRecord = 80;
using pdsql::width::kEnv;
using pdsql::width::kQualified;
using pdsql::width::kTable;
constexpr int kNoTable = 16510, kGrowth = 20;

// A dynamic table of 80-character records, given back when the routine ends.
class Records {
public:
    Records() = default;
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() {
        int e = 0;
        if (handle_ != 0) detes(&handle_, &e);
    }
    // Room for n records; what the table held stays.
    bool size(int n) {
        const int kind = -int(kRecord);
        int e = 0;
        if (altes(host::table_anchor(), &kind, &n, &index_, &handle_, &e) || e != 0) return false;
        room_ = n;
        return true;
    }
    char* data() const { return host::table_at<char>(host::table_anchor(), index_, kRecord); }
    int room() const { return room_; }

private:
    int handle_ = 0, index_ = 0, room_ = 0;
};

// The rename records of the panel; a missing list is an empty one.
bool rename_records(Records& records, int* count, int* ier) {
    char name[kListName];
    std::memset(name, ' ', sizeof name);
    const int kind = 5;
    if (dqfcii(&kind, name, name, ier, kListName, kListName)) return false;
    if (!records.size(kGrowth)) return *ier = kNoTable, false;
    const int dir = -1;
    for (;;) {
        const int room = records.room();
        if (dqfren(&dir, name, &room, count, records.data(), ier, kListName, std::size_t(room) * kRecord)) {
            if (*ier != host::panel::kNoList) return false;
            *ier = 0;
            *count = 0;
            return true;
        }
        if (*count < room) return true;
        if (!records.size(*count + kGrowth)) return *ier = kNoTable, false;
    }
}

}  // namespace

extern "C" {

int gdrft5(const char* text, const int* length, const int* count, int* ier, std::size_t text_len) {
    pdhostif::HostCall r("GDRFT5", "%GDRFT5", ier);
    r.in(*length);
    r.in(*count);
    if (*length < 0 || *count < 0) return r.refuse("ARGUMENT OUT OF RANGE", 80);
    if (dqqft5(text, length, count, ier, text_len)) return r.fail();
    return r.ok();
}

int gdrena(const char* env_arg, const char* table_arg, const char* coid, const char* compid, const int* capacity,
           const int* option, int* count1, int* count2, char* names, int* types, int* lengths, int* indicators,
           char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t names_len, std::size_t values_len) {
    pdhostif::HostCall r("GDRENA", "%GDRENA", ier);
    const pdhostif::In<kEnv> env(env_arg, env_len);
    const pdhostif::In<kTable> table(table_arg, table_len);
    r.in(env.raw());
    r.in(table.raw());
    r.in(*capacity);
    r.in(*option);
    if (*option != 1 && *option != 257 && *option != 513)
        return r.refuse("ARGUMENT OUT OF RANGE (0,1,2,256,257,258,512,513,514)", 80);
    const std::size_t width = *option >= 512 ? 512 : 256;
    if (gdienv(env.data(), ier, kEnv)) return r.fail();
    if (dqrena(env.data(), table.data(), coid, compid, capacity, option, count1, count2, names, types, lengths,
               indicators, values, ier, kEnv, kTable, coid_len, compid_len, names_len, values_len))
        return r.fail();
    r.out(*count1);
    r.out(*count2);
    if (*count1 < 0 || *count2 < 0 || *count1 + *count2 > *capacity) return r.ok();

    Records records;
    int nrec = 0;
    if (!rename_records(records, &nrec, ier)) return r.fail();
    char qualified[kQualified], owner[kEnv], master[kTable];
    if (dmbqms(env.data(), qualified, ier, kEnv, kQualified)) return r.fail();
    int err = 0;
    if (dbc2ex(qualified, owner, master, &err, kQualified, kEnv, kTable)) {
        dberab();
        *ier = host::post_error(pdhostif::kBadName, {std::string_view(qualified, kQualified)}, {err});
        return r.fail();
    }
    // Entries of the master table first, then those of the object's table.
    const std::size_t name_width = names_len, value_width = std::min(width, values_len ? values_len : width);
    if (dqstre(option, master, count1, names, types, lengths, indicators, values, &nrec, records.data(), ier, kTable,
               name_width, value_width, kRecord, 1))
        return r.fail();
    const std::size_t k = std::size_t(*count1);
    if (dqstre(option, table.data(), count2, names + k * name_width, types + k, lengths + k, indicators + k,
               values + k * width, &nrec, records.data(), ier, kTable, name_width, value_width, kRecord, 1))
        return r.fail();
    return r.ok();
}

}  // extern "C"
