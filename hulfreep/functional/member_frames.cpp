// The frame of a curved member at its start on the contour curve, turned by its orientation, and
// the section frame that turns it.
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/local_frames.h"
#include "host/kernel/vectors.h"
#include "host/drafting/unit_vectors.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/ship/member_sections.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;

// Added to the orientation to get the second axis of the section frame, at right angles to the
// first.
constexpr double kQuarterTurn = 1.5707963267948966;
// Layout of a frame: three axes of three values each, then the origin at positions 9 to 11.
constexpr int kFrameValues = 12;

// The smallest and largest x and y over the points of a section's contours.
struct OutlineBox {
    // The box starts as the single point (0,0), so the origin is always inside it: points with x
    // from 5 to 8 give low_x 0 and high_x 8.
    double low_x = 0, high_x = 0, low_y = 0, high_y = 0;
    void widen(double x, double y) noexcept {
        low_x = std::fmin(low_x, x);
        high_x = std::fmax(high_x, x);
        low_y = std::fmin(low_y, y);
        high_y = std::fmax(high_y, y);
    }
};

// The data element of the member's section: the first element of its section object.
int section_data(const int* model, int part, const Name8& cls, int* data, int* ier) {
    // An empty section object does not stop here: 0 is passed on as the element, and gwrsec's
    // return code decides.
    int section = 0;
    if (gj0rrr(model, &part, cls.data(), &section, ier, cls.size())) return host::kFailed;
    hulfreep::OwnedList elements;
    if (gj0erg(model, &section, cls.data(), &elements.handle, ier, cls.size())) return host::kFailed;
    std::vector<int> items;
    if (hulfreep::read_handles(elements.handle, items, ier)) return host::kFailed;
    const int first = items.empty() ? 0 : items.front();
    return gwrsec(model, &first, data, ier);
}

// The number of contours the section's data block holds.
int contour_count(int data, int* count, int* ier) {
    *count = 0;
    // The count is the first 32-bit word of the element's data block. An element without such a
    // block, or with an empty one, is an error and leaves count at 0.
    int ref = 0, index = 0, size = 0;
    const int code = kDataBlock;
    if (giucnz(&data, &ref, ier)) return host::kFailed;
    if (!adres1(&ref, &code, &index, &size))
        return host::fail(ier, host::post_error(host::model::err::kNoSuchElement, {}, {data}));
    const auto words = host::model::data_words(index, size);
    if (words.empty()) return host::fail(ier, host::post_error(host::model::err::kNoSuchElement, {}, {data}));
    *count = host::model::get32(words[0], 0);
    return host::kOk;
}

