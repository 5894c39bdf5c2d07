#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "dxf/dnfp.h"
#include "kit/hatch.h"

namespace {

// Tags of the members of a boundary segment.
enum : std::uint16_t { kLine = 0, kCircularArc = 4, kEllipticArc = 11, kSpline = 19, kVertex = 29 };

// Typed items of one blob, each followed by the kit check.
class Items {
  public:
    explicit Items(AdBlobCursor c) : c_(c) {}
    double Real() {
        double v = 0;
        if (c_) adReadBlobDouble(c_, &v);
        dnfp__CheckKit();
        return v;
    }
    void Two(double* v) {
        v[0] = v[1] = 0;
        if (c_) adReadBlob2Double(c_, v);
        dnfp__CheckKit();
    }
    std::int16_t Short() {
        short v = 0;
        if (c_) adReadBlobShort(c_, &v);
        dnfp__CheckKit();
        return v;
    }
    std::int32_t Long() {
        long v = 0;
        if (c_) adReadBlobLong(c_, &v);
        dnfp__CheckKit();
        return static_cast<std::int32_t>(v);
    }
    unsigned char Byte() {
        unsigned char v = 0;
        if (c_) adReadBlobByte(c_, &v);
        dnfp__CheckKit();
        return v;
    }
    AdHandle Handle() {
        AdHandle h;
        if (c_) adReadBlobBytesLong(c_, h.b.data(), 8);
        dnfp__CheckKit();
        return h;
    }
    // Whether the stream can hold that many bytes: a count read from it is taken only then, so
    // that nothing is allocated or read beyond what the stream holds.
    bool Holds(long long bytes) const {
        return c_ != nullptr && bytes >= 0 && bytes <= adBlobSize(c_);
    }

  private:
    AdBlobCursor c_;
};

double Degrees(double radians) {
    return dnfp__ToDegrees(radians);
}

KXX_CODE Edge(void* entity, Items& in, dxf_hatch_path_seg& seg) {
    switch (in.Byte()) {
        case 1:
            seg.selector = kLine;
            in.Two(seg.line.start);
            in.Two(seg.line.end);
            return 0;
        case 2:
            seg.selector = kCircularArc;
            in.Two(seg.carc.center);
            seg.carc.radius = in.Real();
            seg.carc.startangle = Degrees(in.Real());
            seg.carc.endangle = Degrees(in.Real());
            seg.carc.isccw = in.Short();
            return 0;
        case 3:
            seg.selector = kEllipticArc;
            in.Two(seg.earc.center);
            in.Two(seg.earc.axisendpt);
            seg.earc.minmajratio = in.Real();
            seg.earc.startangle = Degrees(in.Real());
            seg.earc.endangle = Degrees(in.Real());
            seg.earc.isccw = in.Short();
            return 0;
        case 4: {
            seg.selector = kSpline;
            auto& s = seg.spline;
            s.splinedegree = in.Long();
            s.rational = in.Short();
            s.periodic = in.Short();
            s.numknot = in.Long();
            s.numcntrl = in.Long();
            const long long point = s.rational ? 24 : 16;
            if (!in.Holds(8LL * std::max(s.numknot, 0)) ||
                !in.Holds(8LL * std::max(s.numknot, 0) + point * std::max(s.numcntrl, 0)))
                s.numknot = s.numcntrl = 0;
            if (KXX_CODE rc = dnfp__Array(entity, s.numknot, s.knotval); rc != 0) return rc;
            if (KXX_CODE rc = dnfp__Array(entity, s.numcntrl, s.cntrlpnt); rc != 0) return rc;
            if (KXX_CODE rc = dnfp__Array(entity, s.numcntrl, s.weight); rc != 0) return rc;
            for (MDA_COUNT k = 0; k < s.numknot; ++k) s.knotval[k] = in.Real();
            for (MDA_COUNT k = 0; k < s.numcntrl; ++k) {
                in.Two(s.cntrlpnt[k]);
                s.weight[k] = s.rational ? in.Real() : 0.0;
            }
            return 0;
        }
        default:
            return 0;  // no edge of a known kind: the element stays a line of no length
    }
}

// The ends of an edge, where they can be told: counter-clockwise arcs and clamped splines.
bool Ends(const dxf_hatch_path_seg& g, double* a, double* b) {
    // An elliptic edge gives the angles of its ends, seen from the centre, not their parameters.
    const auto on = [](const double* c, double rx, double ry, double ux, double uy, double deg,
                       double* to) {
        const double a = deg * std::numbers::pi / 180.0;
        const double t = rx == ry ? a : std::atan2(rx * std::sin(a), ry * std::cos(a));
        to[0] = c[0] + rx * std::cos(t) * ux - ry * std::sin(t) * uy;
        to[1] = c[1] + rx * std::cos(t) * uy + ry * std::sin(t) * ux;
    };
    switch (g.selector) {
        case kLine:
            std::copy_n(g.line.start, 2, a), std::copy_n(g.line.end, 2, b);
            return true;
        case kCircularArc:
            if (!g.carc.isccw) return false;
            on(g.carc.center, g.carc.radius, g.carc.radius, 1, 0, g.carc.startangle, a);
            on(g.carc.center, g.carc.radius, g.carc.radius, 1, 0, g.carc.endangle, b);
            return true;
        case kEllipticArc: {
            if (!g.earc.isccw) return false;
            const double r = std::hypot(g.earc.axisendpt[0], g.earc.axisendpt[1]);
            if (r == 0) return false;
            const double ux = g.earc.axisendpt[0] / r, uy = g.earc.axisendpt[1] / r;
            on(g.earc.center, r, r * g.earc.minmajratio, ux, uy, g.earc.startangle, a);
            on(g.earc.center, r, r * g.earc.minmajratio, ux, uy, g.earc.endangle, b);
            return true;
        }
        case kSpline: {
            const auto& s = g.spline;
            if (s.numcntrl < 2 || s.periodic ||
                s.numknot < std::int64_t{s.numcntrl} + s.splinedegree + 1)
                return false;
            std::copy_n(s.cntrlpnt[0], 2, a), std::copy_n(s.cntrlpnt[s.numcntrl - 1], 2, b);
            return true;
        }
        default:
            return false;
    }
}

// Whether each edge of a path starts where the one before it ends, the last closing on the
// first; false only when that can be told and is not so.
bool Closed(const dxf_hatch_path& path) {
    if (path.nseg == 0) return true;
    std::vector<std::array<double, 4>> ends(std::size_t(path.nseg));
    double size = 1;
    for (MDA_COUNT i = 0; i < path.nseg; ++i) {
        auto& e = ends[std::size_t(i)];
        if (!Ends(path.seg[i], &e[0], &e[2])) return true;
        for (double v : e) size = std::max(size, std::fabs(v));
    }
    // The file holds six decimals: ends closer than that meet.
    const double tolerance = 1e-5 * size;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const auto& to = ends[(i + 1) % ends.size()];
        if (std::hypot(ends[i][2] - to[0], ends[i][3] - to[1]) > tolerance) return false;
    }
    return true;
}

