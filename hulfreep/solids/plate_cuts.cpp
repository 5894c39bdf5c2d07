// The cutting stage of a free plate's solid on a face: holes and further objects cut out with
// prisms between the plate's faces.
#include "hulfreep/solids/plate_cuts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "host/endian.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_solids.h"
#include "host/ship/structure_links.h"
#include "host/ship/support_objects.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace hulfreep {
namespace {

constexpr int kPrismKind = 24;
// The holes a plate owns; the search is given the first entry only.
constexpr const char* kHoleTable[] = {"F2BAHOLE"};

using Box = std::array<std::array<double, 3>, 2>;

// The box of an item's elements; an element whose box cannot be read is left out.
int item_box(const int* model, int item, double t3, Box* box, int* ier) {
    *box = {std::array<double, 3>{t3, t3, t3}, std::array<double, 3>{-t3, -t3, -t3}};
    OwnedList elements;
    if (gj2erp(model, &item, &elements.handle, ier)) return host::kFailed;
    std::vector<int> items;
    if (read_handles(elements.handle, items, ier)) return host::kFailed;
    for (int element : items) {
        double lower[3], upper[3];
        if (girenc(model, &element, lower, upper, ier)) {
            gj0rjo();
            *ier = 0;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            (*box)[0][k] = std::min((*box)[0][k], lower[k]);
            (*box)[1][k] = std::max((*box)[1][k], upper[k]);
        }
    }
    return host::kOk;
}

bool apart(Box hole, Box part, double t1) {
    for (std::size_t k = 0; k < 3; ++k) {
        hole[0][k] -= 5 * t1;
        hole[1][k] += 5 * t1;
        part[0][k] -= 20 * t1;
        part[1][k] += 20 * t1;
        if (hole[1][k] < part[0][k] || hole[0][k] > part[1][k]) return true;
    }
    return false;
}

int face_plane(const int* model, int face, std::array<double, 9>* data, int* ier) {
    unsigned char words[8 * 9];
    const int nine = 9;
    if (girmat(model, &face, &nine, words, ier)) return host::kFailed;
    double values[9];
    for (std::size_t k = 0; k < 9; ++k) values[k] = host::load_be_f64(words + 8 * k);
    *data = across(values);
    return host::kOk;
}

// The cutting prism of one item with c contour curves: 0 and no slot filled when it cannot be
// built (the failure forgotten).
int cut_item(const PlateCutWork& w, int item, const std::vector<int>& contour, int* slot, bool* completed,
             int* ier) {
    const int* model = &w.model;
    const int c = static_cast<int>(contour.size());
    IntArray curves;
    if (curves.take(c, ier)) return host::kFailed;
    std::copy(contour.begin(), contour.end(), curves.items());
    std::array<double, 9> a{}, b{};
    if (face_plane(model, w.face_a, &a, ier) || face_plane(model, w.face_b, &b, ier)) return host::kFailed;
    const int prism_kind = kPrismKind;
    if (treat_contour(model, c, curves.items(), prism_kind, ier)) return host::kFailed;
    if (gcwspm(model, &c, curves.items(), w.normal.data(), a.data(), b.data(), &w.t4, slot, ier)) {
        gj0rjo();
        *ier = 0;
        *slot = 0;
        return host::kOk;
    }
    const int zero = 0;
    if (sh2npsc(model, &item, slot, &prism_kind, &zero, ier)) return host::kFailed;
    *completed = true;
    for (int k = 0; k < c; ++k)
        if (gicsho(model, &curves.items()[k], &zero, ier)) return host::kFailed;
    curves.release();
    int face = 0;
    const int two = 2, one = 1;
    int mode = 1;
    if (sh2rhfc(model, slot, &prism_kind, &two, &face, ier) ||
        sh2mths(model, slot, &face, &w.units_per_metre, &one, &mode, ier) || gbuexe(model, slot, ier))
        return host::kFailed;
    return host::kOk;
}

}  // namespace

int cut_holes_on_face(const PlateCutWork& w, PlateCuts* cuts, int* ier) {
    const int* model = &w.model;
    *cuts = PlateCuts{};
    OwnedList cutting;
    if (w.list != 0 && egcpil(&w.list, &cutting.handle, ier)) return host::kFailed;

    int owner = w.part;
    host::Name8 owner_cls = w.cls;
    if (w.sub_plate) {
        int other = 0;
        host::Name8 other_cls;
        if (j70rfed(model, &w.part, w.cls.data(), &other, other_cls.data(), ier, 8, 8)) return host::kFailed;
        if (other != 0 && other != w.part) owner = other, owner_cls = other_cls;
    }
    const int count = 1, not_wanted = -1;
    int classes = not_wanted;
    if (gj0rse1(model, &owner, owner_cls.data(), "HAS     ", "CONTAINS", &count, kHoleTable[0], &cutting.handle,
                &classes, ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> items;
    if (read_handles(cutting.handle, items, ier)) return host::kFailed;
    IntArray slots;
    if (!items.empty() && slots.take(static_cast<int>(items.size()), ier)) return host::kFailed;

    int taken = 0;
    for (int item : items) {
        Box hole{}, part{};
        if (item_box(model, item, w.t3, &hole, ier) ||
            gj0ive(model, &w.part, w.cls.data(), part[0].data(), part[1].data(), ier, 8))
            return host::kFailed;
        if (apart(hole, part, w.t1)) continue;
        OwnedList contour_list;
        if (sh2ogct(model, &item, &contour_list.handle, ier)) return host::kFailed;
        std::vector<int> contour;
        if (read_handles(contour_list.handle, contour, ier)) return host::kFailed;
        if (contour.empty()) continue;
        int* slot = &slots.items()[taken++];
        if (cut_item(w, item, contour, slot, &cuts->completed, ier)) return host::kFailed;
    }
    cuts->slots.assign(slots.items(), slots.items() + taken);

    // Subtraction: only once a cut was completed.
    const int remove = 3;
    if (cuts->completed)
        for (int slot : cuts->slots)
            if (slot != 0 && giwbop(model, &remove, &w.solid, &slot, ier)) return host::kFailed;
    const int zero = 0, one = 1;
    return sh2npsc(model, &w.part, &w.solid, &zero, &one, ier);
}

}  // namespace hulfreep
