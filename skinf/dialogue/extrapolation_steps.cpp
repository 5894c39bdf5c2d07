// The extrapolations of the result level: the piece of the symbol picked, or the pieces whose
// symbol number is keyed (or all of them), extrapolated and their symbols taken away.
#include <array>
#include <cstdint>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

constexpr int kNoSuchSymbol = 20005;

// The piece of symbol record i extrapolated, its symbols erased, the record removed and its order
// index appended to the pieces extrapolated.
int extrapolate_symbol(int symbols, int extrapolated, int i, const std::vector<int>& record, int* ier) {
    const int model = 1;
    if (skgex1(&record[0], ier)) return 1;
    for (std::size_t w = 1; w < 4; ++w) {
        int e = record[w];
        if ((w == 1 || e != 0) && gieras(&model, &e, ier)) return 1;
    }
    int at = 0;
    return sksost(&symbols, &i, ier) || host::push_handle(extrapolated, record[0], ier, &at);
}

int keyed_extrapolation(int* ier) {
    std::int32_t symbols = 0, extrapolated = 0;
    if (read(kStacks, stacks::kSymbolStack, symbols, ier) || read(kStacks, stacks::kExtrapStack, extrapolated, ier))
        return 1;
    int id = 0, kind = 0, keyed = 0, text_len = 0;
    const int key_len = 8, position = 1;
    double real = 0;
    char text[80];
    if (gmiqid(&key_len, "KEY_EXTR", &id, ier, 8) ||
        gmikey(&id, &position, &kind, &keyed, &real, &text_len, text, ier, sizeof text))
        return 1;
    std::vector<std::vector<int>> records;
    if (skinf::engine::stack_records(symbols, skinf::engine::kSymbolWords, records, ier)) return 1;
    if (keyed == 0) {
        // Always the first record: each extrapolation removes it.
        for (const std::vector<int>& r : records)
            if (extrapolate_symbol(symbols, extrapolated, 1, r, ier)) return 1;
        return 0;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i][0] == keyed) return extrapolate_symbol(symbols, extrapolated, int(i) + 1, records[i], ier);
    return skinf::dialogue::report(kNoSuchSymbol, ier), 1;
}

// The piece of the symbol picked extrapolated; 20005 for an element that is no symbol.
int picked_extrapolation(int* ier) {
    std::int32_t symbols = 0, extrapolated = 0;
    if (read(kStacks, stacks::kSymbolStack, symbols, ier) || read(kStacks, stacks::kExtrapStack, extrapolated, ier))
        return 1;
    const int latest = 0;
    int picked = 0, flag = 0;
    if (gmisel(&latest, &picked, &flag, ier)) return 1;
    std::vector<std::vector<int>> records;
    if (skinf::engine::stack_records(symbols, skinf::engine::kSymbolWords, records, ier)) return 1;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i][1] == picked) return extrapolate_symbol(symbols, extrapolated, int(i) + 1, records[i], ier);
    return skinf::dialogue::report(kNoSuchSymbol, ier), 1;
}

}  // namespace

extern "C" {

int sktssy() { return skinf::dialogue::debug_step(picked_extrapolation); }

int sktksy() { return skinf::dialogue::debug_step(keyed_extrapolation); }

}  // extern "C"
