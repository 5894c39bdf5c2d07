// The section view: a view just begun on a cut is dressed from the standard, given the cut (from
// the picked elements or from the indicated path), its plane through the cut line, its text, its
// placement and its callout, and marked for update.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
using SectionVec = std::array<double, 3>;

constexpr int kWrongSelector = 21018;

SectionVec section_cross(const SectionVec& a, const SectionVec& b) {
    const int three = 3;
    const double pair[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    SectionVec r{};
    ynvvvv(&three, pair, r.data());
    return r;
}

// The two reals of a dialogue variable, or the given default when it has none.
int section_pair(const char* key, double x, double y, double* out, int* ier) {
    out[0] = x;
    out[1] = y;
    int found = 0;
    return viewgen::read_reals(key, 2, out, &found, ier);
}

void end_section_stack(int* stack) {
    int ignored = 0;
    if (*stack != 0) gusend(stack, &ignored);
    *stack = 0;
}

void end_section_table(int* table) {
    int ignored = 0;
    if (*table != 0) yutend(table, &ignored);
    *table = 0;
}

void erase_section_element(int elem) {
    int previous = 0, ignored = 0;
    const int off = 0;
    gueact(&off, &previous);
    gieras(&kModel, &elem, &ignored);
    guerjo();
    gueact(&previous, &previous);
}

// The elements of a stack after the first `gone`, deleted quietly; the stack freed.
void drop_section_stack(int* stack, bool erase, int gone) {
    int size = 0, count = 0, ignored = 0;
    if (*stack != 0 && gusinf(stack, &size, &count, &ignored) == 0)
        for (int k = gone + 1; k <= count; ++k) {
            int e = 0;
            if (host::read_handle(*stack, k, &e, &ignored) == 0 && e != 0) {
                if (erase) erase_section_element(e);
                else viewgen::delete_quietly(e);
            }
        }
    guerjo();
    end_section_stack(stack);
}

}  // namespace

// The elements of the path's table that the section builder made for its ends, those after the
// first `done` records; done counts the records dealt with.
int viewgen::erase_path_ends(int table, int* done, int* ier) {
    int count = 0;
    if (table == 0) return host::kOk;
    if (yutinf(&table, &count, ier)) return host::kFailed;
    for (int k = *done + 1; k <= count; ++k) {
        host::drafting::SectionRecord r{};
        if (yutrea(&table, &k, &r, ier)) return host::kFailed;
        if (int(r.role) == 1 && int(r.element) > 0) {
            int e = int(r.element);
            if (gieras(&kModel, &e, ier)) return host::kFailed;
        }
        *done = k;
    }
    return host::kOk;
}

