// HATCH: boundary paths, pattern lines, seed points and source objects between the file's group
// sequence and the entity's four blobs (seeds, pattern lines, paths, boundary objects).
#include "kit/hatch.h"

#include <numbers>

#include "kit/tags.h"

namespace kit {
namespace {

// Multiplying by this turns the file's degrees into the radians held in the blobs and in property
// 52; joinHatch divides by it on the way out.
constexpr double kDeg = std::numbers::pi / 180;

// Walks the properties of a hatch in file order.
class Cursor {
  public:
    // Keeps a reference to the list, so the list must stay in place and unchanged while the cursor
    // is in use. splitHatch replaces it only after its loop is over.
    explicit Cursor(const std::vector<AdProp>& p) : p_(p) {}
    // Moves on only when the next property has this code. On a miss the position stays and num,
    // integer and point leave their value alone, so an optional group is read by presetting its
    // default and ignoring the result.
    const AdProp* take(int code) {
        if (i_ < p_.size() && p_[i_].code == code) return &p_[i_++];
        return nullptr;
    }
    bool num(int code, double& v) {
        const AdProp* p = take(code);
        // A property that is not an Int has its number in the x of its point, so either kind can
        // be read as a real; integer does the reverse and cuts off the fraction.
        if (p) v = p->type == AdProp::Int ? double(p->i) : p->p.x;
        return p != nullptr;
    }
    bool integer(int code, std::int64_t& v) {
        const AdProp* p = take(code);
        if (p) v = p->type == AdProp::Int ? p->i : std::int64_t(p->p.x);
        return p != nullptr;
    }
    bool point(int code, AdPoint& v) {
        const AdProp* p = take(code);
        if (p) v = p->p;
        return p != nullptr;
    }
    std::size_t pos() const { return i_; }
    void seek(std::size_t i) { i_ = i; }
    bool done() const { return i_ >= p_.size(); }
    // The -1 at the end matches no group that splitHatch looks for.
    int code() const { return done() ? -1 : p_[i_].code; }

