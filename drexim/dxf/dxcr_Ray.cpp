#include "dxf/dxcr.h"

KXX_CODE dxcr_Ray(int /*options*/, MDA_PTR orig, const double* base, const double* direction,
                     int model, MDA_PTR* out) {
    return dxcr__BaseDirection(DXF_RAY_TF, orig, base, direction, model, out);
}
