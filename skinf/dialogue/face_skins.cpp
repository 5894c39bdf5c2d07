// A main element built from faces: the first piece makes the skin, the next ones go into it or out
// again, the last step closes the build; with the back steps of the first and the next pieces.
#include <array>
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::dialogue::report;
using skinf::engine::OwnedList;

constexpr int kFaceOfFirstElement = 20014, kPickMadeSurface = 20026, kFaceSkinBadCount = 4;
constexpr int kFaceType = 6, kSurfaceType = 5, kSkinType = 13, kSurfaceElementType = 36;
// Room of the face array handed to gcwski.
constexpr int kFaceArrayRoom = 4;

int push_to(int list, int value, int* ier) {
    int at = 0;
    return host::push_handle(list, value, ier, &at);
}
int read_stack(int word, int& handle, int* ier) {
    std::int32_t h = 0;
    if (read(kStacks, word, h, ier)) return 1;
    handle = h;
    return 0;
}

// The show flag of a type's model standard "MASK".
int mask_shown(int type, int& shown, int* ier) {
    const int model = 1;
    int first = 0;
    return giustv(&model, &type, "MASK            ", &first, &shown, ier, 16);
}

// The skin of the faces of a surface: new faces (listed in htemp and hradshown) in an array of four,
// the skin made of them. More faces than the array holds are refused with the internal error.
int skin_of_surface(int surface, int temp, int shown, int& skin, int* ier) {
    const int model = 1;
    OwnedList faces;
    if (gsfcsf(&model, &surface, faces.handle(), ier)) return 1;
    int count = 0;
    if (skinf::engine::count_records(faces.get(), 4, count, ier)) return 1;
    if (count < 1 || count > kFaceArrayRoom) {
        // The faces are dropped again: nothing of the surface is kept.
        skgkil(&model, faces.handle(), ier);
        return report(kFaceSkinBadCount, ier), 1;
    }
    std::array<int, kFaceArrayRoom> array{};
    for (int i = 0; i < count; ++i) {
        int empty = 0;
        if (host::pop_handle(*faces.handle(), &array[std::size_t(i)], &empty, ier)) return 1;
        if (push_to(temp, array[std::size_t(i)], ier) || push_to(shown, array[std::size_t(i)], ier)) return 1;
    }
    const std::array<int, 8> work{};
    const int one = 1;
    return gcwski(&model, &count, array.data(), work.data(), &one, &skin, ier);
}

// The pick of a face step: the element, its pick flag, type and whether the pick made it. A surface
// the pick made is deleted and refused.
struct FacePick {
    int element = 0, flag = 0, type = 0, code = 0;
    int read(int* ier) {
        const int latest = 0, model = 1;
        int form = 0;
        if (gmisel(&latest, &element, &flag, ier)) return 1;
        if (girtps(&model, &element, &type, &form, &code, ier)) return 1;
        if (code == 1 && type == kSurfaceType) {
            if (gidelt(&model, &element, ier)) return 1;
            return report(kPickMadeSurface, ier), 1;
        }
        return 0;
    }
};

