// Pipe halos: the straight and circular primitives of a single-line piping object give way to a
// halo around their centreline, as seen along the view.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/clipping_solids.h"
#include "host/extract/framework.h"
#include "host/kernel/vectors_3d.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/graphic_values.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

namespace hm = host::model;

// A host code below 20000 is replaced in rtphalo by 33500 and travels as the message's integer
// instead; 30000 keeps its own number and gets the text Piping.
constexpr int kHaloHostFailed = 33500, kHaloFewPoints = 30000, kHaloHostCodeLimit = 20000;
// The width applies when the pattern lookup gives none. The minimum serves both as the shortest
// usable length of a vector and as the distance below which an axis counts as parallel to the
// view.
constexpr double kHaloDefaultWidth = 0.0015, kHaloMinimum = 0.0001, kHaloSpansPerRadian = 2.0, kHaloChord = 8.0;
constexpr std::size_t kHaloFixedPoints = 10;
// One point more than spans are made, so 65534 spans give 65535 points, the largest count 16 bits
// hold.
constexpr double kHaloMostSpans = 65534;

using Halo3 = std::array<double, 3>;

// What the call holds, released on every path with the error action off.
struct HaloScratch {
    // A handle of 0 means nothing is held. Code that releases one early must set it back to 0, or
    // the destructor releases it a second time.
    const int* model;
    int defs = 0, halos = 0, array = 0, polyline = 0;
    explicit HaloScratch(const int* m) : model(m) {}
    HaloScratch(const HaloScratch&) = delete;
    HaloScratch& operator=(const HaloScratch&) = delete;
    ~HaloScratch() {
        // The previous error action is saved here and put back last. Codes go to a local word, so
        // cleaning up cannot overwrite the error that the caller is about to report.
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        drop_defs(&own);
        if (halos != 0) gusend(&halos, &own);
        if (array != 0) giares(&array, &own);
        if (polyline != 0) gieras(model, &polyline, &own);
        gueact(&previous, &ignored);
    }
    // Erases the definition points and frees their list.
    bool drop_defs(int* ier) {
        // Returns true on failure, like the host routines. The handle is cleared only after the
        // list is freed, so a failure part way leaves it for the destructor.
        if (defs == 0) return false;
        int width = 0, count = 0;
        if (gusinf(&defs, &width, &count, ier)) return true;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&defs, &i, &w, ier)) return true;
            int p = w;
            if (gieras(model, &p, ier)) return true;
        }
        if (gusend(&defs, ier)) return true;
        defs = 0;
        return false;
    }
};

// The tolerances come from girtol: t1 is the shortest straight pipe and the smallest half width,
// t2 the smallest radius, and t4 the tolerance given to gcwpha and used to space the points of an
// arc.
struct HaloSettings {
    double t1 = 0, t2 = 0, t4 = 0, width = kHaloDefaultWidth, scale = 1;
    Halo3 direction{};
};

bool halo_count(int list, int* count, int* ier) {
    int width = 0;
    return gusinf(&list, &width, count, ier) != 0;
}

// The first n definition points' coordinates; ok false when one is not a space point.
bool halo_def_points(const int* model, HaloScratch& s, std::size_t n, std::vector<Halo3>* out, bool* ok, int* ier) {
    *ok = true;
    // Host lists count from 1, while the points collected in the vector count from 0.
    for (std::size_t i = 1; i <= n; ++i) {
        host::be_i32 w;
        const int at = int(i);
        if (gusrea(&s.defs, &at, &w, ier)) return true;
        int p = w, type = 0, form = 0;
        if (girtps(model, &p, &type, &form, ier)) return true;
        // Something other than a space point is no error: the result is false with ok cleared. The
        // vector may then hold fewer than n points, so callers must test ok before they index it.
        if (type != hm::kind::kPoint || form != 1) {
            *ok = false;
            return false;
        }
        hm::Word xyz[3];
        const int three = 3;
        if (girmat(model, &p, &three, xyz, ier)) return true;
        out->push_back({hm::get_real(xyz[0]), hm::get_real(xyz[1]), hm::get_real(xyz[2])});
    }
    return false;
}

