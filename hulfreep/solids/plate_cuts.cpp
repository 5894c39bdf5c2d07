// The cutting stage of a free plate's solid: holes, neighbouring faces and further objects cut out
// with prisms between the plate's faces, or with the host's cutting solids for a plate on a solid.
#include "hulfreep/solids/plate_cuts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/parametric_solids.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/services.h"
#include "host/kernel/error_records.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/lists.h"
#include "host/model/marked_points.h"
#include "host/model/model.h"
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

constexpr int kPrismKind = 24, kExtrusionKind = 51;
constexpr int kRemove = 3;  // the boolean that removes its fourth argument from its third
constexpr int kNotSubtracted = 3556;
constexpr int kFaceTableSize = 1000;
// A face's data word handed to the trace of the face on the plate: its place past the block's
// start.
constexpr int kTraceWord = 14, kModelDataOffset = 16;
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

// The cutting list: a copy of the caller's further objects, then the holes of the plate's owner
// (the plate, or for a sub-plate the object it stands for).
int cutting_list(const PlateCutWork& w, OwnedList* cutting, int* owner, int* ier) {
    const int* model = &w.model;
    if (w.list != 0 && egcpil(&w.list, &cutting->handle, ier)) return host::kFailed;
    *owner = w.part;
    host::Name8 owner_cls = w.cls;
    if (w.sub_plate) {
        int other = 0;
        host::Name8 other_cls;
        if (j70rfed(model, &w.part, w.cls.data(), &other, other_cls.data(), ier, 8, 8)) return host::kFailed;
        if (other != 0 && other != w.part) *owner = other, owner_cls = other_cls;
    }
    const int count = 1, not_wanted = -1;
    int classes = not_wanted;
    return gj0rse1(model, owner, owner_cls.data(), "HAS     ", "CONTAINS", &count, kHoleTable[0], &cutting->handle,
                   &classes, ier, 8, 8, 8, 8);
}

// The cutting prisms removed from the plate's solid once a cut was completed, then the solid tied
// to the plate.
int subtract(const PlateCutWork& w, const PlateCuts& cuts, int* ier) {
    const int* model = &w.model;
    const int remove = kRemove;
    if (cuts.completed)
        for (int slot : cuts.slots)
            if (slot != 0 && giwbop(model, &remove, &w.solid, &slot, ier)) return host::kFailed;
    const int zero = 0, one = 1;
    return sh2npsc(model, &w.part, &w.solid, &zero, &one, ier);
}

// A prism's reach set from its face and the prism evaluated.
int reach_out(const PlateCutWork& w, int* prism, int* ier) {
    const int* model = &w.model;
    const int prism_kind = kPrismKind, two = 2, one = 1;
    int face = 0, mode = 1;
    if (sh2rhfc(model, prism, &prism_kind, &two, &face, ier) ||
        sh2mths(model, prism, &face, &w.units_per_metre, &one, &mode, ier) || gbuexe(model, prism, ier))
        return host::kFailed;
    return host::kOk;
}

int hide_all(const int* model, const int* curves, int c, int* ier) {
    const int zero = 0;
    for (int k = 0; k < c; ++k)
        if (gicsho(model, &curves[k], &zero, ier)) return host::kFailed;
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
    if (read_plane_data(model, w.face_a, &a, ier) || read_plane_data(model, w.face_b, &b, ier)) return host::kFailed;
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
    if (hide_all(model, curves.items(), c, ier)) return host::kFailed;
    curves.release();
    return reach_out(w, slot, ier);
}

