// The result and execution steps of the fillet, relimit and break commands: while result symbols
// are shown the user still chooses; once none is left the command is carried out and its stacks
// reset for the next one.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/engine/panels.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

// The command code is read from the settings in Execution::run and steers every choice in execute.
// The kinds are compared with the type word of the second element: 13 takes the skin path, 24 the
// curve path, 130 the face path.
constexpr int kExecTrimAll = 11, kExecTrimEl1 = 12, kExecBreak = 21;
constexpr int kExecFilletAll = 31, kExecFilletEl1 = 32, kExecFilletNoTrim = 33;
constexpr int kExecKindSkin = 13, kExecKindCurveMark = 24, kExecKindFaceMark = 130;
constexpr int kSymbolRecordBytes = 16;

// Pops as many records as were counted at the start, so the stack that Execution::run counts is
// drained as the symbols go. A failure partway leaves the remaining records on the stack.
int remove_symbols(int* ier) {
    std::int32_t symbols = 0;
    int n = 0;
    if (read(kStacks, stacks::kSymbolStack, symbols, ier) ||
        skinf::engine::count_records(symbols, kSymbolRecordBytes, n, ier))
        return 1;
    const int model = 1;
    for (int i = 0; i < n; ++i) {
        unsigned char rec[kSymbolRecordBytes] = {};
        int empty = 0;
        if (guspop(&symbols, rec, &empty, ier)) return 1;
        // Words are numbered from 1, so a 16-byte record has words 1 to 4; word 1 is not an
        // element to erase here.
        for (int w = 2; w <= 4; ++w) {
            int e = 0;
            if (skseqr(rec, &w, &e, ier)) return 1;
            // The symbol always stands; its further elements only when recorded.
            if ((w == 2 || e != 0) && gieras(&model, &e, ier)) return 1;
        }
    }
    return 0;
}

