// What the volume of a model is measured with: the elements of the current workspace by type, an
// element's box (a face or a skin by its boundary lines), a ditto's enclosing box, and placements
// applied to boxes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace host::model {
namespace {

using Box = std::array<double, 6>;  // minimum x, y, z, then maximum x, y, z

void widen(Box& b, const double* p) {
    for (int k = 0; k < 3; ++k) {
        b[std::size_t(k)] = std::min(b[std::size_t(k)], p[k]);
        b[std::size_t(k) + 3] = std::max(b[std::size_t(k) + 3], p[k]);
    }
}
Box empty_box() { return {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL}; }

// The box of a space point or of a bounded space line, in the coordinates of its workspace.
int element_box(const Model& m, int elem, Box& box) {
    const Word* r = record(m, elem);
    if (!r) return err::kNoSuchElement;
    const Header h = header(r);
    const auto b = block(r);
    box = empty_box();
    if (h.type == kind::kPoint && b.size() >= 3) {
        const double p[3] = {get_real(b[0]), get_real(b[1]), get_real(b[2])};
        widen(box, p);
        return 0;
    }
    if (h.type == kind::kLine && b.size() >= 8) {
        const double inf = m.gr(ges::kTolerances + 2);
        const double u0 = get_real(b[0]), u1 = get_real(b[1]);
        // A line that runs on has no box.
        if (u0 <= -inf || u1 >= inf) return err::kWrongKind;
        for (double u : {u0, u1}) {
            const double p[3] = {get_real(b[5]) + u * get_real(b[2]), get_real(b[6]) + u * get_real(b[3]),
                                 get_real(b[7]) + u * get_real(b[4])};
            widen(box, p);
        }
        return 0;
    }
    return err::kWrongKind;
}

// The box of a face's bounded boundary lines; kWrongKind for another element or a face without.
int face_box(const Model& m, int face, Box& box) {
    std::vector<int> boundary;
    int basis = 0;
    if (!face_parts(m, face, basis, boundary)) return err::kWrongKind;
    box = empty_box();
    for (int e : boundary) {
        Box b;
        if (element_box(m, e, b) != 0) continue;
        widen(box, b.data());
        widen(box, b.data() + 3);
    }
    return box[0] <= box[3] ? 0 : err::kWrongKind;
}

// The box of a face, or of a skin's faces.
int boundary_box(const Model& m, int elem, Box& box) {
    std::vector<SkinFace> faces;
    if (!skin_faces(m, elem, faces)) return face_box(m, elem, box);
    box = empty_box();
    for (const SkinFace& f : faces) {
        Box b;
        if (face_box(m, f.face, b) != 0) continue;
        widen(box, b.data());
        widen(box, b.data() + 3);
    }
    return box[0] <= box[3] ? 0 : err::kWrongKind;
}

// The box of a polyhedral solid or graphic primitive: that of its vertices (solid_block in
// blocks.h). Only gcwbox measures solids; the volume of a model stays that of its points and lines.
int solid_box(const Model& m, int elem, Box& box) {
    const Word* r = record(m, elem);
    if (!r) return err::kNoSuchElement;
    const Header h = header(r);
    const auto b = block(r);
    box = empty_box();
    if ((h.type == 16 || h.type == 17 || h.type == kind::kGraphicPrimitive) && !b.empty()) {
        const std::size_t count = std::size_t(std::uint16_t(get16(b[0], 0)));
        if (count == 0 || b.size() < 1 + 3 * count) return err::kWrongKind;
        for (std::size_t k = 0; k < count; ++k) {
            const double p[3] = {get_real(b[1 + 3 * k]), get_real(b[2 + 3 * k]), get_real(b[3 + 3 * k])};
            widen(box, p);
        }
        return 0;
    }
    return err::kWrongKind;
}

// The image of a point under a placement of 12 reals by columns.
void place(const double* t, const double* p, double* out) {
    for (int k = 0; k < 3; ++k) out[k] = t[k] * p[0] + t[3 + k] * p[1] + t[6 + k] * p[2] + t[9 + k];
}

// The box enclosing the image of a box's eight corners.
Box placed(const Box& b, const double* t) {
    Box out = empty_box();
    for (int c = 0; c < 8; ++c) {
        const double p[3] = {b[(c & 1) ? 3 : 0], b[(c & 2) ? 4 : 1], b[(c & 4) ? 5 : 2]};
        double q[3];
        place(t, p, q);
        widen(out, q);
    }
    return out;
}

}  // namespace

std::vector<Box> element_boxes(const Model& m, int ws) {
    std::vector<Box> out;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (!r || (ws != 0 && header(r).workspace != ws)) continue;
        Box b;
        if (element_box(m, e, b) == 0) out.push_back(b);
    }
    return out;
}

