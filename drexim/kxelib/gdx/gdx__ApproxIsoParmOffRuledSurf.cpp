#include "kxelib/gdx/gdx_offsurf_int.h"

// A line of an offset ruled surface (normalised parameters): direction 0 is a ruling, else the
// line through the rails' merged parameters; under the tolerance method each piece is halved
// where its chord leaves the offset.
KXX_CODE gdx__ApproxIsoParmOffRuledSurf(int /*options*/, const gdx_ruled_surf* s, double distance,
                                        int direction, double value, double start, double end) {
    std::vector<double> samples;
    if (direction == 0) {
        const int n = std::max(1, gdx__OffStraightCount(gdx__ApproxData, true));
        for (int i = 0; i < n; ++i) samples.push_back(start + (end - start) * gdx__OffStep(i, n));
    } else {
        std::vector<double> list;
        if (const KXX_CODE rc = gdx__CurveBreakpoints(s->first_curve, false, s->second_curve,
                                                      s->end_flag != 0, &list))
            return rc;
        samples = gdx__OffClipSamples(list, start, end);
    }
    return gdx__OffRuledLine(s, distance, direction, value, samples);
}

KXX_CODE gdx__OffRuledLine(const gdx_ruled_surf* s, double distance, int direction, double value,
                           const std::vector<double>& samples) {
    const bool u_held = direction == 0;
    return gdx__OffRefinedLine(
        s, distance, samples,
        [&](double t, double* P) {
            return gdx__OffPointN(s, distance, u_held ? value : t, u_held ? t : value, P);
        },
        [&](double t, double* u, double* v) {
            *u = u_held ? value : t;
            *v = u_held ? t : value;
        });
}
