#include <cstring>

#include "dxf/dnfp.h"

namespace {

// NURBS data a spline cannot be drawn from; the fit points, when it has any, still describe it.
constexpr const char* kRegenerate =
    "SPLINE, open and save file in AutoCAD to generate missing NURBS data";

bool Decreasing(const double* knots, MDA_COUNT n) {
    for (MDA_COUNT i = 1; i < n; ++i)
        if (knots[i] < knots[i - 1]) return true;
    return false;
}

KXX_CODE ReadSpline(void* entity) {
    auto* s = static_cast<dxf_spline*>(entity);
    const AdEnt& k = *dnfp_g.ent;
    const AdProps& p = k.props;
    s->degree = static_cast<std::int16_t>(p.integer(71));
    s->flag = static_cast<std::int16_t>(p.integer(70));
    s->knottol = p.real(42);
    s->cntrltol = p.real(43);
    s->fittol = p.real(44);
    s->tangent = 1;
    dnfp__CopyPoint(p.point(12), s->strtan);
    dnfp__CopyPoint(p.point(13), s->endtan);
    const AdHandle& handle = dnfp_g.enthdr->handle;
    AdBlobCursor in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    if (in == nullptr) {
        dnfp__WarnIncomplete("SPLINE", handle);
        return 0;
    }
    const bool rational = (s->flag & 4) != 0;
    // Counts are taken only as far as the stream can hold their items.
    const long long size = adBlobSize(in);
    const auto count = [&](int code, long long bytes) -> MDA_COUNT {
        const long long n = p.integer(code);
        return n > 0 && n * bytes <= size ? static_cast<MDA_COUNT>(n) : 0;
    };
    const MDA_COUNT knots = count(72, 8), cntrl = count(73, rational ? 32 : 24), fit = count(74, 24);
    // Everything is read, in the stream's order, before the counts decide what is kept.
    KXX_CODE rc = 0;
    if (knots > 0) rc = mda_Malloc(0, entity, sizeof(double) * std::size_t(knots), &s->knotval);
    if (rc == 0 && cntrl > 0)
        rc = mda_Malloc(0, entity, sizeof(double[3]) * std::size_t(cntrl), &s->cntrlpnt);
    if (rc == 0 && cntrl > 0 && rational)
        rc = mda_Malloc(0, entity, sizeof(double) * std::size_t(cntrl), &s->weight);
    if (rc == 0 && fit > 0)
        rc = mda_Malloc(0, entity, sizeof(double[3]) * std::size_t(fit), &s->fitpnt);
    if (rc != 0) {
        adEndBlobRead(in);
        return rc;
    }
    for (MDA_COUNT i = 0; i < knots; ++i) {
        adReadBlobDouble(in, &s->knotval[i]);
        dnfp__CheckKit();
    }
    for (MDA_COUNT i = 0; i < cntrl; ++i) {
        adReadBlob3Double(in, s->cntrlpnt[i]);
        dnfp__CheckKit();
        if (rational) {
            adReadBlobDouble(in, &s->weight[i]);
            dnfp__CheckKit();
        }
    }
    for (MDA_COUNT i = 0; i < fit; ++i) {
        adReadBlob3Double(in, s->fitpnt[i]);
        dnfp__CheckKit();
    }
    adEndBlobRead(in);
    dnfp__CheckKit();
    s->numfit = fit;
    if (knots == 0 || cntrl == 0 || Decreasing(s->knotval, knots)) {
        dnfp__WarnIncomplete(kRegenerate, handle);
        for (void** data : {reinterpret_cast<void**>(&s->knotval),
                            reinterpret_cast<void**>(&s->cntrlpnt),
                            reinterpret_cast<void**>(&s->weight)}) {
            if (*data != nullptr)
                if (KXX_CODE rc2 = mda_Free(0, entity, *data); rc2 != 0) return rc2;
            *data = nullptr;
        }
        return 0;
    }
    s->numknot = knots;
    s->numcntrl = cntrl;
    return 0;
}

}  // namespace

KXX_CODE dnfp__ParseSpline(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_SPLINE_TF, DXF_SPLINE_EXT_TF, ReadSpline, ptr);
}
