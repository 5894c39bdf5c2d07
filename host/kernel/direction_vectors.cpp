// Direction vectors taken from a picked line, and the hand-off of a pick's temporary element.
#include "host/kernel/direction_vectors.h"

#include <string>

#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace {

// Shown vectors run this long along their unit direction.
inline constexpr double kShownVectorLength = 20.0;

}  // namespace

extern "C" {

// Builds a new line element from the picked one. The picked line's block is read as direction in
// words 2 to 4 and origin in words 5 to 7, so a block under 8 words is refused before either is
// touched.
int skslvc(const int* line, const int* point, int* vector, int* ier) {
    using namespace host::model;
    *vector = 0;
    if (int e = host::journal::enter("SKSLVC", std::to_string(*line))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *line, kind::kLine, 0, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    if (b.size() < 8) return refuse(ier, err::kBadValue, {}, {*line});
    double from[3], to[3];
    for (int k = 0; k < 3; ++k) from[k] = get_real(b[std::size_t(5 + k)]);
    // A point of 0 means none was given and the origin read above stays. Otherwise the element
    // must exist and yield at least one polyline point, which replaces the origin.
    if (*point) {
        if (!element_arg(*m, *point, ier)) return host::kFailed;
        const auto at = element_polyline(*m, *point);
        if (at.empty()) return refuse(ier, err::kBadValue, {}, {*point});
        for (int k = 0; k < 3; ++k) from[k] = at.front()[std::size_t(k)];
    }
    // The stored direction is not normalised here, so the length holds only while the line keeps a
    // unit direction. From (1, 0, 0) along (0, 0, 1) the end is (1, 0, 20).
    for (int k = 0; k < 3; ++k) to[k] = from[k] + kShownVectorLength * get_real(b[std::size_t(2 + k)]);
    if (const int code = make_line(*m, from, 1, to, 1, vector)) return refuse(ier, code);
    return host::succeed(ier);
}

// Only checks that the reference names an element of the current model; nothing in the model is
// changed, and the element stays where it is.
int mbushp(const int* ref, int* ier) {
    if (int e = host::journal::enter("MBUSHP", std::to_string(*ref))) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    if (!host::model::element_arg(*m, *ref, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
