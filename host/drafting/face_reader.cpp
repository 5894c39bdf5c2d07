// The host face reader (see face_reader.h).
#include "host/drafting/face_reader.h"

#include <algorithm>
#include <string>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/solid_topology.h"

using namespace host::model;

extern "C" {

int a1iicl(const int* n, const int* face, int* surface, double* geometry, int* face_class, int* ier) {
    *surface = *face_class = 0;
    std::fill_n(geometry, 12, 0.0);
    if (int e = host::journal::enter("A1IICL", std::to_string(*face))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!record(*m, *face)) return refuse(ier, err::kNoSuchElement, {}, {*face});
    *surface = *face;
    *face_class = 30;
    // A face of a solid carries its class as its surface kind.
    if (is_kind(*m, *face, kSolidTopology)) {
        const auto b = block(record(*m, *face));
        if (!b.empty() && get32(b[0], 4) > 0) *face_class = get32(b[0], 4);
    }
    return host::succeed(ier);
}

}  // extern "C"
