// Refusing a plane that a view of the current draft already lies on.
#include "viewgen/create/plane_in_use.h"

#include <array>
#include <cmath>

#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_operations.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

using V3 = std::array<double, 3>;
using viewgen::kModel;
const int kPlaneInUse = 20900;

// ynvvvv takes both vectors from one array, the second following the first.
V3 normal(const V3& a, const V3& b) {
    const int three = 3;
    const double pair[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    V3 n{};
    ynvvvv(&three, pair, n.data());
    return n;
}

// The view was made from element lists: its plane is the one of type 4 in the first; the points
// among them are display elements, erased on the way.
int made_on_plane(int view, int plane, bool* taken, int* ier) {
    // a1ircv hands over two lists. Once it has succeeded both are ended on every path, under a
    // separate error variable so that the loop's failure number is kept.
    int first = 0, second = 0;
    if (a1ircv(&kModel, &view, &first, &second, ier)) return host::kFailed;
    int size = 0, count = 0, on = 0;
    int r = gusinf(&first, &size, &count, ier);
    for (int i = 1; r == host::kOk && i <= count; ++i) {
        int elem = 0, type = 0, form = 0;
        r = host::read_handle(first, i, &elem, ier) || girtps(&kModel, &elem, &type, &form, ier);
        if (r) break;
        // With several planes in the list the last one counts; with none, on stays 0.
        if (type == 4) on = elem;
        if (type == 1) r = gieras(&kModel, &elem, ier);
    }
    int ignored = 0;
    gusend(&first, &ignored);
    gusend(&second, &ignored);
    *taken = r == host::kOk && on == plane;
    return r;
}

// The view's plane has the element's origin within 0.001 and a parallel normal.
int same_plane(int view, const V3& origin, const V3& n, bool* taken, int* ier) {
    // Origins are compared component by component, so an offset of 0.0009 on all three axes still
    // counts as the same. A coplanar plane with its origin elsewhere does not count as taken.
    viewgen::ViewDefinition d;
    V3 o, u, v;
    if (viewgen::read_view(view, d, ier) || gcrbpl(&kModel, &d.bplane, o.data(), u.data(), v.data(), ier))
        return host::kFailed;
    *taken = false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(o[i] - origin[i]) > 0.001) return host::kOk;
    const V3 m = normal(u, v);
    const int three = 3;
    const double tol = 1.0E-5;
    *taken = ynvovv(&three, n.data(), m.data(), &tol) != 0;
    return host::kOk;
}

// Returns kOk although ier now holds the refusal, so the outcome must be judged by ier. The texts
// are the plane's identifier, then the view's.
int refuse_plane(int plane, int view, int* ier) {
    char texts[2][80];
    int lens[2] = {0, 0};
    const int elems[2] = {plane, view};
    for (int i = 0; i < 2; ++i)
        if (giride(&kModel, &elems[i], &lens[i], texts[i], ier, sizeof texts[i])) return host::kFailed;
    *ier = kPlaneInUse;
    const int none = 0, two = 2;
    guepar(ier, &none, nullptr, &none, nullptr, &two, lens, texts[0], sizeof texts[0]);
    return host::kOk;
}

// Tries the views one after another and stops at the first that lies on the plane. The end of the
// views with ier at 0 means the plane is free.
int walk(int plane, int* ier) {
    double d[9];
    if (viewgen::read_reals(&kModel, &plane, 9, d, ier)) return host::kFailed;
    const V3 origin{d[0], d[3], d[6]}, n = normal({d[1], d[4], d[7]}, {d[2], d[5], d[8]});
    const host::Name8 application("A10");
    if (gmappl(application.data(), ier, application.size())) return host::kFailed;
    int view = 0;
    for (;;) {
        if (!viewgen::next_view(&view, ier)) return *ier ? host::kFailed : host::kOk;
        int record = 0, options[4];
        if (a10rjo(&kModel, &view, &record, ier)) return host::kFailed;
        // A view without a record is passed over.
        if (record == 0) continue;
        if (a1irop(&kModel, &view, options, ier)) return host::kFailed;
        // The first option decides the test: 1 compares the plane element itself, anything else
        // compares the geometry of the view's plane.
        bool taken = false;
        if ((options[0] == 1 ? made_on_plane(view, plane, &taken, ier) : same_plane(view, origin, n, &taken, ier)))
            return host::kFailed;
        if (taken) return refuse_plane(plane, view, ier);
    }
}

}  // namespace

extern "C" {

int a1sfdt(const int* model, const int* plane, int* special, int* ier) {
    (void)model;
    *ier = 0;
    *special = 0;
    int flag = 0;
    double f[3][3];
    // Unless this flag is 1 no view is looked at and the plane is accepted.
    a1gfdt(&flag, f[0], f[1], f[2]);
    if (flag != 1) return host::kOk;
    double point[3], u[3], v[3];
    // A plane the service reads without taking it is accepted here. A plane it takes goes on to
    // the walk, while an error number set by the service skips the walk and is reported below.
    if (gt3xop(&kModel, plane, special, point, u, v, ier) == host::kOk && *special != 1) return host::kOk;
    if (*ier == 0) walk(*plane, ier);
    if (*ier == 0) return host::kOk;
    const host::Fixed<7> name("A1SFDT ");
    const int len = 7;
    bftier(ier, name.data(), &len, name.size());
    return host::kFailed;
}

}  // extern "C"