// The halo of a polyline through the points, appended to the halo list; nothing when the host
// gives no polyline.
bool halo_make(const int* model, HaloScratch& s, const HaloSettings& h, const double* points, int count, int* ier) {
    // Indices of the first, second and last point: two points give 0, 1, 1 and ten give 0, 1, 9.
    // At least two points are required.
    const int triple[3] = {0, 1, count - 1};
    int zero = 0;
    if (gcwslo(model, &count, points, triple, &zero, &s.polyline, ier)) return true;
    if (s.polyline == 0) return false;
    // The width is divided by the view scale and halved: 0.0015 at scale 0.5 gives a half width of
    // 0.0015, at scale 1 it gives 0.00075. It never falls below t1.
    double half = h.width * 0.5 / h.scale;
    if (half < h.t1) half = h.t1;
    const int one = 1;
    int halo = 0, at = 0;
    if (gcwpha(model, &s.polyline, &h.t4, &half, h.direction.data(), &one, &halo, ier)) return true;
    const host::be_i32 w(halo);
    if (guspus(&s.halos, &w, &at, ier)) return true;
    // The polyline is only a help for building the halo. Until this erase succeeds its handle
    // stays in the scratch, so each failing return above leaves it to the destructor.
    if (gieras(model, &s.polyline, ier)) return true;
    s.polyline = 0;
    return false;
}

// Takes the first two definition points as the ends of the axis and makes a two-point halo. A pipe
// too short, or lying along the view, returns success without adding a halo.
bool halo_straight(const int* model, HaloScratch& s, const HaloSettings& h, int x, int* ier) {
    if (gj0drg(model, &x, &s.defs, ier)) return true;
    int count = 0;
    if (halo_count(s.defs, &count, ier)) return true;
    if (count < 2) return host::fail(ier, kHaloFewPoints) != 0;
    std::vector<Halo3> p;
    bool ok = false;
    // The definition points are dropped as soon as their coordinates are copied, before any early
    // return; if the reading itself fails, the destructor drops them.
    if (halo_def_points(model, s, 2, &p, &ok, ier) || s.drop_defs(ier)) return true;
    if (!ok) return false;
    Halo3 diff{}, d{};
    double len = 0;
    uv3sub(p[0].data(), p[1].data(), diff.data());
    if (uv3norm(diff.data(), d.data(), &h.t1, &len)) return false;
    // Turning the axis to the view's side lets one distance test cover both senses. With the view
    // along (0,0,1), an axis (0,0,-1) is flipped to (0,0,1) and its distance becomes 0. This
    // relies on a direction of unit length.
    if (uv3dot(d.data(), h.direction.data()) < 0) {
        const double minus = -1;
        uv3mult(&minus, d.data(), d.data());
    }
    if (uv3dist(d.data(), h.direction.data()) < kHaloMinimum) return false;  // seen end-on
    const double ends[6] = {p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2]};
    return halo_make(model, s, h, ends, 2, ier);
}

// True when the vector was long enough to be normalised. The length is handed back in either case
// when a place for it is given.
bool halo_unit(const Halo3& v, Halo3* unit, double minimum, double* length = nullptr) {
    double len = 0;
    const bool short_one = uv3norm(v.data(), unit->data(), &minimum, &len) != 0;
    if (length) *length = len;
    return !short_one;
}

// The result is not normalised. For unit vectors its length is the sine of the angle between them,
// so passing it through halo_unit also rejects parallel ones.
Halo3 halo_cross(const Halo3& a, const Halo3& b) {
    Halo3 r{};
    uv3cros(a.data(), b.data(), r.data());
    return r;
}