int first_piece(int* ier) {
    const int model = 1, none = 0, off = 0, on = 1;
    int temp = 0, shown = 0, built = 0;
    if (gsdmhn(&model, &none, ier) || read_stack(stacks::kRadShown, shown, ier) || gusemp(&shown, ier) ||
        read_stack(stacks::kTemp, temp, ier) || read_stack(stacks::kSelFaces, built, ier))
        return 1;
    FacePick pick;
    if (pick.read(ier)) return 1;
    std::int32_t nsel = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    // A new first element starts a new build.
    if (nsel != 1 && gusemp(&built, ier)) return 1;
    int skin = 0;
    // The skin made here is deleted on the way out until it is listed for the clean-up.
    skinf::engine::DroppedElement unlisted(&gidelt);
    if (pick.type == kSurfaceElementType) {
        if (giihlt(&model, &pick.element, &off, ier)) return 1;
        const int failed = skgfsu(&pick.element, &skin, ier);
        unlisted.elem = skin;
        if (failed || write(kSelection, selection::kSrcSurf, pick.element, ier) || push_to(temp, skin, ier)) return 1;
        unlisted.elem = 0;
        if (push_to(shown, skin, ier)) return 1;
    }
    if (pick.type == kFaceType && nsel == 1) {
        bool hit = false;
        if (skinf::dialogue::piece_of_first(pick.element, pick.type, hit, ier)) return 1;
        if (hit && report(kFaceOfFirstElement, ier)) return 1;
    }
    int point = 0;
    if (skinf::dialogue::pick_point(pick.flag, point, ier)) return 1;
    if (pick.type == kFaceType || pick.type == kSurfaceType) {
        if (pick.type == kFaceType) {
            const std::array<int, 8> work{};
            const int one = 1;
            if (gcwski(&model, &one, &pick.element, work.data(), &one, &skin, ier)) return 1;
        } else if (skin_of_surface(pick.element, temp, shown, skin, ier)) {
            return 1;
        }
        unlisted.elem = skin;
        if (giitns(&model, &skin, &on, ier) || push_to(temp, skin, ier)) return 1;
        unlisted.elem = 0;
        if (push_to(shown, skin, ier)) return 1;
    }
    if (skinf::dialogue::record_selection(skin, kSkinType, point, ier, 1)) return 1;
    if (pick.type == kSurfaceType && skstsf(&model, &pick.element, ier)) return 1;
    return skin != 0 && skshlt(&skin, &on, ier);
}

int next_piece(int* ier) {
    const int model = 1;
    int show = 0, temp = 0, shown = 0;
    if (mask_shown(kSkinType, show, ier) || read_stack(stacks::kTemp, temp, ier) ||
        read_stack(stacks::kRadShown, shown, ier) || gusemp(&shown, ier))
        return 1;
    FacePick pick;
    if (pick.read(ier)) return 1;
    std::int32_t nsel = 0, skin = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    int piece = 0;
    // A piece skin made here is erased on every way out.
    skinf::engine::DroppedElement made(&gieras);
    if (pick.type == kSurfaceElementType) {
        if (write(kSelection, selection::kSrcSurf, pick.element, ier)) return 1;
        const int failed = skgfsu(&pick.element, &piece, ier);
        made.elem = piece;
        if (failed) return 1;
    } else {
        if (write(kSelection, selection::kSrcSurf, 0, ier)) return 1;
        if (nsel == 2) {
            bool hit = false;
            if (skinf::dialogue::piece_of_first(pick.element, pick.type, hit, ier)) return 1;
            if (hit && report(kFaceOfFirstElement, ier)) return 1;
        }
    }
    if (read(kSelection, nsel == 1 ? selection::kElem1 : selection::kElem2, skin, ier)) return 1;
    if (pick.type == kSurfaceType) {
        if (skstsf(&model, &pick.element, ier) || skin_of_surface(pick.element, temp, shown, piece, ier)) return 1;
        made.elem = piece;
    }
    const int toggled = pick.type == kSurfaceElementType || pick.type == kSurfaceType ? piece : pick.element;
    int result = 0, current = skin;
    OwnedList out;
    if (gsfmsk(&model, &current, &toggled, &result, out.handle(), ier)) return 1;
    const int on_off = result == 3 ? 0 : 1, one = 1;
    if (write(kStacks, stacks::kLastPiece, pick.element, ier)) return 1;
    if (pick.type == kSurfaceElementType || pick.type == kSurfaceType) {
        if (show) {
            OwnedList parts;
            int count = 0;
            if (skgpre(&model, &piece, &one, &count, parts.handle(), ier)) return 1;
            for (int i = 1; i <= count; ++i) {
                int e = 0;
                if (host::read_handle(*parts.handle(), i, &e, ier) || gicsho(&model, &e, &one, ier)) return 1;
            }
        }
        return skshlt(&piece, &on_off, ier);
    }
    if (pick.type == kFaceType) {
        if (show && gicsho(&model, &pick.element, &one, ier)) return 1;
        int basis = 0, basis_type = 0;
        return giihlt(&model, &pick.element, &on_off, ier) ||
               girbas(&model, &pick.element, &basis, &basis_type, ier) || giitnp(&model, &basis, &on_off, ier);
    }
    return 0;
}

