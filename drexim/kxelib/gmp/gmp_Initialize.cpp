#include "kxelib/gdx/gdx.h"
#include "kxelib/gmp/gmp.h"
#include "kxelib/map/map.h"

// The parameter kinds are the registry's own.
static_assert(std::int32_t{GMP_INTEGER} == MAP_INTEGER && std::int32_t{GMP_REAL} == MAP_REAL &&
              std::int32_t{GMP_KEYWORD} == MAP_ENUM && std::int32_t{GMP_BOOLEAN} == MAP_BOOLEAN);

// The defaults derived from MODEL_SPACE_PNT_TOL are taken from that variable's own default,
// which is written before them.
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
    gmp__RegisterParameters();
    return 0;
}

// A refused registration is reported by the registry and leaves the variable as it is.
void gmp__RegisterParameters() {
    for (int k = 0; k < kGmpParameters; ++k) {
        const GMP_PARAMETER_DEFAULT& d = gmp__ParameterDefaults[k];
        map__DefineParameter(0, d.id, d.type, &gmp__Parameters[k]);
    }
}
