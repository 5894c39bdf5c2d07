// Copy of an element into the frame of a part, when the part's two frames differ.
#include <array>
#include <cmath>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/projections.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr const char* kTrace = ">>>   sh2gte sort en erreur :";
// The class of a rotation that moves nothing.
constexpr int kIdentityClass = 4353;
constexpr std::array<double, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The model's transformation state read at the start, set back (scratch error) when the routine
// made a transformation element; those elements are erased on every path.
class TransformationState {
  public:
    explicit TransformationState(int model) noexcept
        : model_(model), first_(model), second_(model) {}
    TransformationState(const TransformationState&) = delete;
    TransformationState& operator=(const TransformationState&) = delete;
    ~TransformationState() {
        if (first_.get() == 0 && second_.get() == 0) return;
        int scratch = 0;
        gicctr(&model_, &state_, &extra_, &scratch);
    }
    bool read(int* ier) { return girctr(&model_, &state_, &extra_, ier) != 0; }
    int state() const noexcept { return state_; }
    bool make(const double* values, bool second, int* ier) {
        const int mode = 0;
        hulgmt::Temporary& t = second ? second_ : first_;
        return giwtra(&model_, hulgmt::kUnnamedTransformation.data(), &mode, values, t.out(), ier,
                      hulgmt::kUnnamedTransformation.size()) != 0;
    }
    const int* made() const noexcept { return second_.ptr(); }

  private:
    int model_, state_ = 0, extra_ = 0;
    hulgmt::Temporary first_, second_;
};

bool transform_copy(int model, int part, int element, int* result, int* ier) {
    hulgmt::Tolerances tol;
    int type = 0, sub = 0, a = 0, b = 0;
    const int option = 0;
    double frame_a[12], frame_b[12], values[12];
    if (hulgmt::read_tolerances(model, tol, ier) || girtps(&model, &element, &type, &sub, ier) ||
        girscf(&model, &option, &part, &a, &b, frame_a, frame_b, ier))
        return true;
    const int three = 3, one = 1;
    if (ynactt(&three, frame_a, frame_a + 9, frame_b, frame_b + 9, values, values + 9, ier))
        return true;
    // The rotation from one frame to the other, not frame B alone: frames turned alike but
    // apart from the axes still need the move.
    int same = 0;
    if (ynmnmr(&three, &one, &kIdentityClass, values, &same))
        return *ier = host::post_error(host::model::err::kBadValue, {"ynmnmr"}, {}), true;
    const double shift = std::fabs(values[9]) + std::fabs(values[10]) + std::fabs(values[11]);
    if (same == 1 && shift <= tol.point) return false;

    TransformationState state(model);
    if (state.read(ier)) return true;
    if (state.state() == 0 && state.make(kIdentity.data(), false, ier)) return true;
    // The whole move, rotation and translation: a frame moved without turning still moves.
    if (state.make(values, true, ier)) return true;
    int c = 0, overlay = 0, e = 0, in_set = 0, f = 0;
    if (girele(&model, &element, &c, &overlay, &e, &in_set, &f, ier)) return true;
    hulgmt::Temporary copy(model);
    if (sh2gdup(&model, &element, copy.out(), ier)) return true;
    int extra = 0, moved = 0, zero = 0;
    if (gsegel(&model, &one, &three, state.made(), copy.ptr(), &zero, &extra, &moved, ier))
        return true;
    copy.keep();
    *result = moved;
    return false;
}

}  // namespace

extern "C" {

int sh2gte(const int* model, const int* part, const int* element, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    if (transform_copy(*model, *part, *element, result, ier)) {
        *result = 0;
        hulgmt::trace_failure(kTrace, *ier);
        return host::kFailed;
    }
    return 0;
}

}  // extern "C"