// The highlights of the selected elements taken off.
int unhighlight_selection(int elem1, int elem2, int type2, int curve2, std::int32_t& marks, int* ier) {
    const int model = 1, off = 0;
    if (skshlt(&elem1, &off, ier)) return 1;
    if (type2 == kExecKindSkin) return skshlt(&elem2, &off, ier);
    if (type2 == kExecKindCurveMark)
        return gscici(&model, &curve2, &elem1, ier) || giihlt(&model, &curve2, &off, ier);
    // With any other kind, such as 0 for no second element, only the first element's highlight is
    // taken off.
    if (type2 != kExecKindFaceMark) return 0;
    // The list lands in the caller's marks_, so the early returns in the loop below still leave it
    // to the destructor of Execution.
    if (gsamhn(&model, &elem2, &marks, ier)) return 1;
    int n = 0;
    if (skinf::engine::count(marks, n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        unsigned char rec[12] = {};
        const int one = 1;
        int e = 0;
        if (gusrea(&marks, &i, rec, ier) || skseqr(rec, &one, &e, ier) || giihlt(&model, &e, &off, ier)) return 1;
    }
    return 0;
}

// Holds the working lists of one execution as members, so each early return in run or execute
// frees them when the object goes out of scope.
class Execution {
  public:
    explicit Execution(int* ier) : ier_(ier) {}
    ~Execution() {
        // The step's error word survives the frees.
        int ignored = 0;
        if (marks_) skgend(&marks_, &ignored);
    }
    int run();

  private:
    int execute(int command);
    int* ier_;
    OwnedList generated_, merged_, finishing_, pieces_, curves_;
    std::int32_t marks_ = 0;
};

// Carries the command out on the current selection. It stops at the first failing call and undoes
// nothing, so the stacks emptied at the end keep their contents after a failure.
int Execution::execute(int command) {
    const int model = 1;
    std::int32_t vec[2] = {}, elem1 = 0, elem2 = 0, type2 = 0, curve2 = 0, skins = 0;
    if (read(kSelection, selection::kVec1, vec[0], ier_) || read(kSelection, selection::kVec2, vec[1], ier_) ||
        read(kSelection, selection::kElem1, elem1, ier_) || read(kSelection, selection::kElem2, elem2, ier_) ||
        read(kSelection, selection::kType2, type2, ier_) || read(kSelection, selection::kCurve2, curve2, ier_) ||
        read(kStacks, stacks::kCurSkins, skins, ier_))
        return 1;
    // Each word is cleared as soon as its vector is erased, so the selection does not keep the
    // handle of an erased element.
    for (int k = 0; k < 2; ++k) {
        if (vec[k] == 0) continue;
        if (gieras(&model, &vec[k], ier_)) return 1;
        if (write(kSelection, k == 0 ? selection::kVec1 : selection::kVec2, 0, ier_)) return 1;
    }
    if (unhighlight_selection(elem1, elem2, type2, curve2, marks_, ier_)) return 1;
    // Only the fillet commands 31, 32 and 33 fill merged_ here; for 11, 12 and 21 it is still the
    // empty list made in run.
    if ((command == kExecFilletAll || command == kExecFilletEl1 || command == kExecFilletNoTrim) &&
        skgmge(generated_.handle(), &skins, merged_.handle(), ier_))
        return 1;
    if (skgrbk(generated_.handle(), pieces_.handle(), &skins, ier_)) return 1;
    if (type2 == kExecKindCurveMark || type2 == kExecKindFaceMark) {
        std::vector<int> pieces;
        if (skinf::engine::list_items(pieces_.get(), pieces, ier_)) return 1;
        for (int p : pieces)
            if (type2 == kExecKindCurveMark ? skgdmh(&model, &p, ier_) : gsdmhn(&model, &p, ier_)) return 1;
    }
    if (skgmcv(curves_.handle(), ier_)) return 1;
    std::int32_t concat = 0;
    if (read(kSettings, settings::kConcatMode, concat, ier_)) return 1;
    // Commands 12, 21 and 33 skip this call whatever the mode, and mode 2 skips it for 11, 31 and
    // 32 as well.
    if ((command == kExecTrimAll || command == kExecFilletAll || command == kExecFilletEl1) && concat != 2 &&
        skgcct(generated_.handle(), pieces_.handle(), &skins, merged_.handle(), ier_))
        return 1;
    if (skgamb(&skins, generated_.handle(), ier_) || skgamb(finishing_.handle(), generated_.handle(), ier_) ||
        skgapb(finishing_.handle(), &skins, ier_))
        return 1;
    std::vector<int> finishing;
    if (skinf::engine::list_items(finishing_.get(), finishing, ier_)) return 1;
    for (int e : finishing) {
        // The finishing of one element may fail without stopping the others.
        host::SilentErrors quiet;
        const int zero = 0, one = 1;
        int ignored = 0;
        if (skskg2(&model, &e, &zero, &one, &ignored)) guedis(&ignored, &ignored);
    }
    // The mode is read before it is overwritten with 3, so another value counts for this execution
    // only, unless it is set again.
    std::int32_t result_mode = 0;
    if (read(kSettings, settings::kResultMode, result_mode, ier_) ||
        write(kSettings, settings::kResultMode, 3, ier_))
        return 1;
    const bool keep_first = command == kExecFilletNoTrim || command == kExecTrimEl1 ||
                            ((command == kExecFilletAll || command == kExecFilletEl1 || command == kExecTrimAll) &&
                             concat == 2);
    // Three outcomes for the current skins. Command 21, or a mode other than 3, leaves the list
    // empty. In mode 3, command 12 leaves just the first element, as does 11 with concat 2.
    // Command 11 with concat 1 keeps the list as the calls above left it.
    if (result_mode != 3 || command == kExecBreak) {
        if (gusemp(&skins, ier_)) return 1;
    } else if (keep_first) {
        int at = 0;
        if (gusemp(&skins, ier_) || host::push_handle(skins, elem1, ier_, &at)) return 1;
    }
    int n = 0;
    if (skinf::engine::count(generated_.get(), n, ier_)) return 1;
    if (n > 0) {
        const int none = 0;
        if (gsdmhn(&model, &none, ier_) || skgkil(&model, generated_.handle(), ier_)) return 1;
    }
    if (curves_.get() != 0 && skgscv(curves_.handle(), ier_)) return 1;
    // The stacks are emptied, not freed, so their handles in the work area stay usable by the next
    // command. The current skins are absent because their content was settled above.
    for (int w : {stacks::kTemp, stacks::kResultStack, stacks::kOrderStack, stacks::kSymbolStack,
                  stacks::kExtrapDone, stacks::kExtrapStack}) {
        std::int32_t h = 0;
        if (read(kStacks, w, h, ier_) || gusemp(&h, ier_)) return 1;
    }
    return 0;
}

int Execution::run() {
    const int four = 4;
    if (gusini(&four, generated_.handle(), ier_) || gusini(&four, merged_.handle(), ier_) ||
        gusini(&four, finishing_.handle(), ier_))
        return 1;
    std::int32_t command = 0, skins = 0, symbols = 0;
    int n = 0;
    // The current skins are emptied before the symbols are counted, so this happens even when the
    // command is not yet carried out.
    if (read(kSettings, settings::kCommandCode, command, ier_) || read(kStacks, stacks::kCurSkins, skins, ier_) ||
        gusemp(&skins, ier_) || read(kStacks, stacks::kSymbolStack, symbols, ier_) ||
        skinf::engine::count(symbols, n, ier_))
        return 1;
    // Symbols still shown: the user chooses on, and no extrapolation is offered.
    if (n > 0) return skinf::engine::panel_available("EXTRAPOL", 0, ier_);
    if (skinf::engine::panel_available("EXTRAPOL", 1, ier_)) return 1;
    return execute(command);
}

int execute_results(int* ier) {
    Execution e(ier);
    return e.run();
}

}  // namespace

extern "C" {

int skteex() { return skinf::dialogue::debug_step(remove_symbols); }
int sktest() { return skinf::dialogue::debug_step(execute_results); }

}  // extern "C"
