// The lines of a stored document read back from the object's data.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "pdqryobj/pdqryobj.h"

namespace {

const host::Bound<int(int*)> dmqurm{"PDSQLCOR", "DMQURM"};

// The access row's answer when the data were stored without their codes.
constexpr int kNoStoredCodes = 5020;

}  // namespace

extern "C" {

int dmgrdm(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t lines_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGRDM");
    const int cls = host::dmtrace::kClass;
    dmtqry(&cls, &block);
    if (block.level > 0) dmtdebu();
    *ier = 0;
    const auto failed = [&] {
        if (block.level > 0) dmtfini(ier);
        return 1;
    };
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
    if (block.level > 0) dmtfok();
    return 0;
}

}  // extern "C"
