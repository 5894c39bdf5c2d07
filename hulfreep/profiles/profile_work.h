#pragma once
// What the profile routines share: the reference axis system made current for the time of a
// routine, a section's data element, and an element copied under a placement.
#include "host/callconv.h"

namespace hulfreep {

// The current axis system saved, the model's reference system made current with axis mode 0;
// restore() (also at the end of the scope) sets mode 1 and puts the saved system back.
class AxisSetting {
public:
    explicit AxisSetting(const int* model) : model_(model) {}
    AxisSetting(const AxisSetting&) = delete;
    AxisSetting& operator=(const AxisSetting&) = delete;
    ~AxisSetting() { restore(); }
    int to_reference(int* ier);
    // Its failures are the caller's when ier is given, else dropped.
    int restore(int* ier = nullptr) noexcept;

private:
    const int* model_;
    int saved_ = 0;
    bool active_ = false;
};

// The data element of a section: the first element related to it under the name, read by gwrsec.
int section_data(const int* model, int section, const host::Name8& name, int* data, int* ier);
// A copy of an element moved by a 12-value transformation (rotation by columns, then translation):
// the element is erased once the copy is made (erased says whether it went, also on a failure).
int placed_copy(const int* model, int element, const double* transformation, int* copy, bool* erased, int* ier);

// A member's profile rebuilt from the contour the host gives for a section, linked to it.
int rebuild_profile(const int* model, int member, int section, int* ier);

}  // namespace hulfreep
