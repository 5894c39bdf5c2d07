// Relimiting faces: the faces picked with those the propagation joins to them, highlighted,
// listed and gathered into a relimit mark that stands as the second main element; the back
// steps, and the turn of RELIMIT TRIM ALL into TRIM EL1 that a set of faces asks for.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/panels.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

constexpr int kFaceSetKind = 130, kFaceAlreadyLimit = 20014, kNoJoinedFace = 4915;
constexpr int kRelimitTrimAll = 11, kRelimitTrimEl1 = 12;

// The extrapolation choice, switched only when it stands.
int extrapolation_choice(int on, int* ier) {
    bool there = false;
    if (skinf::engine::panel_exists("EXTRAPOL", there, ier)) return 1;
    return there ? skinf::engine::panel_available("EXTRAPOL", on, ier) : 0;
}

// The faces the propagation joins to a face for the relimit of the skin, as a new list that the
// caller owns; the skin's state saved around the call when asked.
int joined_faces(int face, int skin, bool save, OwnedList& joined, int& count, int* ier) {
    const int model = 1, four = 4, mode = 1, one = 1;
    double tol[5] = {};
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return 1;
    OwnedList picked, state;
    int at = 0;
    if (gusini(&four, picked.handle(), ier) || host::push_handle(*picked.handle(), face, ier, &at)) return 1;
    // The state's calls answer nothing the step relies on.
    if (save) {
        host::KeptError kept;
        int ignored = 0;
        ytcbdf4(&skin, state.handle(), &ignored);
    }
    const int failed = gscpc3(&model, &mode, picked.handle(), &skin, &one, &tol[0], &count, joined.handle(), ier);
    if (save && state.get() != 0) {
        const int back = -1;
        host::KeptError kept;
        int ignored = 0;
        // Given back, the state is the host's to free; else it is freed here.
        if (ytcbdf3(&skin, state.handle(), &back, &ignored) == 0) state.release();
    }
    return failed;
}

// The joined faces added to the mark (0: a new one), then highlighted and appended to the list
// of relimiting faces.
int add_to_mark(const std::vector<int>& faces, int skin, int& mark, int listed, int* ier) {
    const int model = 1, on = 1;
    for (int f : faces)
        if (gsmmhn(&model, &f, &skin, &mark, ier)) return 1;
    int at = 0;
    for (int f : faces)
        if (giihlt(&model, &f, &on, ier) || host::push_handle(listed, f, ier, &at)) return 1;
    return 0;
}

