// Host circles and ellipses made for an import, drafting and space.
#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE aicr_DrawCircle(const double* centre, double radius, double start, double end, int model,
                         double lineweight, int* element) {
    return aicr__Create("gidcir", "aicr_DrawCircle", lineweight, element, [&](int* ier) {
        return gidcir(&model, centre, &radius, &start, &end, element, ier);
    });
}

KXX_CODE aicr_SpaceCircle(const double* plane, const double* centre, double radius, double start,
                          double end, int model, double lineweight, int* element) {
    return aicr__Create("giwcir", "aicr_SpaceCircle", lineweight, element, [&](int* ier) {
        return giwcir(&model, plane, centre, &radius, &start, &end, element, ier);
    });
}

KXX_CODE aicr_DrawEllipse(const double* centre, double major, double minor, double angle,
                          double start, double end, int model, double lineweight, int* element) {
    return aicr__Create("gidell", "aicr_DrawEllipse", lineweight, element, [&](int* ier) {
        return gidell(&model, centre, &major, &minor, &angle, &start, &end, element, ier);
    });
}

KXX_CODE aicr_SpaceEllipse(const double* plane, const double* centre, double major, double minor,
                           double angle, double start, double end, int model, double lineweight,
                           int* element) {
    return aicr__Create("giwell", "aicr_SpaceEllipse", lineweight, element, [&](int* ier) {
        return giwell(&model, plane, centre, &major, &minor, &angle, &start, &end, element, ier);
    });
}
