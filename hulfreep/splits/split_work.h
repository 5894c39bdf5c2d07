#pragma once
// What the split, its cuts and the flip share: stacks of element numbers as the modeller keeps
// them (the machine's integers), and the trace line of a failure.
#include <array>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "hulfreep/functional/neighbour_parts.h"

namespace hulfreep {

// Appends an element number to a modeller stack, creating it when its handle is 0.
inline int push_element(int* list, int element, int* ier) {
    if (*list == 0) {
        const int four = 4;
        if (gusini(&four, list, ier)) return host::kFailed;
    }
    int at = 0;
    return host::push_handle(*list, element, ier, &at);
}

// The three coordinates of a point element (the host gives them as big-endian reals).
inline int point_coordinates(const int* model, int point, double* xyz, int* ier) {
    unsigned char words[24];
    const int three = 3;
    if (girmat(model, &point, &three, words, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 3; ++k) xyz[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

// Erases an element with what it owns; a refusal is taken back and dropped.
// roll_back false leaves the object layer alone on a refusal: a failure path that deleted
// objects must not see them come back.
inline void erase_owned_quietly(const int* model, int* element, bool roll_back = true) {
    if (*element == 0) return;
    int e = 0;
    const int with_geometry = 1;
    if (conv_sh2eras(model, element, &with_geometry, &e)) {
        if (roll_back) gj0rjo();
        else forget_error(&e);
    }
    *element = 0;
}

// The current transformation, one of factor 1.0 made when there is none (made gives it then).
inline int current_transformation(const int* model, int* transformation, int* extra, int* made, int* ier) {
    if (girctr(model, transformation, extra, ier)) return host::kFailed;
    if (*transformation != 0) return host::kOk;
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int zero = 0;
    if (giwtra(model, " ", &zero, identity, transformation, ier, 1)) return host::kFailed;
    if (made) *made = *transformation;
    return host::kOk;
}

// Whether a plate's face keeps a piece on the kept side of each cutter with its sign: a plane
// that only touches the plate leaves one side empty. Every piece the trial made is erased.
int plate_keeps_both_sides(const int* model, int representation, const std::array<int, 2>& cutters,
                           const std::array<int, 2>& signs, bool* both, int* ier);

}  // namespace hulfreep
