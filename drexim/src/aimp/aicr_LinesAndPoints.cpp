// Host lines and points made for an import, drafting and space.
#include "aimp/aimp.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

using HostLine = int (*)(const int*, const double*, const int*, const double*, const int*, int*,
                         int*);
using HostPoint = int (*)(const int*, const double*, int*, int*);

// Makes the drafting and the space line alike: dims, 2 or 3, goes with the host routine passed in,
// and the two names serve only the error message. Points found coincident give no line and leave
// *element unwritten, so a caller must test the code before using it.
KXX_CODE MakeLine(int dims, HostLine make, const char* routine, const char* function,
                  const double* p1, int f1, const double* p2, int f2, int model, double lineweight,
                  int* element) {
    if (mth_CheckCoinPoint(dims, p1, p2)) {
        return mpm__SetError(MPM_ISSUENOW, AICR_COINCIDENT_POINT_LINE, MPM_WARNING);
    }
    int ier = 0;
    // Host routines take every argument by address and can fail through the return value or
    // through ier, so both are tested.
    if (make(&model, p1, &f1, p2, &f2, element, &ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             function);
    }
    // The line exists by now: a failure here returns an error with *element already set. The
    // thickness call takes no model and uses that of axtx__GetVlkModel.
    return aicr_SetElementThicknessFromLineweight(*element, lineweight);
}

// Three coordinates are read even for a drafting point, so p must hold three doubles. No thickness
// is set, unlike for a line.
KXX_CODE MakePoint(HostPoint make, const char* routine, const double* p, int model, int* element) {
    // The host routine gets a copy of its own.
    const double at[3] = {p[0], p[1], p[2]};
    int ier = 0;
    if (make(&model, at, element, &ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                             "aicr_Point");
    }
    return 0;
}

}  // namespace

KXX_CODE aicr_DrawLine(const double* p1, int f1, const double* p2, int f2, int model,
                       double lineweight, int* element) {
    return MakeLine(2, gcdln, "gcdln", "aicr_DrawLine", p1, f1, p2, f2, model, lineweight,
                    element);
}
KXX_CODE aicr_Line(const double* p1, int f1, const double* p2, int f2, int model, double lineweight,
                   int* element) {
    return MakeLine(3, gcwln, "gcwln", "aicr_Line", p1, f1, p2, f2, model, lineweight, element);
}
KXX_CODE aicr_DrawPoint(const double* p, int model, int* element) {
    return MakePoint(gidpt, "gidpt", p, model, element);
}
KXX_CODE aicr_Point(const double* p, int model, int* element) {
    return MakePoint(giwpt, "giwpt", p, model, element);
}
