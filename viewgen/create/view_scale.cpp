// The steps that change the scale of the view in work: a typed scale, the ratio of two distances
// from the draft's axis origin, and a window fitted into the view's frame.
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/dialogue/scale_messages.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kNoFrame = 21110;
const int kFactorTooSmall = 21111;
const int kFactorTooLarge = 21112;

int rewrite_view(int view, viewgen::ViewDefinition& d, int* ier) {
    return gicdvi(&kModel, &view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, ier);
}

// The first two values of the element selected in a variable.
int selected_point(const char* key, double* p, int* ier) {
    int elem = 0, second = 0;
    if (viewgen::look_up(key, ier) || gmisel(&viewgen::a1sapi().id, &elem, &second, ier)) return host::kFailed;
    return viewgen::read_reals(&kModel, &elem, 2, p, ier);
}

int view_in_work(int* view, viewgen::ViewDefinition& d, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    return viewgen::read_view(*view, d, ier);
}

}  // namespace

extern "C" {

int a1tmz1() {
    static int ier;
    ier = 0;
    [] {
        int view = 0;
        viewgen::ViewDefinition d;
        if (view_in_work(&view, d, &ier) || viewgen::look_up("ECH_VALU", &ier) ||
            viewgen::read_value(&viewgen::a1sapi().id, 1, &ier))
            return;
        d.scale = viewgen::a1sapi().real;
        if (rewrite_view(view, d, &ier)) return;
        viewgen::scale_message(d.scale, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tmz0() {
    static int ier;
    ier = 0;
    [] {
        // This host keeps no 2D axis systems in a draft: the draft's axes are its own, with the
        // origin at (0, 0), and a drafting point's data is already in them.
        int draft = 0;
        if (gircda(&kModel, &draft, &ier)) return;
        const double c[2] = {0.0, 0.0};
        double p1[2], p2[2];
        if (selected_point("ZOOM_PT1", p1, &ier) || selected_point("ZOOM_PT2", p2, &ier)) return;
        const double d1 = std::hypot(p1[0] - c[0], p1[1] - c[1]);
        const double d2 = std::hypot(p2[0] - c[0], p2[1] - c[1]);
        int view = 0;
        viewgen::ViewDefinition d;
        if (view_in_work(&view, d, &ier)) return;
        // A first point on the origin gives no ratio: the scale stays as it was.
        if (!(d1 > 0.0)) {
            ier = host::model::err::kBadValue;
            return;
        }
        d.scale *= d2 / d1;
        if (rewrite_view(view, d, &ier)) return;
        viewgen::scale_message(d.scale, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tmsf() {
    static int ier;
    ier = 0;
    [] {
        double p1[2], p2[2];
        if (selected_point("SCFR_PT1", p1, &ier) || selected_point("SCFR_PT2", p2, &ier)) return;
        int view = 0;
        viewgen::ViewDefinition d;
        if (view_in_work(&view, d, &ier)) return;
        const double s = d.scale, a = d.angle * std::asin(1.0) / 90.0;
        double curve = 0, length = 0, ratio = 0, sag = 0, distance = 0;
        if (girtol(&kModel, &curve, &length, &ratio, &sag, &distance, &ier)) return;
        int words[3] = {};
        if (girdtl(&kModel, &view, words, &ier)) return;
        if (words[1] == 0) {
            ier = kNoFrame;
            return;
        }
        const double ca = std::cos(a), sa = std::sin(a);
        const auto to_draft = [&](const double* p, double* q) {
            q[0] = s * (p[0] * ca - p[1] * sa) + d.origin[0];
            q[1] = s * (p[0] * sa + p[1] * ca) + d.origin[1];
        };
        double q1[2], q2[2];
        to_draft(p1, q1);
        to_draft(p2, q2);
        const double w = std::fabs(q2[0] - q1[0]), h = std::fabs(q2[1] - q1[1]);
        const double kx = w < length ? ratio : (d.frame[1] - d.frame[0]) / w;
        const double ky = h < length ? ratio : (d.frame[2] - d.frame[3]) / h;
        const double k = std::min(kx, ky);
        if (k < 0.001) {
            ier = kFactorTooSmall;
            return;
        }
        if (k > 1000.0) {
            ier = kFactorTooLarge;
            return;
        }
        const double cx = 0.5 * (q1[0] + q2[0]), cy = 0.5 * (q1[1] + q2[1]);
        d.scale = k * s;
        const double ox = d.origin[0], oy = d.origin[1];
        d.origin[0] = 0.5 * (d.frame[0] + d.frame[1]) - k * (cx - ox);
        d.origin[1] = 0.5 * (d.frame[2] + d.frame[3]) - k * (cy - oy);
        if (rewrite_view(view, d, &ier)) return;
        viewgen::read_view(view, d, &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