// Reduces both kinds of arc to a centre, a radius, an angle and two perpendicular axes u and t in
// the arc's plane, then samples points along it for halo_make. Degenerate geometry returns success
// with no halo added.
bool halo_circular(const int* model, HaloScratch& s, const HaloSettings& h, std::string_view kind, int x, int* ier) {
    if (gj0drg(model, &x, &s.defs, ier)) return true;
    int count = 0;
    if (halo_count(s.defs, &count, ier)) return true;
    if (count < 4) return host::fail(ier, kHaloFewPoints) != 0;
    std::vector<Halo3> p;
    bool ok = false;
    if (halo_def_points(model, s, 4, &p, &ok, ier) || s.drop_defs(ier)) return true;
    if (!ok) return false;
    Halo3 centre{}, u{}, t{}, w{}, n{}, v{};
    double radius = 0, angle = 0;
    auto minus = [](const Halo3& a, const Halo3& b) {
        Halo3 r{};
        uv3sub(a.data(), b.data(), r.data());
        return r;
    };
    // Here the centre is the fourth point and the arc runs from the first to the third. With arms
    // (1,0,0) and (0,1,0) the normal is (0,0,1), t is (0,1,0) and the angle a quarter turn.
    if (kind == "C_TOR_C") {
        centre = p[3];
        if (!halo_unit(minus(p[0], centre), &u, kHaloMinimum, &radius)) return false;
        if (!halo_unit(minus(p[2], centre), &w, kHaloMinimum)) return false;
        // Arms on one line, which includes a half turn, define no plane, so this kind covers only
        // angles strictly between 0 and pi.
        if (!halo_unit(halo_cross(u, w), &n, kHaloMinimum)) return false;
        // Rounding can push the product of two unit vectors slightly past 1, where acos would give
        // NaN; the clamp prevents that.
        angle = std::acos(std::clamp(uv3dot(u.data(), w.data()), -1.0, 1.0));
        if (!halo_unit(halo_cross(n, u), &t, kHaloMinimum)) return false;
    } else {
        // Here the third point is the centre, the fourth gives the normal's direction, and the arc
        // runs from the first point to the second.
        centre = p[2];
        if (!halo_unit(minus(p[3], centre), &n, kHaloMinimum)) return false;
        v = minus(p[0], centre);
        radius = std::sqrt(uv3dot(v.data(), v.data()));
        // The radius has already been held against t2, so the normalisation needs no minimum of
        // its own.
        if (radius < h.t2 || !halo_unit(v, &u, 0)) return false;
        if (!halo_unit(halo_cross(n, u), &t, kHaloMinimum)) return false;
        if (!halo_unit(minus(p[1], centre), &w, kHaloMinimum)) return false;
        // The angle is measured from u towards t, which fixes the sense of turning about the
        // normal. An end at minus a quarter turn becomes three quarters of a turn, so the arc goes
        // the long way round.
        angle = std::atan2(uv3dot(w.data(), t.data()), uv3dot(w.data(), u.data()));
        if (angle < 0) angle += 2 * std::numbers::pi;
    }
    // A polyline carries its point count in 16 bits: a chord tolerance finer than that allows
    // (or none at all) takes the most points a polyline holds.
    double chords = angle * std::sqrt(radius / (kHaloChord * h.t4)) + 1;
    // Written as a negation so that NaN fails it as well as infinity; converting either to int
    // would be undefined.
    if (!(chords <= kHaloMostSpans)) chords = kHaloMostSpans;
    // A span of angle a strays from the arc by about radius * a * a / 8, hence the square root. A
    // quarter turn of radius 0.1 with t4 at 0.0001 gives 1.5708 * sqrt(125) + 1, about 18.56, so
    // 18 spans and 19 points.
    int spans = int(chords);
    // A coarse tolerance must not flatten the arc: a half turn gets at least 6 spans whatever t4
    // is.
    if (spans < int(angle * kHaloSpansPerRadian)) spans = int(angle * kHaloSpansPerRadian);
    if (spans < 1) spans = 1;
    const int points = spans + 1;
    // Up to ten points in a buffer of the routine's own, more in a host array.
    std::array<double, 3 * kHaloFixedPoints> fixed{};
    double* at = fixed.data();
    if (std::size_t(points) > kHaloFixedPoints) {
        const int item = 24;
        int offset = 0;
        if (gialcn(host::table_anchor(), &item, &points, &s.array, &offset, ier)) return true;
        // The host gives the offset in items of 24 bytes, one point each, counted from the table
        // anchor, so it is scaled to bytes before it is added.
        at = reinterpret_cast<double*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(host::table_anchor())) +
                                       std::ptrdiff_t(item) * offset);
    }
    // With both axes stretched to the radius, centre + cos(a) * u + sin(a) * t lies on the arc
    // without further scaling.
    uv3mult(&radius, u.data(), u.data());
    uv3mult(&radius, t.data(), t.data());
    const double step = angle / spans;
    // The last pass has i equal to spans, so its angle is the whole angle and both ends of the arc
    // are included.
    for (int i = 0; i < points; ++i) {
        const double a = step * i, c = std::cos(a), sn = std::sin(a);
        Halo3 q{};
        uv3esum(centre.data(), &c, u.data(), &sn, t.data(), q.data());
        std::memcpy(at + 3 * i, q.data(), sizeof q);
    }
    if (halo_make(model, s, h, at, points, ier)) return true;
    // The array can go only now, because halo_make reads the points from it.
    if (s.array != 0) {
        if (giares(&s.array, ier)) return true;
        s.array = 0;
    }
    return false;
}