KXX_CODE Path(void* entity, Items& paths, Items* objects, dxf_hatch_path& path) {
    path.pathflag = paths.Long();
    if (path.pathflag & 2) {
        const std::int16_t bulges = paths.Short();
        const std::int16_t closed = paths.Short();
        path.nseg = paths.Long();
        if (!paths.Holds((bulges ? 24LL : 16LL) * std::max(path.nseg, 0))) path.nseg = 0;
        if (KXX_CODE rc = dnfp__Array(entity, path.nseg, path.seg); rc != 0) return rc;
        for (MDA_COUNT i = 0; i < path.nseg; ++i) {
            auto& v = path.seg[i];
            v.selector = kVertex;
            v.pline.closed = closed;
            paths.Two(v.pline.vertex);
            v.pline.bulge = bulges ? paths.Real() : 0.0;
        }
    } else {
        path.nseg = paths.Long();
        // Each edge takes at least its kind and a line's four reals.
        if (!paths.Holds(33LL * std::max(path.nseg, 0))) path.nseg = 0;
        if (KXX_CODE rc = dnfp__Array(entity, path.nseg, path.seg); rc != 0) return rc;
        for (MDA_COUNT i = 0; i < path.nseg; ++i)
            if (KXX_CODE rc = Edge(entity, paths, path.seg[i]); rc != 0) return rc;
        // An open boundary is kept as it is, with the warning: only the user can tell where
        // it was meant to close.
        if (!Closed(path))
            dnfp__WarnIncomplete("HATCH (boundary path not closed)", dnfp_g.enthdr->handle);
    }
    const std::int32_t count = paths.Long();
    if (objects == nullptr || !objects->Holds(8LL * count)) return 0;
    path.numboundaryobj = count;
    if (KXX_CODE rc = dnfp__Array(entity, count, path.boundaryobj); rc != 0) return rc;
    for (MDA_COUNT i = 0; i < count; ++i) {
        const AdHandle h = objects->Handle();
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&h, &path.boundaryobj[i]); rc != 0) return rc;
    }
    return 0;
}

// A stream of the hatch: its reader, or the warning and none when the kit has no such stream.
// A stream the kit holds empty gives no reader either, but it holds nothing to lose.
AdBlobCursor Open(AdBlob blob, const char* what) {
    if (blob == nullptr) {
        dnfp__WarnIncomplete(what, dnfp_g.enthdr->handle);
        return nullptr;
    }
    AdBlobCursor c = adStartBlobRead(blob);
    dnfp__CheckKit();
    return c;
}

