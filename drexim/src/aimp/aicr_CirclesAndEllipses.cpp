// Host circles and ellipses made for an import, drafting and space.
#include "aimp/aimp.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The element made by `make` (a host call that answers with ier) given its thickness class.
template <class Make>
KXX_CODE Create(const char* routine, const char* function, double lineweight, int* element,
                Make make) {
    int ier = 0;
    if (make(&ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             function);
    }
    return aicr_SetElementThicknessFromLineweight(*element, lineweight);
}

}  // namespace

KXX_CODE aicr_DrawCircle(const double* centre, double radius, double start, double end, int model,
                         double lineweight, int* element) {
    return Create("gidcir", "aicr_DrawCircle", lineweight, element, [&](int* ier) {
        return gidcir(&model, centre, &radius, &start, &end, element, ier);
    });
}

KXX_CODE aicr_SpaceCircle(const double* plane, const double* centre, double radius, double start,
                          double end, int model, double lineweight, int* element) {
    return Create("giwcir", "aicr_SpaceCircle", lineweight, element, [&](int* ier) {
        return giwcir(&model, plane, centre, &radius, &start, &end, element, ier);
    });
}

KXX_CODE aicr_DrawEllipse(const double* centre, double major, double minor, double angle,
                          double start, double end, int model, double lineweight, int* element) {
    return Create("gidell", "aicr_DrawEllipse", lineweight, element, [&](int* ier) {
        return gidell(&model, centre, &major, &minor, &angle, &start, &end, element, ier);
    });
}

KXX_CODE aicr_SpaceEllipse(const double* plane, const double* centre, double major, double minor,
                           double angle, double start, double end, int model, double lineweight,
                           int* element) {
    return Create("giwell", "aicr_SpaceEllipse", lineweight, element, [&](int* ier) {
        return giwell(&model, plane, centre, &major, &minor, &angle, &start, &end, element, ier);
    });
}
