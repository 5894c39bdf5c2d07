/*
 * Walks the members in order, shifting each one's own cusps by the summed lengths of the members
 * before it.
 */
#include "kxelib/gdx/gdx_curvetools_int.h"

// The members' cusps in the composite's parameter, and every joint between members.
KXX_CODE gdx__LocateCompositeCurveCusps(int /*options*/, const gdx_comp_curve* curve, double tol,
                                        double** cusps, int* count) {
    std::vector<double> v;
    double start = 0.0;
    for (int i = 0; i < curve->num_of_curves; ++i) {
        double range[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve->curves[i], range)) return rc;
        const double length =
            curve->parm_range != nullptr ? curve->parm_range[i] : range[1] - range[0];
        double* member = nullptr;
        int n = 0;
        if (const KXX_CODE rc = gdx_LocateCurveCusps(0, curve->curves[i], tol, &member, &n))
            return rc;
        // A reversed member is measured from its upper end and read last to first, so ascending
        // cusps stay ascending: on [2, 5] with start 10, cusps 3 and 4 become 11 and 12.
        if (gdx__CompMemberReversed(curve, i))
            for (int k = n - 1; k >= 0; --k) v.push_back(start + (range[1] - member[k]));
        else
            for (int k = 0; k < n; ++k) v.push_back(start + (member[k] - range[0]));
        std::free(member);
        start += length;
        // The end of the last member is not a joint.
        if (i < curve->num_of_curves - 1) v.push_back(start);
    }
    return gdx__HandOutDoubles(v, cusps, count);
}
