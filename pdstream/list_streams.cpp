// Selections run into list streams: the objects a selection finds listed in ":CFSTR", and the
// objects of that list deleted with their structure through the force list.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdstream/pdstream.h"
#include "pdstream/statement_run.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"

namespace {

constexpr int kNoAreaListStreams = 21105, kNotDeleted = 21135, kNotSorted = 21136, kNotRunnable = 81;
constexpr std::string_view kSortFunction = "DATASTREAM_SORT";
constexpr std::size_t kCommandRoom = 4096, kSelectPrefix = 198, kListPrefix = 290, kDeleteLen = 250, kOutLen = 250;
// The sort command is made in 300 characters and bound with its first 150.
constexpr std::size_t kSortLen = 300, kSortBound = 150, kSortValue = 202, kEnvironment = 27;
// List records: behind the 42-byte head of the list area, every 96 bytes; each a 13-byte record
// prefix, then its tag, the object identifier at byte 16 behind the tag.
constexpr std::size_t kFirstRecord = 42, kRecord = 96, kTag = 13, kRecordId = kTag + 16, kIdListStreams = 8;

using pdstream::dmlabw;
using pdstream::dmlabd;
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};

constexpr std::string_view kGsSelect =
    "ASSIGN ':GSCMD' TO $GENERATE_LIST_STREAM; SET GENERATE_LIST(COI);SET EXTRACT_COMPONENTS(NO);ASSIGN ";
constexpr std::string_view kSelect =
    "ASSIGN  ':CFSTR' TO $GENERATE_LIST_STREAM; SET GENERATE_LIST(COI);SET EXTRACT_COMPONENTS(NO);";
constexpr std::string_view kDeleteListStreams =
    "ASSIGN':CFSTR'TO $FORCE_LIST_STREAM; SET      FORCE_LIST(COI);SET PROCESS_LOCKS(YES);SET GENERATE_LIST(COI);"
    "    ASSIGN':COUT'TO $GENERATE_LIST_STREAM;SET EXTRACT_COMPONENTS    (NO); SELECT";

// The commands as the front end reads them through ":INTERNA": host storage of the module.
struct Commands {
    char text[kListPrefix + kCommandRoom];
    char out[kOutLen];
};

Commands& commands() {
    static Commands* c = host::arena_new<Commands>("pdstream: no host storage for the list commands");
    return *c;
}

pdsql::ErrorPair& pair() { return pdstream::module_pair(); }

bool bind(const char* label, void* area, int length) {
    return dmlabw("DESCRIPTOR", label, area, &length, &pair(), 10, std::strlen(label), std::size_t(length)) == 0;
}

// The prefix, blank-filled to prefix_len, then the caller's command without its 2-byte length,
// in the module's command text: its length, or -1 with ier set. The stored length is bounded by
// what the caller's field holds.
int put_command(std::string_view prefix, std::size_t prefix_len, const char* command, std::size_t command_len,
                int* ier) {
    Commands& c = commands();
    std::memset(c.text, ' ', sizeof c.text);
    std::memcpy(c.text, prefix.data(), prefix.size());
    std::size_t n = 0;
    if (command_len >= 2) {
        const int stored = std::int16_t(host::load_be16(command));
        if (stored < 0) return *ier = host::post_error(pdstream::kBadName, {}, {-12}), -1;
        n = std::min({std::size_t(stored), command_len - 2, kCommandRoom});
        std::memcpy(c.text + prefix_len, command + 2, n);
    }
    return int(prefix_len + n);
}

// The list area of maximum * 100 + 142 bytes and its host handle, or nullptr with ier 21105.
// Sized in 64 bits: a count whose area overflows the host's sizes gets no area.
void* list_area(int maximum, int* handle, int* size, int* ier) {
    *handle = 0;
    const std::int64_t bytes = std::int64_t{std::max(maximum, 0)} * 100 + 142;
    if (bytes > std::numeric_limits<int>::max()) return *ier = kNoAreaListStreams, nullptr;
    *size = int(bytes);
    const int kind = -*size, one = 1;
    int index = 0, err = 0;
    if (altes(host::table_anchor(), &kind, &one, &index, handle, &err) || err != 0) {
        *handle = 0;
        return *ier = kNoAreaListStreams, nullptr;
    }
    return host::table_at(host::table_anchor(), index, std::size_t(*size));
}

// Text between apostrophes in a command: its apostrophes doubled, so that it stays one value.
std::string quoted(std::string_view v) {
    std::string q = "'";
    for (const char ch : v) {
        q += ch;
        if (ch == '\'') q += ch;
    }
    return q + "'";
}

template <class OnExecute>
int execute(int* ier, OnExecute exe_failed) {
    return pdstream::run_statement(":INTERNA", pair(), ier, exe_failed);
}

}  // namespace

