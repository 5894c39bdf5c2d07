// The back steps of the computation and of an extrapolation: the computed pieces and their
// symbols taken away, or the pieces the last extrapolation added, with its symbol shown again.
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
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

constexpr int kBreak = 21, kMesh = 130;

int word_of(const void* record, int index, int* ier) {
    int v = 0;
    skseqr(record, &index, &v, ier);
    return v;
}

// Takes back the pieces of the last extrapolation and shows its symbol again.
int undo_extrapolation(int* ier) {
    std::int32_t done = 0, order = 0, results = 0, symbols = 0;
    if (read(kStacks, stacks::kExtrapDone, done, ier) || read(kStacks, stacks::kExtrapStack, order, ier) ||
        read(kStacks, stacks::kResultStack, results, ier) || read(kStacks, stacks::kSymbolStack, symbols, ier))
        return 1;
    // Each stack is popped into, read into or pushed from a buffer of its record size.
    int c = 0, n = 0;
    if (skinf::engine::count_records(done, 16, c, ier) || skinf::engine::count_records(order, 4, n, ier) ||
        skinf::engine::count_records(results, 36, n, ier) || skinf::engine::count_records(symbols, 16, n, ier))
        return 1;
    if (c == 0) return 0;
    int k = 0, empty = 0;
    if (host::pop_handle(order, &k, &empty, ier)) return 1;
    int removed = 0;
    for (int i = 1; i <= c; ++i) {
        std::array<unsigned char, 16> rec{};
        const int at = i - removed;
        if (gusrea(&done, &at, rec.data(), ier)) return 1;
        if (word_of(rec.data(), 1, ier) != k) continue;
        std::array<unsigned char, 36> piece{};
        const int from = word_of(rec.data(), 2, ier) - removed;
        if (gusrea(&results, &from, piece.data(), ier) || skgdbl(piece.data(), ier) ||
            sksost(&results, &from, ier) || sksost(&done, &at, ier))
            return 1;
        if (removed++ == 0) {
            int symbol = 0;
            if (skgcsy(&k, &symbol, ier)) return 1;
            std::array<unsigned char, 16> entry{};
            for (auto [w, v] : {std::pair{1, k}, {2, symbol}}) skseqw(entry.data(), &w, &v, ier);
            int pos = 0;
            if (guspus(&symbols, entry.data(), &pos, ier)) return 1;
        }
    }
    return 0;
}

// Takes back what the computation made: its pieces, their symbols and orders.
int undo_computation(int* ier) {
    const int on = 1;
    if (hmkavl("EXTRAPOL", &on, ier, 8)) return 1;
    std::int32_t results = 0, symbols = 0, orders = 0;
    if (read(kStacks, stacks::kResultStack, results, ier) || read(kStacks, stacks::kSymbolStack, symbols, ier) ||
        read(kStacks, stacks::kOrderStack, orders, ier))
        return 1;
    int n = 0;
    if (skinf::engine::count_records(results, 36, n, ier)) return 1;
    if (n == 0) return 0;
    for (int i = 1; i <= n; ++i) {
        std::array<unsigned char, 36> piece{};
        if (gusrea(&results, &i, piece.data(), ier) || skgdbl(piece.data(), ier)) return 1;
    }
    if (gusemp(&results, ier)) return 1;
    int s = 0;
    if (skinf::engine::count_records(symbols, 16, s, ier)) return 1;
    const int model = 1;
    for (int i = 1; i <= s; ++i) {
        std::array<unsigned char, 16> rec{};
        if (gusrea(&symbols, &i, rec.data(), ier)) return 1;
        for (int w = 2; w <= 4; ++w) {
            const int e = word_of(rec.data(), w, ier);
            if (e != 0 && gieras(&model, &e, ier)) return 1;
        }
    }
    if (gusemp(&symbols, ier) || gusemp(&orders, ier)) return 1;
    std::int32_t command = 0, type2 = 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kSelection, selection::kType2, type2, ier))
        return 1;
    if (command == kBreak && type2 != kMesh) sknsbp();
    return 0;
}

}  // namespace

extern "C" {

int sknext() { return skinf::dialogue::debug_step(undo_extrapolation); }
int skncpt() { return skinf::dialogue::debug_step(undo_computation); }

}  // extern "C"
