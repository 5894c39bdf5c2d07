/*
 * Writes a spline: tangents, degree, flag, tolerances and counts as properties, then one stream in
 * blob[0] with the knots, the control points and the fit points, in that order. Nothing in the
 * stream separates the three runs, so the counts in 72, 73 and 74 must match what the loops write.
 */
#include <cstdint>

#include "dxf/dnff.h"

namespace {

KXX_CODE FillSpline(const void* entity) {
    const auto* s = static_cast<const dxf_spline*>(entity);
    AdEnt& k = *dnff_g.ent;
    AdProps& p = k.props;
    p.setPoint(12, dnfp__Point(s->strtan));
    p.setPoint(13, dnfp__Point(s->endtan));
    p.setInt(71, static_cast<std::int16_t>(s->degree));
    p.setInt(70, static_cast<std::int16_t>(s->flag));
    p.setReal(42, s->knottol);
    p.setReal(43, s->cntrltol);
    p.setReal(44, s->fittol);
    // Negative counts become 0 here, once for both the properties and the loops.
    const auto count = [](MDA_COUNT n) { return n < 0 ? 0 : n; };
    const MDA_COUNT knots = count(s->numknot), cntrl = count(s->numcntrl), fit = count(s->numfit);
    p.setInt(72, knots);
    p.setInt(73, cntrl);
    p.setInt(74, fit);
    k.blob[0] = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor out = adStartBlobWrite(k.blob[0]);
    dnfp__CheckKit();
    // Bit 4 of the flag puts a weight after each control point: three points take 12 doubles with
    // it and 9 without.
    const bool rational = (s->flag & 4) != 0;
    for (MDA_COUNT i = 0; i < knots; ++i) {
        adWriteBlobDouble(out, &s->knotval[i]);
        dnfp__CheckKit();
    }
    for (MDA_COUNT i = 0; i < cntrl; ++i) {
        adWriteBlob3Double(out, s->cntrlpnt[i]);
        dnfp__CheckKit();
        if (rational) {
            // A rational spline without weights weighs every point alike.
            const double w = s->weight != nullptr ? s->weight[i] : 1.0;
            adWriteBlobDouble(out, &w);
            dnfp__CheckKit();
        }
    }
    for (MDA_COUNT i = 0; i < fit; ++i) {
        adWriteBlob3Double(out, s->fitpnt[i]);
        dnfp__CheckKit();
    }
    adEndBlobWrite(out);
    dnfp__CheckKit();
    return 0;
}

}  // namespace

KXX_CODE dnff__FormatSpline(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntSpline, FillSpline);
}
