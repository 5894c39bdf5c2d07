// A plane or a skin as the second element of the commands that trim one element or none, and its
// back step.
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

constexpr int kSameSkin = 20001, kFaceOfFirst = 20014, kNotAPlane = 20026, kBadCount = 4;
constexpr int kPlane = 4, kFace = 6, kSkin = 13;

// The three face lists of a skin, freed on every path.
struct FaceLists {
    OwnedList faces, senses, third;
    int read(int skin, int* ier) {
        const int model = 1;
        return gsfisk(&model, &skin, faces.handle(), senses.handle(), third.handle(), ier);
    }
};

int select_second(int* ier) {
    std::int32_t nsel = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    const int latest = 0, model = 1;
    int element = 0, flag = 0;
    if (gmisel(&latest, &element, &flag, ier)) return 1;
    int type = 0, form = 0, code = 0;
    if (girtps(&model, &element, &type, &form, &code, ier)) return 1;
    if (code == 1 && type != kPlane) {
        if (gidelt(&model, &element, ier)) return 1;
        if (skinf::dialogue::report(kNotAPlane, ier)) return 1;
    }
    FaceLists mine, first;
    if (nsel == 1) {
        std::int32_t elem1 = 0;
        if (read(kSelection, selection::kElem1, elem1, ier)) return 1;
        if (type == kSkin) {
            if (element == elem1 && skinf::dialogue::report(kSameSkin, ier)) return 1;
            // The lists serve nothing further; the pop is kept as the selection has it.
            if (mine.read(element, ier) || first.read(elem1, ier)) return 1;
            int last = 0, empty = 0;
            if (host::pop_handle(*mine.faces.handle(), &last, &empty, ier)) return 1;
        } else if (type == kFace) {
            bool hit = false;
            if (skinf::dialogue::piece_of_first(element, type, hit, ier)) return 1;
            if (hit && skinf::dialogue::report(kFaceOfFirst, ier)) return 1;
        }
    }
    int point = 0;
    if (skinf::dialogue::pick_point(flag, point, ier)) return 1;
    if (nsel == 1) {
        // The element becomes the second of the pair: a skin is shown highlighted.
        if (girtps(&model, &element, &type, &form, ier)) return 1;
        if (type == kSkin) {
            const int on = 1;
            if (skshlt(&element, &on, ier)) return 1;
        }
    }
    return skinf::dialogue::record_selection(element, type, point, ier);
}

int unselect_second(int* ier) {
    std::int32_t type2 = 0, nsel = 0;
    if (read(kSelection, selection::kType2, type2, ier) || read(kSelection, selection::kNsel, nsel, ier)) return 1;
    if (type2 == kSkin) {
        if (nsel != 1 && nsel != 2) return skinf::dialogue::report(kBadCount, ier);
        std::int32_t element = 0;
        if (read(kSelection, nsel == 2 ? selection::kElem2 : selection::kElem1, element, ier)) return 1;
        const int off = 0;
        if (skshlt(&element, &off, ier)) return 1;
    }
    return skgnel(ier);
}

}  // namespace

extern "C" {

int sktsbp() {
    int ier = 0;
    select_second(&ier);
    return 0;
}

int sknsbp() {
    int ier = 0;
    unselect_second(&ier);
    return 0;
}

}  // extern "C"