// The dynamic host table of face identifiers, grown when the caller's objects fill it, released
// at the end of its scope.
class FaceTable {
public:
    FaceTable() = default;
    FaceTable(const FaceTable&) = delete;
    FaceTable& operator=(const FaceTable&) = delete;
    ~FaceTable() { release(); }
    int take(int count, int* ier) {
        const int kind = 2;
        int index = 0;
        if (altes(host::table_anchor(), &kind, &count, &index, &handle_, ier)) return host::kFailed;
        items_ = host::table_at<std::int32_t>(host::table_anchor(), index, sizeof(std::int32_t));
        capacity_ = count;
        return host::kOk;
    }
    int append(int identifier, int* n, int* ier) {
        if (*n >= capacity_ && take(2 * capacity_, ier)) return host::kFailed;
        items_[(*n)++] = identifier;
        return host::kOk;
    }
    void release() noexcept {
        if (handle_ == 0) return;
        int scratch = 0;
        detes(&handle_, &scratch);
        handle_ = 0;
        items_ = nullptr;
    }
    std::int32_t* items() noexcept { return items_; }
    int capacity() const noexcept { return capacity_; }

private:
    int handle_ = 0, capacity_ = 0;
    std::int32_t* items_ = nullptr;
};

// The working display of the face cuts: a point at the plate's origin with its three axes, the
// normal's in colour 3; then a point and a working plane at the plate's far face.
int working_display(const PlateCutWork& w, PlateCuts* cuts, int* ier) {
    const int* model = &w.model;
    if (gictem(model, ier)) return host::kFailed;
    int origin = 0;
    const int one = 1, green = 3;
    if (gcwtpt(model, &one, w.origin.data(), &origin, ier)) return host::kFailed;
    Scratch at(model);
    at.element = origin;
    const std::array<const double*, 3> axes{w.first_axis.data(), w.second_axis.data(), w.normal.data()};
    for (std::size_t k = 0; k < 3; ++k)
        if (gcwtve(model, &at.element, axes[k], &one, &one, &cuts->vectors[k], ier)) return host::kFailed;
    if (giucol(model, &cuts->vectors[2], &green, ier)) return host::kFailed;
    at.element = 0;
    if (gieras(model, &origin, ier)) return host::kFailed;
    std::array<double, 3> far{};
    for (std::size_t k = 0; k < 3; ++k) far[k] = w.origin[k] + w.sign * w.thickness * w.normal[k];
    if (giwpt(model, far.data(), &cuts->point, ier)) return host::kFailed;
    // The view current before the working plane's: the build gives it back once the cuts are made.
    int ws = 0, master = 0, draft = 0, plane = 0, layer = 0;
    if (gircur(model, &ws, &master, &draft, &plane, &cuts->view, &layer, ier)) return host::kFailed;
    const int zero = 0;
    int out = 0;
    if (gcdbpl(model, far.data(), w.first_axis.data(), w.second_axis.data(), &zero, &cuts->working_bplane,
               &cuts->working_view, &out, ier))
        return host::kFailed;
    cuts->working_plane = true;
    return host::kOk;
}

// The data word of a face that names its trace on the plate.
int trace_word(int identifier, int* word, int* ier) {
    int index = 0, size = 0;
    const int code = ::kDataBlock;
    if (!adres1(&identifier, &code, &index, &size))
        return host::fail(ier, host::post_error(host::model::err::kNoSuchElement, {}, {identifier}));
    const int p = host::model::decale(kModelDataOffset) + index;
    const auto words = host::model::data_words(p + kTraceWord, 1);
    if (words.empty()) return host::fail(ier, host::post_error(host::model::err::kNoSuchElement, {}, {identifier}));
    *word = host::model::get32(words[0], 0);
    return host::kOk;
}

}  // namespace

int cut_holes_on_face(const PlateCutWork& w, PlateCuts* cuts, int* ier) {
    const int* model = &w.model;
    *cuts = PlateCuts{};
    OwnedList cutting;
    int owner = 0;
    if (cutting_list(w, &cutting, &owner, ier)) return host::kFailed;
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
    return subtract(w, *cuts, ier);
}

