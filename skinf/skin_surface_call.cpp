// The binding stub for GCSSKA of SKNSURFC (see skin_surface_call.h).
#include "skinf/skin_surface_call.h"

#include "host/binder/binder.h"

namespace skinf {

int call_gcsska(const int* start, const void* state, const int* faces, const int* reference, const double* tolerances,
                double* weights, const int* mode, int* new_element, double* boundary_dev, double* internal_dev,
                double* positive_radius, double* negative_radius, int* listed, const double* listed_ref,
                int* listed_table, double* negative_dev, int* code) {
    using I = const int*;
    static const host::Bound<int(I, I, I, I, const double*, double*, I, int*, double*, double*, double*, double*, int*,
                                 const double*, int*, double*, int*)>
        gcsska{"SKNSURFC", "GCSSKA"};
    // The state block goes as the skin: its first word is the skin.
    return gcsska(start, static_cast<const int*>(state), faces, reference, tolerances, weights, mode, new_element,
                  boundary_dev, internal_dev, positive_radius, negative_radius, listed, listed_ref, listed_table,
                  negative_dev, code);
}

}  // namespace skinf
