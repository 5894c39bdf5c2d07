// Host routines that place views and read background planes (a view's placement set anew, the
// view of a plane, a view's detail state, the axes of a plane), the members of composite curves,
// and the type and members of annotations.
#include <algorithm>
#include <array>
#include <cmath>

#include "host/journal/journal.h"
#include "host/model/frame_display.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

extern "C" {

// Sets a view's scale, mirror flag, angle (degrees), origin, window (as girvie gives it back) and
// view flag. A scale that is not a positive number, or a value that is not finite, is refused
// with the view untouched.
int gicdvi(const int* n, const int* view, const double* scale, const int* mirror, const double* angle,
           const double* origin, const double* window, const int* flag, int* ier) {
    if (int e = host::journal::enter("GICDVI")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = kind_arg(*m, *view, kind::kView, 0, ier);
    if (!r) return host::kFailed;
    const double values[] = {*scale, *angle, origin[0], origin[1], window[0], window[1], window[2], window[3]};
    for (double v : values)
        if (!std::isfinite(v)) return refuse(ier, err::kBadValue, {}, {*view});
    if (!(*scale > 0.0)) return refuse(ier, err::kBadValue, {}, {*view});
    const auto b = block(r);
    set_real(b[1], *angle);
    set_real(b[2], *scale);
    set_real(b[3], origin[0]);
    set_real(b[4], origin[1]);
    set32(b[5], 0, *mirror);
    set32(b[5], 4, *flag);
    for (std::size_t i = 0; i < 4; ++i) set_real(b[6 + i], window[i]);
    return host::succeed(ier);
}

// The view of a background plane: the first that shows it in the current draft, else the first
// in any draft; kNoSuchElement when no view shows it. With `fresh` 1, a new view of the plane in
// the current draft placed as that one, without its layer filter.
int gidvie(const int* n, const int* bplane, const int* fresh, int* view, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *bplane, kind::kPlane, kind::kBplaneForm, ier)) return host::kFailed;
    const int draft = static_cast<int>(m->g(ges::kDraft));
    int any = 0, found = 0;
    for (int v = 0; (v = next_element(*m, v, kind::kView)) != 0 && !found;) {
        const Word* r = record(*m, v);
        if (get32(block(r)[0], 0) != *bplane) continue;
        if (header(r).owner == draft) found = v;
        if (!any) any = v;
    }
    if (!found) found = any;
    if (!found) return refuse(ier, err::kNoSuchElement, {}, {*bplane});
    if (*fresh == 1) {
        std::array<Word, kViewWords> b{};
        const auto from = block(record(*m, found));
        std::copy_n(from.begin(), std::min(from.size(), b.size()), b.begin());
        set32(b[10], 0, 0);
        set32(b[10], 4, 0);
        if (const int code = add_element(*m, kind::kView, 1, b, &found)) return refuse(ier, code);
    }
    *view = found;
    return host::succeed(ier);
}

// The detail state of a view's background plane (what girdtl gives while the plane is current)
// and its second value.
int gicdtl(const int* n, const int* view, const int* state, const int* value, int* ier) {
    if (int e = host::journal::enter("GICDTL", std::to_string(*view))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* v = kind_arg(*m, *view, kind::kView, 0, ier);
    if (!v) return host::kFailed;
    Word* p = kind_arg(*m, get32(block(v)[0], 0), kind::kPlane, kind::kBplaneForm, ier);
    if (!p) return host::kFailed;
    const auto b = block(p);
    set32(b[9], 0, *state);
    set32(b[9], 4, *value);
    // The display state follows the words written until one is kept again.
    keep_frame_display(v, -1);
    return host::succeed(ier);
}

// The origin and the two axes of a background plane.
int gcrbpl(const int* n, const int* bplane, double* origin, double* u, double* v, int* ier) {
    if (int e = host::journal::enter("GCRBPL")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *bplane, kind::kPlane, kind::kBplaneForm, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    double* out[] = {origin, u, v};
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < 3; ++i) out[k][i] = get_real(b[3 * k + i]);
    return host::succeed(ier);
}

// A point and two vectors in the system of a geometric set: the sets of this store share the
// model's system, so they are left as they are. Set 0 is none.
int girdas(const int* n, const int* set, double*, double*, double*, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*set != 0 && !kind_arg(*m, *set, kind::kSet, 0, ier)) return host::kFailed;
    return host::succeed(ier);
}