extern "C" {

int a1scvc(const int* view, const int* bplane, const int* selector, const double* angle, const double* directions,
           double* arrow, const int* source, int* code, int* update, const double* scale, const int* mirror,
           const double* origin, double* frame, int* ier) {
    *ier = 0;
    int points = 0, flags = 0, spatial = 0, space = 0, table = 0, path = 0, flat_gone = 0, space_gone = 0,
        ends_gone = 0;
    bool reported = false;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int one = 1, two = 2;
    const bool failed = [&] {
        // The standard, in the order of its table; the show keys and the callout by selector.
        const bool sp = *selector == 1;
        const char* const keys[12] = {sp ? "IIDENTSP" : "IIDENTS ", sp ? "ISCALESP" : "ISCALES ",
                                      sp ? "IROTATSP" : "IROTATS ", "IPOSTXT ",
                                      sp ? "ICALLOSP" : "ICALLOS ", "ICHOO   ",
                                      "IWFR    ",                 "ITHK    ",
                                      "ITXT    ",                 "IEXACTP ",
                                      "IGRATT  ",                 "IAUTOUP "};
        enum { kIdent, kScale, kRotation, kPosition, kCallout, kChoo, kWfr, kThk, kTxt, kExact, kAttr, kAuto };
        int values[12] = {};
        for (int i = 0; i < 12; ++i)
            if (a10rst(&kModel, keys[i], &values[i], ier, 8, sizeof(int))) return true;
        *code = values[kAuto] + 1;
        int attribute = 0;
        if (gbucoh(&values[kChoo], &values[kWfr], &values[kThk], &values[kTxt], &attribute, ier)) return true;
        const bool nothing_shown = values[kIdent] == 0 && values[kScale] == 0 && values[kRotation] == 0;
        *update = values[kAuto] == 0 ? 1 : 0;
        const int mark = values[kAuto] == 0 && nothing_shown ? 2 : 1;

        if (viewgen::look_up("IDENT_ST", ier) || gmikch(&a.id, &one, &a.text_len, a.text, ier, sizeof a.text))
            return true;
        int length = std::clamp(a.text_len, 0, int(sizeof a.text));
        if (gumkhn(&two, a.text, &length, ier, sizeof a.text)) return true;
        if (*selector != 0 && *selector != 1) {
            *ier = kWrongSelector;
            return true;
        }
        const int record_code = sp ? 3001 : 3011;
        char text[80];
        std::memcpy(text, a.text, sizeof text);
        const int text_size = int(sizeof text);
        if (a10cop(&kModel, view, &record_code, text, &length, &attribute, keys[kExact], keys[kAttr], &text_size, ier,
                   sizeof text, 8, 8))
            return true;
        // The identifier's failure is reported where it happens.
        if (a1side(view, ier)) {
            reported = true;
            return true;
        }
        if (gicvie(&kModel, source, ier)) return true;

        // The cut comes from the picked elements when there are any, else from the indicated path.
        int picked = 0;
        if (viewgen::look_up("LIST_ELT", ier)) return true;
        const int list = a.id;
        if (gmiqva(&list, &picked, ier)) return true;
        const int four = 4, absolute = 0;
        if (picked == 0) {
            const int exit = 2;
            if (a1sgv1(directions, &exit, &points, &flags, ier)) return true;
            int size = 0, n = 0;
            if (gusinf(&points, &size, &n, ier)) return true;
            int step = 1;
            if (n >= 2) {
                const int before = n - 1;
                if (host::read_handle(flags, before, &step, ier)) return true;
            }
            if (n >= 2 && step == 0) {
                int pe[2] = {};
                double p[2][2] = {};
                const int at[2] = {n - 1, n};
                if (gicaxm(&kModel, &absolute, ier)) return true;
                for (int k = 0; k < 2; ++k)
                    if (host::read_handle(points, at[k], &pe[k], ier) || viewgen::read_reals(&kModel, &pe[k], 2, p[k], ier))
                        return true;
                const double d[2] = {p[1][0] - p[0][0], p[1][1] - p[0][1]};
                const double tol = 1.0e-5;
                // A last segment off the cut's direction is no part of the cut.
                if (ynvovv(&two, d, directions, &tol) != 1) {
                    int last = 0, flag = 0, empty = 0;
                    if (host::pop_handle(points, &last, &empty, ier) || host::pop_handle(flags, &flag, &empty, ier)) return true;
                    viewgen::delete_quietly(last);
                    --n;
                }
            }
            if (gusini(&four, &space, ier) || gictmm(&one, ier)) return true;
            for (int k = 1; k <= n; ++k) {
                int pe = 0, lifted = 0, at = 0;
                if (host::read_handle(points, k, &pe, ier) || gso3pt(&kModel, &pe, &lifted, ier)) return true;
                viewgen::delete_quietly(pe);
                flat_gone = k;
                if (host::push_handle(space, lifted, ier, &at)) {
                    erase_section_element(lifted);
                    return true;
                }
            }
            end_section_stack(&points);
            if (gicvie(&kModel, view, ier) || a10ccu(&kModel, view, &space, &flags, selector, arrow, ier)) return true;
        } else {
            double reference[2], arrow_dir[2], c = 0, s = 0;
            // A table refused is ended and reported by the extraction itself.
            const int extracted = a1sse0(&list, &table, ier);
            if (extracted || *ier != 0 || table == 0) {
                reported = *ier != 0;
                if (*ier == 0) *ier = host::model::err::kBadValue;
                return true;
            }
            if (section_pair("REFERNCE", 1, 0, reference, ier) || section_pair("AROW_DIR", 0, 1, arrow_dir, ier) ||
                a1iuc1(&table, reference, &path, ier) ||
                a1iuc2(&path, reference, arrow_dir, &points, &spatial, &flags, &c, &s, ier))
                return true;

            // The plane through the cut line and the viewing direction of the source view.
            SectionVec o{}, u{}, v{};
            if (gcrbpl(&kModel, bplane, o.data(), u.data(), v.data(), ier)) return true;
            const SectionVec nrm = section_cross(u, v);
            SectionVec w{c * u[0] + s * v[0], c * u[1] + s * v[1], c * u[2] + s * v[2]};
            const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            if (!(wl > 0.0) || !std::isfinite(wl)) {
                *ier = host::post_error(host::model::err::kBadValue, {}, {*view});
                return true;
            }
            for (int i = 0; i < 3; ++i) arrow[i] = w[std::size_t(i)] = w[std::size_t(i)] / wl;
            if (std::fabs(s) < 1.0e-10) s = 0.0;
            SectionVec av{};
            if (s < 0.0) {
                av = {-w[0], -w[1], -w[2]};
                c = -c;
                s = -s;
            } else if (c >= 0.999999) {
                av = {-u[0], -u[1], -u[2]};
                c = -c;
            } else {
                av = w;
            }
            const SectionVec b = section_cross(av, nrm);
            const SectionVec e = section_cross(b, w);
            double deg = std::atan2(s, c) * 90.0 / (M_PI / 2.0);
            if (deg < 0.0) deg += 360.0;
            const SectionVec x = deg > 0.0 && deg < double(179.999f) ? b : SectionVec{-e[0], -e[1], -e[2]};
            const SectionVec y = deg > 0.0 && deg < double(179.999f) ? e : b;
            int d = 0, ws = 0, filter = 0, np = 0, axis = 0, mir = 0, flag = 0;
            double sc = 0, an = 0, og[2], fr[4];
            // This host keeps a view's plane in its definition; the current plane stays the source's.
            if (gicvie(&kModel, view, ier) ||
                girvie(&kModel, view, &d, &ws, &filter, &np, &axis, &sc, &mir, &an, og, fr, &flag, ier) ||
                gicbpe(&kModel, &np, o.data(), x.data(), y.data(), ier) || gicbpl(&kModel, bplane, ier) ||
                gicvie(&kModel, source, ier))
                return true;

            if (gusini(&four, &space, ier)) return true;
            int size = 0, n = 0;
            if (gusinf(&points, &size, &n, ier)) return true;
            for (int k = 1; k <= n; ++k) {
                int flat = 0, solid = 0, at = 0;
                if (host::read_handle(points, k, &flat, ier) || host::read_handle(spatial, k, &solid, ier)) return true;
                if (solid == 0) {
                    if (gso3pt(&kModel, &flat, &solid, ier)) return true;
                    if (host::push_handle(space, solid, ier, &at)) {
                        erase_section_element(solid);
                        return true;
                    }
                } else if (host::push_handle(space, solid, ier, &at)) {
                    return true;
                }
                if (gieras(&kModel, &flat, ier)) return true;
                flat_gone = k;
            }
            if (viewgen::erase_path_ends(path, &ends_gone, ier)) return true;
            end_section_table(&path);
            if (gicvie(&kModel, view, ier) || a10ccu(&kModel, view, &space, &flags, selector, arrow, ier)) return true;
            const int remove = 1;
            if (a1ssed(&remove, &points, arrow_dir, ier) || *ier != 0) {
                reported = true;
                return true;
            }
            end_section_table(&table);
        }

        // The new plane passes through the first point of the cut.
        {
            int d = 0, ws = 0, filter = 0, np = 0, axis = 0, mir = 0, flag = 0, first = 0;
            double sc = 0, an = 0, og[2], fr[4];
            SectionVec o{}, u{}, v{}, p{}, part{};
            if (girvie(&kModel, view, &d, &ws, &filter, &np, &axis, &sc, &mir, &an, og, fr, &flag, ier) ||
                gcrbpl(&kModel, &np, o.data(), u.data(), v.data(), ier) || host::read_handle(space, one, &first, ier) ||
                viewgen::read_reals(&kModel, &first, 3, p.data(), ier))
                return true;
            const SectionVec nrm = section_cross(u, v);
            const SectionVec op{o[0] - p[0], o[1] - p[1], o[2] - p[2]};
            const int three = 3;
            ynjovh(&three, nrm.data(), op.data(), part.data());
            const SectionVec at{part[0] + p[0], part[1] + p[1], part[2] + p[2]};
            if (gicbpe(&kModel, &np, at.data(), u.data(), v.data(), ier)) return true;
        }
        end_section_stack(&points);
        end_section_stack(&spatial);
        end_section_stack(&flags);
        {
            int size = 0, n = 0;
            if (gusinf(&space, &size, &n, ier)) return true;
            for (int k = 1; k <= n; ++k) {
                int e = 0, type = 0, form = 0;
                if (host::read_handle(space, k, &e, ier) || girtps(&kModel, &e, &type, &form, ier)) return true;
                if (type == host::model::kind::kDrawPoint) viewgen::delete_quietly(e);
                else if (type == host::model::kind::kPoint && gieras(&kModel, &e, ier)) return true;
                space_gone = k;
            }
        }
        end_section_stack(&space);
        // Also on the road of picked elements: no later element is made temporary.
        const int off = 0;
        if (gictmm(&off, ier)) return true;

        // The text, and the placement by its position; none made, no shift but the origin's.
        double position[2] = {0, 0};
        if (!nothing_shown) {
            double unit = 0;
            if (giruni(&kModel, &unit, ier)) return true;
            // A unit of 0 would place the text at infinity: the model's own unit stands in.
            if (!(unit > 0.0)) unit = 1.0;
            const double tx = 0.0, ty = (values[kPosition] != 0 ? 40.0 : -40.0) / unit;
            int tp = 0, text_elem = 0;
            if (gcdtpt(&kModel, &one, &tx, &ty, &tp, ier)) return true;
            // The point is the text's own element once it stands; without it nothing names it.
            if (a10ctx(&kModel, view, &values[kIdent], &values[kScale], &values[kRotation], &tp, &text_elem, position,
                       ier)) {
                viewgen::delete_quietly(tp);
                guerjo();
                *ier = 0;
                position[0] = position[1] = 0.0;
            }
        }
        for (int i = 0; i < 2; ++i) frame[i] += origin[0] - position[0];
        for (int i = 2; i < 4; ++i) frame[i] += origin[1] - position[1];
        if (gicdvi(&kModel, view, scale, mirror, angle, origin, frame, update, ier)) return true;

        if (values[kCallout] == 1) {
            const int kind = sp ? 4 : 2, slot = 0;
            if (gicvie(&kModel, source, ier)) return true;
            if (a10cca(&kModel, view, source, &kind, &slot, directions, ier)) {
                guerjo();
                *ier = 0;
            }
            if (gicvie(&kModel, view, ier)) return true;
        }
        if (mark == 2 && a10mlu(&kModel, view, &one, ier)) return true;
        return false;
    }();
    if (!failed) return host::kOk;
    // Reported first, while the host still holds the failure's parameters.
    if (!reported) gueror(ier);
    // Nothing made for a while outlives a failure, and no later element is made temporary: also
    // a mode for the next element left by a failed call below this step ends here.
    {
        const int off = 0;
        int ignored = 0;
        gictmm(&off, &ignored);
    }
    drop_section_stack(&points, true, flat_gone);
    end_section_stack(&spatial);
    end_section_stack(&flags);
    drop_section_stack(&space, false, space_gone);
    {
        int previous = 0, quiet = 0;
        const int off = 0;
        gueact(&off, &previous);
        // A record that cannot be read is passed over; the path has two.
        for (int tries = 0; path != 0 && tries < 4 && viewgen::erase_path_ends(path, &ends_gone, &quiet); ++tries) ++ends_gone;
        guerjo();
        gueact(&previous, &previous);
    }
    end_section_table(&path);
    end_section_table(&table);
    guerjo();
    return host::kFailed;
}

}  // extern "C"
