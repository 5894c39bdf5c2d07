// A curve offset from a given one on a support, on a side the caller chooses, and the test of a
// curve for a straight line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_evaluation.h"
#include "host/drafting/unit_vectors.h"
#include "host/kernel/curve_offsets.h"
#include "host/kernel/error_records.h"
#include "host/kernel/face_cutting.h"
#include "host/kernel/projections.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace ty = hulgmt::type;
using hulgmt::erase_quietly;
constexpr int kOffsetNotHandled = 27;

using V3 = std::array<double, 3>;

// Line and curve are tested singly; the other accepted types form one unbroken range of codes from
// circle to composite, so the order of those codes matters.
bool offset_curve_type(int t) { return t == ty::kLine || t == ty::kCurve || (t >= ty::kCircle && t <= ty::kComposite); }

// The foot of a point on a curve nearest to it, within the large value: a point element and, when
// asked, its position on the curve; none (0) when no candidate comes within it.
bool nearest_foot(int model, int point, int curve, double within, int& foot, int& span, double& parameter, int* ier,
                  bool position = true) {
    // As in the other helpers here that take ier, true means failure. A return of false with foot
    // 0 is a success without a foot, and callers must test for it.
    foot = 0;
    int count = 0;
    hulgmt::OwnedStack candidates;
    if (gsopom(&model, &point, &curve, &count, candidates.out(), ier)) return true;
    std::vector<int> feet;
    if (candidates.entries(feet, ier)) {
        for (int f : feet) erase_quietly(model, f);
        return true;
    }
    // The comparison is strict, so a candidate exactly at the limit is refused and the first of
    // two equal ones wins. With limit 10000 and distances 12, 5 and 5, the second candidate is
    // kept.
    double best = within;
    bool failed = false;
    for (int f : feet) {
        double d = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
        if (!failed && wsddww(&point, &f, &d, &r2, &r3, &r4, &r5, ier)) failed = true;
        if (!failed && d < best) {
            best = d;
            foot = f;
        }
    }
    // The candidates are point elements in the model, so those not returned must be erased. After
    // a failure the chosen one goes as well.
    for (int f : feet)
        if (f != foot || failed) erase_quietly(model, f);
    if (failed) return foot = 0, true;
    // Without a position request, span and parameter keep the values the caller gave them.
    if (foot == 0 || !position) return false;
    int hit = 0;
    double distance = 0;
    if (gsoiom(&model, &foot, &curve, &hit, &span, &parameter, &distance, ier)) {
        erase_quietly(model, foot);
        return foot = 0, true;
    }
    return false;
}

// The tangent of a curve at a position.
bool tangent_at(int curve, int span, double parameter, V3& t, int* ier) {
    // Order 2 asks ypreva for the tangent; reference_and_side uses order 1 to get the position.
    const int one = 1, order = 2;
    return ypreva(&curve, &span, &one, &parameter, &order, t.data(), ier) != 0;
}

// D = support normal at the point x tangent.
bool offset_direction(int model, int support, int point, const V3& tangent, V3& d, int* ier) {
    // The order of the product fixes the side: normal (0,0,1) and tangent (1,0,0) give (0,1,0),
    // and a reversed tangent gives the opposite. The vector is not brought to unit length here.
    V3 normal{};
    int p = point;
    if (sh2nbp(&model, &support, &p, normal.data(), ier)) return true;
    gumvec(normal.data(), tangent.data(), d.data());
    return false;
}

// Gives the sign that turns D towards the side vector. A product of exactly zero counts as the
// positive side.
double side_of(const double* side_vector, const V3& d) {
    const int three = 3;
    double s = 0;
    gumsca(side_vector, d.data(), &three, &s);
    return s < 0 ? -1.0 : 1.0;
}

