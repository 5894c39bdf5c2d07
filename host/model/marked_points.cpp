// Point elements made from coordinates by the skin tools: the face end points of a marking (kind
// 13) and the faulty points of a topology error (kind 12).
#include <cmath>
#include <string>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/marked_points.h"
#include "host/model/routines.h"

extern "C" {

int gcwtpt(const int* n, const int* kind, const double* xyz, int* point, int* ier) {
    using namespace host::model;
    *point = 0;
    if (int e = host::journal::enter("GCWTPT", std::to_string(*kind))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(xyz[k])) return refuse(ier, err::kBadValue, {}, {*kind});
    if (int e = make_point(*m, xyz, point)) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
