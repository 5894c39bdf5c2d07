#include "kxelib/gcr/gcr_int.h"

namespace {
// Brings a trim parameter into [b0, b1]: by whole periods on a closed base, else onto the bound
// with a warning that the parameter was corrected. A closed base of zero length keeps the value.
void gcr__WrapTrimParm(double* t, const double* range, bool closed) {
    const double b0 = range[0];
    const double b1 = range[1];
    const double period = b1 - b0;
    if (*t >= b0 && *t <= b1) return;
    if (closed) {
        // The remainder takes off whole periods exactly; stepping by single periods stalls far
        // out, where a period is below the spacing of the numbers.
        if (period > 0.0) mth_NormalizeParameterToRange(*t < b0 ? 2 : 1, b0, period, t);
        return;
    }
    *t = *t < b0 ? b0 : b1;
    mpm__IssueError(0, GCR_TRIM_CURVE_PARM, MPM_ERROR);
}
}  // namespace

KXX_CODE gcr_TrimCurve(int options, MDA_PTR orig, int sense, double t0, double t1, MDA_PTR curve,
                       int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        double range[2];
        int closed = 0;
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
        if (const KXX_CODE rc = gdx_GetCurveClosure(0, curve, &closed)) return rc;
        gcr__WrapTrimParm(&t0, range, closed != 0);
        gcr__WrapTrimParm(&t1, range, closed != 0);
        // On an open base the sense follows the order of the ends; equal ends turn either
        // sense round.
        if (!closed && ((t0 <= t1 && sense == 0) || (t1 <= t0 && sense != 0))) {
            sense = sense == 0 ? 1 : 0;
            mpm__IssueError(0, GCR_TRIM_CURVE_OPEN_SENSE, MPM_WARNING);
        }
    }
    gdx_trim_curve* trim = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_TRIM_CURVE_TF, &trim)) return rc;
    trim->sense = static_cast<char>(sense & 0xFF);
    trim->t0 = t0;
    trim->t1 = t1;
    trim->curve = curve;
    return gcr__Enter(MDA_CREATE_BACKPTRS, trim, orig, "gcr_TrimCurve", out);
}