// State shared by the offset methods of one call. The destructor drops the faces, then the members
// go in reverse order of declaration, so conversion, which may hold a composite standing on work,
// is released before work. Keep that order when adding members.
struct OffsetRun {
    int model;
    hulgmt::Tolerances t;
    hulgmt::Temporary work, reference, line, conversion, skin, k_curve;
    std::vector<int> faces;  // faces made for the skin method
    // Set when the only face is the caller's own support, which drop_faces must then leave in the
    // model.
    bool faces_are_given = false;
    int support_type = 0;
    V3 direction{};
    // Either 1 or -1; it multiplies direction, or the distance along it, to reach the wanted side.
    double factor = 1.0;
    explicit OffsetRun(int m) : model(m), work(m), reference(m), line(m), conversion(m), skin(m), k_curve(m) {}
    ~OffsetRun() { drop_faces(); }
    void drop_faces() noexcept {
        for (int f : faces) {
            int x = 0, flag = 0, s1 = 0, s2 = 0, s3 = 0, scratch = 0;
            if (!faces_are_given && gsfaed(&model, &f, &x, &flag, &s1, &s2, &s3, &scratch) == 0) {
                erase_quietly(model, f);
                if (flag) sh2dpsw(&model, &s2, &scratch);
                else gusend(&s2, &scratch);
                gusend(&s1, &scratch);
                gusend(&s3, &scratch);
            }
        }
        // Emptying the list makes the destructor's call harmless after offset_on_skin has already
        // dropped the faces.
        faces.clear();
    }
};

bool start_and_end(int model, int curve, int spans[2], double params[2], int& indicator, int* ier) {
    const int zero = 0;
    double w1 = 0, w2 = 0;
    if (gslimp(&model, &curve, &zero, spans, params, &w1, &w2, ier)) return true;
    indicator = static_cast<int>(w2);
    return false;
}

// Sets the reference point, D and the factor, which the offset methods read, so it must run before
// them. Modes 1 and 2 start from the foot of the given point, mode 3 from the start of the curve,
// and other modes from its middle. Mode 1 writes side_vector; modes 2 and 3 read the caller's; the
// rest leave it alone.
bool reference_and_side(OffsetRun& run, int support, int point, double* side_vector, int mode, int* ier) {
    const int model = run.model, w = run.work.get();
    int span = 1;
    double parameter = 0;
    V3 tangent{};
    if (mode == 1 || mode == 2) {
        int foot = 0;
        if (nearest_foot(model, point, w, run.t.infinite, foot, span, parameter, ier)) return true;
        if (foot == 0) {
            // Without a foot, mode 2 gives up, while mode 1 falls back on the position that wsddow
            // finds for the point and makes a point element there.
            if (mode == 2) return *ier = host::post_error(kOffsetNotHandled, {}, {point, w}), true;
            double xyz[3], distance = 0;
            int indices[2] = {1, 1};
            double params[2] = {0, 0};
            if (hulgmt::read_point(model, point, xyz, ier) || wsddow(xyz, &w, &distance, indices, params, ier)) return true;
            span = indices[0];
            parameter = params[0];
            const int one = 1;
            double scratch = 0;
            if (gseimp(&model, &w, &span, &parameter, &one, &foot, &scratch, ier)) return true;
        }
        *run.reference.out() = foot;
        if (tangent_at(w, span, parameter, tangent, ier)) return true;
        if (offset_direction(model, support, foot, tangent, run.direction, ier)) return true;
        if (mode == 1) {
            double p[3], r[3];
            if (hulgmt::read_point(model, point, p, ier) || hulgmt::read_point(model, foot, r, ier)) return true;
            // The side vector runs from the foot to the given point and goes back to the caller:
            // point (5,3,0) with foot (5,0,0) gives (0,3,0). offset_in_plane later checks its
            // result against it.
            for (int k = 0; k < 3; ++k) side_vector[k] = p[k] - r[k];
        }
        run.factor = side_of(side_vector, run.direction);
        return false;
    }
    int spans[2] = {1, 1}, indicator = 0;
    double params[2] = {0, 0};
    if (start_and_end(model, w, spans, params, indicator, ier)) return true;
    if (mode == 3) {
        V3 s{}, e{};
        const int one = 1, order1 = 1;
        if (tangent_at(w, spans[0], params[0], tangent, ier) ||
            ypreva(&w, &spans[0], &one, &params[0], &order1, s.data(), ier) ||
            ypreva(&w, &spans[1], &one, &params[1], &order1, e.data(), ier))
            return true;
        // Moves the reference from the start to 30 percent of the way along the chord: with s = 0
        // and e = 10, 10 - 0.7 * 10 = 3. On a bent curve this point lies off the curve.
        if (indicator == 1)
            for (int k = 0; k < 3; ++k) s[k] = e[k] - 0.7 * (e[k] - s[k]);
        const V3 chord{e[0] - s[0], e[1] - s[1], e[2] - s[2]};
        const int three = 3;
        double along = 0;
        gumsca(chord.data(), tangent.data(), &three, &along);
        // The tangent is made to agree with the chord from start to end; otherwise D would fall on
        // the other side. Chord (10,0,0) with tangent (-1,0,0) gives -10, so the tangent becomes
        // (1,0,0).
        if (along < 0)
            for (double& c : tangent) c = -c;
        if (giwpt(&model, s.data(), run.reference.out(), ier)) return true;
        if (offset_direction(model, support, run.reference.get(), tangent, run.direction, ier)) return true;
        run.factor = side_of(side_vector, run.direction);
        return false;
    }
    hulgmt::middle_position(spans, params, span, parameter);
    const int one = 1;
    double scratch = 0;
    if (gseimp(&model, &w, &span, &parameter, &one, run.reference.out(), &scratch, ier)) return true;
    if (tangent_at(w, span, parameter, tangent, ier)) return true;
    if (offset_direction(model, support, run.reference.get(), tangent, run.direction, ier)) return true;
    // No side vector is consulted, so the sign of the distance alone picks the side of D.
    run.factor = 1.0;
    return false;
}

