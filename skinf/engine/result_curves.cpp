// The curves of a command's results, collected for the curve standards.
#include <cstdint>
#include <vector>

#include "host/endian.h"

#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

extern "C" {

// Picks the elements that give curves, then adds their curves to list; the command code chooses
// between skgcas for the fillets (31 to 33) and the kernel's chain for 11, 12 and 21. A list is
// created only when *list is 0 and there is at least one element, so *list can still be 0 on
// success.
int skgmcv(int* list, int* ier) {
    using namespace skinf::area;
    using namespace skinf::engine;
    *ier = 0;
    const auto failed = [&] { return trace(*ier, "SKGMCV;"); };
    std::int32_t kind = 0, command = 0, hres = 0, hext = 0;
    if (read(kSelection, selection::kType2, kind, ier) || read(kSettings, settings::kCommandCode, command, ier) ||
        read(kStacks, stacks::kResultStack, hres, ier) || read(kStacks, stacks::kExtrapDone, hext, ier))
        return failed();
    std::vector<std::vector<int>> results, extraps;
    if (stack_records(hres, kResultWords, results, ier) || stack_records(hext, kExtrapWords, extraps, ier))
        return failed();
    // With a skin as second element every record gives its curves, else only the extrapolated.
    std::vector<int> elements;
    if (kind == 13) {
        for (const auto& r : results) elements.push_back(r[0]);
    } else {
        // x[1] counts records from 1: a value of 3 takes results[2], and a number outside the
        // results is passed over.
        for (const auto& x : extraps)
            if (x[1] >= 1 && static_cast<std::size_t>(x[1]) <= results.size())
                elements.push_back(results[std::size_t(x[1]) - 1][0]);
    }
    if (elements.empty()) return 0;
    const int four = 4, model = 1;
    if (*list == 0 && gusini(&four, list, ier)) return failed();
    for (int e : elements) {
        if (command == 31 || command == 32 || command == 33) {
            OwnedList curves;
            const int mode = 2;
            if (skgcas(&model, &e, &mode, curves.handle(), ier) || skgapb(list, curves.handle(), ier)) return failed();
        } else if (command == 11 || command == 12 || command == 21) {
            int chain = 0, chain_error = 0;
            {
                // Silenced because a failure of this call is an accepted answer, not an error of
                // the command.
                host::SilentErrors quiet;
                gsamhn(&model, &e, &chain, &chain_error);
            }
            // An element whose chain cannot be had is skipped and the rest still go through.
            if (chain_error != 0) continue;
            // The chain is read as the kernel gave it, then released.
            int size = 0, count = 0;
            // A failure is held in code instead of returned, because the chain must still be
            // released below.
            int code = gusinf(&chain, &size, &count, ier) ? *ier : 0;
            for (int i = 1; code == 0 && i <= count; ++i) {
                unsigned char rec[host::kernel::kMeshRecordBytes];
                int at = 0;
                if (gusrea(&chain, &i, rec, ier)) code = *ier;
                else {
                    int curve = static_cast<int>(host::load_be32(rec));
                    if (guspus(list, &curve, &at, ier)) code = *ier;
                }
            }
            int released = 0;
            // The earlier error wins: a release error counts only if the reading went well.
            if (skgend(&chain, &released) && code == 0) code = released;
            if (code) return *ier = code, failed();
        }
    }
    return 0;
}

}  // extern "C"
