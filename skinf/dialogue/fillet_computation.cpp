// The fillet computation step: the fillet of the two skins through the engine, each piece judged
// by how its results end on the skins, and the accepted pieces turned into orders with a symbol
// each for the result stage.
#include <array>
#include <cstdint>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/severity.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/dialogue/piece_judgement.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;
using skinf::dialogue::EndAnalysis;
using skinf::dialogue::PieceJudgement;

// Nine big-endian words of four bytes. The list of pieces is created with this same size and
// guspop fills a FilletPiece from it, so the two must change together.
constexpr int kFilletPieceBytes = 36;

using FilletPiece = std::array<unsigned char, kFilletPieceBytes>;

// Words are numbered from 1 and w is not checked, so it must stay within 1 to 9: word 8 starts at
// byte 28.
int fillet_piece_word(const FilletPiece& p, int w) { return static_cast<int>(host::load_be32(p.data() + 4 * (w - 1))); }
void set_fillet_piece_word(FilletPiece& p, int w, int v) { host::store_be32(p.data() + 4 * (w - 1), static_cast<std::uint32_t>(v)); }

// The verdict of skin k on a piece: 3 when the piece has no result on it.
int skin_verdict_of(const FilletPiece& piece, int skin, int k, int& verdict, int* ier) {
    // Skin 1 has its result in word 2 of the piece, skin 2 in word 3.
    const int result = fillet_piece_word(piece, k + 1);
    verdict = 3;
    return result != 0 && skgcpt(&skin, &result, &verdict, ier);
}

