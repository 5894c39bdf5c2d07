// The kept axis system of a model: the axis made current from a model object's placement, which
// remembers the axis that was current before it (record 8 "AXS_KEPT" on the axis element).
#include <cstring>

#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/mmsession/objects.h"
#include "multimdl/frame.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

constexpr int kAxisType = 8;
constexpr int kKeptRecord = 8;
constexpr int kIndirectFixed = 3;
constexpr int kRecordsLooked = 50;
constexpr char kKeptText[] = "AXS_KEPT";
constexpr int kKeptTextLen = 8;
constexpr int kOwnAxes = 0;  // the model's own axes, which have no element

int bad_value(int value) { return mmdl::error(host::model::err::kBadValue, {value}); }

// The axis number noted in an element's record 8 when it is a kept axis.
bool kept_record(const int* model, int elem, int* saved) {
    int count = kRecordsLooked, numbers[kRecordsLooked] = {}, ier = 0;
    if (gmdrds(model, &elem, &count, numbers, &ier) != 0) return false;
    for (int i = 0; i < count && i < kRecordsLooked; ++i) {
        if (numbers[i] != kKeptRecord) continue;
        int exists = 0, ni = 1, nr = 0, nd = 0, nt = 1, number = 0;
        float reals[1];
        double doubles[1];
        char text[kKeptTextLen];
        if (gmdrdv(model, &elem, &kKeptRecord, &exists, &ni, &number, &nr, reals, &nd, doubles, &nt, text, &ier,
                   sizeof text) == 0 &&
            exists == 1 && ni == 1 && nt == 1 && std::memcmp(text, kKeptText, kKeptTextLen) == 0) {
            *saved = number;
            return true;
        }
    }
    return false;
}

// The element that resolves a saved axis number, the model's own axes standing for themselves.
bool saved_axis(int number, int* axis) {
    if (number == kOwnAxes) {
        *axis = kOwnAxes;
        return true;
    }
    const host::model::Model* m = host::model::slot(host::model::current());
    if (!m) return false;
    const int workspace = static_cast<int>(m->g(host::model::ges::kWorkspace));
    int graphic = 0, version = 0, ier = 0;
    return numigr(&workspace, &number, &graphic, &version) == 0 && giurec(&graphic, axis, &ier) == 0;
}

// Walks the axis elements of the current model for its kept axis; with `resolved`, only one whose
// saved axis still resolves counts. A failing look at one element passes on to the next.
int find_kept(const int* model, bool resolved, int* saved) {
    int previous = 0, current = 0;
    while (recest(&kAxisType, &previous, &current) == 0) {
        previous = current;
        int elem = 0, graphic = 0, ier = 0, number = 0;
        if (giurec(&current, &elem, &ier) != 0 || elem <= 0 || giucnz(&elem, &graphic, &ier) != 0) continue;
        if (!kept_record(model, elem, &number)) continue;
        if (!resolved) return elem;
        if (saved_axis(number, saved)) return elem;
    }
    return 0;
}

int set_axis(std::string_view name, const int* model, const double* placement, const double* axis,
             const int* fixed, int* new_axis, int* ier) {
    host::Bracket b(name, ier, host::Bracket::kNoName);
    *ier = 0;
    if (giuchg(model, ier) || mmdl::open_application(ier)) return b.fail();
    if (*fixed != 0 && *fixed != 1) return b.fail(bad_value(*fixed));
    double inverse[mmdl::kPlacementDoubles], matrix[mmdl::kPlacementDoubles];
    if (fmat3(placement, inverse) != 0) return b.fail(bad_value(0));
    fmat4(axis, inverse, matrix);

    int graphic = 0, made = 0;
    if (rectrd2(matrix, &graphic, ier)) return b.fail();
    int found_ier = 0;
    const bool reused = graphic > 0 && giurec(&graphic, &made, &found_ier) == 0 && made > 0;
    if (!reused) {
        const double det = matrix[0] * (matrix[4] * matrix[8] - matrix[5] * matrix[7]) -
                           matrix[1] * (matrix[3] * matrix[8] - matrix[5] * matrix[6]) +
                           matrix[2] * (matrix[3] * matrix[7] - matrix[4] * matrix[6]);
        const int subtype = (det > 0.0 ? 0 : 2) + *fixed;
        int current = 0;
        static const int absolute = 0;
        if (gircsa(model, &current, ier) || gicaxm(model, &absolute, ier) ||
            gcwaxs(model, matrix + 9, matrix, matrix + 3, &subtype, &made, ier))
            return b.fail();
        int number = kOwnAxes;
        if (current != kOwnAxes) {
            int noted = 0, version = 0;
            if (giucnz(&current, &noted, ier) || inuver(&noted, &number, &version) != 0) {
                int own = 0;
                gieras(model, &made, &own);
                return b.fail(*ier != 0 ? *ier : mmdl::error(host::model::err::kNoSuchElement, {current}));
            }
        }
        static const int one = 1, none = 0;
        float reals[1] = {};
        double doubles[1] = {};
        if (gmdwri(model, &made, &kKeptRecord, &one, &number, &none, reals, &none, doubles, &one, kKeptText, ier,
                   kKeptTextLen)) {
            // An axis without its record would never be removed again.
            int own = 0;
            gieras(model, &made, &own);
            return b.fail();
        }
        int own = 0;
        gicide(model, &made, &kKeptTextLen, kKeptText, &own, kKeptTextLen);
    }
    static const int relative = 1;
    if (giccax(model, &made, ier)) {
        if (!reused) {
            int own = 0;
            gieras(model, &made, &own);
        }
        return b.fail();
    }
    if (gicaxm(model, &relative, ier)) return b.fail();
    if (new_axis) *new_axis = made;
    return b.ok();
}

}  // namespace

