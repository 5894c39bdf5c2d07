/*
 * Turns a hatch into kit data: single values become properties, while seed points, pattern lines,
 * boundary paths and boundary objects go to blob streams of the shared entity record. FillHatch
 * runs inside the shared entity frame and calls Path for each boundary, which appends to the one
 * open path stream. A stream is open for as long as its Stream object lives, so scopes decide when
 * each one ends. Counts are written ahead of the items they count, so the two must agree.
 */
#include <memory>

#include "dxf/dnff.h"
#include "kit/hatch.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Selector values of a path's segments. kVertex belongs to polyline paths only, the other four to
// edge paths only.
enum : std::uint16_t { kLine = 0, kCircularArc = 4, kEllipticArc = 11, kSpline = 19, kVertex = 29 };

// A new stream of the kit entity record, open for writing; each item followed by the kit check.
class Stream {
  public:
    // The slot holds the new blob from the start, so the entity record has it even if the fill
    // later stops with an error.
    explicit Stream(AdBlob& slot) {
        slot = adCreateBlobEx(4096);
        dnfp__CheckKit();
        c_ = adStartBlobWrite(slot);
        dnfp__CheckKit();
    }
    // Ending the write here covers the early error returns in Path and FillHatch as well.
    ~Stream() {
        adEndBlobWrite(c_);
        dnfp__CheckKit();
    }
    // A copy would end the same cursor twice.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    void Real(double v) { Check(adWriteBlobDouble(c_, &v)); }
    void Two(const double* v) { Check(adWriteBlob2Double(c_, v)); }
    void Short(int v) {
        // The kit reads through a pointer, so the value is first narrowed into a variable of the
        // exact width it expects.
        const short s = static_cast<short>(v);
        Check(adWriteBlobShort(c_, &s));
    }
    void Long(long v) { Check(adWriteBlobLong(c_, &v)); }
    void Byte(unsigned v) {
        const auto b = static_cast<unsigned char>(v);
        Check(adWriteBlobByte(c_, &b));
    }
    void Handle(const AdHandle& h) { Check(adWriteBlobObjhandle(c_, &h)); }

  private:
    static void Check(int) { dnfp__CheckKit(); }
    AdBlobCursor c_ = nullptr;
};

KXX_CODE BadHatch(MDA_PTR ptr) {
    return mpm__SetError(0, DNFF_BAD_HATCH, MPM_ERROR, ptr);
}

bool Known(std::uint16_t tag) {
    return tag == kLine || tag == kCircularArc || tag == kEllipticArc || tag == kSpline;
}

// Appends one path to the stream. A bad segment returns an error after part of the path may
// already be written, so the caller must give up the hatch.
KXX_CODE Path(MDA_PTR ptr, const dxf_hatch_path& path, Stream& out) {
    out.Long(path.pathflag);
    if (path.pathflag & 2) {
        // A path holds bulges when any vertex has one: a first straight vertex says nothing of
        // the others.
        bool bulges = false;
        // All vertices are checked and searched before the flag is written, since it precedes
        // them. Bulges of 0, 0.5 and 0 give flag 1, and then every vertex carries its bulge, the
        // zeros too.
        for (MDA_COUNT i = 0; i < path.nseg; ++i) {
            if (path.seg[i].selector != kVertex) return BadHatch(ptr);
            bulges = bulges || path.seg[i].pline.bulge != 0.0;
        }
        out.Short(bulges ? 1 : 0);
        // The closed flag is taken from the first vertex; a path without vertices counts as open.
        out.Short(path.nseg > 0 ? path.seg[0].pline.closed : 0);
        out.Long(path.nseg);
        for (MDA_COUNT i = 0; i < path.nseg; ++i) {
            out.Two(path.seg[i].pline.vertex);
            if (bulges) out.Real(path.seg[i].pline.bulge);
        }
        return 0;
    }
    // Elements of no known edge kind are left out, and the count says so.
    long edges = 0;
    for (MDA_COUNT i = 0; i < path.nseg; ++i) {
        // A polyline vertex among edges makes the hatch bad, while an unknown selector is merely
        // not counted. A line, an arc and an unknown segment give a count of 2, matching the two
        // edges the switch below writes.
        if (path.seg[i].selector == kVertex) return BadHatch(ptr);
        edges += Known(path.seg[i].selector);
    }
    out.Long(edges);
    for (MDA_COUNT i = 0; i < path.nseg; ++i) {
        const dxf_hatch_path_seg& s = path.seg[i];
        switch (s.selector) {
            case kLine:
                out.Byte(1);
                out.Two(s.line.start);
                out.Two(s.line.end);
                break;
            case kCircularArc:
                out.Byte(2);
                out.Two(s.carc.center);
                out.Real(s.carc.radius);
                out.Real(dnff__ToRadians(s.carc.startangle));
                out.Real(dnff__ToRadians(s.carc.endangle));
                out.Short(s.carc.isccw);
                break;
            case kEllipticArc:
                out.Byte(3);
                out.Two(s.earc.center);
                out.Two(s.earc.axisendpt);
                out.Real(s.earc.minmajratio);
                out.Real(dnff__ToRadians(s.earc.startangle));
                out.Real(dnff__ToRadians(s.earc.endangle));
                out.Short(s.earc.isccw);
                break;
            case kSpline: {
                const auto& sp = s.spline;
                out.Byte(4);
                out.Long(sp.splinedegree);
                out.Short(sp.rational);
                out.Short(sp.periodic);
                out.Long(sp.numknot);
                out.Long(sp.numcntrl);
                for (MDA_COUNT k = 0; k < sp.numknot; ++k) out.Real(sp.knotval[k]);
                for (MDA_COUNT k = 0; k < sp.numcntrl; ++k) {
                    out.Two(sp.cntrlpnt[k]);
                    // Weights are interleaved with the control points and present only for a
                    // rational spline; without a weight array each point gets 1.
                    if (sp.rational) out.Real(sp.weight != nullptr ? sp.weight[k] : 1.0);
                }
                break;
            }
            default:
                break;
        }
    }
    return 0;
}