// The end of a build. The error parameter: 10000 * g + ier, g 2 for the set-up of the lists and
// the source surface, 1 for every other call.
int last_piece(int* ier, int* group) {
    const int model = 1, separator = -1;
    *group = 1;
    std::int32_t nsel = 0, skin = 0;
    int temp = 0, shown = 0, built = 0;
    if (read(kSelection, selection::kNsel, nsel, ier) ||
        read(kSelection, nsel == 1 ? selection::kElem1 : selection::kElem2, skin, ier) ||
        read_stack(stacks::kTemp, temp, ier))
        return 1;
    *group = 2;
    if (read_stack(stacks::kRadShown, shown, ier) || gusemp(&shown, ier) ||
        read_stack(stacks::kSelFaces, built, ier))
        return 1;
    if (nsel == 1) {
        if (push_to(built, separator, ier)) return 1;
    } else if (gusemp(&built, ier) || write(kSelection, selection::kSrcSurf, 0, ier)) {
        return 1;
    }
    OwnedList later;
    const int four = 4;
    if (gusini(&four, later.handle(), ier)) return 1;
    *group = 1;
    int at = 0, count = 0;
    if (skgvpf(&temp, &skin, &at, ier) || skinf::engine::count_records(temp, 4, count, ier)) return 1;
    if (at == 0) return 0;
    // The skins made after the built one (the piece skins of the build) go.
    for (int i = at + 1; i <= count; ++i) {
        int e = 0, type = 0, form = 0;
        if (host::read_handle(temp, i, &e, ier)) return 1;
        // A side vector that a back step deleted stays listed until the command ends: passed over.
        if (girtps(&model, &e, &type, &form, ier)) {
            if (*ier != host::model::err::kNoSuchElement) return 1;
            const int silent = 0;
            guedis(&silent, &silent);
            *ier = 0;
            continue;
        }
        if (type != kSkinType) continue;
        if (gieras(&model, &e, ier)) return 1;
        *group = 2;
        if (push_to(later.get(), e, ier)) return 1;
        *group = 1;
    }
    return skgamb(&temp, later.handle(), ier);
}

int undo_first_piece(int* ier) {
    const int model = 1, off = 0;
    std::int32_t nsel = 0, skin = 0, source = 0;
    int temp = 0, shown = 0, built = 0;
    if (read(kSelection, selection::kNsel, nsel, ier) ||
        read(kSelection, nsel == 1 ? selection::kElem1 : selection::kElem2, skin, ier) ||
        read(kSelection, selection::kSrcSurf, source, ier) || read_stack(stacks::kTemp, temp, ier) ||
        read_stack(stacks::kRadShown, shown, ier) || read_stack(stacks::kSelFaces, built, ier))
        return 1;
    if (source != 0) {
        int at = 0;
        if (skgvpf(&built, &source, &at, ier) || (at != 0 && sksost(&built, &at, ier))) return 1;
    }
    if (skin != 0 && skshlt(&skin, &off, ier)) return 1;
    // The first element's entries of htemp are kept out of the deletion below.
    OwnedList kept;
    if (nsel == 2 && skinf::dialogue::keep_first_element(temp, kept, ier)) return 1;
    const int separator = -1;
    int at = 0, count = 0;
    if (skgvpf(&built, &separator, &at, ier) || skinf::engine::count_records(built, 4, count, ier)) return 1;
    for (int i = count; at != 0 && i >= at; --i)
        if (sksost(&built, &i, ier)) return 1;
    if (skstsh(&model, &temp, ier)) return 1;
    int dropped = 0;
    skgkil(&model, &temp, &dropped);
    // What was deleted leaves the list; the first element's entries come back.
    if (gusemp(&temp, ier) || (nsel == 2 && skgapb(&temp, kept.handle(), ier))) return 1;
    if (gusemp(&shown, ier)) return 1;
    if (nsel != 1 && nsel != 2) return *ier = kFaceSkinBadCount, 1;
    return write(kSelection, selection::kNsel, nsel - 1, ier);
}