extern "C" {

int mdlsxa(const int* model, const double* placement, const double* axis, const int* fixed, int* ier) {
    return set_axis("MDLSXA", model, placement, axis, fixed, nullptr, ier);
}

int mdlsxa2(const int* model, const double* placement, const double* axis, const int* fixed, int* new_axis,
            int* ier) {
    *new_axis = 0;
    return set_axis("MDLSXA2", model, placement, axis, fixed, new_axis, ier);
}

int mdlaxs(const int* model, const int* mode, int* found, double* axis, int* fixed, int* ier) {
    host::Bracket b("MDLAXS", ier, host::Bracket::kNoName);
    *ier = 0;
    *found = 0;
    if (giuchg(model, ier)) return b.fail();
    int elem = 0;
    if (*mode == 2) {
        if (mmdl::open_application(ier)) return b.fail();
        int saved = 0;
        elem = find_kept(model, false, &saved);
        if (elem == 0) return b.ok();
    } else if (gircsa(model, &elem, ier)) {
        return b.fail();
    }
    int type = 0, subtype = 0, address = 0;
    if (lectyp(&elem, &type, &subtype) != 0 || type != kAxisType || adrtrd(&elem, &address) != 0) return b.ok();
    const auto words = host::model::data_words(address, mmdl::kPlacementDoubles);
    if (words.size() != mmdl::kPlacementDoubles) return b.ok();
    for (std::size_t i = 0; i < words.size(); ++i) axis[i] = host::model::get_real(words[i]);
    // Subtypes 1 and 3 are the fixed ones.
    *fixed = subtype % 2;
    *found = 1;
    return b.ok();
}

int mdlaxn(const int* model, int* removed, int* reset, int* ier) {
    host::Bracket b("MDLAXN", ier, host::Bracket::kNoName);
    *ier = 0;
    *removed = 0;
    *reset = 0;
    if (giuchg(model, ier) || mmdl::open_application(ier)) return b.fail();
    int saved = 0;
    int kept = find_kept(model, true, &saved);
    if (kept == 0) return b.ok();

    int current = 0;
    if (gircsa(model, &current, ier)) return b.fail();
    if (current == kept) {
        int graphic = 0, own = 0;
        if ((saved != kOwnAxes && giucnz(&saved, &graphic, &own) != 0) || giccax(model, &saved, &own) != 0) {
            // The first fixed indirect axis other than the kept one stands in for the saved axis.
            int previous = 0, elem = 0, other = 0, type = 0, subtype = 0;
            while (recest(&kAxisType, &previous, &elem) == 0) {
                previous = elem;
                if (elem != kept && lectyp(&elem, &type, &subtype) == 0 && type == kAxisType &&
                    subtype == kIndirectFixed) {
                    other = elem;
                    break;
                }
            }
            int axis = 0;
            if (other == 0 || giurec(&other, &axis, &own) != 0 || giccax(model, &axis, ier) != 0) {
                *ier = 0;
                return b.ok();
            }
        }
        *reset = 1;
    }
    if (gmddel(model, &kept, &kKeptRecord, ier)) return b.fail();
    int own = 0;
    if (gieras(model, &kept, &own) == 0) {
        *removed = 1;
        akkept();
    }
    return b.ok();
}

}  // extern "C"