int list_faces(int list, std::vector<int>& out, int* ier) {
    out.clear();
    int n = 0;
    if (skinf::engine::count(list, n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        int v = 0;
        if (host::read_handle(list, i, &v, ier)) return 1;
        out.push_back(v);
    }
    return 0;
}

// The picked face with its joined faces, for the running relimit; no face shows 4915 and gives
// none.
int picked_joined(bool save, std::int32_t& skin, std::vector<int>& faces, int* ier) {
    const int latest = 0;
    int face = 0, flag = 0, count = 0;
    if (read(kSelection, selection::kElem1, skin, ier) || gmisel(&latest, &face, &flag, ier)) return 1;
    OwnedList joined;
    if (joined_faces(face, skin, save, joined, count, ier)) return 1;
    faces.clear();
    if (count == 0) {
        const int number = kNoJoinedFace, how = 8;
        guedis(&number, &how);
        return 0;
    }
    return list_faces(joined.get(), faces, ier);
}

int first_face(int* ier) {
    const int model = 1, every = 0;
    std::int32_t listed = 0;
    if (gsdmhn(&model, &every, ier) || read(kStacks, stacks::kMnpFaces, listed, ier) || gusemp(&listed, ier))
        return 1;
    std::int32_t skin = 0;
    std::vector<int> faces;
    if (picked_joined(true, skin, faces, ier) || faces.empty()) return *ier != 0;
    int mark = 0;
    if (add_to_mark(faces, skin, mark, listed, ier)) return 1;
    if (write(kSelection, selection::kNsel, 2, ier) || write(kSelection, selection::kElem2, mark, ier) ||
        write(kSelection, selection::kType2, kFaceSetKind, ier) || write(kSelection, selection::kCurve2, 0, ier))
        return 1;
    return extrapolation_choice(0, ier);
}

int next_face(int* ier) {
    std::int32_t mark = 0, listed = 0;
    if (read(kSelection, selection::kElem2, mark, ier) || read(kStacks, stacks::kMnpFaces, listed, ier)) return 1;
    const int latest = 0;
    int face = 0, flag = 0, found = 0;
    if (gmisel(&latest, &face, &flag, ier) || skgvpf(&listed, &face, &found, ier)) return 1;
    // Reported or not, a face of the set is not added twice.
    if (found != 0) return skinf::dialogue::report(kFaceAlreadyLimit, ier), 1;
    std::int32_t skin = 0;
    std::vector<int> faces;
    if (picked_joined(false, skin, faces, ier) || faces.empty()) return *ier != 0;
    int handle = mark;
    if (add_to_mark(faces, skin, handle, listed, ier)) return 1;
    // A mark of 0 (none after its faces were all backed out) is made anew.
    return handle != mark && write(kSelection, selection::kElem2, handle, ier);
}

// The faces of the set unhighlighted and the list emptied; the mark deleted.
int drop_face_set(int* ier) {
    if (extrapolation_choice(1, ier)) return 1;
    const int model = 1, off = 0;
    std::int32_t mark = 0, listed = 0;
    if (read(kSelection, selection::kElem2, mark, ier)) return 1;
    if (mark != 0 && gsdmhn(&model, &mark, ier)) return 1;
    if (write(kSelection, selection::kElem2, 0, ier) || write(kSelection, selection::kNsel, 1, ier) ||
        read(kStacks, stacks::kMnpFaces, listed, ier))
        return 1;
    std::vector<int> faces;
    if (list_faces(listed, faces, ier)) return 1;
    for (int f : faces)
        if (giihlt(&model, &f, &off, ier)) return 1;
    return gusemp(&listed, ier);
}

// The last face taken off the set and the mark built again from the faces that stay.
int drop_last_face(int* ier) {
    const int model = 1, off = 0;
    std::int32_t mark = 0, listed = 0, skin = 0;
    if (read(kSelection, selection::kElem2, mark, ier) || read(kSelection, selection::kElem1, skin, ier) ||
        read(kStacks, stacks::kMnpFaces, listed, ier))
        return 1;
    if (mark != 0 && gsdmhn(&model, &mark, ier)) return 1;
    if (write(kSelection, selection::kElem2, 0, ier)) return 1;
    int last = 0, empty = 0;
    if (host::pop_handle(listed, &last, &empty, ier)) return 1;
    if (!empty && giihlt(&model, &last, &off, ier)) return 1;
    std::vector<int> faces;
    if (list_faces(listed, faces, ier)) return 1;
    int rebuilt = 0;
    for (int f : faces)
        if (gsmmhn(&model, &f, &skin, &rebuilt, ier)) return 1;
    return write(kSelection, selection::kElem2, rebuilt, ier);
}

template <class F>
int relimit_step(F body) {
    int ier = 0;
    body(&ier);
    return 0;
}

}  // namespace

namespace skinf::dialogue {

int relimit_first_only(int* ier) {
    if (write(kSettings, settings::kCommandCode, kRelimitTrimEl1, ier) || skgevw(ier)) return 1;
    std::int32_t vector = 0;
    if (read(kSelection, selection::kVec1, vector, ier)) return 1;
    const int model = 1;
    if (vector != 0 && gidelt(&model, &vector, ier)) return 1;
    return write(kSelection, selection::kVec1, 0, ier);
}

int relimit_both_again(int* ier) {
    std::int32_t elem1 = 0, pick1 = 0, temp = 0;
    int vector = 0, at = 0;
    if (read(kSelection, selection::kElem1, elem1, ier) || read(kSelection, selection::kPick1, pick1, ier) ||
        sksbvc(&elem1, &pick1, &vector, ier))
        return 1;
    // Listed with the command's temporary elements, as every side vector is.
    if (read(kStacks, stacks::kTemp, temp, ier) || host::push_handle(temp, vector, ier, &at) ||
        write(kSelection, selection::kSide1, 1, ier) || write(kSelection, selection::kVec1, vector, ier) ||
        write(kSettings, settings::kCommandCode, kRelimitTrimAll, ier))
        return 1;
    return skgsvw(ier);
}

}  // namespace skinf::dialogue

extern "C" {

int sktsm1() { return relimit_step(first_face); }
int sktsm2() { return relimit_step(next_face); }
int sktsma() { return relimit_step(skinf::dialogue::relimit_first_only); }
int sknsm1() { return relimit_step(drop_face_set); }
int sknsm2() { return relimit_step(drop_last_face); }
int sknsma() {
    return relimit_step([](int* ier) { return drop_face_set(ier) || skinf::dialogue::relimit_both_again(ier); });
}

}  // extern "C"
