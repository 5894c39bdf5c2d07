// The side vector of each main element: made after its selection, taken away by the back steps,
// and reversed when the user picks it.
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

constexpr int kBadCountSideVectors = 4, kCurve = 24, kMeshSideVectors = 130;

// The side vector of the element just selected, with side sign 1.
int make_side_vector(int* ier) {
    std::int32_t nsel = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    std::int32_t elem1 = 0, pick1 = 0;
    if (read(kSelection, selection::kElem1, elem1, ier)) return 1;
    int vector = 0;
    if (nsel == 1) {
        if (read(kSelection, selection::kPick1, pick1, ier) || sksbvc(&elem1, &pick1, &vector, ier)) return 1;
    } else {
        std::int32_t type2 = 0, elem2 = 0, pick2 = 0;
        if (read(kSelection, selection::kType2, type2, ier) || read(kSelection, selection::kElem2, elem2, ier))
            return 1;
        if (type2 == kMeshSideVectors || type2 == kCurve) {
            // Towards the second element's curve chain, freed on every path.
            skinf::engine::OwnedList chain;
            const int model = 1;
            if (skgmhn(&model, &elem2, chain.handle(), ier) || sksevc(chain.handle(), &elem1, &vector, ier)) return 1;
        } else if (read(kSelection, selection::kPick2, pick2, ier) || sksbvc(&elem2, &pick2, &vector, ier)) {
            return 1;
        }
    }
    // Listed with the command's temporary elements, so that its end takes the vector away; one
    // deleted before then by a back step is passed over there.
    std::int32_t temp = 0;
    int at = 0;
    if (read(kStacks, stacks::kTemp, temp, ier) || host::push_handle(temp, vector, ier, &at)) return 1;
    const bool first = nsel == 1;
    if (write(kSelection, first ? selection::kSide1 : selection::kSide2, 1, ier)) return 1;
    return write(kSelection, first ? selection::kVec1 : selection::kVec2, vector, ier);
}

// Deletes the side vector held in a word of the selection and clears the word.
int drop_vector(int word, int* ier) {
    std::int32_t vector = 0;
    if (read(kSelection, word, vector, ier)) return 1;
    if (vector == 0) return 0;
    const int model = 1;
    if (gidelt(&model, &vector, ier)) return 1;
    return write(kSelection, word, 0, ier);
}

int drop_last_vector(int* ier) {
    std::int32_t nsel = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    return drop_vector(nsel == 1 ? selection::kVec1 : selection::kVec2, ier);
}

int drop_face_skin_vector(int* ier) {
    std::int32_t nsel = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    if (nsel != 1 && nsel != 2) return *ier = kBadCountSideVectors, 1;
    return drop_vector(nsel == 1 ? selection::kVec1 : selection::kVec2, ier);
}

// The picked side vector reversed and its sign flipped; error word 4, unreported, for an element
// that is no side vector.
int invert_vector(int* ier) {
    std::int32_t vec1 = 0, vec2 = 0;
    if (read(kSelection, selection::kVec1, vec1, ier) || read(kSelection, selection::kVec2, vec2, ier)) return 1;
    const int latest = 0;
    int picked = 0, flag = 0;
    if (gmisel(&latest, &picked, &flag, ier)) return 1;
    if (picked == 0 || (picked != vec1 && picked != vec2)) return *ier = kBadCountSideVectors, 1;
    const bool first = picked == vec1;
    const int sign_word = first ? selection::kSide1 : selection::kSide2;
    std::int32_t sign = 0;
    if (read(kSelection, sign_word, sign, ier)) return 1;
    if (sksivc(&picked, ier)) return 1;
    if (write(kSelection, sign_word, sign == 1 ? -1 : 1, ier)) return 1;
    return write(kSelection, first ? selection::kVec1 : selection::kVec2, picked, ier);
}

}  // namespace

extern "C" {

int sktcvc() { return skinf::dialogue::debug_step(make_side_vector); }
int skncvc() { return skinf::dialogue::debug_step(drop_last_vector); }
int skncsk() { return skinf::dialogue::debug_step(drop_face_skin_vector); }
int sktivc() { return skinf::dialogue::debug_step(invert_vector); }

}  // extern "C"
