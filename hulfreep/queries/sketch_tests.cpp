// Whether a part's contour has segments drawn from a sketch (a segment carries a graphic contour
// group), and whether its record refers to one (a detail name in a record of type 1). Questions
// only: an error inside ends them with the answer found so far, its error cleared.
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/mmsession/references.h"
#include "host/objects/routines.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"

namespace {

bool drawn_segment(const int* model, const int* part, int* ier) {
    host::Name8 cls;
    if (hulfreep::class_of(model, *part, &cls, ier)) return false;
    hulfreep::OwnedList segments;
    if (gj2sss(model, part, cls.data(), "SEGMENT ", &segments.handle, ier, 8, 8)) return false;
    std::vector<int> found;
    if (hulfreep::read_handles(segments.handle, found, ier)) return false;
    for (int segment : found) {
        host::Name8 segment_cls;
        if (hulfreep::class_of(model, segment, &segment_cls, ier)) return false;
        hulfreep::OwnedList groups;
        int unwanted = -1;
        const int one = 1;
        if (gj0rse(model, &segment, segment_cls.data(), "HAS     ", "HAS_GRPH", &one, "F2CTRGR2", &groups.handle,
                   &unwanted, ier, 8, 8, 8, 8))
            return false;
        int count = 0;
        if (hulfreep::list_count(groups.handle, &count, ier)) return false;
        if (count > 0) return true;
    }
    return false;
}

// The record counts of the ship-structure records, as that module gives them.
const host::Bound<int(const int*, const int*, const int*, int*, int*)> sketch_j70xnud{"HULPARTS", "J70XNUD"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*, int*)> sketch_j70xnco{
    "HULPARTS", "J70XNCO"};

bool detail_named(const int* types, const int* values, int* ier) {
    const int type = 1, detail = 265;
    int n = 0;
    if (sketch_j70xnud(types, values, &type, &n, ier)) return false;
    for (int k = 1; k <= n; ++k) {
        int count = 0;
        if (sketch_j70xnco(types, values, &k, &type, &detail, &count, ier)) return false;
        if (count != 0) return true;
    }
    return false;
}

}  // namespace

extern "C" {

int sh2tskt(const int* types, const int* values) {
    int ier = 0;
    const bool answer = detail_named(types, values, &ier);
    // A question changes nothing: its error goes, the caller's pending work stays.
    if (ier != 0) hulfreep::forget_error(&ier);
    return answer ? 1 : 0;
}


int sh2tskt2(const int* part) {
    int model = 0, ier = 0;
    giunum(&model);
    const bool answer = drawn_segment(&model, part, &ier);
    if (ier != 0) hulfreep::forget_error(&ier);
    return answer ? 1 : 0;
}

}  // extern "C"
