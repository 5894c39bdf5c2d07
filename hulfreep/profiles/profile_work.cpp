// The axis setting, section data and placed copies of the profile routines.
#include "hulfreep/profiles/profile_work.h"

#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/error_records.h"
#include "host/kernel/frame_transforms.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "host/ship/member_sections.h"
#include "hulfreep/queries/object_layer.h"

namespace hulfreep {

int AxisSetting::to_reference(int* ier) {
    if (gircsa(model_, &saved_, ier)) return host::kFailed;
    int reference = 0;
    if (giraxs(model_, &reference, ier)) return host::kFailed;
    active_ = true;
    const int zero = 0;
    if (giccax(model_, &reference, ier) || gicaxm(model_, &zero, ier)) return host::kFailed;
    return host::kOk;
}

int AxisSetting::restore(int* ier) noexcept {
    if (!active_) return host::kOk;
    active_ = false;
    int own = 0;
    int* e = ier ? ier : &own;
    const int one = 1;
    if (gicaxm(model_, &one, e)) return host::kFailed;
    if (saved_ != 0 && giccax(model_, &saved_, e)) return host::kFailed;
    return host::kOk;
}

int section_data(const int* model, int section, const host::Name8& name, int* data, int* ier) {
    *data = 0;
    OwnedList related;
    if (gj0erg(model, &section, name.data(), &related.handle, ier, 8)) return host::kFailed;
    std::vector<int> elements;
    if (read_handles(related.handle, elements, ier)) return host::kFailed;
    const int first = elements.empty() ? 0 : elements.front();
    return gwrsec(model, &first, data, ier);
}

int placed_copy(const int* model, int element, const double* transformation, int* copy, int* ier) {
    *copy = 0;
    int ref = 0, moved = 0;
    const int one = 1;
    if (giucnz(&element, &ref, ier)) return host::kFailed;
    if (dupfel(&ref, transformation, &one, &moved, ier)) return host::kFailed;
    int e = 0;
    gieras(model, &element, &e);
    return giupla(&moved, copy, ier);
}

}  // namespace hulfreep