KXX_CODE ReadHatch(void* entity) {
    auto* h = static_cast<dxf_hatch*>(entity);
    const AdEnt& k = *dnfp_g.ent;
    const AdProps& p = k.props;
    dnfp__CopyPoint(p.point(10), h->pt0);
    dxfi__CopyName(h->name, sizeof h->name, std::string(p.text(2)).c_str());
    h->assoc = static_cast<std::int16_t>(p.integer(71));
    h->solidfill = static_cast<std::int16_t>(p.integer(70));
    h->style = static_cast<std::int16_t>(p.integer(75));
    h->patterntype = static_cast<std::int16_t>(p.integer(76));
    // A hatch whose groups the kit could not take apart comes as the file gave it, with its
    // pattern angle in degrees.
    const bool as_read = k.blob[kit::kHatchPaths] == nullptr;
    h->angle = as_read ? p.real(52) : Degrees(p.real(52));
    h->scaleorspacing = p.real(41);
    h->doublehatch = static_cast<std::int16_t>(p.integer(77));
    h->pixelsize = p.real(47);

    if (AdBlobCursor c = Open(k.blob[kit::kHatchSeeds], "HATCH (seed pts)"); c != nullptr) {
        Items in(c);
        MDA_COUNT n = static_cast<MDA_COUNT>(p.integer(98));
        if (!in.Holds(16LL * n)) n = 0;
        h->numseed = n;
        if (KXX_CODE rc = dnfp__Array(entity, n, h->seedpoint); rc != 0) return adEndBlobRead(c), rc;
        for (MDA_COUNT i = 0; i < n; ++i) in.Two(h->seedpoint[i]);
        adEndBlobRead(c);
    }
    if (AdBlobCursor c = Open(k.blob[kit::kHatchLines], "HATCH (hatch lines)"); c != nullptr) {
        Items in(c);
        MDA_COUNT n = static_cast<MDA_COUNT>(static_cast<std::uint16_t>(p.integer(78)));
        if (!in.Holds(42LL * n)) n = 0;
        h->numdeflines = n;
        if (KXX_CODE rc = dnfp__Array(entity, n, h->hatchlines); rc != 0) return adEndBlobRead(c), rc;
        for (MDA_COUNT i = 0; i < n; ++i) {
            auto& l = h->hatchlines[i];
            l.lineangle = Degrees(in.Real());
            in.Two(l.through_pt);
            in.Two(l.offset);
            l.numdash = in.Short();
            const MDA_COUNT dashes = in.Holds(8LL * l.numdash) ? l.numdash : 0;
            l.numdash = dashes;
            if (KXX_CODE rc = dnfp__Array(entity, dashes, l.dashlength); rc != 0)
                return adEndBlobRead(c), rc;
            for (MDA_COUNT d = 0; d < dashes; ++d) l.dashlength[d] = in.Real();
        }
        adEndBlobRead(c);
    }
    if (k.blob[kit::kHatchPaths] == nullptr) {
        dnfp__WarnIncomplete("HATCH (boundry path)", dnfp_g.enthdr->handle);
        return 0;
    }
    AdBlobCursor pc = adStartBlobRead(k.blob[kit::kHatchPaths]);
    dnfp__CheckKit();
    Items paths(pc);
    MDA_COUNT n = static_cast<MDA_COUNT>(p.integer(91));
    // Each path takes at least its flags, one count and its objects' count.
    if (!paths.Holds(12LL * n)) n = 0;
    AdBlobCursor oc = nullptr;
    bool have_objects = false;
    if (k.blob[kit::kHatchObjects] == nullptr) {
        dnfp__WarnIncomplete("HATCH (boundry obj refs)", dnfp_g.enthdr->handle);
    } else {
        oc = adStartBlobRead(k.blob[kit::kHatchObjects]);
        dnfp__CheckKit();
        have_objects = true;  // an empty stream: paths without objects
    }
    Items objects(oc);
    h->numpath = n;
    KXX_CODE rc = dnfp__Array(entity, n, h->path);
    for (MDA_COUNT i = 0; rc == 0 && i < n; ++i)
        rc = Path(entity, paths, have_objects ? &objects : nullptr, h->path[i]);
    if (pc != nullptr) adEndBlobRead(pc);
    if (oc != nullptr) adEndBlobRead(oc);
    dnfp__CheckKit();
    return rc;
}

}  // namespace

KXX_CODE dnfp__ParseHatch(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_HATCH_TF, 0, ReadHatch, ptr);
}
