#include "kxelib/gdx/gdx.h"
#include "kxelib/gmp/gmp.h"

// Each variable takes its default just before it would be registered, so the defaults derived
// from MODEL_SPACE_PNT_TOL see that variable's own default.
KXX_CODE gmp_Initialize() {
    kxx__Register(gmp);
    const GMP_VALUE* point_tol = nullptr;
    for (int k = 0; k < kGmpParameters; ++k) {
        const GMP_PARAMETER_DEFAULT& d = gmp__ParameterDefaults[k];
        gmp__Parameters[k] = d.value;
        if (d.scales_point_tol && point_tol != nullptr)
            gmp__Parameters[k].real = d.value.real * point_tol->real;
        if (d.id == GMP_MODEL_SPACE_PNT_TOL) point_tol = &gmp__Parameters[k];
    }
    return 0;
}