// A line moved by the distance along D.
bool offset_line(OffsetRun& run, int line, double distance, int* result, int* ier) {
    int count = 8;
    double values[8];
    if (girma2(&run.model, &line, &count, values, ier)) return true;
    double unit_d[3];
    const int three = 3;
    // D can have any length, so it is scaled to one first; a D of length 2 would otherwise double
    // the offset.
    ynvuvv(&three, run.direction.data(), unit_d);
    // Only values 5 to 7 move, so the new line stays parallel to the old one. With unit D (0,1,0),
    // distance 20 and factor -1, value 6 drops by 20.
    for (int k = 0; k < 3; ++k) values[5 + k] += unit_d[k] * distance * run.factor;
    return giwln(&run.model, values, result, ier) != 0;
}

// The offset in the curve's plane, checked for its side and taken the other way when it lands
// on the wrong one. false with result 0 when the host cannot offset it.
bool offset_in_plane(OffsetRun& run, double distance, const double* side_vector, int* result, int* ier) {
    const int model = run.model;
    for (const double d : {distance, -distance}) {
        // A refusal by the host is not an error of the whole call: ier and result are cleared, and
        // ofcv goes on to the skin method.
        if (gscocv(&model, run.work.ptr(), &d, &d, result, ier)) {
            gj0rjo();
            *ier = 0;
            *result = 0;
            return false;
        }
        // Only the first attempt is checked for its side; the curve made with the reversed
        // distance is accepted as it is.
        if (d != distance) return false;
        int foot = 0, span = 1;
        double parameter = 0;
        // Only the foot itself is needed, to see which way the new curve lies from the reference,
        // so its position on the curve is not asked for.
        if (nearest_foot(model, run.reference.get(), *result, run.t.infinite, foot, span, parameter, ier, false))
            return true;
        double f[3] = {0, 0, 0}, r[3];
        if (foot != 0 && hulgmt::read_point(model, foot, f, ier)) return erase_quietly(model, foot), true;
        erase_quietly(model, foot);
        if (hulgmt::read_point(model, run.reference.get(), r, ier)) return true;
        // Measures how far the foot lies on the side vector's side, with the sign of the distance
        // applied. For side (0,1,0), distance 5 and a foot 5 below the reference, q is -5: the
        // curve is erased and -5 is tried. With distance -5 the same foot gives q = 5 and is
        // accepted.
        const double q = ((f[0] - r[0]) * side_vector[0] + (f[1] - r[1]) * side_vector[1] +
                          (f[2] - r[2]) * side_vector[2]) * distance / std::fabs(distance);
        if (foot != 0 && q >= run.t.point) return false;
        erase_quietly(model, *result);
        *result = 0;
    }
    return false;
}

