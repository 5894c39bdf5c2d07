// The host services of covers and collars: declared answers of the explosion and of the element
// readers, a real check of the placement, and the part's representation kept where gwrsgr reads it.
#include "host/ship/cover_services.h"

#include <cmath>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/ship/member_cuts.h"
#include "host/ship/ship_services.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;

// The two extremity points an answer declared for a graphic representation gives (six reals).
int declared_extremities(std::string_view routine, const int* model, const int* element, double* start,
                         double* end, int* ier) {
    for (int k = 0; k < 3; ++k) start[k] = end[k] = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play(routine, hk::key_of({*element}), *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    if (p.reals.size() < 6) return host::fail(ier, host::post_error(hk::kNotDeclared, {routine}, {*element}));
    for (std::size_t k = 0; k < 3; ++k) {
        start[k] = p.reals[k];
        end[k] = p.reals[k + 3];
    }
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int giwxdj(const int* model, const int* ditto, int* made, int* correspondence, int* ier) {
    *made = *correspondence = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play("GIWXDJ", hk::key_of({*ditto}), *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {made, correspondence});
    if (p.code) {
        int scratch = 0;
        if (*made) gusend(made, &scratch);
        if (*correspondence) gusend(correspondence, &scratch);
        *made = *correspondence = 0;
        return host::fail(ier, p.code);
    }
    return host::succeed(ier);
}

int gwrext(const int* model, const int* element, const int* first, const int* second, double* start, double* end,
           int* ier) {
    (void)first, (void)second;
    return declared_extremities("GWREXT", model, element, start, end, ier);
}

int gj7rlpt(const int* model, const int* element, const int* mode, const int* submode, double* start, double* end,
            int* ier) {
    (void)mode, (void)submode;
    return declared_extremities("GJ7RLPT", model, element, start, end, ier);
}

int straps(const int* ref, const int* room, double* record, int* ier) {
    (void)ref;
    for (int k = 0; k < *room; ++k) record[k] = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play("STRAPS", "", *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    for (std::size_t k = 0; k < p.reals.size() && k < static_cast<std::size_t>(*room); ++k) record[k] = p.reals[k];
    return host::succeed(ier);
}

int ynaitt(const int* dimension, const double* placement, int* ier) {
    if (int e = host::journal::enter("YNAITT")) return host::fail(ier, e);
    if (*dimension != 3) return host::fail(ier, host::post_error(host::ship::kBadDimension, {}, {*dimension}));
    const double* a = placement;
    const double* b = placement + 3;
    const double* c = placement + 6;
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    const double scale = std::sqrt((a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]) *
                                   (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    if (!std::isfinite(det) || !(std::fabs(det) > 1e-12 * scale) || scale == 0)
        return host::fail(ier, host::post_error(host::ship::kSingularPlacement, {}, {}));
    return host::succeed(ier);
}

int sh2dcu(const int* model, const int* hole, int* ier) {
    if (int e = host::journal::enter("SH2DCU", hk::key_of({*hole}))) return host::fail(ier, e);
    if (!hm::model_arg(model, ier)) return host::kFailed;
    return host::succeed(ier);
}

int sh2sdag(const int* model, const int* part, const int* element, const int* flag, int* ier) {
    (void)flag;
    if (int e = host::journal::enter("SH2SDAG", hk::key_of({*part, *element}))) return host::fail(ier, e);
    host::ship::set_geometry_word(*model, *part, *element);
    // The part is the element's owner from now on (gj2pre finds it).
    if (host::objects::find({*model, *part})) host::objects::attach({*model, *part}, *element);
    return host::succeed(ier);
}

int sh2rpco(const int* model, const int* object, const int* code, int* work, int* first, int* inverted, int* ier) {
    (void)work;
    *first = *inverted = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play("SH2RPCO", hk::key_of({*object, *code}), *m, p, 2)) return host::fail(ier, e);
    hk::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    *first = p.ints[0];
    *inverted = p.ints[1];
    return host::succeed(ier);
}

}  // extern "C"