KXX_CODE FillHatch(const void* entity) {
    const auto* h = static_cast<const dxf_hatch*>(entity);
    AdEnt& k = *dnff_g.ent;
    AdProps& p = k.props;
    // In the order of the hatch's groups: the kit puts the paths after 71, the pattern lines
    // after 77 and the seed points last.
    p.setPoint(10, dnfp__Point(h->pt0));
    p.setText(2, h->name);
    p.setInt(70, h->solidfill);
    p.setInt(71, h->assoc);
    p.setInt(91, h->numpath);
    p.setInt(75, h->style);
    p.setInt(76, h->patterntype);
    // A solid fill without pattern lines gets no angle, scale or double flag.
    if (h->solidfill == 0 || h->numdeflines > 0) {
        p.setReal(52, dnff__ToRadians(h->angle));
        p.setReal(41, h->scaleorspacing);
        p.setInt(77, h->doublehatch);
    }
    p.setInt(78, static_cast<std::uint16_t>(h->numdeflines));
    p.setReal(47, h->pixelsize);
    p.setInt(98, h->numseed);
    {
        // The inner block ends this stream before the next one is opened.
        Stream out(k.blob[kit::kHatchSeeds]);
        for (MDA_COUNT i = 0; i < h->numseed; ++i) out.Two(h->seedpoint[i]);
    }
    {
        Stream out(k.blob[kit::kHatchLines]);
        for (MDA_COUNT i = 0; i < h->numdeflines; ++i) {
            const dxf_hatch_hatchlines& l = h->hatchlines[i];
            out.Real(dnff__ToRadians(l.lineangle));
            out.Two(l.through_pt);
            out.Two(l.offset);
            // The dash count goes ahead of the dashes, so a line with none is just its angle, two
            // points and a 0.
            out.Short(l.numdash);
            for (MDA_COUNT d = 0; d < l.numdash; ++d) out.Real(l.dashlength[d]);
        }
    }
    const MDA_PTR ptr = h->hdr.db_ptr;
    Stream paths(k.blob[kit::kHatchPaths]);
    // Created at the first boundary object met, so a hatch without any leaves that blob slot
    // alone. All paths share the stream; the count written after each path tells how many of its
    // handles belong to that path. With counts 2 and 1, the third handle is the second path's.
    std::unique_ptr<Stream> objects;
    for (MDA_COUNT i = 0; i < h->numpath; ++i) {
        const dxf_hatch_path& path = h->path[i];
        if (KXX_CODE rc = Path(ptr, path, paths); rc != 0) return rc;
        paths.Long(path.numboundaryobj);
        for (MDA_COUNT o = 0; o < path.numboundaryobj; ++o) {
            if (!objects) objects = std::make_unique<Stream>(k.blob[kit::kHatchObjects]);
            AdHandle handle;
            if (KXX_CODE rc = dnff__GetObjhandleFromPtr(path.boundaryobj[o], &handle); rc != 0)
                return rc;
            objects->Handle(handle);
        }
    }
    return 0;
}

}  // namespace

KXX_CODE dnff__FormatHatch(MDA_PTR ptr) {
    // The kit is asked for a hatch's entity type in this drawing, where other kinds pass a
    // constant; the frame needs it before it sets the entity's defaults.
    const short kind = adHatchEnttype(dnff_g.dwg);
    dnfp__CheckKit();
    return dnff__FormatEntityFrame(ptr, kind, FillHatch);
}