// Contours are numbered from 1. A nonzero reflection mirrors x before the box is widened, so a
// point (30, 5) counts as (-30, 5).
int outline(const int* model, int data, int reflection, OutlineBox* box, int* ier) {
    int contours = 0;
    if (contour_count(data, &contours, ier)) return host::kFailed;
    for (int c = 1; c <= contours; ++c) {
        int n = 0, array = 0, index = 0;
        if (sharpt(model, &data, &c, &n, &array, &index, ier)) return host::kFailed;
        // The points lie as x, y pairs of doubles: point k has its x at 2k and its y at 2k + 1.
        const double* points = array ? host::table_at<double>(host::table_anchor(), index + 1, 8) : nullptr;
        for (int k = 0; k < n; ++k) {
            const double x = points[2 * k], y = points[2 * k + 1];
            box->widen(reflection != 0 ? -x : x, y);
        }
        // Each contour gets its own array from sharpt, so it is freed before the next one is asked
        // for.
        if (array != 0 && giares(&array, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Builds the section frame from the orientation alone; curve, plane and placement are accepted but
// not read. part and reflection serve the outline, whose failure still fails the call.
int sh2stcm(const int* model, const int* part, const int* curve, const int* plane, const int* placement,
            const double* orientation, const int* reflection, double* frame, int* ier) {
    (void)curve, (void)plane, (void)placement;
    host::Bracket br("SH2STCM", ier);
    *ier = 0;
    auto failed = [&] {
        // The bracket has the last word: if it does not count the error as a failure, the caller
        // gets success without a message or giccax.
        if (!br.fail()) return host::kOk;
        if (hulfreep::debugging()) {
            std::printf(" >>>SH2STCM  sort en erreur :  %d\n", *ier);
            std::fflush(stdout);
        }
        int scratch = 0;
        const int own = 0;
        giccax(model, &own, &scratch);
        return host::kFailed;
    };
    double t[5];
    Name8 cls;
    int data = 0;
    if (giuchg(model, ier) || girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        hulfreep::class_of(model, *part, &cls, ier) || section_data(model, *part, cls, &data, ier))
        return failed();
    // The section's outline: what an anchor of the section would be placed in; the frame does
    // not move with it.
    OutlineBox box;
    if (outline(model, data, *reflection, &box, ier)) return failed();

    // An orientation of 0 gives (1,0,0) and (0,1,0); a quarter turn gives (0,1,0) and (-1,0,0), up
    // to rounding.
    const double a = *orientation;
    const double first[3] = {std::cos(a), std::sin(a), 0}, second[3] = {std::cos(a + kQuarterTurn),
                                                                         std::sin(a + kQuarterTurn), 0};
    const int three = 3;
    double u[3], v[3], w[3];
    ynvuvv(&three, first, u);
    ynvuvv(&three, second, v);
    gumvec(u, v, w);
    const double* axes[3] = {u, v, w};
    // The axes go in one after the other: first at 0 to 2, second at 3 to 5, third at 6 to 8. The
    // origin after them stays at zero, so the frame only turns.
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 3; ++k) frame[3 * g + k] = axes[g][k];
    for (int k = 0; k < 3; ++k) frame[9 + k] = 0.0;
    return br.ok();
}

// Takes the local axes of the curve at the place nearest to start and combines them with the
// inverse of the section frame from sh2stcm. Only directions are returned, each made a unit
// vector.
int sh2stci(const int* model, const int* part, const int* curve, const int* plane, const int* placement,
            const double* orientation, const int* reflection, const double* start, double* vector1,
            double* vector2, double* vector3, int* ier) {
    host::Bracket br("SH2STCI", ier);
    *ier = 0;
    int local = 0;
    const int zero = 0, one = 1;
    // Axis system 1 is current again on every way out, and the local element is gone.
    auto finish = [&](bool failed) {
        // On the good path a failure to bring back axis system 1 makes the whole call fail. On the
        // bad path it is tried with a scratch error word, so the first error is kept.
        if (!failed && gicaxm(model, &one, ier)) failed = true;
        if (!failed) return br.ok();
        int scratch = 0;
        gicaxm(model, &one, &scratch);
        if (local != 0) gieras(model, &local, &scratch);
        return br.fail();
    };
    if (gicaxm(model, &zero, ier)) return finish(true);
    Name8 cls;
    double frame[kFrameValues];
    if (hulfreep::class_of(model, *part, &cls, ier) ||
        sh2stcm(model, part, curve, plane, placement, orientation, reflection, frame, ier))
        return finish(true);

    double distance = 0, parameters[2] = {0, 0};
    int indices[2] = {0, 0};
    // The distance itself is not used; the indices and parameters found for the start point tell
    // gcwswx where on the curve to build the local axis element.
    if (wsddow(start, curve, &distance, indices, parameters, ier) ||
        gcwswx(model, curve, &one, indices, parameters, &one, curve, plane, &local, ier))
        return finish(true);
    // Twelve big-endian doubles, 96 bytes, in the frame layout: the axes first, then the origin
    // from position 9.
    unsigned char words[8 * kFrameValues];
    const int len = kFrameValues;
    if (girmat(model, &local, &len, words, ier)) return finish(true);
    double data[kFrameValues];
    for (std::size_t k = 0; k < kFrameValues; ++k) data[k] = host::load_be_f64(words + 8 * k);
    if (gieras(model, &local, ier)) return finish(true);
    // Zeroed so that finish does not erase the element a second time if the arithmetic below
    // fails.
    local = 0;

    double inverse[kFrameValues], nine[9], moved[3];
    const int three = 3;
    // Both frames are passed as axes and origin apart. The origin that results, moved, is not
    // needed by the callers and is dropped.
    if (gumin3(frame, &one, inverse, ier) || ynactt(&three, data, data + 9, inverse, inverse + 9, nine, moved, ier))
        return finish(true);
    ynvuvv(&three, nine, vector1);
    ynvuvv(&three, nine + 3, vector2);
    ynvuvv(&three, nine + 6, vector3);
    return finish(false);
}

}  // extern "C"