// Runs in four stages: empty the stacks and store the radius, let the kernel make the pieces,
// judge and store each piece, then report the collected codes and make the symbols. A return of 1
// abandons the step where it stands, and entries already pushed stay on their stacks.
int compute_fillet(int* ier) {
    OwnedList codes, pieces, free_results;
    const int four = 4, pieces_size = kFilletPieceBytes;
    if (gusini(&four, codes.handle(), ier)) return 1;
    std::array<std::int32_t, 6> lists{};
    const int words[6] = {stacks::kResultStack, stacks::kOrderStack, stacks::kSymbolStack, stacks::kRadiusStack,
                          stacks::kExtrapDone, stacks::kExtrapStack};
    // Emptied first, so that a repeated computation does not add to the results of the one before.
    // The unpacking below relies on the order of words[].
    for (std::size_t k = 0; k < lists.size(); ++k)
        if (read(kStacks, words[k], lists[k], ier) || gusemp(&lists[k], ier)) return 1;
    const int results = lists[0], orders = lists[1], symbols = lists[2], radii = lists[3];
    std::int32_t command = 0, elem1 = 0, elem2 = 0, side1 = 0, side2 = 0;
    double radius = 0.0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kSelection, selection::kElem1, elem1, ier) ||
        read(kSelection, selection::kElem2, elem2, ier) || read(kSelection, selection::kSide1, side1, ier) ||
        read(kSelection, selection::kSide2, side2, ier) || read_real(kSettings, settings::kRadius, radius, ier))
        return 1;
    // The radius takes two pushes of eight bytes: the integer 1 followed by a zero word, then the
    // value as a big-endian double.
    unsigned char pair[8] = {}, value[8] = {};
    host::store_be32(pair, 1);
    host::store_be_f64(value, radius);
    int at = 0;
    if (guspus(&radii, pair, &at, ier) || guspus(&radii, value, &at, ier)) return 1;

    if (gusini(&pieces_size, pieces.handle(), ier)) return 1;
    int kernel = 0;
    // The kernel's error goes to its own variable, not to *ier, because a lesser one must not fail
    // the step and is tested again at the end.
    if (skgccp(&elem1, &side1, &elem2, &side2, pieces.handle(), free_results.handle(), &kernel)) {
        int severity = 0, a = 0, b = 0;
        guersm(&kernel, &severity, &a, &b);
        if (severity > 2) {
            skinf::engine::hand_to_monitor(kernel);
            const int model = 1;
            int number = 0, diag = 0;
            skger1(&model, &kernel, &number, &diag);
            return *ier = kernel, 1;
        }
        // A lesser error is shown and the pieces the kernel gave are judged all the same.
        int shown = kernel;
        // gueror gets a copy, so kernel keeps its code for the monitor and for the last test.
        gueror(&shown);
        skinf::engine::hand_to_monitor(kernel);
    }

    int empty = 0, order_count = 0;
    for (;;) {
        FilletPiece piece{};
        if (guspop(pieces.handle(), piece.data(), &empty, ier)) return 1;
        if (empty) break;
        int v1 = 0, v2 = 0;
        if (skin_verdict_of(piece, elem1, 1, v1, ier) || skin_verdict_of(piece, elem2, 2, v2, ier)) return 1;
        // Orders name their piece by its place on the result stack, which a dropped piece does
        // not take.
        int kept = 0;
        // Counted afresh for each piece: with two pieces stored and the third dropped, the fourth
        // is still judged as number 3.
        if (skinf::engine::count(results, kept, ier)) return 1;
        PieceJudgement j;
        const EndAnalysis analyse = [&](int end, int& code) { return skgana(piece.data(), &end, &code, ier); };
        if (skinf::dialogue::judge_piece(v1, v2, kept + 1, command, analyse, j)) return 1;
        // Codes are collected before the test for an unexpected pair, so those of a dropped piece
        // are reported too.
        for (int code : j.codes)
            if (host::push_handle(*codes.handle(), code, ier, &at)) return 1;
        if (j.unexpected) {
            *ier = skinf::dialogue::kUnexpectedPair;
            const int two = 2, none = 0;
            guepar(ier, &two, j.verdicts.data(), &none, nullptr, &none, nullptr, " ", 1);
            if (gueror(ier)) return 1;
            continue;
        }
        // The notes fill the last eight bytes of the record and must be in place before it is
        // pushed.
        set_fillet_piece_word(piece, 8, j.note[0]);
        set_fillet_piece_word(piece, 9, j.note[1]);
        // A piece may give several orders or none, so orders are counted apart from pieces. Their
        // piece number comes true only with the push that follows.
        for (const auto& o : j.orders) {
            if (skinf::dialogue::push_order(orders, o, ier)) return 1;
            ++order_count;
        }
        if (guspus(&results, piece.data(), &at, ier)) return 1;
    }

    int n = 0;
    if (skinf::engine::count(codes.get(), n, ier)) return 1;
    if (n > 0) {
        const int one = 1, zero = 0;
        // The list is counted again after these two calls, because the loop below reads exactly n
        // entries.
        if (skstri(codes.handle(), &one, &zero, ier) || skstas(codes.handle(), &one, &zero, ier) ||
            skinf::engine::count(codes.get(), n, ier))
            return 1;
        int shown = 0;
        for (int k = 1; k <= n; ++k) {
            int code = 0;
            if (host::read_handle(*codes.handle(), k, &code, ier)) return 1;
            // If skger1 gives a number other than 0, the code is cleared and passed over;
            // otherwise it is reported itself.
            if (code == skinf::dialogue::kAnalysisFailed) {
                // The kernel's own errors, once reported, stand for the failed analysis.
                const int model = 1;
                int number = 0;
                if (skger1(&model, &shown, &number, ier)) return 1;
                if (number != 0) code = 0;
            }
            if (code == 0) continue;
            gueror(&code);
            shown = skinf::engine::hand_to_monitor(code);
        }
    }
    if (skinf::dialogue::show_order_symbols(symbols, order_count, ier)) return 1;
    // A code passed over in the loop still counts in n, so it also prevents this call.
    if (kernel == 0 && n == 0 && skgexa(ier)) return 1;
    return 0;
}

}  // namespace

namespace skinf::dialogue {

int push_order(int orders, const std::array<int, 3>& order, int* ier) {
    unsigned char rec[12];
    for (std::size_t w = 0; w < 3; ++w) host::store_be32(rec + 4 * w, static_cast<std::uint32_t>(order[w]));
    int at = 0;
    return guspus(&orders, rec, &at, ier);
}

// Symbol record k belongs to order k. Its last two words stay zero, which the extrapolation step
// takes as no further element to erase. With n at 0 nothing is made.
int show_order_symbols(int symbols, int n, int* ier) {
    for (int k = 1; k <= n; ++k) {
        int symbol = 0, at = 0;
        if (skgcsy(&k, &symbol, ier)) return 1;
        unsigned char rec[16] = {};
        host::store_be32(rec, static_cast<std::uint32_t>(k));
        host::store_be32(rec + 4, static_cast<std::uint32_t>(symbol));
        if (guspus(&symbols, rec, &at, ier)) return 1;
    }
    return 0;
}

}  // namespace skinf::dialogue

extern "C" {

int sktccp() { return skinf::dialogue::debug_step(compute_fillet); }

}  // extern "C"
