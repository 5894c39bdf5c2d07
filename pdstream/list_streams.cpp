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
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdsqlcor/areas.h"
#include "pdstream/pdstream.h"
#include "pdstream/statement_run.h"

namespace {

constexpr int kNoArea = 21105, kNotDeleted = 21135;
constexpr std::size_t kCommandRoom = 4096, kSelectPrefix = 198, kDeleteLen = 250, kOutLen = 250;

const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};

constexpr std::string_view kSelect =
    "ASSIGN  ':CFSTR' TO $GENERATE_LIST_STREAM; SET GENERATE_LIST(COI);SET EXTRACT_COMPONENTS(NO);";
constexpr std::string_view kDelete =
    "ASSIGN':CFSTR'TO $FORCE_LIST_STREAM; SET      FORCE_LIST(COI);SET PROCESS_LOCKS(YES);SET GENERATE_LIST(COI);"
    "    ASSIGN':COUT'TO $GENERATE_LIST_STREAM;SET EXTRACT_COMPONENTS    (NO); SELECT";

// The commands as the front end reads them through ":INTERNA": host storage of the module.
struct Commands {
    char text[kSelectPrefix + kCommandRoom];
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
    // The command without its 2-byte length, behind the prefix; the stored length is bounded by
    // what the caller's field holds.
    Commands& c = commands();
    std::memset(c.text, ' ', sizeof c.text);
    std::memcpy(c.text, kSelect.data(), kSelect.size());
    std::size_t n = 0;
    if (command_len >= 2) {
        const int stored = std::int16_t(host::load_be16(command));
        if (stored < 0) return *ier = host::post_error(pdstream::kBadName, {}, {-12}), 1;
        n = std::min({std::size_t(stored), command_len - 2, kCommandRoom});
        std::memcpy(c.text + kSelectPrefix, command + 2, n);
    }
    // Sized in 64 bits: a count whose area overflows the host's sizes gets no area.
    const std::int64_t bytes = std::int64_t{std::max(*maximum, 0)} * 100 + 142;
    if (bytes > std::numeric_limits<int>::max()) return *ier = kNoArea, 1;
    const int count = int(bytes), kind = -count, one = 1;
    int index = 0, err = 0;
    if (altes(host::table_anchor(), &kind, &one, &index, handle, &err) || err != 0) {
        *handle = 0;
        return *ier = kNoArea, 1;
    }
    void* list = host::table_at(host::table_anchor(), index, std::size_t(count));
    if (!bind(":INTERNA", c.text, int(kSelectPrefix + n)) || !bind(":CFSTR", list, count))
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
    std::memcpy(c.text, kDelete.data(), kDelete.size());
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

}  // extern "C"