// Method 1: the host's offset on a surface or face; false with result 0 to go on.
bool offset_on_surface(OffsetRun& run, int curve, int type, int support, double distance, int* result, int* ier) {
    const int model = run.model;
    int kind = 0, line = 0;
    const int make = 1;
    if (sh2lncv(&model, &curve, &make, &kind, &line, ier)) return true;
    *run.line.out() = line;
    // Other kinds return with result 0 and no error, which sends ofcv on to the skin method.
    if (kind != 1 && kind != 2) return false;
    // Holds the curve finally used on the support, the projection or the converted copy, until
    // gsccos has run. It stays empty when the caller's own curve is used, so that curve is never
    // erased.
    hulgmt::Temporary used(model);
    int on_support = curve;
    if (type != ty::kCurve) {
        if (gsctmp(&model, &curve, run.conversion.out(), ier)) return true;
        on_support = run.conversion.get();
    }
    int projection = 0, given = on_support;
    if (gj7pmobi(&model, &given, &support, &projection, ier)) return true;
    // A projection of 0, or one equal to the input, means there is no new element, so the curve is
    // used directly.
    if (projection != 0 && projection != on_support) {
        run.conversion.erase();
        *used.out() = projection;
        on_support = projection;
    } else if (type != ty::kCurve) {
        *used.out() = run.conversion.keep();
    }
    // The side is carried by the sign: distance 20 with factor -1 becomes -20.
    const double signed_distance = distance * run.factor;
    int x = 0;
    // A failed offset is cleared in the same way as in the plane method, so that the skin method
    // still gets its turn.
    if (gsccos(&model, &support, &on_support, &signed_distance, &x, result, ier)) {
        gj0rjo();
        *ier = 0;
        *result = 0;
    }
    return false;
}

bool faces_for_skin(OffsetRun& run, int support, int* ier) {
    const int model = run.model;
    switch (run.support_type) {
    case ty::kPlane: {
        // The face of a plane is bounded by a box slightly inside the large value: 10000 with a
        // curve tolerance of 0.1 gives 9999.8 on each side.
        const double high = run.t.infinite - 2 * run.t.curve;
        const double box[6] = {-high, high, -high, high, -high, high};
        int face = 0;
        if (klupln(&support, box, &face, ier)) return true;
        run.faces.push_back(face);
        return false;
    }
    case ty::kSurface:
    case ty::kSupport47: {
        hulgmt::OwnedStack list;
        std::vector<int> faces;
        if (gsfcsf(&model, &support, list.out(), ier) || list.entries(faces, ier)) return true;
        run.faces.insert(run.faces.end(), faces.begin(), faces.end());
        return false;
    }
    case ty::kFace:
        run.faces.push_back(support);
        run.faces_are_given = true;
        return false;
    // No faces are listed for a skin, and the empty list tells offset_on_skin to use the support
    // itself.
    case ty::kSkin:
        return false;
    default: {
        int type = 0, sub = 0;
        if (girtps(&model, &support, &type, &sub, ier)) return true;
        return *ier = host::post_error(kOffsetNotHandled, {}, {support, type, sub}), true;
    }
    }
}