namespace {

bool listed(int type, int n, const int* types) { return std::find(types, types + std::max(n, 0), type) != types + std::max(n, 0); }

// The box of a detail's shown points and lines, through its shown dittos, in the coordinates of
// the workspace that places it by t; false when it holds none.
bool detail_box(const Model& m, int detail, const double* t, int depth, Box& out) {
    bool found = false;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (!r) continue;
        const Header h = header(r);
        if (h.workspace != detail || !(h.state & kShow)) continue;
        Box b;
        if (h.type == kind::kSpaceDitto && depth < 16) {
            const auto d = block(r);
            double local[12], both[12];
            for (std::size_t k = 0; k < 12; ++k) local[k] = get_real(d[1 + k]);
            gumat4(local, t, both);
            if (!detail_box(m, get32(d[0], 0), both, depth + 1, b)) continue;
        } else if (element_box(m, e, b) == 0) {
            b = placed(b, t);
        } else {
            continue;
        }
        if (!found) out = b;
        for (std::size_t k = 0; k < 3; ++k) {
            out[k] = std::min(out[k], b[k]);
            out[k + 3] = std::max(out[k + 3], b[k + 3]);
        }
        found = true;
    }
    return found;
}

void put(const Box& b, double* min, double* max) {
    std::copy(b.begin(), b.begin() + 3, min);
    std::copy(b.begin() + 3, b.end(), max);
}

}  // namespace
}  // namespace host::model

using namespace host::model;

extern "C" {

int gisetl(const int* n, const int* count, const int* types, const int*, const int* previous, int* elem, int* end,
           int* ier) {
    *end = 1;
    if (int e = host::journal::enter("GISETL")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const int ws = static_cast<int>(m->g(ges::kWorkspace));
    for (int e = std::max(*previous, 0) + 1; e <= m->elements(); ++e) {
        const Word* r = record(*m, e);
        if (!r) continue;
        const Header h = header(r);
        if (h.workspace == ws && listed(h.type, *count, types)) {
            *elem = e;
            *end = 0;
            return host::succeed(ier);
        }
    }
    return host::succeed(ier);
}

int girvi3(const int* n, const int* elem, int* state, int* second, int* ier) {
    *state = 0;
    *second = 0;
    if (int e = host::journal::enter("GIRVI3")) return host::fail(ier, e);
    return on_element(n, elem, ier, [&](Model&, Word* r) {
        *state = (header(r).state & kShow) ? 1 : 0;
        return 0;
    });
}

int csbuivl(const int* n, const int* candidates, int* selection, int* ier) {
    *selection = 0;
    if (int e = host::journal::enter("CSBUIVL")) return host::fail(ier, e);
    if (!model_arg(n, ier)) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(candidates, &size, &count, ier)) return host::kFailed;
    const int four = 4;
    if (gusini(&four, selection, ier)) return host::kFailed;
    // Every candidate is measured.
    for (int k = 1; k <= count; ++k) {
        const int one = 1;
        int at = 0;
        if (host::push_handle(*selection, one, ier, &at)) {
            int ignored = 0;
            gusend(selection, &ignored);
            *selection = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int girenc(const int* n, const int* ditto, double* min, double* max, int* ier) {
    if (int e = host::journal::enter("GIRENC")) return host::fail(ier, e);
    // Another element than a ditto: its own box, as gcwbox gives it.
    if (Model* m = slot(*n); m && record(*m, *ditto) && header(record(*m, *ditto)).type != kind::kSpaceDitto) {
        Box box;
        int code = element_box(*m, *ditto, box);
        if (code == err::kWrongKind) code = solid_box(*m, *ditto, box);
        if (code == err::kWrongKind) code = boundary_box(*m, *ditto, box);
        if (code) return refuse(ier, code, {}, {*ditto});
        put(box, min, max);
        return host::succeed(ier);
    }
    const ModelElement d = element_of_kind(n, *ditto, kind::kSpaceDitto, 0, ier);
    if (!d) return host::kFailed;
    const auto b = block(d.rec);
    double t[12];
    for (std::size_t k = 0; k < 12; ++k) t[k] = get_real(b[1 + k]);
    Box box;
    if (!detail_box(*d.model, get32(b[0], 0), t, 0, box)) return refuse(ier, err::kWrongKind, {}, {*ditto});
    put(box, min, max);
    return host::succeed(ier);
}

int gcwbox(const int* n, const int* elem, const int*, double* min, double* max, int* ier) {
    if (int e = host::journal::enter("GCWBOX")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Box box;
    int code = element_box(*m, *elem, box);
    if (code == err::kWrongKind) code = solid_box(*m, *elem, box);
    if (code == err::kWrongKind) code = boundary_box(*m, *elem, box);
    if (code) return refuse(ier, code, {}, {*elem});
    put(box, min, max);
    return host::succeed(ier);
}

int gumat4(const double* first, const double* then, double* result) {
    double out[12];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            out[3 * c + k] = then[k] * first[3 * c] + then[3 + k] * first[3 * c + 1] + then[6 + k] * first[3 * c + 2];
    place(then, first + 9, out + 9);
    std::copy(out, out + 12, result);
    return host::kOk;
}

int gsbtbx(const int* n, const double* min, const double* max, const double* placement, double* out_min,
           double* out_max, int* ier) {
    if (int e = host::journal::enter("GSBTBX")) return host::fail(ier, e);
    if (!model_arg(n, ier)) return host::kFailed;
    const Box b{min[0], min[1], min[2], max[0], max[1], max[2]};
    put(placed(b, placement), out_min, out_max);
    return host::succeed(ier);
}

}  // extern "C"
