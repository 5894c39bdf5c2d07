// The relimit and break computation step: the relimiting elements between the two elements from
// the engine (or the relimit mark itself), each judged against both elements, the accepted cuts
// turned into orders with a symbol each for the result stage.
#include <array>
#include <cstdint>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/severity.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/dialogue/relimit_judgement.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

constexpr int kRelimitRecordBytes = 36, kRelimitBreak = 21, kRelimitCurveMark = 24, kRelimitFaceMark = 130;

// The severity the host gives an error (its message lines are not needed here).
int relimit_severity(int code) {
    char lines[kHostMessageLines][kHostMessageWidth];
    int n = 0, severity = 0;
    guerlm(&code, lines[0], &n, &severity, kHostMessageWidth);
    return severity;
}

int compute_relimit(int* ier) {
    OwnedList codes;
    const int four = 4, model = 1;
    if (gusini(&four, codes.handle(), ier)) return 1;
    std::int32_t command = 0;
    if (read(kSettings, settings::kCommandCode, command, ier)) return 1;
    std::array<std::int32_t, 5> lists{};
    const int words[5] = {stacks::kResultStack, stacks::kOrderStack, stacks::kSymbolStack, stacks::kExtrapDone,
                          stacks::kExtrapStack};
    for (std::size_t k = 0; k < lists.size(); ++k)
        if (read(kStacks, words[k], lists[k], ier) || gusemp(&lists[k], ier)) return 1;
    const int results = lists[0], orders = lists[1], symbols = lists[2];
    std::int32_t elem1 = 0, elem2 = 0, side1 = 0, side2 = 0, type2 = 0;
    if (read(kSelection, selection::kElem1, elem1, ier) || read(kSelection, selection::kElem2, elem2, ier) ||
        read(kSelection, selection::kSide1, side1, ier) || read(kSelection, selection::kSide2, side2, ier) ||
        read(kSelection, selection::kType2, type2, ier))
        return 1;

    int kernel = 0, at = 0;
    if (type2 == kRelimitCurveMark || type2 == kRelimitFaceMark) {
        // The mark is itself the relimiting element: no kernel is asked.
        std::array<unsigned char, kRelimitRecordBytes> rec{};
        host::store_be32(rec.data(), static_cast<std::uint32_t>(elem2));
        host::store_be32(rec.data() + 4, static_cast<std::uint32_t>(side2));
        if (guspus(&results, rec.data(), &at, ier)) return 1;
    } else if (skgrcp(&elem1, &side1, &elem2, &side2, &results, &kernel)) {
        int shown = kernel;
        gueror(&shown);
        if (relimit_severity(kernel) > 2) {
            skinf::engine::hand_to_monitor(kernel);
            int number = 0, diag = 0;
            skger1(&model, &kernel, &number, &diag);
            return *ier = kernel, 1;
        }
    }

    int n = 0, order_count = 0, rejections = 0;
    if (skinf::engine::count_records(results, kRelimitRecordBytes, n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        std::array<unsigned char, kRelimitRecordBytes> rec{};
        if (gusrea(&results, &i, rec.data(), ier)) return 1;
        const int limit = static_cast<int>(host::load_be32(rec.data()));
        int v1 = 0, v2 = 0;
        if (skgcpt(&elem1, &limit, &v1, ier) || skgcpt(&elem2, &limit, &v2, ier)) return 1;
        const skinf::dialogue::RelimitJudgement j = skinf::dialogue::judge_relimit(v1, v2, i, command);
        for (int k = 0; k < j.rejections; ++k) {
            int code = skinf::dialogue::kRelimitUnusable;
            if (host::push_handle(*codes.handle(), code, ier, &at)) return 1;
        }
        rejections += j.rejections;
        if (j.unexpected) {
            *ier = 20011;
            const int two = 2, none = 0;
            guepar(ier, &two, j.verdicts.data(), &none, nullptr, &none, nullptr, " ", 1);
            if (gueror(ier)) return 1;
            continue;
        }
        for (const auto& o : j.orders) {
            if (skinf::dialogue::push_order(orders, o, ier)) return 1;
            ++order_count;
        }
    }

    if (rejections > 0) {
        int number = 0;
        if (skger1(&model, &kernel, &number, ier)) return 1;
        // The kernel's own errors, once reported, stand for the rejections.
        if (kernel == 0 && number == 0) {
            int code = skinf::dialogue::kRelimitUnusable;
            gueror(&code);
            skinf::engine::hand_to_monitor(skinf::dialogue::kRelimitUnusable);
        }
    }
    if (skinf::dialogue::show_order_symbols(symbols, order_count, ier)) return 1;
    if (order_count == 0 && rejections == 0 && kernel != 0) {
        // A warning that led to nothing is not left for the monitor; shown once already, it is
        // discarded under the cleared word.
        const int how = 8;
        kernel = 0;
        guedis(&kernel, &how);
    }
    if (kernel == 0 && rejections == 0 && skgexa(ier)) return 1;
    return 0;
}

}  // namespace

extern "C" {

int sktrcp() {
    int ier = 0;
    if (compute_relimit(&ier) == 0) return 0;
    std::int32_t command = 0;
    int ignored = 0;
    // A severe failure of a break undoes the last designation of its second element.
    if (read(kSettings, settings::kCommandCode, command, &ignored) == 0 && command == kRelimitBreak &&
        relimit_severity(ier) >= 3)
        sknsbp();
    return 0;
}

}  // extern "C"