// Method 3: the offset on a skin of the support's faces (or on the skin given).
bool offset_on_skin(OffsetRun& run, int support, int option, double* distance, int* result, int* ier) {
    // Builds a skin if needed, gets the curve on it as k_curve, settles the sign of the distance,
    // then offsets and keeps the first result. The distance is the caller's variable and may come
    // back with its sign changed.
    const int model = run.model;
    if (faces_for_skin(run, support, ier)) return true;
    int skin = support;
    if (!run.faces.empty()) {
        const int n = static_cast<int>(run.faces.size()), one = 1;
        const std::vector<double> orientations(run.faces.size(), 0.0);
        if (gcwski(&model, &n, run.faces.data(), orientations.data(), &one, run.skin.out(), ier)) return true;
        skin = run.skin.get();
    }
    const int one = 1;
    int composite = 0;
    if (gcwccv(&model, &one, run.work.ptr(), &composite, ier)) return true;
    if (composite != 0 && composite != run.work.get()) {
        // The composite stands on W: both go at the end.
        *run.conversion.out() = composite;
    }
    const int w = composite != 0 ? composite : run.work.get();
    int count = 0, pieces = 0, status = 0;
    const int zero = 0, two = 2;
    if (gsmpmb1(&model, &w, &skin, &zero, &two, &count, &pieces, &status, ier)) return true;
    hulgmt::OwnedStack piece_list(pieces);
    // Status 2 takes a duplicate of the whole curve; otherwise the first piece becomes k_curve and
    // the others are discarded. An empty list of pieces is an error, since there would be nothing
    // to offset.
    if (status == 2) {
        if (sh2gdup(&model, &w, run.k_curve.out(), ier)) return true;
    } else {
        std::vector<int> got;
        if (piece_list.entries(got, ier)) return true;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (i == 0) {
                *run.k_curve.out() = got[0];
                continue;
            }
            int scratch = 0;
            // Each curve on the skin is passed to gscici with that skin before it is erased. The
            // same order is kept for the offsets and k_curve below, and for the result in sh2ofcv.
            gscici(&model, &got[i], &skin, &scratch);
            erase_quietly(model, got[i]);
        }
        if (got.empty()) return *ier = host::post_error(kOffsetNotHandled, {}, {w, skin}), true;
    }
    hulgmt::Temporary single(model);
    // The foot and tangent are taken on this converted form, while the offset itself uses k_curve.
    if (gsctmp(&model, run.k_curve.ptr(), single.out(), ier)) return true;
    int foot = 0, span = 1;
    double parameter = 0;
    if (nearest_foot(model, run.reference.get(), single.get(), run.t.infinite, foot, span, parameter, ier)) return true;
    hulgmt::Temporary foot_point(model);
    *foot_point.out() = foot;
    if (foot != 0) {
        V3 tangent{}, d2{};
        if (tangent_at(single.get(), span, parameter, tangent, ier)) return true;
        if (offset_direction(model, skin, foot, tangent, d2, ier)) return true;
        const int three = 3;
        double s = 0;
        gumsca(run.direction.data(), d2.data(), &three, &s);
        // The curve on the skin may run the other way, which reverses its own D. If the two
        // directions give -0.9 and the factor is 1, a distance of 20 becomes -20. Without a foot
        // the sign stays as given.
        if (s * run.factor < 0) *distance = -*distance;
    }
    hulgmt::OwnedStack results;
    if (gscoff(&model, &skin, run.k_curve.ptr(), &option, distance, results.out(), ier)) return true;
    std::vector<int> offsets;
    if (results.entries(offsets, ier)) return true;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        int c = offsets[i];
        // On the caller's own skin the first offset can stay as it is. On a temporary skin it is
        // converted by gsctmp into a separate result, because the original and the skin are both
        // erased.
        if (i == 0 && run.support_type == ty::kSkin) {
            *result = c;
            continue;
        }
        int scratch = 0;
        gscici(&model, &c, &skin, &scratch);
        if (i == 0 && gsctmp(&model, &c, result, ier)) {
            erase_quietly(model, c);
            return true;
        }
        erase_quietly(model, c);
    }
    int scratch = 0;
    // Taken down from the top: k_curve first, then the skin it lies on, then the faces that made
    // up the skin.
    gscici(&model, run.k_curve.ptr(), &skin, &scratch);
    run.k_curve.erase();
    run.skin.erase();
    run.drop_faces();
    return false;
}

