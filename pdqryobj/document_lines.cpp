// The lines of a stored document read back from the object's data, and shown in an edit window.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::dmqurm;

// The access row's answer when the data were stored without their codes.
constexpr int kNoStoredCodes = 5020, kConversionRefused = 928, kNoCodesStored = -2;

// The lines translated in place from the stored page code to this machine's. The last line read
// holds length characters, the rest of it blanked; the lines before it are whole, and are
// translated whole. False with ier set.
bool translate(char* lines, int count, int width, int length, int page, bool remote, std::string_view table,
               int* ier) {
    if (length <= 0) return true;
    std::vector<char> work(static_cast<std::size_t>(width));
    int here = 0, fl = 0, order = 0;
    if (orrcdp(&here, &fl, &order, ier)) return false;
    // Data of the character-code document table that came over the link in EBCDIC.
    const bool ebcdic = table == "DOC_CCD" && remote && page == host::dm::kEbcdic;
    for (int i = 0; i < count; ++i) {
        unsigned char map[256];
        if (trctab(&page, &here, map, ier, sizeof map)) return false;
        char* line = lines + std::size_t(i) * std::size_t(width);
        const int n = i + 1 == count ? std::min(length, width) : width;
        int err = 0;
        if (ebcdic ? crceas(line, work.data(), &n, &err, std::size_t(n), work.size()) != 0 || err != 0
                   : trctrc(map, line, work.data(), &n, &err, sizeof map, std::size_t(n), work.size()) != 0) {
            dberab();
            *ier = err;
            return false;
        }
        std::memcpy(line, work.data(), std::size_t(n));
        std::memset(line + n, ' ', std::size_t(width - n));
    }
    return true;
}

}  // namespace

extern "C" {

int dmgrdm(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t lines_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGRDM");
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] { return trace.failed(*ier); };
    int remote = 0;
    dmqurm(&remote);
    int length = *line_length, info[7] = {0, 0, 0, 0, 0, 0, 0};
    if (remote > 0) {
        dmrbor(coid, compid, env, table, first, maximum, &length, lines, count, info, ier, coid_len, compid_len,
               env_len, table_len, lines_len);
        if (*ier != 0) return failed();
    } else if (dmrboc(coid, compid, env, table, first, maximum, &length, lines, count, info, ier, coid_len,
                      compid_len, env_len, table_len, lines_len)) {
        return failed();
    }
    if (info[6] != 0 && info[6] != kNoStoredCodes) return *ier = info[6], failed();
    int page = info[3], fl = info[4], order = info[5];
    // Data stored without their codes are taken as written here.
    if (info[6] == kNoStoredCodes || info[0] == kNoCodesStored)
        if (orrcdp(&page, &fl, &order, ier)) return failed();
    const int reading = 1;
    int convert = 0, p2 = 0, f2 = 0, o2 = 0;
    if (orcptr(&reading, &page, &fl, &order, &convert, &p2, &f2, &o2, ier)) {
        if (*ier == 1) *ier = kConversionRefused;
        return failed();
    }
    if (convert != 0 &&
        !translate(lines, *count, std::max(*line_length, 0), length, page, remote > 0,
                   host::rtrim({table, std::min<std::size_t>(table_len, 18)}), ier))
        return failed();
    trace.ok();
    return 0;
}

// The document is read whole: into a table of 500 lines, read again into one twice as large
// while a read fills it, so that the reads of a long document stay within a few times its size.
int dmgrdo(const char* coid, const char* compid, const char* env, const char* table, const char* window, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
           std::size_t window_len) {
    *ier = 0;
    constexpr int kWidth = 80, kStep = 500;
    std::vector<char> lines;
    int capacity = 0, n = 0;
    const int first = 1, width = kWidth;
    do {
        capacity = capacity == 0 ? kStep : 2 * capacity;
        lines.assign(std::size_t(capacity) * kWidth, ' ');
        if (dmgrdm(coid, compid, env, table, &first, &capacity, &width, lines.data(), &n, ier, coid_len, compid_len,
                   env_len, table_len, lines.size()))
            return 1;
    } while (n >= capacity);
    char name[16];
    host::copy_out({window, std::min<std::size_t>(window_len, 16)}, name, sizeof name);
    if (dmwcew(name, &width, ier, sizeof name)) return 1;
    // The application data naming the document the window shows.
    unsigned char record[52] = {};
    std::memcpy(record, "QF  ", 4);
    host::store_be16(record + 4, 1005);
    host::store_be16(record + 6, 1);
    host::copy_out({coid, std::min<std::size_t>(coid_len, 8)}, reinterpret_cast<char*>(record + 8), 8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, reinterpret_cast<char*>(record + 16), 18);
    host::copy_out({env, std::min<std::size_t>(env_len, 8)}, reinterpret_cast<char*>(record + 34), 8);
    host::copy_out({compid, std::min<std::size_t>(compid_len, 8)}, reinterpret_cast<char*>(record + 42), 8);
    int stream = 0;
    const int zero = 0, size = sizeof record;
    if (dmwq2w(name, &stream, ier, sizeof name) || ggopst(&stream, ier)) return 1;
    // A structure opened here is closed again on a failure, so the window can be used again.
    if (ggep(&stream, &zero, ier) || gginad(&stream, record, &size, ier) || ggclst(&stream, ier)) {
        int state = 0, scratch = 0;
        if (ggqstv(&stream, &state, &scratch) == 0 && state == 2) ggclst(&stream, &scratch);
        return 1;
    }
    const int bytes = n * kWidth;
    if (dmwwew(name, &bytes, lines.data(), &width, ier, sizeof name, lines.size()) || dmwvwd(name, ier)) return 1;
    return 0;
}

}  // extern "C"
