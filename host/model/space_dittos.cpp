// The detail core of the detail space: the list of the space details, the choice of one, the
// placement of a ditto at an origin and scale, its rescaling and its transformation, and the
// decoders of the last interaction into a point or a line.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/curve_data.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

using namespace host::model;
namespace ds = host::detail_space;

namespace {

constexpr int kSpaceDetailForm = 4;

// A live space ditto of the current model, or nullptr with ier set.
Word* space_ditto_arg(int ditto, int* ier) {
    Model* m = current_model(ier);
    return m ? kind_arg(*m, ditto, kind::kSpaceDitto, 0, ier) : nullptr;
}

// The user's choice of an entry of a detail list (several: YES ends the choices).
int choose_entry(const int* list, int* entry, int* ier, bool several = false);

// The matrix applied to a ditto's placement, in place or on a new ditto of the same detail and
// attributes. A result that is not finite, is singular or lies beyond the model dimension is
// refused and nothing changes.
int transform_ditto(int ditto, const double* matrix, bool duplicate, int* made, int* ier) {
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, ditto, kind::kSpaceDitto, 0, ier);
    if (!r) return host::kFailed;
    const auto p = ditto_matrix(block(r));
    double out[12];
    fmat4(p.data(), matrix, out);
    for (int k = 0; k < 12; ++k)
        if (!std::isfinite(out[k])) return refuse(ier, err::kBadValue, {}, {ditto});
    const double det = out[0] * (out[4] * out[8] - out[5] * out[7]) - out[1] * (out[3] * out[8] - out[5] * out[6]) +
                       out[2] * (out[3] * out[7] - out[4] * out[6]);
    if (!(std::fabs(det) > 0.0)) return refuse(ier, err::kBadValue, {}, {ditto});
    for (int k = 9; k < 12; ++k)
        if (std::fabs(out[k]) > m->gr(ges::kDimension)) return refuse(ier, err::kOutsideDimension);
    int target = ditto;
    if (duplicate) {
        const Header h = header(r);
        const std::vector<Word> words(block(r).begin(), block(r).end());
        if (const int code = add_element(*m, kind::kSpaceDitto, h.form, words, &target)) return refuse(ier, code);
        Word* made_rec = record(*m, target);
        Header copy = header(made_rec);
        copy.colour = h.colour;
        copy.line_type = h.line_type;
        copy.layer = h.layer;
        copy.thickness = h.thickness;
        copy.state = h.state;
        set_attributes(made_rec, copy);
        *made = target;
    }
    auto b = block(record(*m, target));
    for (std::size_t k = 0; k < 12; ++k) set_real(b[1 + k], out[k]);
    return host::succeed(ier);
}

}  // namespace

namespace host::model {

std::string detail_name_of(const Model& m, int detail) {
    // A ditto of a damaged model may name any element; only a workspace holds a name.
    if (!is_kind(m, detail, kind::kWorkspace)) return {};
    return get_text(block(record(m, detail)).first(kNameWords), 16);
}

std::vector<DetailEntry> space_details(const Model& m) {
    std::vector<DetailEntry> out;
    for (int e = next_element(m, 0, kind::kWorkspace, kSpaceDetailForm); e;
         e = next_element(m, e, kind::kWorkspace, kSpaceDetailForm))
        out.push_back({e, detail_name_of(m, e)});
    return out;
}

int detail_list_of(const std::vector<DetailEntry>& details, int* list, int* ier) {
    std::vector<DetailListItem> items;
    for (const auto& d : details) {
        DetailListItem it{};
        it.element = d.element;
        std::memset(it.name, ' ', sizeof it.name);
        std::memcpy(it.name, d.name.data(), std::min(d.name.size(), sizeof it.name));
        items.push_back(it);
    }
    const int size = int(sizeof(DetailListItem));
    int l = 0;
    if (gusini(&size, &l, ier)) return host::kFailed;
    for (const auto& it : items) {
        int at = 0;
        if (guspus(&l, &it, &at, ier)) {
            int ignored = 0;
            gusend(&l, &ignored);
            return host::kFailed;
        }
    }
    *list = l;
    return host::succeed(ier);
}

bool detail_command_allowed(const Model& m, int detail, std::string_view command) {
    const std::string key = std::string(kDetailRefusalKey) + std::string(host::rtrim(command.substr(0, 8)));
    const auto d = host::decl::find(kDetailRefusalRoot, key);
    if (!d) return true;
    const std::string name = detail_name_of(m, detail);
    return std::none_of(d->values.begin(), d->values.end(), [&](const std::string& v) { return host::trim(v) == name; });
}

std::array<double, 12> ditto_matrix(std::span<const Word> b) {
    std::array<double, 12> a{};
    for (std::size_t k = 0; k < 12; ++k) a[k] = get_real(b[1 + k]);
    return a;
}

}  // namespace host::model