// Tries the methods from the most direct to the most general. One that returns false with result 0
// has declined, and the next is tried; true stops the call with an error. The skin method comes
// last and also takes lines on a surface or face.
bool ofcv(OffsetRun& run, int curve, int support, int point, double* side_vector, int option, double* distance,
          int mode, int* result, int* ier) {
    const int model = run.model;
    if (hulgmt::read_tolerances(model, run.t, ier)) return true;
    int type = 0, sub = 0;
    if (girtps(&model, &curve, &type, &sub, ier)) return true;
    if (!offset_curve_type(type)) return *ier = host::post_error(kOffsetNotHandled, {}, {curve, type, sub}), true;
    if (type == ty::kComposite ? gsctmp(&model, &curve, run.work.out(), ier) != 0
                               : sh2gdup(&model, &curve, run.work.out(), ier) != 0)
        return true;
    // Must come before any method is chosen, since all of them rely on the reference and D set
    // here.
    if (reference_and_side(run, support, point, side_vector, mode, ier)) return true;
    int stype = 0;
    if (girtps(&model, &support, &stype, &sub, ier)) return true;
    run.support_type = stype;
    if ((stype == ty::kSurface || stype == ty::kFace) && type != ty::kLine) {
        if (offset_on_surface(run, curve, type, support, *distance, result, ier)) return true;
        if (*result != 0) return false;
    }
    if (stype == ty::kPlane) {
        if (type == ty::kLine) return offset_line(run, curve, *distance, result, ier);
        int kind = 0, line = 0;
        const int make = 1;
        if (sh2lncv(&model, &curve, &make, &kind, &line, ier)) return true;
        run.line.erase();
        *run.line.out() = line;
        // A curve found to be straight is offset through the line that sh2lncv made from it,
        // because offset_line reads line values.
        if (kind == 1) return offset_line(run, line, *distance, result, ier);
        if (kind == 2) {
            if (offset_in_plane(run, *distance, side_vector, result, ier)) return true;
            if (*result != 0) return false;
        }
    }
    return offset_on_skin(run, support, option, distance, result, ier);
}

}  // namespace

extern "C" {

// Reports the kind of a curve as typcrv finds it, and on request builds the matching line. The
// line stays 0 unless make_line is 1 and the kind is 1, so callers must look at the kind first.
int sh2lncv(const int* model, const int* curve, const int* make_line, int* kind, int* line, int* ier) {
    *kind = *line = 0;
    *ier = 0;
    hulgmt::WorkCurve single(*model);
    auto failed = [&] {
        hulgmt::trace_failure(">>>   sh2lncv sort en erreur :", *ier);
        return 1;
    };
    // The store keeps circles and conics in a block of their own: the kind is read from their
    // single-curve form.
    if (single.make(*curve, hulgmt::WorkCurve::kAllButCurve, ier)) return failed();
    int ref = 0, index = 0, size = 0;
    const int data = kDataBlock;
    if (giucnz(single.ptr(), &ref, ier)) return failed();
    if (adres1(&ref, &data, &index, &size) == 0) return *ier = kOffsetNotHandled, failed();
    const auto words = host::model::data_words(index, size);
    double v1[3], v2[3], v3[3];
    if (typcrv(words.data(), &size, words.data(), &size, kind, v1, v2, v3, ier)) return failed();
    if (*make_line == 1 && *kind == 1) {
        const int zero = 0;
        int made = 0;
        if (defln2(&zero, v2, v3, &zero, &made, ier)) return failed();
        // The intermediate made by defln2 is erased here only when giupla fails to turn it into
        // the line.
        if (giupla(&made, line, ier)) return erase_quietly(*model, made), failed();
    }
    return 0;
}

// Both side_vector and distance may be changed for the caller: mode 1 overwrites the vector, and
// the skin method can reverse the distance.
int sh2ofcv(const int* model, const int* curve, const int* support, const int* point, double* side_vector,
            const int* option, double* distance, const int* mode, int* result, int* ier) {
    *result = 0;
    host::Bracket bracket("sh2ofcv ", ier);
    // Declared after the bracket, so its temporaries are released while the bracket still exists,
    // on success and failure alike.
    OffsetRun run(*model);
    if (!ofcv(run, *curve, *support, *point, side_vector, *option, distance, *mode, result, ier)) return bracket.ok();
    hulgmt::trace_failure(">>>   sh2ofcv sort en erreur :", *ier);
    // A method can fail after it has set the result, for example when the foot search in
    // offset_in_plane fails, so the unfinished curve is removed here. The skin is still at hand
    // because run has not yet been destroyed.
    if (*result != 0) {
        int scratch = 0;
        if (run.skin.get() != 0) gscici(model, result, run.skin.ptr(), &scratch);
        erase_quietly(*model, *result);
        *result = 0;
    }
    return bracket.fail();
}

}  // extern "C"