// Rewrites one member's drawn list when any of its elements was haloed.
bool halo_member(const int* model, HaloScratch& s, const HaloSettings& h, std::string_view type,
                 const plntextr::MemberRecord& rec, int* ier) {
    // The new contents are gathered on the scratch list first, with halos in the places of the
    // elements they replace. Only then are the old elements erased and the drawn list refilled
    // under its own handle, so the member record stays valid.
    int drawn = rec.drawn;
    const int e = rec.elem;
    if (drawn == 0) return false;
    int count = 0;
    if (halo_count(drawn, &count, ier)) return true;
    bool haloed = false;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        if (gusrea(&drawn, &i, &w, ier)) return true;
        int x = w, etype = 0, form = 0;
        char kind_buf[8];
        std::memset(kind_buf, ' ', sizeof kind_buf);
        if (girtps(model, &x, &etype, &form, ier)) return true;
        if (etype == hm::kind::kGraphicPrimitive && form == 1 && gj0drt(model, &x, kind_buf, ier, sizeof kind_buf))
            return true;
        std::string_view kind = host::rtrim({kind_buf, sizeof kind_buf});
        // A kind starting with L is accepted as it is. The others must carry a non-zero value
        // under this name, and a failure to read it counts as 0, so such an element is kept
        // unchanged.
        if (kind.empty() || kind[0] != 'L') {
            const host::Fixed<16> name("NHR_CENTERLI_PIP");
            int value = 0;
            if (girgvs(model, &x, name.data(), &value, ier, name.size())) {
                gj0rjo();
                *ier = 0;
                value = 0;
            }
            if (value == 0) kind = {};
        }
        // For this object type a circle is left as drawn: with its kind cleared it takes the last
        // branch below.
        if (type == "SEGMNTBE" && kind == "L_CIR") kind = {};
        if (kind == "L_LIN" || kind == "C_CYL" || kind == "C_CYL_SB") {
            haloed = true;
            if (halo_straight(model, s, h, x, ier)) return true;
        } else if (kind == "L_CIR" || kind == "C_TOR_C") {
            haloed = true;
            if (halo_circular(model, s, h, kind, x, ier)) return true;
        } else {
            // Untouched elements go on the same list, which keeps the drawing order and marks them
            // as not to be erased.
            int at = 0;
            if (guspus(&s.halos, &w, &at, ier)) return true;
        }
    }
    if (haloed) {
        // Copied out before any erasing, because the drawn list is emptied further down.
        std::vector<host::be_i32> old, kept;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&drawn, &i, &w, ier)) return true;
            old.push_back(w);
        }
        for (host::be_i32 w : old) {
            int x = w, position = 0;
            const int first = 1, length = 4;
            // The member's own element is never erased here, even when a halo has taken its place
            // on the list.
            if (x == e) continue;
            const host::Fixed<1> kind_i("I");
            if (rtstkfi(&s.halos, kind_i.data(), &first, &length, &x, &position, ier, kind_i.size())) return true;
            // Position 0 means the element is not on the new list. From a drawn list of cylinder a
            // and text b the new list is halo h, b: a is erased, b is found at position 2 and
            // stays.
            if (position == 0 && gieras(model, &x, ier)) return true;
        }
        int halos = 0;
        if (halo_count(s.halos, &halos, ier) || gusemp(&drawn, ier)) return true;
        for (int i = 1; i <= halos; ++i) {
            host::be_i32 w;
            int at = 0;
            if (gusrea(&s.halos, &i, &w, ier) || guspus(&drawn, &w, &at, ier)) return true;
        }
    }
    // The scratch list is shared by all members, so it must be empty before the next one starts.
    return gusemp(&s.halos, ier) != 0;
}