int undo_next_piece(int* ier) {
    const int model = 1, one = 1, off = 0;
    int skin_shown = 0, face_shown = 0, temp = 0, shown = 0, built = 0;
    std::int32_t nsel = 0, skin = 0, last = 0;
    if (mask_shown(kSkinType, skin_shown, ier) || mask_shown(kFaceType, face_shown, ier) ||
        read_stack(stacks::kTemp, temp, ier) || read_stack(stacks::kRadShown, shown, ier) ||
        read_stack(stacks::kSelFaces, built, ier) || read(kSelection, selection::kNsel, nsel, ier) ||
        read(kSelection, nsel == 1 ? selection::kElem1 : selection::kElem2, skin, ier) ||
        read(kStacks, stacks::kLastPiece, last, ier))
        return 1;
    int type = 0, form = 0;
    if (girtps(&model, &last, &type, &form, ier)) return 1;
    if (type == kFaceType) {
        int current = skin, result = 0, basis = 0, basis_type = 0;
        OwnedList out;
        if (gsfmsk(&model, &current, &last, &result, out.handle(), ier)) return 1;
        if (skin_shown && gicsho(&model, &last, &one, ier)) return 1;
        const int on_off = result == 3 ? 0 : 1;
        return giihlt(&model, &last, &on_off, ier) || girbas(&model, &last, &basis, &basis_type, ier) ||
               giitnp(&model, &basis, &on_off, ier);
    }
    OwnedList faces;
    const int four = 4;
    int count = 0;
    if (gusini(&four, faces.handle(), ier) || skinf::engine::count_records(shown, 4, count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        int e = 0, t = 0, f = 0;
        if (host::read_handle(shown, i, &e, ier) || girtps(&model, &e, &t, &f, ier)) return 1;
        if (t != kFaceType) continue;
        if (push_to(faces.get(), e, ier) || (skin_shown && gicsho(&model, &e, &one, ier))) return 1;
    }
    int removed = 0, left = 0;
    if (skgmsk(&model, &skin, faces.handle(), &removed, &left, ier) || skgamb(&temp, &shown, ier) ||
        skgkil(&model, &shown, ier))
        return 1;
    if (type == kSurfaceType)
        return giitnp(&model, &last, &off, ier) || (face_shown && gicsho(&model, &last, &one, ier));
    int at = 0;
    return skgvpf(&built, &last, &at, ier) || (at != 0 && sksost(&built, &at, ier));
}

// The elements of the first main element (its faces, itself and its side vector), as a new list.
int first_element_parts(int elem1, OwnedList& parts, int* ier) {
    const int model = 1, one = 1;
    int count = 0;
    std::int32_t vector = 0;
    if (skgpre(&model, &elem1, &one, &count, parts.handle(), ier) || push_to(parts.get(), elem1, ier) ||
        read(kSelection, selection::kVec1, vector, ier))
        return 1;
    return vector != 0 && push_to(parts.get(), vector, ier);
}

}  // namespace

namespace skinf::dialogue {

int keep_first_element(int temp, OwnedList& kept, int* ier) {
    std::int32_t elem1 = 0;
    if (read(kSelection, selection::kElem1, elem1, ier)) return 1;
    if (elem1 == 0) return 0;
    OwnedList outside;
    return first_element_parts(elem1, outside, ier) || first_element_parts(elem1, kept, ier) ||
           skgamb(outside.handle(), &temp, ier) || skgamb(kept.handle(), outside.handle(), ier) ||
           skgamb(&temp, kept.handle(), ier);
}

}  // namespace skinf::dialogue

extern "C" {

int sktsf1() {
    int ier = 0;
    first_piece(&ier);
    return 0;
}

int sktsf2() {
    int ier = 0;
    next_piece(&ier);
    return 0;
}

int sktsf3() {
    int ier = 0, group = 0;
    if (last_piece(&ier, &group)) skinf::engine::trace(10000 * group + ier, "SKTSF3;");
    return 0;
}

int sknsf1() {
    // Nothing of the back step is reported.
    host::SilentErrors quiet;
    int ier = 0;
    undo_first_piece(&ier);
    return 0;
}

int sknsf2() {
    int ier = 0;
    undo_next_piece(&ier);
    return 0;
}

}  // extern "C"
