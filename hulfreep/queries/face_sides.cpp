// The side of face sets against a reference element, and the faces of a part by side.
#include <cstdio>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_faces.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/ship/member_supports.h"
#include "host/ship/part_positioning.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

// One of the caller's growable face arrays: a host array of 32-bit items, its count, its room
// and its base index; grown by doubling, the old array released once copied.
struct FaceArray {
    int* handle;
    int* count;
    int* capacity;
    int* base;
    int push(int face, int* ier) {
        if (*count >= *capacity) {
            int room = *capacity < 8 ? 8 : 2 * *capacity;
            int handle2 = 0, base2 = 0;
            const void* anchor = host::table_anchor();
            if (giali4(anchor, &room, &handle2, &base2, ier)) return host::kFailed;
            int* to = host::table_at<int>(anchor, base2 + 1, sizeof(int));
            if (*handle != 0) {
                const int* from = host::table_at<int>(anchor, *base + 1, sizeof(int));
                for (int k = 0; k < *count; ++k) to[k] = from[k];
                int e = 0;
                giares(handle, &e);
            }
            *handle = handle2;
            *base = base2;
            *capacity = room;
        }
        host::table_at<int>(host::table_anchor(), *base + 1, sizeof(int))[*count] = face;
        ++*count;
        return host::kOk;
    }
    void release() noexcept {
        int e = 0;
        if (*handle != 0) giares(handle, &e);
        *handle = *count = *capacity = *base = 0;
    }
};

// Adds the surfaces of a face, as numbers relative to the solid's first face.
int add_surfaces(const int* model, int face, int first, FaceArray& side, int* ier) {
    hulfreep::OwnedList pieces;
    std::vector<int> surfaces;
    if (girkrs(model, &face, &pieces.handle, ier) || hulfreep::modeller_items(pieces.handle, surfaces, ier))
        return host::kFailed;
    for (int surface : surfaces) {
        int ref = 0;
        if (giucnz(&surface, &ref, ier) || side.push(ref - first, ier)) return host::kFailed;
    }
    return host::kOk;
}

int add_faces(const int* model, int list, bool modeller, int first, FaceArray& side, int* ier) {
    std::vector<int> faces;
    if ((modeller ? hulfreep::modeller_items(list, faces, ier) : hulfreep::read_handles(list, faces, ier)))
        return host::kFailed;
    for (int face : faces)
        if (add_surfaces(model, face, first, side, ier)) return host::kFailed;
    return host::kOk;
}

int collect(const int* model, int part, FaceArray& side1, FaceArray& side2, int* skin1, int* skin2, int* ier) {
    if (giuchg(model, ier)) return host::kFailed;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    host::Name8 cls;
    if (hulfreep::class_of(model, part, &cls, ier)) return host::kFailed;
    int position = 0;
    const int two = 2;
    if (ibipvo(&two, "F2BPLATEF8MEMPHY", cls.data(), &position, ier, 8, 8)) return host::kFailed;
    int count = 0, value = 0;
    if (gj7tfp(model, &part, &count, &value, ier)) return host::kFailed;
    int plate = 0;
    if (gj0pto("F2BPLATE", cls.data(), &plate, ier, 8, 8)) return host::kFailed;
    int solid = 0;
    if (hulfreep::geometry_element(model, part, &solid, ier)) return host::kFailed;

    if (count >= 1) {
        int first = 0;
        const int zero = 0;
        if (soinfr(&solid, &zero, &first, ier)) return host::kFailed;
        if (!plate) {
            hulfreep::OwnedList faces;
            const int every = 2;
            if (girfsu(model, &solid, &every, &faces.handle, ier)) return host::kFailed;
            return add_faces(model, faces.handle, true, first, side1, ier);
        }
        hulfreep::OwnedList faces1, faces2;
        if (gj7gmf(model, &part, &faces1.handle, &faces2.handle, ier)) return host::kFailed;
        return add_faces(model, faces1.handle, true, first, side1, ier) ||
               add_faces(model, faces2.handle, true, first, side2, ier);
    }
    // A part without thickness data: its two skins, the second across its extrusion.
    const double at_support = 0.0;
    if (gj7xpski(model, &part, &at_support, skin1, ier)) return host::kFailed;
    int temporary = 0, word = 0;
    double point[3] = {}, length = 0;
    const int r = hulfreep::part_extrusion(model, part, &temporary, point, &word, &length, ier);
    if (temporary != 0) {
        int e = 0;
        gieras(model, &temporary, &e);
    }
    if (r || gj7xpski(model, &part, &length, skin2, ier)) return host::kFailed;
    int* skins[2] = {skin1, skin2};
    FaceArray* sides[2] = {&side1, &side2};
    for (int k = 0; k < 2; ++k) {
        if (*skins[k] == 0) continue;
        hulfreep::OwnedList faces, senses, third;
        if (gsfisk(model, skins[k], &faces.handle, &senses.handle, &third.handle, ier) ||
            add_faces(model, faces.handle, false, 0, *sides[k], ier))
            return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2ffa(const int*, const int*, const int*, const int*, const int*, const double*, const int*, const int*,
           const int*, const int*, int* side, int* first, int* second, int* ier) {
    *side = *first = *second = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

int gj7ffmt(const int* model, const int* part, int* array1, int* count1, int* capacity1, int* base1, int* array2,
            int* count2, int* capacity2, int* base2, int* skin1, int* skin2, int* ier) {
    host::Bracket br("GJ7FFMT ", ier);
    // The arrays are made here: a handle given in would be read without its base.
    *array1 = *capacity1 = *array2 = *capacity2 = 0;
    *count1 = *base1 = *count2 = *base2 = *skin1 = *skin2 = 0;
    *ier = 0;
    FaceArray side1{array1, count1, capacity1, base1}, side2{array2, count2, capacity2, base2};
    int axis = 0;
    if (gircsa(model, &axis, ier)) return br.fail();
    const int r = collect(model, *part, side1, side2, skin1, skin2, ier);
    int e = 0;
    giccax(model, &axis, &e);
    if (!r) return br.ok();
    if (hulfreep::debugging()) {
        std::printf(" <gj7ffmt>  sortie ko ier :  %d\n", *ier);
        std::fflush(stdout);
    }
    // Nothing made stays: the skins go, and the arrays are emptied.
    for (int* skin : {skin1, skin2})
        if (*skin != 0) {
            soxeff(skin, &e);
            *skin = 0;
        }
    side1.release();
    side2.release();
    return br.fail();
}

}  // extern "C"
