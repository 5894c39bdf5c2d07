// Sections of members: the outline of a T section drawn from its dimensions, and the lists with
// which a swept solid's profile curves are replaced.
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/member_sections.h"
#include "host/model/definition_values.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/profiles/profile_work.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;

// The geometric class whose attributes are a section's dimensions; blank for none.
Name8 geometric_class(const Name8& cls) {
    // The blank name returned for F8UNS makes sh2gsx stop early with success and no sketch. A
    // class not listed here falls through to F8IGEO, so a new class with another geometric class
    // needs its own line.
    if (cls == Name8("F8O")) return Name8("F8OGEO");
    if (cls == Name8("F8DBL") || cls == Name8("F8DBC")) return Name8("F8SGEO");
    if (cls == Name8("F8UNS")) return Name8();
    return Name8("F8IGEO");
}

// Leaves ier as the failing call set it, so a caller can trace and return in one statement.
int gsx_failed(int* ier) {
    hulfreep::trace_failure(">>>   sh2gsx sort en erreur :", *ier);
    return host::kFailed;
}

// The curves of an outline as they are drawn; on a failure every one of them goes again.
class Outline {
public:
    explicit Outline(const int* model) : model_(model) {}
    // A copy would hold the same curve handles, and both destructors would then erase them.
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    ~Outline() {
        // Runs on each return from sh2cste, so an early exit needs no erasing of its own as long
        // as keep() has not been called.
        if (!keep_) drop();
    }
    int line(double x1, double y1, double x2, double y2, int* ier) {
        const double a[3] = {x1, y1, 0.0}, b[3] = {x2, y2, 0.0};
        const int one = 1;
        int e = 0;
        if (gcwln(model_, a, &one, b, &one, &e, ier)) return host::kFailed;
        // Recorded only once the curve exists, so a failed call leaves nothing false for drop() to
        // erase.
        curves.push_back(e);
        return host::kOk;
    }
    // An arc only above the radius threshold: below it the corner stays sharp.
    int arc(double cx, double cy, double r, double from, double to, int* ier) {
        // Written as a negated test so that a NaN radius is skipped too. Skipping counts as
        // success and adds no curve.
        if (!(r > threshold)) return host::kOk;
        static constexpr double kBlock[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
        const double c[3] = {cx, cy, 0.0};
        int e = 0;
        if (giwcir(model_, kBlock, c, &r, &from, &to, &e, ier)) return host::kFailed;
        curves.push_back(e);
        return host::kOk;
    }
    void keep() noexcept { keep_ = true; }
    std::vector<int> curves;
    double threshold = 0.0;

private:
    void drop() noexcept {
        for (int c : curves) {
            // A local error code keeps the caller's ier, which still tells of the first failure,
            // from being overwritten by the erasing.
            int e = 0;
            gieras(model_, &c, &e);
        }
    }
    const int* model_;
    bool keep_ = false;
};

// The two halves of a T outline; nothing for another family.
int draw_tee(Outline& o, std::string_view family, const double* v, double unit, int* ier) {
    // The outline hangs down from y = 0, with the flange on top and the foot at y = -h. Each half
    // runs from the top centre to the foot centre, and s = -1 mirrors the first half.
    const double h = v[0], b = v[1], tf = v[2], tw = v[3];
    if (host::equal(family, "PSTD")) {
        for (double s : {1.0, -1.0}) {
            // With h = 100, b = 60, tf = 10 and tw = 8 the first half passes (0, 0), (30, 0), (30,
            // -10), (4, -10), (4, -100) and (0, -100). The chain stops at the first line that
            // fails.
            if (o.line(0, 0, s * b / 2, 0, ier) || o.line(s * b / 2, 0, s * b / 2, -tf, ier) ||
                o.line(s * b / 2, -tf, s * tw / 2, -tf, ier) || o.line(s * tw / 2, -tf, s * tw / 2, -h, ier) ||
                o.line(s * tw / 2, -h, 0, -h, ier))
                return host::kFailed;
        }
        return host::kOk;
    }
    if (host::equal(family, "PRND")) {
        const double r = v[5];
        for (double s : {1.0, -1.0}) {
            // The angles differ by side because the mirrored arc spans another quadrant. With tw =
            // 8, tf = 10 and r = 5 the first arc is centred on (9, -15) and joins (9, -10) at 90
            // degrees to (4, -15) at 180.
            const double from = s > 0 ? 90.0 : 0.0, to = s > 0 ? 180.0 : 90.0;
            if (o.line(0, 0, s * b / 2, 0, ier) || o.line(s * b / 2, 0, s * b / 2, -tf, ier) ||
                o.line(s * b / 2, -tf, s * (tw / 2 + r), -tf, ier) ||
                o.arc(s * (tw / 2 + r), -tf - r, r, from, to, ier) ||
                o.line(s * tw / 2, -tf - r, s * tw / 2, -h, ier) || o.line(s * tw / 2, -h, 0, -h, ier))
                return host::kFailed;
        }
        return host::kOk;
    }
    if (host::equal(family, "PTAP")) {
        const double rt = v[4], rr = v[5], slope = v[6];
        const double pi = 4.0 * std::atan(1.0);
        // Takes back the unit / 1000 factor that sh2gsx puts on F8SLOP, so m is the plain rise
        // over run: slope * 1000 / unit.
        const double p = slope * 100.0 * 1000.0 / unit, m = p * 0.01;
        const double alpha = std::atan(m), deg = alpha * 180.0 / pi, ca = std::cos(alpha), sa = std::sin(alpha);
        const double ab = std::fabs(b), atw = std::fabs(tw);
        // The flange's underside follows y = -tf + m * (x - b / 4), so tf holds a quarter of the
        // width from the centre line. y1 is the height of the toe arc's centre, set so that the
        // arc touches this line; y3 is the height at which the line meets the root arc.
        const double y1 = -tf + rt * ca + (ab / 4 - rt) * m + rt * m * sa;
        const double y3 = -tf - m * (ab / 4 - atw / 2 - rr * (1 - sa));
        for (double s : {1.0, -1.0}) {
            const bool first = s > 0;
            // Both arcs end where their radius is square to the sloping underside, hence the deg
            // shift in the angles and the 1 - sa factor in the x positions. Changing one without
            // the other would open the contour.
            if (o.line(0, 0, s * b / 2, 0, ier) || o.line(s * b / 2, 0, s * b / 2, y1, ier) ||
                o.arc(s * (b / 2 - rt), y1, rt, first ? 270.0 + deg : 180.0, first ? 360.0 : 270.0 - deg, ier) ||
                o.line(s * (b / 2 - rt * (1 - sa)), -tf + m * (ab / 4 - rt * (1 - sa)), s * (tw / 2 + rr * (1 - sa)),
                       y3, ier) ||
                o.arc(s * (tw / 2 + rr), y3 - rr * ca, rr, first ? 90.0 + deg : 0.0, first ? 180.0 : 90.0 - deg,
                      ier) ||
                o.line(s * tw / 2, y3 - rr * ca, s * tw / 2, -h, ier) || o.line(s * tw / 2, -h, 0, -h, ier))
                return host::kFailed;
        }
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// A return of kOk with sketch still 0 means that no outline was drawn for this section. Only an
// F8T section with a positive RAY1 goes on to the drawing.
int sh2gsx(const int* model, const int* section, int* sketch, int* ier) {
    *ier = 0;
    *sketch = 0;
    bool tw = false, ray1 = false, ray2 = false;
    Name8 cls, type;
    if (gj0erx(model, section, cls.data(), type.data(), ier, 8, 8)) return gsx_failed(ier);
    const Name8 geo = geometric_class(cls);
    if (geo == Name8()) return host::kOk;
    if (gj0pig(cls.data(), geo.data(), "REF_RES ", ier, 8, 8, 8)) return gsx_failed(ier);
    hulfreep::OwnedList attributes, values, names;
    if (gj0asa(geo.data(), &attributes.handle, ier, 8)) return gsx_failed(ier);
    const int eight = 8;
    if (gusini(&eight, &values.handle, ier) || gusini(&eight, &names.handle, ier)) return gsx_failed(ier);
    std::vector<Name8> attribute_names;
    if (hulfreep::read_names(attributes.handle, attribute_names, ier)) return gsx_failed(ier);
    for (const Name8& name : attribute_names) {
        double value = 0.0;
        int exists = 0;
        Name8 vtype;
        const int one = 1;
        if (gj0ari(model, section, cls.data(), geo.data(), &one, name.data(), &value, &exists, vtype.data(), ier, 8, 8,
                   8, 8))
            return gsx_failed(ier);
        // The slope alone is scaled by the model's unit; the other attributes are passed on as
        // read.
        if (name == Name8("F8SLOP")) {
            double unit = 0.0;
            if (giruni(model, &unit, ier)) return gsx_failed(ier);
            value = value * unit / 1000.0;
        }
        // Drops the first two characters, so F8RAY1 becomes RAY1, the form tested below and given
        // to f9cspv.
        const Name8 shortened(name.raw().substr(2));
        unsigned char w[8];
        host::store_be_f64(w, value);
        int at = 0;
        // One value and one name are pushed per attribute, so equal positions in the two lists
        // belong together.
        if (guspus(&values.handle, w, &at, ier) || guspus(&names.handle, shortened.data(), &at, ier))
            return gsx_failed(ier);
        // A radius of zero counts as absent: with RAY1 = 12 and RAY2 = 0 the family chosen below
        // is PRND, not PTAP.
        if (value > 0.0) {
            tw = tw || shortened == Name8("TW");
            ray1 = ray1 || shortened == Name8("RAY1");
            ray2 = ray2 || shortened == Name8("RAY2");
        }
    }
    if (!(cls == Name8("F8T") && ray1)) return host::kOk;
    const char* family = ray2 ? "PTAP" : "PRND";
    // Zeroed first, so a position f9cspv does not fill reads as 0. draw_tee reads up to index 6.
    std::array<double, 8> sv{};
    if (f9cspv(model, &names.handle, &values.handle, "TEE ", family, sv.data(), ier, 4, 4)) return gsx_failed(ier);
    int data = 0;
    if (hulfreep::section_data(model, *section, cls, &data, ier)) return gsx_failed(ier);
    if (sh2cste(model, &data, family, sv.data(), sketch, ier, 4)) return gsx_failed(ier);
    return host::kOk;
}

int sh2cste(const int* model, const int* secdata, const char* family, const double* values, int* sketch, int* ier,
            std::size_t family_len) {
    *ier = 0;
    *sketch = 0;
    const std::string_view fam = host::CharArg(family, family_len).raw().substr(0, 4);
    // Declared before the outline, so it is destroyed after the outline has dropped its curves.
    hulfreep::AxisSetting axes(model);
    Outline outline(model);
    auto failed = [&] {
        axes.restore();
        hulfreep::trace_failure(">>>   sh2cste sort en erreur :", *ier);
        return host::kFailed;
    };
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    if (girtol(model, &t1, &t2, &t3, &t4, &t5, ier)) return failed();
    // Must be set before drawing: at the initial 0.0 even the smallest positive radius would give
    // an arc.
    outline.threshold = t2;
    if (axes.to_reference(ier)) return failed();
    double unit = 1.0;
    // Only the tapered family uses the unit, so the others skip the call and keep 1.0.
    if (host::equal(fam, "PTAP") && giruni(model, &unit, ier)) return failed();
    if (draw_tee(outline, fam, values, unit, ier)) return failed();
    hulfreep::IntArray array;
    const int n = static_cast<int>(outline.curves.size());
    if (array.take(n, ier)) return failed();
    for (int k = 0; k < n; ++k) array.items()[k] = outline.curves[static_cast<std::size_t>(k)];
    hulfreep::Scratch unplaced(model);
    if (gcwccv(model, &n, array.items(), &unplaced.element, ier)) return failed();
    double offsets[2] = {0, 0};
    const int code = 2;
    if (f6rcapl(model, secdata, &code, offsets, ier)) return failed();
    // An identity rotation followed by a shift. Adding the height values[0] lifts the foot from y
    // = -h to the offset itself: with h = 100 and an offset of 3, it goes from -100 to 3.
    const double t[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, offsets[0], values[0] + offsets[1], 0};
    if (hulfreep::placed_copy(model, unplaced.element, t, sketch, ier)) return failed();
    unplaced.element = 0;
    if (axes.restore(ier)) {
        // The sketch is the caller's only on success.
        int e = 0;
        gieras(model, sketch, &e);
        *sketch = 0;
        return failed();
    }
    // Reached only when nothing can fail any more; before this, any return erases the drawn
    // curves.
    outline.keep();
    return host::kOk;
}

// Builds two lists of equal length, where a 0 fills the place that the other list uses. With solid
// 50, anchor 5, old curves 7 and 8, new curves 20 and 21 and pick 0, removal is 50, 1, 2, 7, 8 and
// six zeros; insertion is five zeros, then 50, 5, 1, 2, 20, 21.
int sh2ssc(const int* model, const int* solid, const int* oldcurves, const int* newcurves, const int* pick,
           int* removal, int* insertion, int* ier) {
    *ier = 0;
    *removal = 0, *insertion = 0;
    auto failed = [&] {
        if (hulfreep::debugging()) {
            std::printf(" >>> sh2ssc   sort en erreur :  %d\n", *ier);
            std::fflush(stdout);
        }
        return host::kFailed;
    };
    std::vector<int> olds, news;
    if (hulfreep::read_handles(*oldcurves, olds, ier) || hulfreep::read_handles(*newcurves, news, ier)) return failed();
    // A pick past the new curves names none.
    if (*pick > static_cast<int>(news.size())) {
        host::fail(ier, host::post_error(host::err::kListPosition, {}, {*pick}));
        return failed();
    }
    hulfreep::OwnedList elements;
    const int four = 4;
    if (gircas(model, solid, &four, &elements.handle, ier)) return failed();
    std::vector<int> items;
    if (hulfreep::read_handles(elements.handle, items, ier)) return failed();
    // The anchor is the last element passed before the first old curve met.
    int anchor = 0;
    // With elements 3, 5, 7, 8 and old curves 7 and 8 the anchor is 5. It stays 0 if the first
    // element is an old curve, and is the last element if no old curve is met.
    for (int e : items) {
        bool found = false;
        for (int c : olds) found = found || e == c;
        if (found) break;
        anchor = e;
    }
    // Created after the checks, so a pick out of range returns with both handles still 0. They are
    // plain handles, not OwnedList, because the caller receives them.
    if (gusini(&four, removal, ier) || gusini(&four, insertion, ier)) return failed();
    auto pair = [&](int r, int i) {
        return hulfreep::push_handle(removal, r, ier) || hulfreep::push_handle(insertion, i, ier);
    };
    if (pair(*solid, 0) || pair(1, 0) || pair(static_cast<int>(olds.size()), 0)) return failed();
    for (int c : olds)
        if (pair(c, 0)) return failed();
    if (pair(0, *solid) || pair(0, anchor) || pair(0, 1)) return failed();
    // pick counts from 1, so pick 2 inserts a count of 1 and then news[1]. Zero or a negative pick
    // inserts all the new curves in their order, after their count.
    if (*pick > 0) {
        if (pair(0, 1) || pair(0, news[static_cast<std::size_t>(*pick - 1)])) return failed();
    } else {
        if (pair(0, static_cast<int>(news.size()))) return failed();
        for (int c : news)
            if (pair(0, c)) return failed();
    }
    return host::kOk;
}

}  // extern "C"
