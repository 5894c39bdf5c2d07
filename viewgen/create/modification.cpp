// Moving a view in its draft, with the callouts drawn on its plane.
#include "viewgen/create/modification.h"

#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The views whose callout is drawn on the moved view's plane, and the moved view itself.
int dependent_views(int moved, int plane, std::vector<int>& out, int* ier) {
    int view = 0;
    for (;;) {
        if (!viewgen::next_view(&view, ier)) return *ier ? host::kFailed : host::kOk;
        int word = 0, list = 0;
        if (a10rjo(&kModel, &view, &word, ier)) return host::kFailed;
        if (word == 0) continue;
        if (a10rca(&kModel, &view, &list, ier)) return host::kFailed;
        if (list == 0) continue;
        const int first = 1;
        int elem = 0, kind = 0, on = 0;
        const int r = gusrea(&list, &first, &elem, ier) || girsbw(&kModel, &elem, &kind, &on, ier);
        int ignored = 0;
        gusend(&list, &ignored);
        if (r) return host::kFailed;
        if (on == plane || view == moved) out.push_back(view);
    }
}

// Writes a callout's record back as it was read, so that the host rebuilds it; the old point
// elements go once the record no longer names them.
void rebuild_callout(int view) {
    host::SilentErrors quiet;
    int type = 0, ier = 0;
    if (a10rct(&kModel, &view, &type, &ier)) return;
    double reals[4];
    int points[2], word = 0;
    using Read = int (*)(const int*, const int*, double*, int*, int*, int*);
    using Write = int (*)(const int*, const int*, const double*, const int*, const int*, int*);
    Read read = nullptr;
    Write write = nullptr;
    bool erase = true;
    switch (type) {
        case 1: read = a10rcp, write = a10mcp; break;
        case 2:
        case 4: read = a10rcs, write = a10mcs, erase = false; break;
        case 3: read = a10rcd, write = a10mcd; break;
        default: return;
    }
    if (read(&kModel, &view, reals, points, &word, &ier) || write(&kModel, &view, reals, points, &word, &ier)) return;
    if (!erase) return;
    double now_reals[4];
    int now[2] = {0, 0}, now_word = 0;
    read(&kModel, &view, now_reals, now, &now_word, &ier);
    const int old = type == 3 ? 1 : 2;
    for (int i = 0; i < old; ++i)
        if (points[i] != now[0] && points[i] != now[1]) viewgen::erase_quietly(points[i]);
}

}  // namespace

namespace viewgen {

int read_view(int view, ViewDefinition& d, int* ier) {
    return girvie(&kModel, &view, &d.draft, &d.ws, &d.filter, &d.bplane, &d.axis, &d.scale, &d.mirror, &d.angle,
                  d.origin, d.frame, &d.flag, ier);
}

bool next_view(int* view, int* ier) {
    const int any = 0, previous = *view;
    int end = 0;
    if (gisvi1(&kModel, &any, &any, &previous, view, &end, ier)) return false;
    return end != 1 && *view != 0;
}

void erase_quietly(int elem) {
    if (elem == 0) return;
    host::SilentErrors quiet;
    int ier = 0;
    gieras(&kModel, &elem, &ier);
}

int move_view(int view, ViewDefinition& d, double dx, double dy, int* ier) {
    d.origin[0] += dx;
    d.origin[1] += dy;
    d.frame[0] += dx;
    d.frame[1] += dx;
    d.frame[2] += dy;
    d.frame[3] += dy;
    return gicdvi(&kModel, &view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, ier);
}

}  // namespace viewgen

extern "C" {

int a1smv2(const int* mode, const int* element, const double* dx_in, const double* dy_in, int* ier) {
    *ier = 0;
    auto failed = [&]() {
        gueror(ier);
        return host::kFailed;
    };
    if (viewgen::read_integer("VAR_VIEW", ier)) return failed();
    const int view = viewgen::a1sapi().integer;
    const int local = 1;
    viewgen::ViewDefinition d;
    if (gicaxm(&kModel, &local, ier) || viewgen::read_view(view, d, ier)) return failed();
    double dx = 0, dy = 0;
    if (*mode == 1) {
        double p[2];
        if (viewgen::read_reals(&kModel, element, 2, p, ier)) return failed();
        const double a = d.angle * std::asin(1.0) / 90.0, s = d.scale, c = std::cos(a), n = std::sin(a);
        if (d.mirror == 0) {
            dx = (p[0] * c - p[1] * n) * s;
            dy = (p[0] * n + p[1] * c) * s;
        } else if (d.mirror == 1) {
            dx = (p[0] * c + p[1] * n) * s;
            dy = (p[0] * n - p[1] * c) * s;
        }
    } else {
        dx = *dx_in;
        dy = *dy_in;
    }
    if (viewgen::move_view(view, d, dx, dy, ier)) return failed();

    // The callouts are rebuilt only where the host offers the routine that does it.
    char pair[16];
    const int what = 1, how = 0;
    if (a1zutb(&what, &how, pair, ier, sizeof pair)) return failed();
    int answer = 0, unused = 0;
    bndload(pair, pair + 8, &unused, &unused, &answer, 8, 8);
    if (answer != 0) return host::kOk;

    std::vector<int> kept;
    if (dependent_views(view, d.bplane, kept, ier)) return failed();
    for (int v : kept) rebuild_callout(v);
    return host::kOk;
}

}  // extern "C"