  private:
    const std::vector<AdProp>& p_;
    std::size_t i_ = 0;
};

// Counts from a file are bounded by what the file can hold.
bool sane(std::int64_t n, const Cursor& c, std::size_t total) {
    // With 20 properties and the cursor at 12, counts up to 9 pass. The test for a negative count
    // comes first, as the cast would turn it into a huge one. The position never goes beyond
    // total, so the subtraction cannot wrap.
    return n >= 0 && std::size_t(n) <= total - c.pos() + 1;
}

// Reads the edges of a path that is not a polyline: the count, then for each edge a type byte and
// the fields of that type. On false the output may hold half an edge, which does no harm because
// splitHatch then drops all its buffers.
bool edges(Cursor& c, std::size_t total, BlobOut& o) {
    std::int64_t n = 0;
    if (!c.integer(93, n) || !sane(n, c, total)) return false;
    o.i32(std::int32_t(n));
    for (std::int64_t e = 0; e < n; ++e) {
        std::int64_t type = 0;
        if (!c.integer(72, type)) return false;
        o.u8(unsigned(type));
        AdPoint a, b;
        double r = 0, s = 0, t = 0;
        std::int64_t ccw = 1;
        switch (type) {
            // A line: start and end, four reals.
            case 1:
                if (!c.point(10, a) || !c.point(11, b)) return false;
                o.f64(a.x), o.f64(a.y), o.f64(b.x), o.f64(b.y);
                break;
            case 2:
                if (!c.point(10, a) || !c.num(40, r) || !c.num(50, s) || !c.num(51, t))
                    return false;
                // The direction flag is optional and stays 1 when the file leaves it out. It is
                // stored either way, so that an arc has the same length in the blob in both cases.
                c.integer(73, ccw);
                o.f64(a.x), o.f64(a.y), o.f64(r), o.f64(s * kDeg), o.f64(t * kDeg),
                    o.i16(std::int16_t(ccw));
                break;
            case 3:
                // An ellipse: centre, end of the major axis relative to it, ratio of the axes,
                // then the two angles. It is stored as seven reals and the direction flag.
                if (!c.point(10, a) || !c.point(11, b) || !c.num(40, r) || !c.num(50, s) ||
                    !c.num(51, t))
                    return false;
                c.integer(73, ccw);
                o.f64(a.x), o.f64(a.y), o.f64(b.x), o.f64(b.y), o.f64(r), o.f64(s * kDeg),
                    o.f64(t * kDeg);
                o.i16(std::int16_t(ccw));
                break;
            case 4: {
                std::int64_t degree = 0, rational = 0, periodic = 0, nk = 0, nc = 0;
                // Both counts are checked before anything of the spline is written, and they go
                // into the blob ahead of the knots and points because joinHatch needs them to know
                // how many to read.
                if (!c.integer(94, degree) || !c.integer(73, rational) ||
                    !c.integer(74, periodic) || !c.integer(95, nk) || !c.integer(96, nc) ||
                    !sane(nk, c, total) || !sane(nc, c, total))
                    return false;
                o.i32(std::int32_t(degree)), o.i16(std::int16_t(rational)),
                    o.i16(std::int16_t(periodic));
                o.i32(std::int32_t(nk)), o.i32(std::int32_t(nc));
                for (std::int64_t k = 0; k < nk; ++k) {
                    if (!c.num(40, r)) return false;
                    o.f64(r);
                }
                for (std::int64_t k = 0; k < nc; ++k) {
                    if (!c.point(10, a)) return false;
                    o.f64(a.x), o.f64(a.y);
                    double w = 1;
                    if (c.num(42, w) || rational) o.f64(w);
                }
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// Sorts the properties into four byte buffers and a list of the rest. The entity is touched only
// after the whole list has been read, so when this returns false its properties and blobs are as
// they were.
bool splitHatch(Drawing& d, AdEnt& e) {
    const auto& items = e.props.items;
    const std::size_t total = items.size();
    Cursor c(items);
    std::vector<AdProp> keep;
    std::vector<unsigned char> seeds, lines, paths, objects;
    BlobOut os(seeds), ol(lines), op(paths), ob(objects);
    std::int64_t npaths = 0, nlines = 0, nseeds = 0;
    bool sawPaths = false;
    while (!c.done()) {
        const int code = c.code();
        // Only the first 91 opens the paths; a later one goes to the kept properties.
        if (code == 91 && !sawPaths) {
            sawPaths = true;
            c.integer(91, npaths);
            if (!sane(npaths, c, total)) return false;
            for (std::int64_t i = 0; i < npaths; ++i) {
                std::int64_t flags = 0;
                if (!c.integer(92, flags)) return false;
                op.i32(std::int32_t(flags));
                // Bit 2 of the flags marks a polyline path, which has vertices and no typed edges.
                // joinHatch tests the same bit of the stored flags to choose how to read the path
                // back.
                if (flags & 2) {
                    std::int64_t bulge = 0, closed = 0, n = 0;
                    c.integer(72, bulge);
                    c.integer(73, closed);
                    if (!c.integer(93, n) || !sane(n, c, total)) return false;
                    op.i16(std::int16_t(bulge)), op.i16(std::int16_t(closed)),
                        op.i32(std::int32_t(n));
                    for (std::int64_t k = 0; k < n; ++k) {
                        AdPoint v;
                        double b = 0;
                        if (!c.point(10, v)) return false;
                        c.num(42, b);
                        op.f64(v.x), op.f64(v.y);
                        // Bulges are stored only if the path's 72 says it has them: 4 vertices
                        // take 12 reals with bulges and 8 without. A vertex with no 42 of its own
                        // in such a path gets 0.
                        if (bulge) op.f64(b);
                    }
                } else if (!edges(c, total, op)) {
                    return false;
                }
                std::int64_t nobj = 0;
                // The number of source objects goes into the paths blob and their handles into the
                // objects blob. The objects blob has no divisions of its own, so the paths must be
                // read in order to tell whose handles come next.
                c.integer(97, nobj);
                if (!sane(nobj, c, total)) return false;
                op.i32(std::int32_t(nobj));
                for (std::int64_t k = 0; k < nobj; ++k) {
                    const AdProp* h = c.take(330);
                    if (!h) return false;
                    ob.handle(std::uint64_t(h->i));
                }
            }
        } else if (code == 78) {
            c.integer(78, nlines);
            if (!sane(nlines, c, total)) return false;
            for (std::int64_t i = 0; i < nlines; ++i) {
                double a = 0, bx = 0, by = 0, ox = 0, oy = 0;
                std::int64_t n = 0;
                if (!c.num(53, a) || !c.num(43, bx) || !c.num(44, by) || !c.num(45, ox) ||
                    !c.num(46, oy))
                    return false;
                c.integer(79, n);
                if (!sane(n, c, total)) return false;
                // Each pattern line is its angle in radians, base point, offset and dash count,
                // followed by that many dash lengths. A line without 79 is a continuous one with a
                // count of 0.
                ol.f64(a * kDeg), ol.f64(bx), ol.f64(by), ol.f64(ox), ol.f64(oy),
                    ol.i16(std::int16_t(n));
                for (std::int64_t k = 0; k < n; ++k) {
                    double dash = 0;
                    if (!c.num(49, dash)) return false;
                    ol.f64(dash);
                }
            }
        } else if (code == 98) {
            // The seed points use code 10 too. They are taken here right after their count, so a
            // 10 that reaches the kept list is the hatch's own point.
            c.integer(98, nseeds);
            if (!sane(nseeds, c, total)) return false;
            for (std::int64_t i = 0; i < nseeds; ++i) {
                AdPoint p;
                if (!c.point(10, p)) return false;
                os.f64(p.x), os.f64(p.y);
            }
        } else {
            // The rest is kept in file order, which joinHatch relies on to put the blobs' groups
            // back in their places.
            keep.push_back(items[c.pos()]);
            c.seek(c.pos() + 1);
        }
    }
    // A pattern angle of 45 becomes about 0.7854.
    for (auto& p : keep)
        if (p.code == 52) p.p.x *= kDeg;
    e.props.items = std::move(keep);
    // The counts stay on the entity as properties because the blobs do not hold them; joinHatch
    // takes its loop limits from here. A group that was absent gives 0.
    e.props.setInt(91, npaths);
    e.props.setInt(78, nlines);
    e.props.setInt(98, nseeds);
    // Makes a blob for drawing d and moves the bytes in, which empties the buffer, so it must come
    // after the last write. All four blobs are made, even those with nothing in them.
    auto blob = [&](std::vector<unsigned char>& bytes) {
        Blob* b = newBlob(&d);
        b->bytes = std::move(bytes);
        return b;
    };
    e.blob[kHatchSeeds] = blob(seeds);
    e.blob[kHatchLines] = blob(lines);
    e.blob[kHatchPaths] = blob(paths);
    e.blob[kHatchObjects] = blob(objects);
    return true;
}

// Does the reverse of splitHatch: walks the kept properties and writes the groups from the blobs
// between them, where DXF expects them.
void joinHatch(const AdEntHdr& h, const AdEnt& e, TagWriter& w, bool handles) {
    const AdProps& props = e.props;
    auto reader = [&](int which, std::size_t& pos) {
        // An entity without one of the blobs reads from this empty one. It is static so that it is
        // still there after the lambda has returned.
        static const std::vector<unsigned char> none;
        return BlobIn(e.blob[std::size_t(which)] ? e.blob[std::size_t(which)]->bytes : none, pos);
    };
    // Each reader moves its own position, and the writers below carry on from where the last read
    // ended. So fields must be read in the order and widths that splitHatch wrote them.
    std::size_t pp = 0, po = 0, pl = 0, ps = 0;
    BlobIn paths = reader(kHatchPaths, pp), objs = reader(kHatchObjects, po);
    BlobIn lines = reader(kHatchLines, pl), seeds = reader(kHatchSeeds, ps);
    auto writePaths = [&] {
        const auto n = props.integer(91);
        w.integer(91, n);
        for (std::int64_t i = 0; i < n; ++i) {
            std::int32_t flags = 0, count = 0;
            // Ends the paths when the blob has no more, whatever 91 says.
            if (!paths.i32(flags)) break;
            w.integer(92, flags);
            if (flags & 2) {
                std::int16_t bulge = 0, closed = 0;
                paths.i16(bulge), paths.i16(closed), paths.i32(count);
                w.integer(72, bulge), w.integer(73, closed), w.integer(93, count);
                for (std::int32_t k = 0; k < count; ++k) {
                    double x = 0, y = 0, b = 0;
                    paths.f64(x), paths.f64(y);
                    w.real(10, x), w.real(20, y);
                    if (bulge) paths.f64(b), w.real(42, b);
                }
            } else {
                paths.i32(count);
                w.integer(93, count);
                for (std::int32_t k = 0; k < count; ++k) {
                    unsigned char type = 0;
                    paths.u8(type);
                    w.integer(72, type);
                    // The widest edge read through this is the ellipse with seven reals. Splines
                    // go value by value, as their length has no fixed limit.
                    double v[8] = {};
                    std::int16_t ccw = 1;
                    switch (type) {
                        case 1:
                            for (int j = 0; j < 4; ++j) paths.f64(v[j]);
                            w.real(10, v[0]), w.real(20, v[1]), w.real(11, v[2]), w.real(21, v[3]);
                            break;
                        case 2:
                            for (int j = 0; j < 5; ++j) paths.f64(v[j]);
                            paths.i16(ccw);
                            w.real(10, v[0]), w.real(20, v[1]), w.real(40, v[2]);
                            // The angles go back to degrees, and 73 is written for each arc, also
                            // where the file read had none.
                            w.real(50, v[3] / kDeg), w.real(51, v[4] / kDeg), w.integer(73, ccw);
                            break;
                        case 3:
                            for (int j = 0; j < 7; ++j) paths.f64(v[j]);
                            paths.i16(ccw);
                            w.real(10, v[0]), w.real(20, v[1]), w.real(11, v[2]), w.real(21, v[3]);
                            w.real(40, v[4]), w.real(50, v[5] / kDeg), w.real(51, v[6] / kDeg),
                                w.integer(73, ccw);
                            break;
                        case 4: {
                            std::int32_t degree = 0, nk = 0, nc = 0;
                            std::int16_t rational = 0, periodic = 0;
                            paths.i32(degree), paths.i16(rational), paths.i16(periodic),
                                paths.i32(nk), paths.i32(nc);
                            w.integer(94, degree), w.integer(73, rational), w.integer(74, periodic);
                            w.integer(95, nk), w.integer(96, nc);
                            double x = 0, y = 0, wt = 0;
                            for (std::int32_t j = 0; j < nk; ++j) paths.f64(x), w.real(40, x);
                            for (std::int32_t j = 0; j < nc; ++j) {
                                paths.f64(x), paths.f64(y);
                                w.real(10, x), w.real(20, y);
                                if (rational) paths.f64(wt), w.real(42, wt);
                            }
                            break;
                        }
                        default:
                            break;
                    }
                }
            }
            std::int32_t nobj = 0;
            paths.i32(nobj);
            w.integer(97, nobj);
            for (std::int32_t k = 0; k < nobj; ++k) {
                std::uint64_t h = 0;
                objs.handle(h);
                if (handles) w.handle(330, h);
            }
        }
    };
    auto writeLines = [&] {
        const auto n = props.integer(78);
        // A hatch without pattern lines, such as a solid fill, gets no 78 at all, while 91 and 98
        // are written even when they are 0.
        if (n == 0) return;
        w.integer(78, n);
        for (std::int64_t i = 0; i < n; ++i) {
            double v[5] = {};
            std::int16_t dashes = 0;
            for (double& x : v) lines.f64(x);
            lines.i16(dashes);
            w.real(53, v[0] / kDeg), w.real(43, v[1]), w.real(44, v[2]), w.real(45, v[3]),
                w.real(46, v[4]);
            w.integer(79, dashes);
            for (std::int16_t k = 0; k < dashes; ++k) {
                double dash = 0;
                lines.f64(dash);
                w.real(49, dash);
            }
        }
    };
    auto writeSeeds = [&] {
        const auto n = props.integer(98);
        w.integer(98, n);
        for (std::int64_t i = 0; i < n; ++i) {
            double x = 0, y = 0;
            seeds.f64(x), seeds.f64(y);
            w.real(10, x), w.real(20, y);
        }
    };
    w.text(100, "AcDbHatch");
    bool pathsDone = false, linesDone = false, seedsDone = false;
    for (const auto& p : props.items) {
        // The three counts are written by the lambdas along with their data, and the subclass
        // marker has been written above; passing them on here would put them in twice.
        if (p.code == 91 || p.code == 78 || p.code == 98 || p.code == 100) continue;
        // Codes from 450 on are the gradient's and belong after the seeds, so the first of them
        // brings out whatever is still waiting, in the order paths, lines, seeds.
        if (p.code >= 450 && !seedsDone) {
            if (!pathsDone) writePaths(), pathsDone = true;
            if (!linesDone) writeLines(), linesDone = true;
            writeSeeds(), seedsDone = true;
        }
        if (p.code == 52)
            w.real(52, p.p.x / kDeg);
        else
            w.prop(p);
        // The extrusion goes straight after the hatch's own point, and only if the header says
        // there is one.
        if (p.code == 10 && (h.flags & kEntExtruded)) w.point(210, h.extrusion);
        // With properties 10, 2, 70, 71, 75, 76, 52, 41, 77 the paths follow 71, the lines follow
        // 77 and the seeds come at the end.
        if (p.code == 71) writePaths(), pathsDone = true;
        if (p.code == 77) {
            if (!pathsDone) writePaths(), pathsDone = true;
            writeLines(), linesDone = true;
        }
    }
    // An entity that lacks 71 or 77 still gets its paths and lines here, before the seeds.
    if (!pathsDone) writePaths();
    if (!linesDone) writeLines();
    if (!seedsDone) writeSeeds();
}

}  // namespace kit