extern "C" {

int dmbse1(const char* command, const int* maximum, int* handle, int* ier, std::size_t command_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBSE1");
    const int cls = host::dmtrace::kClass;
    dmtqry(&cls, &block);
    *ier = 0;
    *handle = 0;
    const int n = put_command(kSelect, kSelectPrefix, command, command_len, ier);
    if (n < 0) return 1;
    int count = 0;
    void* list = list_area(*maximum, handle, &count, ier);
    if (!list) return 1;
    if (!bind(":INTERNA", commands().text, n) || !bind(":CFSTR", list, count))
        return dmbver(&pair(), ier), 1;
    return execute(ier, [](int) { return false; });
}

int dmbde1(int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBDE1");
    const int cls = host::dmtrace::kClass;
    dmtqry(&cls, &block);
    const int entry_ier = *ier;
    *ier = 0;
    Commands& c = commands();
    std::memset(c.text, ' ', kDeleteLen);
    std::memcpy(c.text, kDeleteListStreams.data(), kDeleteListStreams.size());
    std::memcpy(c.text + kDeleteLen - 2, ";;", 2);
    std::memset(c.out, ' ', sizeof c.out);
    if (!bind(":INTERNA", c.text, int(kDeleteLen)) || !bind(":COUT", c.out, int(kOutLen)))
        return dmbver(&pair(), ier), 1;
    return execute(ier, [&](int code) {
        if (code == 715 || code == 825) {
            *ier = kNotDeleted;
            return false;
        }
        // Nothing selected is no failure, nor the code 600 of a caller that expected it.
        return code == 90 || (code == 600 && entry_ier == 110);
    });
}

int dmbsel(const char* command, const int* maximum, int* count, char* ids, int* ier, std::size_t command_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBSEL");
    const pdstream::Traced t(block);
    *ier = 0;
    *count = 0;
    std::string prefix(kGsSelect);
    prefix += quoted(std::to_string(*maximum));
    prefix.resize(kGsSelect.size() + 20, ' ');
    prefix += " TO $NB_RESULT  ;";
    const int n = put_command(prefix, kListPrefix, command, command_len, ier);
    if (n < 0) return t.exit(1, ier);
    int handle = 0, size = 0;
    const auto* list = static_cast<const unsigned char*>(list_area(*maximum, &handle, &size, ier));
    // Every end gives the area and both labels back, their own outcomes not looked at.
    const auto release = [&] {
        int err = 0;
        if (handle != 0) detes(&handle, &err);
        pdsql::ErrorPair scratch{};
        dmlabd(":INTERNA", &scratch, 8);
        dmlabd(":GSCMD", &scratch, 6);
    };
    const auto failed = [&] { return release(), t.exit(1, ier); };
    if (!list) return failed();
    if (!bind(":INTERNA", commands().text, n) || !bind(":GSCMD", const_cast<unsigned char*>(list), size))
        return dmbver(&pair(), ier), failed();
    bool cut = false, none = false;
    if (execute(ier, [&](int code) {
            // Nothing selected ends the call; a full list is read as far as it goes.
            none = code == 90;
            cut = code == 825;
            return none || cut;
        }))
        return failed();
    if (none) {
        release();
        *ier = 0;
        return t.exit(0, ier);
    }

    const int pool = 2;
    char value[kSortValue];
    int unset = 0;
    if (dmparr(&pool, "0 $SORT_RESULT", value, &unset, 14, sizeof value) == 0 && unset == 0) {
        pdsql::ErrorPair scratch{};
        dmlabd(":INTERNA", &scratch, 8);
        char current[kEnvironment];
        int err = 0;
        if (dmcqev(current, &err, sizeof current) || err != 0) {
            *ier = host::post_error(pdstream::kBadName, {}, {err ? err : 1});
            return failed();
        }
        const int stored = std::int16_t(host::load_be16(value));
        const std::string_view order(value + 2, std::size_t(std::clamp(stored, 0, int(kSortValue - 2))));
        std::string sort = "ASSIGN ':GSCMD' TO CURINSTREAM; ASSIGN " +
                           quoted(host::rtrim(std::string_view(current, sizeof current))) +
                           " TO OBJECT_NAME; ASSIGN " + quoted(order) + " TO ORDER_BY_CLAUSE; RUN " +
                           std::string(kSortFunction) + " ;;";
        sort.resize(kSortLen, ' ');
        Commands& c = commands();
        std::memcpy(c.text, sort.data(), kSortLen);
        if (!bind(":INTERNA", c.text, int(kSortBound))) return dmbver(&pair(), ier), failed();
        int code = 0;
        if (execute(ier, [&](int c) { return code = c, false; })) {
            // 81: the front end finds no function of this name that it can run; the list stays
            // unsorted and the caller is told which function is missing.
            if (code == kNotRunnable) *ier = host::post_error(kNotSorted, {kSortFunction});
            return failed();
        }
    }
    *ier = 0;

    for (std::size_t at = kFirstRecord; *count < *maximum && at + kRecord <= std::size_t(size); at += kRecord) {
        if (std::memcmp(list + at + kTag, "TRAI", 4) == 0) break;
        std::memcpy(ids + kIdListStreams * std::size_t(*count), list + at + kRecordId, kIdListStreams);
        ++*count;
    }
    release();
    *ier = 0;
    // A cut list is done all the same: the trace closes as a success.
    t.exit(0, ier);
    return cut ? 2 : 0;
}

}  // extern "C"
