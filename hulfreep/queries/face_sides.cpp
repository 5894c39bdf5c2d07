// The side of face sets against a reference element, and the faces of a part by side.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/drafting/unit_vectors.h"
#include "host/drafting/vector_distance.h"
#include "host/endian.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared_topology.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/support_services.h"
#include "host/kernel/vectors.h"
#include "host/model/model.h"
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
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/profiles/profile_work.h"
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

// base receives the number the entries are relative to (the solid's first face; 0 for skins).
int collect(const int* model, int part, FaceArray& side1, FaceArray& side2, int* skin1, int* skin2, int* base,
            int* ier) {
    *base = 0;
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
        *base = first;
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

// The first count values of an element's matrix (the host gives them as big-endian reals).
int read_values(const int* model, int element, int count, double* out, int* ier) {
    std::vector<unsigned char> words(8 * static_cast<std::size_t>(count));
    if (girmat(model, &element, &count, words.data(), ier)) return host::kFailed;
    for (int k = 0; k < count; ++k) out[k] = host::load_be_f64(words.data() + 8 * k);
    return host::kOk;
}

// A refinement step's error 4803 is no error.
int refined(int r, int* ier) {
    if (r && *ier == 4803) {
        hulfreep::forget_error(ier);
        return host::kOk;
    }
    return r;
}

// The side of two face sets against a reference element, and the face-to-face contact of two
// plates.
class FaceSides {
public:
    explicit FaceSides(const int* model) : model_(model), axes_(model) {}
    FaceSides(const FaceSides&) = delete;
    FaceSides& operator=(const FaceSides&) = delete;
    ~FaceSides() { release(); }

    int run(int reference, int part1, int part2, double tolerance, std::span<const int> set1,
            std::span<const int> set2, int* side, int* first, int* second, int* ier) {
        if (axes_.to_reference(ier)) return failed();
        host::Name8 cls1, cls2;
        int plate1 = 0, plate2 = 0;
        if (hulfreep::class_of(model_, part1, &cls1, ier) || hulfreep::class_of(model_, part2, &cls2, ier) ||
            gj0pto("F2BPLATE", cls1.data(), &plate1, ier, 8, 8) || gj0pto("F2BPLATE", cls2.data(), &plate2, ier, 8, 8))
            return failed();
        double t[5] = {};
        if (girtol(model_, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return failed();
        double at[3] = {};
        if (reference_point(reference, at, ier)) return failed();
        double average[2] = {};
        const std::span<const int> sets[2] = {set1, set2};
        for (int k = 0; k < 2; ++k)
            if (side_average(at, sets[k], t[2], &average[k], ier)) return failed();
        const bool nearer = average[0] < average[1];
        *side = nearer ? 1 : 2;
        *first = nearer ? 1 : 0;
        *second = nearer ? 0 : 1;
        if (plate1 && plate2) {
            int a = 0, b = 0;
            double distance = t[2];
            if (closest_pair(part1, set1, set2, t[1], &a, &b, &distance, ier)) return failed();
            bool parallel = false;
            if (a != 0 && b != 0 && distance < tolerance && parallel_faces(a, b, &parallel, ier)) return failed();
            if (a != 0 && b != 0 && distance < tolerance && parallel) *side = 3;
        }
        if (axes_.restore(ier)) return failed();
        return erase_skins(ier);
    }

private:
    // A point that stands for the reference element: a point's own, a plane's origin, the middle
    // of a solid's box, the origin of a face's axis system.
    int reference_point(int reference, double* at, int* ier) {
        int type = 0, form = 0;
        if (girtps(model_, &reference, &type, &form, ier)) return host::kFailed;
        if (type == 1) return read_values(model_, reference, 3, at, ier);
        if (type == 4) {
            std::array<double, 9> v{};
            if (hulfreep::read_plane_data(model_, reference, &v, ier)) return host::kFailed;
            at[0] = v[0], at[1] = v[3], at[2] = v[6];
            return host::kOk;
        }
        if (type == 17) {
            double lower[3], upper[3];
            const int mode = 0;
            if (gcwbox(model_, &reference, &mode, lower, upper, ier)) return host::kFailed;
            for (int k = 0; k < 3; ++k) at[k] = 0.5 * (lower[k] + upper[k]);
            return host::kOk;
        }
        if (type == 18) {
            int axis = 0;
            if (gw3an6(model_, &reference, &axis, ier)) return host::kFailed;
            double m[12];
            const int r = read_values(model_, axis, 12, m, ier);
            int e = 0;
            if (axis != 0) gieras(model_, &axis, &e);
            if (r) return host::kFailed;
            at[0] = m[9], at[1] = m[10], at[2] = m[11];
            return host::kOk;
        }
        return host::fail(ier, host::post_error(host::model::err::kWrongKind, {}, {reference, type}));
    }

    // The faces' mean distance to the point; an empty set lies nowhere near.
    int side_average(const double* at, std::span<const int> faces, double start, double* average, int* ier) {
        double sum = 0, least = start;
        for (int face : faces) {
            double d = 0, parameters[2] = {};
            int indices[2] = {};
            if (wsddow(at, &face, &d, indices, parameters, ier)) return host::kFailed;
            sum += d;
            if (d < least) {
                least = d;
                double foot[3];
                const int two = 2, one = 1;
                if (refined(ypreva(&face, indices, &two, parameters, &one, foot, ier), ier)) return host::kFailed;
            }
        }
        *average = faces.empty() ? std::numeric_limits<double>::infinity() : sum / static_cast<double>(faces.size());
        return host::kOk;
    }

    // The nearest pair of a face of the first plate and a face of the two sets, the search ending
    // at a distance below the stop.
    int closest_pair(int part, std::span<const int> set1, std::span<const int> set2, double stop, int* a, int* b,
                     double* distance, int* ier) {
        int arrays[2] = {}, counts[2] = {}, capacities[2] = {}, bases[2] = {};
        const int r = gj7ffmt(model_, &part, &arrays[0], &counts[0], &capacities[0], &bases[0], &arrays[1], &counts[1],
                              &capacities[1], &bases[1], &skin1_, &skin2_, ier);
        FaceArray sides[2] = {{&arrays[0], &counts[0], &capacities[0], &bases[0]},
                              {&arrays[1], &counts[1], &capacities[1], &bases[1]}};
        if (r) return host::kFailed;
        // The entries are relative to the solid's first face.
        host::Name8 cls;
        int solid = 0, first_face = 0, count = 0, value = 0;
        const int zero = 0;
        int result = hulfreep::geometry_element(model_, part, &solid, ier) || gj7tfp(model_, &part, &count, &value, ier);
        if (!result && count >= 1) result = soinfr(&solid, &zero, &first_face, ier);
        for (int k = 0; k < 2 && !result && *distance >= stop; ++k) {
            const int* items = counts[k] ? host::table_at<int>(host::table_anchor(), bases[k] + 1, sizeof(int)) : nullptr;
            for (int i = 0; i < counts[k] && !result && *distance >= stop; ++i) {
                int own = items[i] + first_face;
                for (const std::span<const int>& set : {set1, set2})
                    for (int other : set) {
                        if (result || *distance < stop) break;
                        double r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
                        result = wsddww(&own, &other, &r1, &r2, &r3, &r4, &r5, ier);
                        if (!result && r1 < *distance) *distance = r1, *a = own, *b = other;
                    }
            }
        }
        for (FaceArray& s : sides) s.release();
        return result ? host::kFailed : host::kOk;
    }

    // The unit normal of a face: a plane's from its axes, another support's at its origin.
    int normal_of(int face, double* n, int* ier) {
        int type = 0, form = 0;
        if (girtps(model_, &face, &type, &form, ier)) return host::kFailed;
        double raw[3];
        if (type == 4) {
            std::array<double, 9> v{};
            if (hulfreep::read_plane_data(model_, face, &v, ier)) return host::kFailed;
            const double u[3] = {v[1], v[4], v[7]}, w[3] = {v[2], v[5], v[8]};
            gumve2(u, w, raw);
        } else {
            double values[21] = {}, other[21] = {};
            const int one = 1, order = 1;
            const double zero = 0.0;
            if (gsoibp(model_, &face, &one, &zero, &one, &zero, &order, values, other, ier)) return host::kFailed;
            raw[0] = values[18], raw[1] = values[19], raw[2] = values[20];
        }
        const int three = 3;
        ynvuvv(&three, raw, n);
        return host::kOk;
    }

    // Whether the normals of two faces are parallel within six degrees.
    int parallel_faces(int a, int b, bool* parallel, int* ier) {
        double na[3], nb[3];
        if (normal_of(a, na, ier) || normal_of(b, nb, ier)) return host::kFailed;
        const int three = 3;
        double cosine = 0, gap = 0;
        gumsca(na, nb, &three, &cosine);
        ynvrvv(&three, na, nb, &gap);
        *parallel = std::fabs(cosine) > std::cos(std::numbers::pi / 30.0);
        return host::kOk;
    }

    int erase_skins(int* ier) {
        const int with_geometry = 1;
        for (int* skin : {&skin1_, &skin2_})
            if (*skin != 0) {
                const int r = hulfreep::conv_sh2eras(model_, skin, &with_geometry, ier);
                *skin = 0;
                if (r) return host::kFailed;
            }
        return host::kOk;
    }
    int failed() {
        release();
        return host::kFailed;
    }
    void release() noexcept {
        int e = 0;
        axes_.restore(&e);
        erase_skins(&e);
        hulfreep::forget_error(&e);
    }

    const int* model_;
    hulfreep::AxisSetting axes_;
    int skin1_ = 0, skin2_ = 0;
};

}  // namespace

extern "C" {

int sh2ffa(const int* model, const int* reference, const int*, const int* part1, const int* part2,
           const double* tolerance, const int* count1, const int* faces1, const int* count2, const int* faces2,
           int* side, int* first, int* second, int* ier) {
    *side = *first = *second = 0;
    *ier = 0;
    FaceSides f(model);
    if (f.run(*reference, *part1, *part2, *tolerance, {faces1, static_cast<std::size_t>(std::max(*count1, 0))},
              {faces2, static_cast<std::size_t>(std::max(*count2, 0))}, side, first, second, ier) == host::kOk)
        return host::kOk;
    hulfreep::trace_failure(">>>   sh2ffa sort en erreur :", *ier);
    return host::kFailed;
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
    int base = 0;
    const int r = collect(model, *part, side1, side2, skin1, skin2, &base, ier);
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