bool halo_all(const int* model, HaloScratch& s, std::string_view type, const int* patstk, const double* direction,
              double scale, int members, int* ier) {
    HaloSettings h;
    double t3 = 0, t5 = 0;
    if (girtol(model, &h.t1, &h.t2, &t3, &h.t4, &t5, ier)) return true;
    {
        const host::Fixed<8> t(type), a("RTPHALOW");
        // A copy, since the lookup may put a list it makes into this word.
        int list = *patstk;
        double width = 0;
        if (rtadpat(model, &list, t.data(), a.data(), &width, ier, t.size(), a.size())) {
            // A failed width lookup is not an error of the call: it is cleared and the default
            // width stays.
            gj0rjo();
            *ier = 0;
        } else {
            h.width = width;
        }
        // The caller's word is not written back: a pattern list made here goes again.
        if (*patstk == 0 && list != 0 && gusend(&list, ier)) return true;
    }
    h.scale = scale;
    h.direction = {direction[0], direction[1], direction[2]};
    const int four = 4;
    if (gusini(&four, &s.halos, ier)) return true;
    int count = 0;
    if (members == 0) return false;
    if (halo_count(members, &count, ier)) return true;
    for (int m = 1; m <= count; ++m) {
        plntextr::MemberRecord rec{};
        if (gusrea(&members, &m, &rec, ier)) return true;
        if (halo_member(model, s, h, type, rec, ier)) return true;
    }
    return false;
}

}  // namespace

// Halos the whole member list and turns a failure into an error of the framework. A failure that
// g6auerr deals with is still returned as success.
extern "C" int rtphalo(const int* model, const int* /*object*/, const char* type, const int* patstk,
                       const double* direction, const double* scale, int* members, int* ier, std::size_t type_len) {
    *ier = 0;
    const host::Fixed<8> t(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    bool failed = false;
    {
        // The inner scope makes the scratch release everything before the error handling below
        // starts.
        HaloScratch s(model);
        failed = halo_all(model, s, t.text(), patstk, direction, *scale, *members, ier);
    }
    if (!failed) return host::succeed(ier);
    gj0rjo();
    plntextr::ErrorRecord rec;
    // The record's text has no initial value of its own, unlike the counts, so it is blanked
    // before it is passed on.
    std::memset(rec.text, ' ', sizeof rec.text);
    if (*ier == kHaloFewPoints) {
        rec.ntext = 1;
        rec.ltext[0] = 6;
        std::memcpy(rec.text[0], "Piping", 6);
    } else if (*ier < kHaloHostCodeLimit) {
        rec.nint = 1;
        rec.ipar[0] = *ier;
        *ier = kHaloHostFailed;
    }
    const host::Fixed<8> name("rtphalo");
    if (g6auerr(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                &rec.text[0][0], name.size(), plntextr::kTextLen) == 0)
        return host::succeed(ier);
    return host::kFailed;
}