extern "C" {

// The space details of the current model that a command may use (none it is kept from), as a new
// host list of detail entries (element, then 16 characters of name), in element order.
int d3talu1(const char* command, int* list, int* count, int* ier, std::size_t command_len) {
    if (const int e = host::journal::enter("D3TALU1", host::rtrim({command, command_len}))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    std::vector<DetailEntry> details;
    for (DetailEntry& d : space_details(*m))
        if (detail_command_allowed(*m, d.element, {command, command_len})) details.push_back(std::move(d));
    if (detail_list_of(details, list, ier)) return host::kFailed;
    *count = int(details.size());
    return host::kOk;
}

// Sorts a detail list by name.
int dtlsor(const int* list, int* ier) {
    if (const int e = host::journal::enter("DTLSOR")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    if (size != int(sizeof(DetailListItem))) return refuse(ier, err::kBadValue, {}, {size});
    std::vector<DetailListItem> items(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        if (gusrea(list, &i, &items[std::size_t(i) - 1], ier)) return host::kFailed;
    std::stable_sort(items.begin(), items.end(), [](const DetailListItem& a, const DetailListItem& b) {
        return std::memcmp(a.name, b.name, sizeof a.name) < 0;
    });
    int empty = 0;
    DetailListItem scratch{};
    for (int i = 0; i < count; ++i)
        if (guspop(list, &scratch, &empty, ier)) return host::kFailed;
    for (const auto& it : items) {
        int at = 0;
        if (guspus(list, &it, &at, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

// The user's choice of a detail of a list: a keyed name, or a keyed entry number. 1 with ier 0
// when a menu pick or the exit ended the choice (the pick stays pending for msgcla).
int d3thoi(const int* list, int* entry, int* ier) {
    if (const int e = host::journal::enter("D3THOI")) return host::fail(ier, e);
    return choose_entry(list, entry, ier);
}

// The same choice, for REPLACE: 0 chosen, 1 a menu was picked, 2 given up (or failed, ier set).
int d3tho1(const int* list, int* entry, int* ier) {
    if (const int e = host::journal::enter("D3THO1")) return host::fail(ier, e), 2;
    if (choose_entry(list, entry, ier) == 0) return 0;
    return *ier == 0 && ds::comint_int(ds::ci::kClass) == ds::cls::kMenu ? 1 : 2;
}

// The same choice, for DELETE.
int d3tho3(const int* list, int* entry, int* ier) {
    if (const int e = host::journal::enter("D3THO3")) return host::fail(ier, e);
    return choose_entry(list, entry, ier);
}

// Several entries of a detail list chosen one after the other (names or entry numbers keyed),
// until YES; a new host list of the chosen entry numbers. 1 with ier 0 when a menu pick ended
// the choice.
int dtchom(const int* list, int* chosen, int* ier) {
    if (const int e = host::journal::enter("DTCHOM")) return host::fail(ier, e);
    std::vector<int> entries;
    for (;;) {
        int entry = 0;
        if (choose_entry(list, &entry, ier, true)) {
            if (*ier) return host::kFailed;
            if (ds::comint_int(ds::ci::kClass) != ds::cls::kYes) return host::kFailed;
            break;
        }
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    return element_list(entries, chosen, ier);
}

}  // extern "C"

namespace {

int choose_entry(const int* list, int* entry, int* ier, bool several) {
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    const int classes[] = {ds::cls::kKeyed, ds::cls::kMenu, ds::cls::kExit, ds::cls::kYes};
    const int n = several ? 4 : 3;
    for (;;) {
        intaut(&n, classes);
        ds::write_line(several ? "PROMPT 3: KEY DETAIL NAME OR NUMBER // YES:END;" : "PROMPT 3: KEY DETAIL NAME OR NUMBER;");
        oper();
        if (selcla()) continue;
        const int c = ds::comint_int(ds::ci::kClass);
        if (c != ds::cls::kKeyed) {
            *ier = 0;
            return host::kFailed;
        }
        const int type = ds::comint_int(ds::ci::kKeyedType);
        int chosen = 0;
        if (type == 2 && ds::comint_int(ds::ci::kKeyedCount) == 1) {
            const double v = ds::comint_real(ds::ci::kKeyedValues);
            if (v >= 1 && v <= count && v == std::floor(v)) chosen = int(v);
        } else if (type == 1) {
            const int len = std::clamp(ds::comint_int(ds::ci::kTextLength), 0, int(ds::ci::kMaxText));
            const std::string_view name(reinterpret_cast<const char*>(comint) + ds::ci::kText, std::size_t(len));
            for (int i = 1; i <= count && !chosen; ++i) {
                DetailListItem it{};
                if (gusrea(list, &i, &it, ier)) return host::kFailed;
                if (host::equal(host::rtrim({it.name, sizeof it.name}), host::upper(host::rtrim(name)))) chosen = i;
            }
        }
        if (chosen) {
            *entry = chosen;
            return host::succeed(ier);
        }
        ds::write_line("HOST MESSAGE 36");
    }
}

}  // namespace

extern "C" {

int detfen(const int* mode) { return host::journal::enter("DETFEN", std::to_string(*mode)), 0; }

// Whether the placement of a ditto asks for an attribute step first: never here.
int dtgatt(int* answer) {
    host::journal::enter("DTGATT");
    *answer = 0;
    return 0;
}

// A space ditto of a detail at an origin, scaled about it, on the layer of the mode word: its
// transformation (12 values) is scale times the identity and the origin as translation.
int d3tcd1(const double* origin, const int* detail, const int* mode, const double* scale, int* ditto,
           double* transformation, int* ier) {
    if (const int e = host::journal::enter("D3TCD1")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    const double a[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, origin[0], origin[1], origin[2]};
    const int n = current();
    int e = 0;
    if (gcwdis(&n, detail, scale, a, &e, ier)) return host::kFailed;
    set_layer(record(*m, e), *mode);
    const auto t = ditto_matrix(block(record(*m, e)));
    std::copy(t.begin(), t.end(), transformation);
    *ditto = e;
    return host::succeed(ier);
}

// Rescales a space ditto about its origin by a ratio.
int d3tsdr(const int* ditto, const double* ratio, int* ier) {
    if (const int e = host::journal::enter("D3TSDR")) return host::fail(ier, e);
    Word* r = space_ditto_arg(*ditto, ier);
    if (!r) return host::kFailed;
    if (!(*ratio > 0.0) || !std::isfinite(*ratio)) return refuse(ier, err::kBadValue, {}, {*ditto});
    auto b = block(r);
    for (std::size_t k = 1; k <= 9; ++k) set_real(b[k], get_real(b[k]) * *ratio);
    return host::succeed(ier);
}

// The transformation of a space ditto (12 values).
int d3ttrd(const int* ditto, double* transformation, int* ier) {
    if (const int e = host::journal::enter("D3TTRD")) return host::fail(ier, e);
    const Word* r = space_ditto_arg(*ditto, ier);
    if (!r) return host::kFailed;
    const auto t = ditto_matrix(block(r));
    std::copy(t.begin(), t.end(), transformation);
    return host::succeed(ier);
}

// The last interaction as a point: a picked point element, or two to four keyed numbers (x, y
// and z, z 0 when two are keyed). answer 1 and the point, else answer 0.
int decpt(int* answer, double* point) {
    host::journal::enter("DECPT");
    *answer = 0;
    const int c = ds::comint_int(ds::ci::kClass);
    if (c == ds::cls::kKeyed) {
        const int count = ds::comint_int(ds::ci::kKeyedCount);
        if (ds::comint_int(ds::ci::kKeyedType) != 2 || count < 2 || count > 4) return 0;
        for (int k = 0; k < 3; ++k)
            point[k] = k < count ? ds::comint_real(ds::ci::kKeyedValues + 8 * std::size_t(k)) : 0.0;
        *answer = 1;
        return 0;
    }
    if (c != ds::cls::kPick && c != ds::cls::kOtherPick) return 0;
    int ier = 0;
    const Model* m = current_model(&ier);
    const int e = ds::comint_int(ds::ci::kPicked);
    if (!m || !is_kind(*m, e, kind::kPoint)) return 0;
    const auto p = element_polyline(*m, e);
    if (p.empty()) return 0;
    std::copy(p[0].begin(), p[0].end(), point);
    *answer = 1;
    return 0;
}

// The last interaction as a line: a picked line, answer 1 and its six values (the unit direction
// from its first point to its second, then its first point); else answer 0.
int decln(int* answer, double* line) {
    host::journal::enter("DECLN");
    *answer = 0;
    int ier = 0;
    const Model* m = current_model(&ier);
    const int c = ds::comint_int(ds::ci::kClass);
    const int e = ds::comint_int(ds::ci::kPicked);
    if (!m || (c != ds::cls::kPick && c != ds::cls::kOtherPick) || !is_kind(*m, e, kind::kLine)) return 0;
    const auto p = element_polyline(*m, e);
    if (p.size() < 2) return 0;
    const double d[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(n > 0.0)) return 0;
    for (int k = 0; k < 3; ++k) {
        line[k] = d[k] / n;
        line[3 + k] = p[0][k];
    }
    *answer = 1;
    return 0;
}

// The last interaction as a plane: a picked plane element, answer 1 and its plane record; else
// answer 0.
int decpl(int* answer, double* plane) {
    host::journal::enter("DECPL");
    *answer = 0;
    int ier = 0;
    const Model* m = current_model(&ier);
    const int c = ds::comint_int(ds::ci::kClass);
    const int e = ds::comint_int(ds::ci::kPicked);
    if (!m || (c != ds::cls::kPick && c != ds::cls::kOtherPick)) return 0;
    const Word* r = record(*m, e);
    PlaneAxes a;
    if (!r || header(r).type != kind::kPlane || header(r).form == kind::kBplaneForm || !planar_axes(*m, e, a)) return 0;
    const auto record = plane_record(a);
    std::copy(record.begin(), record.end(), plane);
    for (int k = 0; k < 9; ++k)
        if (!std::isfinite(plane[k])) return 0;
    *answer = 1;
    return 0;
}

// The unit normal of a plane (nine values as decpl gives them): 1 for axes that span no plane.
int eqcarp(const double* plane, double* normal) {
    host::journal::enter("EQCARP");
    const double a[3] = {plane[1], plane[4], plane[7]}, b[3] = {plane[2], plane[5], plane[8]};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return 1;
    for (int k = 0; k < 3; ++k) normal[k] = n[k] / len;
    return 0;
}

// Where a line element meets a plane element: answer 0 and the point; else the host message of
// why not (6 for a line along the plane, 27 for an element of another kind).
int xlnpln(const int* line, const int* plane, int* answer, double* point) {
    host::journal::enter("XLNPLN");
    *answer = 27;
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m || !is_kind(*m, *line, kind::kLine)) return 0;
    const Word* r = record(*m, *plane);
    PlaneAxes a;
    if (!r || header(r).type != kind::kPlane || !planar_axes(*m, *plane, a)) return 0;
    const auto p = element_polyline(*m, *line);
    if (p.size() < 2) return 0;
    const auto pl = plane_record(a);
    double n[3];
    if (eqcarp(pl.data(), n)) return 0;
    const double d[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(dl > 0.0) || std::fabs(dn) <= 1e-12 * dl) {
        *answer = 6;
        return 0;
    }
    const double w = (pl[0] - p[0][0]) * n[0] + (pl[3] - p[0][1]) * n[1] + (pl[6] - p[0][2]) * n[2];
    const double s = w / dn;
    for (int k = 0; k < 3; ++k) point[k] = p[0][k] + s * d[k];
    *answer = 0;
    return 0;
}

// The last interaction as a vector: three keyed numbers, answer 1 and six values (the vector,
// then the origin); else answer 0.
int decvec(int* answer, double* vector) {
    host::journal::enter("DECVEC");
    *answer = 0;
    if (ds::comint_int(ds::ci::kClass) != ds::cls::kKeyed || ds::comint_int(ds::ci::kKeyedType) != 2 ||
        ds::comint_int(ds::ci::kKeyedCount) != 3)
        return 0;
    for (int k = 0; k < 3; ++k) {
        vector[k] = ds::comint_real(ds::ci::kKeyedValues + 8 * std::size_t(k));
        vector[3 + k] = 0.0;
    }
    *answer = 1;
    return 0;
}

// Whether the last interaction picked a space ditto: answer 1, else 0.
int decdit(int* answer) {
    host::journal::enter("DECDIT");
    int ier = 0;
    const Model* m = current_model(&ier);
    const int c = ds::comint_int(ds::ci::kClass);
    *answer = m && (c == ds::cls::kPick || c == ds::cls::kOtherPick) &&
              is_kind(*m, ds::comint_int(ds::ci::kPicked), kind::kSpaceDitto);
    return 0;
}

// Whether an element may undergo an operation (8 characters): code 0, or the host error.
int modpos(const int* elem, const char* operation, int* code, std::size_t operation_len) {
    *code = host::journal::enter("MODPOS", host::rtrim({operation, operation_len}));
    (void)elem;
    return *code ? 1 : 0;
}

int dpimov(const int* elem) { return host::journal::enter("DPIMOV", std::to_string(*elem)) ? 1 : 0; }
int recdim(const int* ditto) { return host::journal::enter("RECDIM", std::to_string(*ditto)), 0; }
int recdi3(const int* ditto, const int*, const double*) {
    return host::journal::enter("RECDI3", std::to_string(*ditto)), 0;
}

int xlnln(const int* first, const int* second, int* answer, double* point) {
    host::journal::enter("XLNLN");
    *answer = 0;
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m || !is_kind(*m, *first, kind::kLine) || !is_kind(*m, *second, kind::kLine)) return 0;
    const auto a = element_polyline(*m, *first), b = element_polyline(*m, *second);
    if (a.size() < 2 || b.size() < 2) return 0;
    std::array<double, 3> u{}, v{}, w{};
    for (int k = 0; k < 3; ++k) {
        u[k] = a[1][k] - a[0][k];
        v[k] = b[1][k] - b[0][k];
        w[k] = a[0][k] - b[0][k];
    }
    auto dot = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
        return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    };
    const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v), uw = dot(u, w), vw = dot(v, w);
    const double den = uu * vv - uv * uv;
    if (!(den > 1e-24 * uu * vv)) {
        *answer = 1;
        return 0;
    }
    const double s = (uv * vw - vv * uw) / den, t = (uu * vw - uv * uw) / den;
    std::array<double, 3> p{}, q{};
    for (int k = 0; k < 3; ++k) {
        p[k] = a[0][k] + s * u[k];
        q[k] = b[0][k] + t * v[k];
    }
    const double gap = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
    if (gap > m->gr(ges::kTolerances + 1)) {
        *answer = 2;
        return 0;
    }
    for (int k = 0; k < 3; ++k) point[k] = 0.5 * (p[k] + q[k]);
    *answer = 3;
    return 0;
}

// The placement of a ditto after a transformation: the matrix applied to the ditto's placement
// (the ditto changed in place), or to a duplicate of it that is made.
int d3ttdr(const int* ditto, const double* matrix, int* ier) {
    if (const int e = host::journal::enter("D3TTDR")) return host::fail(ier, e);
    return transform_ditto(*ditto, matrix, false, nullptr, ier);
}

int d3ttdd(const int* ditto, const double* matrix, int* duplicate, int* ier) {
    if (const int e = host::journal::enter("D3TTDD")) return host::fail(ier, e);
    return transform_ditto(*ditto, matrix, true, duplicate, ier);
}

// A duplicate of a ditto scaled by a factor about its origin.
int d3tsdd(const int* ditto, const double* factor, int* duplicate, int* ier) {
    if (const int e = host::journal::enter("D3TSDD")) return host::fail(ier, e);
    const Word* r = space_ditto_arg(*ditto, ier);
    if (!r) return host::kFailed;
    if (!(*factor > 0.0) || !std::isfinite(*factor)) return refuse(ier, err::kBadValue, {}, {*ditto});
    const auto p = ditto_matrix(block(r));
    double m[12] = {*factor, 0, 0, 0, *factor, 0, 0, 0, *factor, 0, 0, 0};
    for (int k = 0; k < 3; ++k) m[9 + k] = (1.0 - *factor) * p[9 + std::size_t(k)];
    return transform_ditto(*ditto, m, true, duplicate, ier);
}

// Whether the current model has a detail space: a space detail or a space ditto.
int rechds(int* answer) {
    host::journal::enter("RECHDS");
    int ier = 0;
    const Model* m = current_model(&ier);
    *answer = m && (next_element(*m, 0, kind::kWorkspace, kSpaceDetailForm) || next_element(*m, 0, kind::kSpaceDitto));
    return 0;
}

// The workspace that holds an element.
int rececc(const int* elem, int* workspace, int* ier) {
    if (const int e = host::journal::enter("RECECC")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    *workspace = header(r).workspace;
    return host::succeed(ier);
}

// The detail a space ditto places (it may be gone).
int lecdpa(const int* ditto, int* detail, int* ier) {
    if (const int e = host::journal::enter("LECDPA")) return host::fail(ier, e);
    const Word* r = space_ditto_arg(*ditto, ier);
    if (!r) return host::kFailed;
    *detail = get32(block(r)[0], 0);
    return host::succeed(ier);
}

// Chain 122 of the workspace anchor (0): the workspaces of the current model in element order,
// the one after `after` (0: the first) in next, 0 at the end. No other chain is kept here.
int lecchn(const int* anchor, const int* chain, const int* after, int* next, int* ier) {
    if (const int e = host::journal::enter("LECCHN")) return host::fail(ier, e);
    *next = 0;
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*anchor == 0 && *chain == 122) *next = next_element(*m, std::max(*after, 0), kind::kWorkspace);
    // An element's curve-data chain.
    if (*anchor == 122 && *after == 0)
        if (const int code = curve_data_chain(*m, *chain, next)) return refuse(ier, code);
    return host::succeed(ier);
}

// Whether an element can be selected now: live, shown and pickable.
int lelsel(const int* elem, int* answer) {
    host::journal::enter("LELSEL");
    int ier = 0;
    const Model* m = current_model(&ier);
    const Word* r = m ? record(*m, *elem) : nullptr;
    *answer = r && (header(r).state & (kShow | kPick)) == (kShow | kPick);
    return 0;
}

// The number of dittos that place a detail (a use count).
int dtuses(const int* detail, int* uses) {
    host::journal::enter("DTUSES");
    *uses = 0;
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m) return 1;
    for (int e = next_element(*m, 0, kind::kSpaceDitto); e; e = next_element(*m, e, kind::kSpaceDitto))
        if (get32(block(record(*m, e))[0], 0) == *detail) ++*uses;
    return 0;
}

// Erases an element of the current model.
int mbueff(const int* elem, int* ier) {
    if (const int e = host::journal::enter("MBUEFF", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (const int code = erase_element(*m, *elem)) return refuse(ier, code, {}, {*elem});
    return host::succeed(ier);
}

// Steps of a deletion whose inner working is the host's: journalled, and faults injected.
int d3tecd(const int* detail, int* ier) {
    if (const int e = host::journal::enter("D3TECD", std::to_string(*detail))) return host::fail(ier, e);
    return host::succeed(ier);
}
int dpidel(const int* detail, int* ier) {
    if (const int e = host::journal::enter("DPIDEL", std::to_string(*detail))) return host::fail(ier, e);
    return host::succeed(ier);
}
int topelf(const int* elem, int* ier) {
    if (const int e = host::journal::enter("TOPELF", std::to_string(*elem))) return host::fail(ier, e);
    return host::succeed(ier);
}
// The contents of a detail about to go: the elements of its workspace erased.
int dtcocn(const int* detail) {
    if (host::journal::enter("DTCOCN", std::to_string(*detail))) return 1;
    int ier = 0;
    Model* m = current_model(&ier);
    if (!m) return 1;
    for (int e = next_element(*m, 0, 0); e; e = next_element(*m, e, 0))
        if (e != *detail && header(record(*m, e)).workspace == *detail) erase_element(*m, e);
    return 0;
}
int txneff(const int* detail) { return host::journal::enter("TXNEFF", std::to_string(*detail)), 0; }
int dtsotm(const int*, const int*) { return host::journal::enter("DTSOTM"), 0; }
int d3treg() { return host::journal::enter("D3TREG"), 0; }
int dtl3dt(const int* mode, const int* detail) {
    return host::journal::enter("DTL3DT", std::to_string(*mode) + " " + std::to_string(*detail)), 0;
}
int visua() { return host::journal::enter("VISUA"), 0; }

// Sets the layer (0 to 255) of an element.
int modniv(const int* elem, const int* layer, int* ier) {
    if (const int e = host::journal::enter("MODNIV", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    if (*layer < 0 || *layer > 255) return refuse(ier, err::kBadValue, {}, {*layer});
    set_layer(r, *layer);
    return host::succeed(ier);
}

int detucl(const int* ditto, const int* kind) {
    return host::journal::enter("DETUCL", std::to_string(*ditto) + " " + std::to_string(*kind)), 0;
}

// Every highlighted ditto of a detail turned onto a layer (255: standard, another: compact).
int d3tlat(const int* detail, const int*, const int* layer, int* ier) {
    if (const int e = host::journal::enter("D3TLAT")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*layer < 0 || *layer > 255) return refuse(ier, err::kBadValue, {}, {*layer});
    for (int e : ds::highlighted()) {
        Word* r = record(*m, e);
        if (r && header(r).type == kind::kSpaceDitto && get32(block(r)[0], 0) == *detail) set_layer(r, *layer);
    }
    return host::succeed(ier);
}

// Whether a name (len characters) may identify a new element of a type (37: a detail): code 0
// free, 4 used by the element given in elem, kBadValue for an empty name, one of more than 16
// characters or one holding a character that is not printable.
int veride(const char* text, const int* len, const int*, const int*, int* code, int* elem, std::size_t text_len) {
    host::journal::enter("VERIDE");
    *code = 0;
    *elem = 0;
    const std::string_view name = host::rtrim({text, std::min<std::size_t>(std::size_t(std::max(*len, 0)), text_len)});
    if (name.empty() || name.size() > 16 ||
        std::any_of(name.begin(), name.end(), [](char c) { return c < ' ' || c > '~'; })) {
        *code = err::kBadValue;
        return 0;
    }
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m) return 0;
    for (const auto& d : space_details(*m))
        if (host::equal(host::rtrim(d.name), host::upper(name)) || host::equal(host::rtrim(d.name), name)) {
            *code = 4;
            *elem = d.element;
        }
    return 0;
}

int msgkym(const int* length) { return host::journal::enter("MSGKYM", std::to_string(*length)), 0; }
int place(const int*, const int*, int* a, int* b, int* err) {
    *a = *b = 0;
    *err = host::journal::enter("PLACE");
    return *err ? 1 : 0;
}

// A new space detail of a name, a comment (48 characters, blank: none) and a kind (1 space, 2 to
// 4 the planes XY, YZ, XZ), made the current workspace; the comment goes to its block 56.
int d3tcrt(const char* name, const int* len, const char* comment, const int* kind, int* detail, int* ier,
           std::size_t name_len, std::size_t comment_len) {
    if (const int e = host::journal::enter("D3TCRT", std::to_string(*kind))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*kind < 1 || *kind > 4) return refuse(ier, err::kBadValue, {}, {*kind});
    const int n = current(), none = 0;
    if (giwdet(&n, &none, len, name, detail, ier, name_len)) return host::kFailed;
    const std::string_view c = host::rtrim({comment, comment_len});
    if (!c.empty()) {
        std::array<Word, 6> words{};
        set_text(words, c.substr(0, 48));
        set_element_block(*m, *detail, 56, words);
    }
    return host::succeed(ier);
}

// Makes a workspace (the master or a space detail) the current one.
int d3trec(const int* workspace, int* ier) {
    if (const int e = host::journal::enter("D3TREC", std::to_string(*workspace))) return host::fail(ier, e);
    const int n = current();
    return gicdet(&n, workspace, ier);
}
int d3tltd() { return host::journal::enter("D3TLTD"), 0; }
int giuwsp(int* workspace) {
    host::journal::enter("GIUWSP");
    int ier = 0;
    const Model* m = current_model(&ier);
    *workspace = m ? int(m->g(ges::kWorkspace)) : 0;
    return 0;
}
int vifirp(int* ier) {
    if (const int e = host::journal::enter("VIFIRP")) return host::fail(ier, e);
    return host::succeed(ier);
}
int flipds() { return host::journal::enter("FLIPDS"), 0; }

// The details CHANGE may open: every space detail, as d3talu1 lists them.
int d3talc(int* list, int* count, int* ier) {
    if (const int e = host::journal::enter("D3TALC")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const auto details = space_details(*m);
    if (detail_list_of(details, list, ier)) return host::kFailed;
    *count = int(details.size());
    return host::kOk;
}
// The details a command of the MANAGE menu may change (name of 8 characters; kind 1 RENAME,
// 2 UPDATE): every space detail, as d3talu1 lists them.
int d3talc1(const char* command, const int* kind, int* list, int* count, int* ier, std::size_t command_len) {
    if (const int e = host::journal::enter("D3TALC1", std::string(command, std::min<std::size_t>(command_len, 8)) +
                                                          " " + std::to_string(*kind)))
        return host::fail(ier, e);
    return d3talc(list, count, ier);
}
// The host's analysis of the workspaces: 1 done, 2 it could not run; 0 when a menu pick ended it.
int detans() { return host::journal::enter("DETANS") ? 2 : 1; }
int d3tho4(const int* list, int* entry, int* ier) {
    if (const int e = host::journal::enter("D3THO4")) return host::fail(ier, e);
    return choose_entry(list, entry, ier);
}

}  // extern "C"