// Restores a view: makes it the current view again; view 0 gives back a model that had none.
int givras(const int* n, const int* view, int* ier) {
    if (*view != 0) return gicvie(n, view, ier);
    if (int e = host::journal::enter("GIVRAS")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    m->set_g(ges::kView, 0);
    return host::succeed(ier);
}

// ---- Composite curves ----------------------------------------------------------------------------

// The number of member curves of a composite curve.
int gsntcc(const int* n, const int* cc, int* count, int* ier) {
    if (int e = host::journal::enter("GSNTCC")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *cc, kind::kCompositeCurve, 0, ier);
    if (!r) return host::kFailed;
    *count = get32(block(r)[0], 0);
    return host::succeed(ier);
}

// The member curves of a composite curve in order, at most count of them.
int gsctcc(const int* n, const int* cc, const int* count, int* members, int* ier) {
    if (int e = host::journal::enter("GSCTCC")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *cc, kind::kCompositeCurve, 0, ier);
    if (!r) return host::kFailed;
    if (*count < 0) return refuse(ier, err::kBadValue, {}, {*count});
    const auto b = block(r);
    const int k = std::min(*count, get32(b[0], 0));
    for (int i = 0; i < k; ++i) members[i] = get32(b[1 + static_cast<std::size_t>(i)], 0);
    return host::succeed(ier);
}

// ---- Annotations --------------------------------------------------------------------------------

// The annotation type of a text, dimension or dimension set.
int gyratp(const int* n, const int* elem, int* type, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *elem, kind::kAnnotation, 0, ier);
    if (!r) return host::kFailed;
    *type = get32(block(r)[0], 0);
    return host::succeed(ier);
}

// The members of a dimension set one after the other: the member after *member (0 to start);
// *end 1 and *member 0 after the last. A walk goes on from where the previous call left it, so
// that walking a set of n members takes n steps, not n * n; any other member is looked for.
int gyssee(const int* n, const int* set, int* member, int* end, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *set, kind::kAnnotation, kind::kDimensionSetForm, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    // A list written over through the data area may claim more members than its record holds.
    if (!member_list_fits(b, 1))
        return refuse(ier, err::kBadValue, {}, {b.size() > 1 ? get32(b[1], 0) : -1});
    const auto count = static_cast<std::size_t>(get32(b[1], 0));
    const auto at = [&](std::size_t i) { return get32(b[2 + i], 0); };
    // A member of 0 or below would be given as the start of a walk, which never ended then.
    if (*member == 0)
        for (std::size_t i = 0; i < count; ++i)
            if (at(i) <= 0) return refuse(ier, err::kBadValue, {}, {at(i)});
    // Where the last walk stopped; trusted only when the member it gave is there (members are
    // listed once each).
    thread_local struct {
        const Model* model = nullptr;
        int set = 0;
        std::size_t next = 0;
    } walk;
    std::size_t i = 0;
    if (*member != 0) {
        if (walk.model == m && walk.set == *set && walk.next >= 1 && walk.next <= count &&
            at(walk.next - 1) == *member) {
            i = walk.next;
        } else {
            while (i < count && at(i) != *member) ++i;
            if (i == count) return refuse(ier, err::kNoSuchElement, {}, {*member});
            ++i;
        }
    }
    walk = {m, *set, i + 1};
    *member = i < count ? at(i) : 0;
    *end = i < count ? 0 : 1;
    return host::succeed(ier);
}

}  // extern "C"