int cut_faces_on_face(const PlateCutWork& w, PlateCuts* cuts, int* ier) {
    const int* model = &w.model;
    cuts->slots.clear();
    cuts->completed = false;
    int own = 0;
    {
        int type = 0, form = 0, fourth = 0;
        if (giucnv(&w.support, &own, &type, &form, &fourth, ier)) return host::kFailed;
    }
    FaceTable table;
    if (table.take(kFaceTableSize, ier)) return host::kFailed;
    int n = 0;
    {
        const int room = table.capacity();
        if (topfam(&own, &n, table.items(), &room, ier)) {
            if (*ier != host::ship::kFamilyTooLarge) return host::kFailed;
            gj0rjo();
            *ier = 0;
        }
    }
    if (w.list != 0) {
        std::vector<int> objects;
        if (read_handles(w.list, objects, ier)) return host::kFailed;
        for (int object : objects) {
            OwnedList elements;
            if (gj2erp(model, &object, &elements.handle, ier)) return host::kFailed;
            std::vector<int> found;
            if (read_handles(elements.handle, found, ier)) return host::kFailed;
            if (found.empty()) continue;
            int identifier = 0;
            if (giucnz(&found.front(), &identifier, ier) || table.append(identifier, &n, ier)) return host::kFailed;
        }
    }
    IntArray slots;
    if (n > 0 && slots.take(n, ier)) return host::kFailed;
    if (working_display(w, cuts, ier)) return host::kFailed;

    int taken = 0;
    for (int i = 0; i < n; ++i) {
        const int identifier = table.items()[i];
        if (identifier == own) continue;
        int* slot = &slots.items()[taken++];
        int face = 0, object = 0, word = 0;
        if (giupla(&identifier, &face, ier) || gj2pre(model, &face, &object, ier) || trace_word(identifier, &word, ier))
            return host::kFailed;
        OwnedList contour_list;
        if (f4ceso4(model, &word, &word, &contour_list.handle, ier)) {
            // No trace of this face: the faces after it are not cut either.
            gj0rjo();
            *ier = 0;
            break;
        }
        std::vector<int> contour;
        if (read_handles(contour_list.handle, contour, ier)) return host::kFailed;
        const int c = static_cast<int>(contour.size());
        if (c == 0) continue;
        IntArray curves;
        if (curves.take(c, ier)) return host::kFailed;
        std::copy(contour.begin(), contour.end(), curves.items());
        std::array<double, 9> a{}, b{};
        if (read_plane_data(model, w.face_a, &a, ier) || read_plane_data(model, w.face_b, &b, ier) ||
            gcwspm(model, &c, curves.items(), w.normal.data(), a.data(), b.data(), &w.t4, slot, ier))
            return host::kFailed;
        const int prism_kind = kPrismKind, zero = 0;
        if (object != 0 && sh2npsc(model, &object, slot, &prism_kind, &zero, ier)) return host::kFailed;
        if (reach_out(w, slot, ier)) return host::kFailed;
        cuts->completed = true;
        if (hide_all(model, curves.items(), c, ier)) return host::kFailed;
    }
    cuts->slots.assign(slots.items(), slots.items() + taken);
    table.release();
    return subtract(w, *cuts, ier);
}

int cut_holes_on_solid(const PlateCutWork& w, PlateCuts* cuts, int* ier) {
    const int* model = &w.model;
    OwnedList cutting;
    int owner = 0;
    if (cutting_list(w, &cutting, &owner, ier)) return host::kFailed;
    const int hidden = 0;
    if (cutting.handle != 0) {
        Scratch element(model);
        double direction[3];
        if (gj7rsup1(model, &owner, &element.element, &cuts->support, direction, ier) ||
            sh2nsg(model, &cuts->support, &hidden, ier))
            return host::kFailed;
    }
    std::vector<int> items;
    if (read_handles(cutting.handle, items, ier)) return host::kFailed;
    for (int item : items) {
        int cutter = 0, face = 0;
        const int kind = kExtrusionKind, zero = 0, two = 2, remove = kRemove;
        if (sh2cop1(model, &owner, &item, &cuts->support, &cutter, ier) ||
            sh2npsc(model, &item, &cutter, &kind, &zero, ier) || sh2rhfc(model, &cutter, &kind, &two, &face, ier))
            return host::kFailed;
        if (giwbop(model, &remove, &w.solid, &cutter, ier)) {
            if (*ier != kNotSubtracted) return host::kFailed;
            gj0rjo();
            *ier = 0;
        }
    }
    return gicsho(model, &w.profile, &hidden, ier);
}

}  // namespace hulfreep
