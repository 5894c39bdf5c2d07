// Fillet mesh objects, the lists of fillet results and the declared skin kernels.
#include "host/kernel/skin_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/kernel/planar_fillet.h"
#include "host/kernel/planar_skin_cuts.h"
#include "host/kernel/relimit_marks.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace host::kernel {
namespace {

std::vector<int>& registered() {
    static std::vector<int> r;
    return r;
}

// The 4-byte items of a list; false with the host error when it cannot be read.
bool items(int list, std::vector<int>& out, int* ier) {
    out.clear();
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return false;
    for (int i = 1; i <= count; ++i) {
        int v = 0;
        if (host::read_handle(list, i, &v, ier)) return false;
        out.push_back(v);
    }
    return true;
}

// Hands the lists of a played answer to the caller's outputs, in order; a missing one is 0.
void hand_out(const Played& p, std::initializer_list<int*> outs) { give_lists(p, outs); }

// A computed answer of one element: the journal's entry (a fault injected there takes the element
// back), the store's code, or the element handed out.
int hand_made(std::string_view routine, const std::string& key, model::Model& m, int code, int made, int* out, int* ier) {
    if (int e = host::journal::enter(routine, key)) {
        if (made) model::erase_element(m, made);
        return host::fail(ier, e);
    }
    if (code) return host::model::refuse(ier, code);
    *out = made;
    return host::succeed(ier);
}

// A computed crossing handed out as the intersection kernel answers: the mesh (none when nothing
// crosses) with side +1 for each of the two elements.
int hand_crossing(int mesh, int* elements, int* sides1, int* sides2, int* ier) {
    const std::vector<int> found = mesh ? std::vector<int>{mesh} : std::vector<int>{};
    const std::vector<int> plus(found.size(), 1);
    if (host::model::element_list(found, elements, ier) || host::model::element_list(plus, sides1, ier) ||
        host::model::element_list(plus, sides2, ier)) {
        int ignored = 0;
        for (int* l : {elements, sides1, sides2})
            if (*l) gusend(l, &ignored), *l = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

// The radius of a radius list that gives one constant radius: the entry 1, then the radius.
bool constant_radius(int radii, double& r) {
    int size = 0, count = 0, ignored = 0;
    if (radii == 0 || gusinf(&radii, &size, &count, &ignored) || size != 8 || count != 2) return false;
    unsigned char kind[8] = {}, value[8] = {};
    const int first = 1, second = 2;
    if (gusrea(&radii, &first, kind, &ignored) || gusrea(&radii, &second, value, &ignored)) return false;
    if (host::load_be32(kind) != 1) return false;
    r = host::load_be_f64(value);
    return true;
}

// A computed fillet handed out: the fillet result, and on each skin its contact with the skin's
// side as its value, so that the relimit keeps the side away from the fillet.
// No fillet (the skins have no common span for it): no lists at all.
int hand_fillet(const SkinFillet& f, int side1, int side2, std::array<int*, 5> outs, int* ier) {
    if (f.fillet == 0) return host::succeed(ier);
    const std::array<std::vector<int>, 5> lists{std::vector<int>{f.fillet}, {f.contact1}, {side1}, {f.contact2}, {side2}};
    for (std::size_t k = 0; k < outs.size(); ++k)
        if (host::model::element_list(lists[k], outs[k], ier)) {
            int ignored = 0;
            for (int* l : outs)
                if (*l) gusend(l, &ignored), *l = 0;
            return host::kFailed;
        }
    return host::succeed(ier);
}

std::string list_key(int list, int* ier, bool& ok) {
    std::vector<int> v;
    ok = items(list, v, ier);
    std::string k;
    for (int e : v) k += (k.empty() ? "" : " ") + std::to_string(e);
    return k;
}

// An element made through a declared answer: its first element made, or its first integer.
int made_skin(std::string_view routine, const std::string& key, int* skin, int* ier) {
    model::Model* m = model::current_model(ier);
    if (!m) return kFailed;
    Played p;
    if (int e = play(routine, key, *m, p)) return fail(ier, e);
    hand_out(p, {});
    // A success names the element it made.
    if (p.code == 0 && p.made.empty() && p.ints.empty())
        return fail(ier, post_error(kNotDeclared, {routine, "no element"}));
    *skin = !p.made.empty() ? p.made.front() : !p.ints.empty() ? p.ints.front() : 0;
    if (p.code) return fail(ier, p.code);
    return succeed(ier);
}

// The skins of the store that hold a face, in store order. Nothing for an element of another
// kind, which the declared answers serve.
std::optional<std::vector<int>> store_links(const model::Model& m, int element) {
    const model::Word* r = model::record(m, element);
    if (!r || model::header(r).type != model::kind::kFace) return std::nullopt;
    std::vector<int> out;
    std::vector<model::SkinFace> faces;
    for (int e = model::next_element(m, 0, model::kind::kSkin); e; e = model::next_element(m, e, model::kind::kSkin))
        if (model::skin_faces(m, e, faces) &&
            std::any_of(faces.begin(), faces.end(), [&](const model::SkinFace& f) { return f.face == element; }))
            out.push_back(e);
    return out;
}

// Where an element meets a skin of planar faces bounded by lines, within the point tolerance: a
// point gives the faces that hold it; a line the points where it crosses the faces (one where
// faces share an edge), in face order. Nothing for other elements or a skin with a face of
// another kind, which the declared answers serve.
std::optional<std::vector<std::pair<int, std::optional<Vec>>>> planar_meeting(const model::Model& m, int element,
                                                                               int skin) {
    std::vector<model::SkinFace> faces;
    const model::Word* r = model::record(m, element);
    if (!r || !model::skin_faces(m, skin, faces)) return std::nullopt;
    const int type = model::header(r).type;
    const auto at = point_at(m, element);
    const auto line = type == model::kind::kLine ? segment_of(m, element) : std::nullopt;
    if (!at && !line) return std::nullopt;
    const double tol = m.gr(model::ges::kTolerances + 1);
    std::vector<std::pair<int, std::optional<Vec>>> out;
    for (const model::SkinFace& f : faces) {
        int basis = 0;
        std::vector<int> boundary;
        bool inside = false;
        if (!model::face_parts(m, f.face, basis, boundary)) return std::nullopt;
        const auto plane = plane_form(m, basis);
        if (!plane || !point_in_planar_face(m, f.face, plane->o, tol, inside)) return std::nullopt;
        const Vec nrm = plane->normal();
        auto height = [&](const Vec& q) { return dot(add(q, scale(plane->o, -1.0)), nrm); };
        // A face is planar only when its boundary lies on its basis.
        for (int b : boundary) {
            const auto edge = segment_of(m, b);
            if (!edge || std::fabs(height(edge->a)) > tol || std::fabs(height(edge->b)) > tol) return std::nullopt;
        }
        if (at) {
            if (std::fabs(height(*at)) <= tol && point_in_planar_face(m, f.face, *at, tol, inside) && inside)
                out.emplace_back(f.face, std::nullopt);
            continue;
        }
        const double ha = height(line->a), hb = height(line->b);
        if (std::fabs(ha - hb) <= 0.0 || (ha > tol && hb > tol) || (ha < -tol && hb < -tol)) continue;
        const double s = std::clamp(ha / (ha - hb), 0.0, 1.0);
        const Vec q = add(line->a, scale(add(line->b, scale(line->a, -1.0)), s));
        if (!point_in_planar_face(m, f.face, q, tol, inside) || !inside) continue;
        const bool again = std::any_of(out.begin(), out.end(), [&](const auto& o) {
            return norm(add(*o.second, scale(q, -1.0))) <= tol;
        });
        if (!again) out.emplace_back(f.face, q);
    }
    return out;
}

// Where a point lies on a skin of planar faces: status 1 off the skin; on it, the boundary-point
// record of the first face that holds it (its parameters on the face's basis, patch 1 1, the
// face), and the skin's edges through the point when it lies on any (else no second list).
int point_on_skin(const model::Model& m, int point, int skin, const std::vector<std::pair<int, std::optional<Vec>>>& met,
                  int* status, int* records, int* edges, int* ier) {
    if (met.empty()) return *status = 1, succeed(ier);
    const Vec at = *point_at(m, point);
    const double tol = m.gr(model::ges::kTolerances + 1);
    int basis = 0;
    std::vector<int> boundary;
    model::face_parts(m, met.front().first, basis, boundary);
    const auto uv = plane_form(m, basis)->parameters(at);
    std::vector<int> through;
    std::vector<model::SkinFace> faces;
    model::skin_faces(m, skin, faces);
    for (const model::SkinFace& f : faces) {
        model::face_parts(m, f.face, basis, boundary);
        for (int b : boundary)
            if (distance(*segment_of(m, b), {at, at}) <= tol && std::find(through.begin(), through.end(), b) == through.end())
                through.push_back(b);
    }
    const int bytes = 32, four = 4;
    unsigned char r[32] = {};
    host::store_be_f64(r, uv[0]);
    host::store_be_f64(r + 8, uv[1]);
    host::store_be32(r + 16, 1);
    host::store_be32(r + 20, 1);
    host::store_be32(r + 24, std::uint32_t(met.front().first));
    int slot = 0, ignored = 0;
    if (gusini(&bytes, records, ier) || guspus(records, r, &slot, ier)) return gusend(records, &ignored), *records = 0, kFailed;
    if (through.empty()) return succeed(ier);
    bool failed = gusini(&four, edges, ier) != 0;
    for (std::size_t k = 0; !failed && k < through.size(); ++k) failed = host::push_handle(*edges, through[k], ier, &slot) != 0;
    if (!failed) return succeed(ier);
    gusend(records, &ignored);
    gusend(edges, &ignored);
    *records = *edges = 0;
    return kFailed;
}

}  // namespace

std::vector<std::int32_t> mesh_ints(const std::vector<MeshRecord>& records, const std::vector<int>& faces) {
    std::vector<std::int32_t> v{static_cast<std::int32_t>(records.size()), 0};
    for (const MeshRecord& r : records) {
        v.insert(v.end(), {r.element, r.orientation, static_cast<std::int32_t>(r.items.size()), 0});
        for (auto [e, val] : r.items) v.insert(v.end(), {e, val});
    }
    v.insert(v.end(), {static_cast<std::int32_t>(faces.size()), 0});
    v.insert(v.end(), faces.begin(), faces.end());
    return v;
}

namespace {
bool parse_mesh(const model::Model& m, int result, std::vector<MeshRecord>& out, std::vector<int>& faces) {
    out.clear();
    faces.clear();
    const model::Word* r = model::record(m, result);
    if (!r || model::header(r).type != kFilletMesh) return false;
    const auto b = model::block(r);
    // Integer k of the block; the walk stops at the block's end.
    std::size_t at = 0;
    const auto next = [&](std::int32_t& v) {
        if (at / 2 >= b.size()) return false;
        v = model::get32(b[at / 2], (at % 2) * 4);
        ++at;
        return true;
    };
    std::int32_t n = 0, pad = 0;
    if (!next(n) || !next(pad) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        MeshRecord rec;
        std::int32_t count = 0;
        if (!next(rec.element) || !next(rec.orientation) || !next(count) || !next(pad) || count < 0) return false;
        for (std::int32_t k = 0; k < count; ++k) {
            std::int32_t e = 0, v = 0;
            if (!next(e) || !next(v)) return false;
            rec.items.emplace_back(e, v);
        }
        out.push_back(std::move(rec));
    }
    std::int32_t nf = 0;
    if (!next(nf) || !next(pad) || nf < 0) return false;
    for (std::int32_t i = 0; i < nf; ++i) {
        std::int32_t f = 0;
        if (!next(f)) return false;
        faces.push_back(f);
    }
    return true;
}
}  // namespace

bool mesh_records(const model::Model& m, int result, std::vector<MeshRecord>& out) {
    std::vector<int> faces;
    return parse_mesh(m, result, out, faces);
}
bool mesh_faces(const model::Model& m, int result, std::vector<int>& faces) {
    std::vector<MeshRecord> recs;
    return parse_mesh(m, result, recs, faces);
}

const std::vector<int>& registered_skins() noexcept { return registered(); }
void reset_skin_kernels() noexcept { registered().clear(); }

}  // namespace host::kernel

using namespace host::kernel;
using host::model::Model;

namespace {
// Replaces a handed-out list of (a, b, element) triples by one of 32-byte boundary-point records
// taking the reals two to an entry: c and d (float64 at 0 and 8), a, b, element (int32 at 16, 20,
// 24). False with ier set when the declared values do not pair up; the list is then left as it is.
bool boundary_point_candidates(int& list, const std::vector<double>& reals, int* ier) {
    std::vector<int> v;
    if (!items(list, v, ier)) return false;
    const std::size_t n = v.size() / 3;
    if (v.size() % 3 != 0 || reals.size() != 2 * n)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {int(v.size())}), false;
    const int bytes = 32;
    int records = 0;
    if (gusini(&bytes, &records, ier)) return false;
    for (std::size_t k = 0; k < n; ++k) {
        unsigned char r[32] = {};
        host::store_be_f64(r, reals[2 * k]);
        host::store_be_f64(r + 8, reals[2 * k + 1]);
        for (std::size_t w = 0; w < 3; ++w) host::store_be32(r + 16 + 4 * w, std::uint32_t(v[3 * k + w]));
        int at = 0;
        if (guspus(&records, r, &at, ier)) {
            int ignored = 0;
            gusend(&records, &ignored);
            return false;
        }
    }
    int ignored = 0;
    gusend(&list, &ignored);
    list = records;
    return true;
}

// Erases the listed elements that still stand.
int kill_listed(const int* n, const int* list, int* ier) {
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<int> v;
    if (!items(*list, v, ier)) return host::kFailed;
    // A list may name an element twice, or one a cut already took away.
    for (int e : v)
        if (e != 0 && host::model::record(*m, e))
            if (int code = host::model::erase_element(*m, e)) return host::fail(ier, code);
    return host::succeed(ier);
}

// A flag the kernel answers through a declared integer.
int declared_flag(std::string_view routine, const std::string& key, int* flag, int* ier) {
    *flag = 0;
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play(routine, key, *m, p, 1)) return host::fail(ier, e);
    hand_out(p, {});
    if (!p.ints.empty()) *flag = p.ints.front();
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}
}  // namespace

extern "C" {

int gsamhn(const int* n, const int* result, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GSAMHN")) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!host::model::element_arg(*m, *result, ier)) return host::kFailed;
    std::vector<MeshRecord> recs;
    if (!mesh_records(*m, *result, recs))
        return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*result, kFilletMesh});
    int out = 0;
    const int rsize = kMeshRecordBytes, isize = kMeshItemBytes;
    if (gusini(&rsize, &out, ier)) return host::kFailed;
    for (const MeshRecord& r : recs) {
        int sub = 0, at = 0;
        bool ok = !gusini(&isize, &sub, ier);
        for (auto [e, v] : r.items) {
            if (!ok) break;
            unsigned char item[8];
            host::store_be32(item, std::uint32_t(e));
            host::store_be32(item + 4, std::uint32_t(v));
            ok = !guspus(&sub, item, &at, ier);
        }
        unsigned char rec[12];
        host::store_be32(rec, std::uint32_t(r.element));
        host::store_be32(rec + 4, std::uint32_t(r.orientation));
        host::store_be32(rec + 8, std::uint32_t(sub));
        if (ok) ok = !guspus(&out, rec, &at, ier);
        if (!ok) {
            const int code = *ier;
            int ignored = 0;
            if (sub) gusend(&sub, &ignored);
            skgend(&out, &ignored);
            return host::fail(ier, code);
        }
    }
    *list = out;
    return host::succeed(ier);
}

int skgend(const int* list, int* ier) {
    if (int e = host::journal::enter("SKGEND")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    if (size == kMeshRecordBytes) {
        for (int i = 1; i <= count; ++i) {
            unsigned char rec[12];
            if (gusrea(list, &i, rec, ier)) return host::kFailed;
            int sub = static_cast<int>(host::load_be32(rec + 8));
            int ignored = 0;
            if (sub) gusend(&sub, &ignored);
        }
    }
    return gusend(list, ier);
}

int gsdmhn(const int* n, const int* result, int* ier) {
    if (int e = host::journal::enter("GSDMHN")) return host::fail(ier, e);
    // Mesh 0 resets the form kernel between commands: every relimit mark goes.
    if (*result == 0)
        return host::model::on_model(n, ier, [&](Model& m) {
            for (int e = host::model::next_element(m, 0, kFilletMesh, kRelimitMarkForm); e != 0;
                 e = host::model::next_element(m, e, kFilletMesh, kRelimitMarkForm))
                if (int code = host::model::erase_element(m, e)) return code;
            return 0;
        });
    return host::model::on_element(n, result, ier, [&](Model& m, host::model::Word* r) {
        if (host::model::header(r).type != kFilletMesh) return host::model::err::kWrongKind;
        return host::model::erase_element(m, *result);
    });
}

int skgdmh(const int* n, const int* mark, int* ier) {
    if (int e = host::journal::enter("SKGDMH")) return host::fail(ier, e);
    return host::model::on_element(n, mark, ier, [&](Model& m, host::model::Word*) {
        return host::model::erase_element(m, *mark);
    });
}

int sksost(const int* list, const int* position, int* ier) {
    if (int e = host::journal::enter("SKSOST")) return host::fail(ier, e);
    // Records of any size: the stacks of result, symbol and extrapolation records are taken from too.
    return host::list_erase(*list, *position, ier);
}

int skstri(const int* list, const int*, const int*, int* ier) {
    if (int e = host::journal::enter("SKSTRI")) return host::fail(ier, e);
    return host::list_sort(*list, false, ier);
}

int skstas(const int* list, const int*, const int*, int* ier) {
    if (int e = host::journal::enter("SKSTAS")) return host::fail(ier, e);
    return host::list_sort(*list, true, ier);
}

int skgvpf(const int* list, const int* value, int* found, int* ier) {
    *found = 0;
    if (int e = host::journal::enter("SKGVPF")) return host::fail(ier, e);
    std::vector<int> v;
    if (!items(*list, v, ier)) return host::kFailed;
    const auto at = std::find(v.begin(), v.end(), *value);
    if (at != v.end()) *found = static_cast<int>(at - v.begin()) + 1;
    return host::succeed(ier);
}

int skgapb(const int* list, const int* from, int* ier) {
    if (int e = host::journal::enter("SKGAPB")) return host::fail(ier, e);
    std::vector<int> v;
    if (!items(*from, v, ier)) return host::kFailed;
    for (int e : v) {
        int at = 0;
        if (host::push_handle(*list, e, ier, &at)) return host::kFailed;
    }
    return host::succeed(ier);
}

int skgcas(const int* n, const int* element, const int* mode, int* list, int* ier) {
    *list = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*element, *mode});
    // The curves (mode 2) of a fillet result that no face is bounded by.
    if (*mode == 2 && !is_declared("SKGCAS", key))
        if (const auto curves = fillet_curves(*m, *element)) {
            if (int e = host::journal::enter("SKGCAS", key)) return host::fail(ier, e);
            return host::model::element_list(*curves, list, ier) ? host::kFailed : host::succeed(ier);
        }
    Played p;
    if (int e = play("SKGCAS", key, *m, p)) return host::fail(ier, e);
    hand_out(p, {list});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int skskgr(const int* skin, int* ier) {
    if (int e = host::journal::enter("SKSKGR")) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m || !host::model::element_arg(*m, *skin, ier)) return host::kFailed;
    registered().push_back(*skin);
    return host::succeed(ier);
}

int gsstsk(const int* n, const int* skin1, const int* side1, const int* skin2, const int* side2, const int* radii,
           int* results, int* results1, int* values1, int* results2, int* values2, int* ier) {
    *results = *results1 = *values1 = *results2 = *values2 = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*skin1, *side1, *skin2, *side2});
    if (!is_declared("GSSTSK", key)) {
        double r = 0;
        SkinFillet made;
        const host::model::Snapshot before(*m);
        const auto code = constant_radius(*radii, r)
                              ? planar_fillet(*m, *skin1, *side1, *skin2, *side2, r, made)
                              : std::nullopt;
        if (code) {
            if (int e = host::journal::enter("GSSTSK", key)) {
                if (made.fillet) before.restore(*m);
                return host::fail(ier, e);
            }
            if (*code) return host::model::refuse(ier, *code);
            return hand_fillet(made, *side1, *side2, {results, results1, values1, results2, values2}, ier);
        }
    }
    Played p;
    if (int e = play("GSSTSK", key, *m, p)) return host::fail(ier, e);
    hand_out(p, {results, results1, values1, results2, values2});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gscxsk(const int* n, const int* skin, const int* other, int* elements, int* sides1, int* sides2, int* ier) {
    *elements = *sides1 = *sides2 = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*skin, *other});
    if (!is_declared("GSCXSK", key) && host::model::record(*m, *skin)) {
        if (int e = host::journal::enter("GSCXSK", key)) return host::fail(ier, e);
        int mesh = 0;
        if (const auto code = planar_crossing(*m, *skin, *other, mesh)) {
            if (*code) return host::model::refuse(ier, *code);
            return hand_crossing(mesh, elements, sides1, sides2, ier);
        }
        return host::fail(ier, host::post_error(kNotDeclared, {"GSCXSK", key}));
    }
    Played p;
    if (int e = play("GSCXSK", key, *m, p)) return host::fail(ier, e);
    hand_out(p, {elements, sides1, sides2});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int sksski(const int* list, int* skin, int* ier) {
    *skin = 0;
    bool ok = false;
    const std::string key = list_key(*list, ier, ok);
    if (!ok) return host::kFailed;
    if (!is_declared("SKSSKI", key)) {
        Model* m = host::model::current_model(ier);
        std::vector<int> results;
        if (!m || !items(*list, results, ier)) return host::kFailed;
        int made = 0;
        // The results of a fillet grouped: the skin of their faces.
        if (const auto code = fillet_skin(*m, results, made)) return hand_made("SKSSKI", key, *m, *code, made, skin, ier);
    }
    return made_skin("SKSSKI", key, skin, ier);
}

int skssk2(const int* list, const int* stops, const int* faces, int* skin, int* ier) {
    *skin = 0;
    bool ok = false;
    std::string key = list_key(*list, ier, ok);
    if (!ok) return host::kFailed;
    key += " / " + list_key(*stops, ier, ok);
    if (!ok) return host::kFailed;
    if (*faces != 0) {
        key += " / " + list_key(*faces, ier, ok);
        if (!ok) return host::kFailed;
    }
    return made_skin("SKSSK2", key, skin, ier);
}

int sksfac(const int* list, int* face, int* ier) {
    *face = 0;
    bool ok = false;
    const std::string key = list_key(*list, ier, ok);
    if (!ok) return host::kFailed;
    return made_skin("SKSFAC", key, face, ier);
}

int gsccsr(const int* n, const int* base1, const int* base2, int* surface, int* ier) {
    *surface = 0;
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    return made_skin("GSCCSR", key_of({*base1, *base2}), surface, ier);
}

int skgmhn(const int* n, const int* element, int* chain_out, int* ier) {
    *chain_out = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*element});
    if (!is_declared("SKGMHN", key))
        if (const auto chain = line_chain(*m, *element)) {
            if (int e = host::journal::enter("SKGMHN", key)) return host::fail(ier, e);
            return host::model::element_list(*chain, chain_out, ier) ? host::kFailed : host::succeed(ier);
        }
    Played p;
    if (int e = play("SKGMHN", key, *m, p)) return host::fail(ier, e);
    hand_out(p, {chain_out});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int sksmsy(const int* list, const int* order, const int* kind, int* symbol, int* ier) {
    *symbol = 0;
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    const std::string key = key_of({*order, *kind});
    if (size == 4 && !is_declared("SKSMSY", key)) {
        std::vector<int> chain;
        Model* m = host::model::current_model(ier);
        if (!m || !items(*list, chain, ier)) return host::kFailed;
        int made_symbol = 0;
        if (const auto code = chain_symbol(*m, chain, made_symbol))
            return hand_made("SKSMSY", key, *m, *code, made_symbol, symbol, ier);
    }
    return made_skin("SKSMSY", key, symbol, ier);
}

int sksbsy(const int* element, const int* order, int* symbol, int* ier) {
    *symbol = 0;
    return made_skin("SKSBSY", key_of({*element, *order}), symbol, ier);
}

int gislnk(const int* n, const int* element, const int* k, int* linked, int* ier) {
    *linked = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*k >= 1) {
        if (const auto links = store_links(*m, *element)) {
            if (int e = host::journal::enter("GISLNK", key_of({*element, *k}))) return host::fail(ier, e);
            if (std::size_t(*k) <= links->size()) *linked = (*links)[std::size_t(*k) - 1];
            return host::succeed(ier);
        }
    }
    Played p;
    if (int e = play("GISLNK", key_of({*element, *k}), *m, p, 1)) return host::fail(ier, e);
    hand_out(p, {});
    *linked = p.ints.empty() ? 0 : p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gslimp(const int* n, const int* curve, const int* mode, double* positions, int* ends, int* flags, int* ier) {
    positions[0] = positions[1] = 0.0;
    ends[0] = ends[1] = flags[0] = flags[1] = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*curve, *mode});
    if (!is_declared("GSLIMP", key)) {
        int start = 0, end = 0;
        if (const auto code = line_ends(*m, *curve, start, end)) {
            if (int e = host::journal::enter("GSLIMP", key)) {
                for (int made_end : {start, end}) host::model::erase_element(*m, made_end);
                return host::fail(ier, e);
            }
            if (*code) return host::model::refuse(ier, *code);
            // A bounded line's ends are its parameters 0 and 1, both given.
            ends[0] = start, ends[1] = end;
            positions[1] = 1.0;
            return host::succeed(ier);
        }
    }
    Played p;
    if (int e = play("GSLIMP", key, *m, p, 4)) return host::fail(ier, e);
    hand_out(p, {});
    p.ints.resize(4);
    p.reals.resize(2);
    ends[0] = p.ints[0];
    ends[1] = p.ints[1];
    flags[0] = p.ints[2];
    flags[1] = p.ints[3];
    positions[0] = p.reals[0];
    positions[1] = p.reals[1];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gswhpb(const int* n, const int* curve, const int* element, int* status, int* candidates, int* crossings,
           int* ier) {
    *status = *candidates = *crossings = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (host::model::record(*m, *curve) && point_at(*m, *curve)) {
        if (const auto met = planar_meeting(*m, *curve, *element)) {
            if (int e = host::journal::enter("GSWHPB", key_of({*curve, *element}))) return host::fail(ier, e);
            return point_on_skin(*m, *curve, *element, *met, status, candidates, crossings, ier);
        }
        // A point on a computed fillet's face: on it (status 0) or off (1), with no candidates and
        // no crossing edges (its ends are free where the skins end), where no answer is declared.
        const auto on = is_declared("GSWHPB", key_of({*curve, *element})) ? std::nullopt
                                                                           : point_on_fillet(*m, *curve, *element);
        if (on) {
            if (int e = host::journal::enter("GSWHPB", key_of({*curve, *element}))) return host::fail(ier, e);
            *status = *on ? 0 : 1;
            if (host::model::element_list({}, candidates, ier)) return host::kFailed;
            if (host::model::element_list({}, crossings, ier)) {
                int ignored = 0;
                gusend(candidates, &ignored);
                *candidates = 0;
                return host::kFailed;
            }
            return host::succeed(ier);
        }
    }
    Played p;
    if (int e = play("GSWHPB", key_of({*curve, *element}), *m, p, 1)) return host::fail(ier, e);
    // Declared reals make the candidates boundary-point records (a point on a skin).
    if (!p.reals.empty() && (p.lists.empty() || !boundary_point_candidates(p.lists[0], p.reals, ier))) {
        hand_out(p, {});
        if (p.lists.empty()) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*curve});
        return host::kFailed;
    }
    hand_out(p, {candidates, crossings});
    *status = p.ints.empty() ? 0 : p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int girnlk(const int* n, const int* element, int* linked, int* ier) {
    *linked = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (const auto links = store_links(*m, *element)) {
        if (int e = host::journal::enter("GIRNLK", key_of({*element}))) return host::fail(ier, e);
        *linked = static_cast<int>(links->size());
        return host::succeed(ier);
    }
    Played p;
    if (int e = play("GIRNLK", key_of({*element}), *m, p, 1)) return host::fail(ier, e);
    hand_out(p, {});
    *linked = p.ints.empty() ? 0 : p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gisedg(const int* n, const int* element, const int* previous, int* edge, int* last, int* bounded,
           int* ier) {
    *edge = *last = *bounded = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*element, *previous});
    if (!is_declared("GISEDG", key)) {
        // Undeclared: a curve that a plane carries has one bounded edge there, a new element of
        // its geometry that the plane carries too; another curve has none.
        if (int e = host::journal::enter("GISEDG", key)) return host::fail(ier, e);
        const host::model::Word* r = host::model::element_arg(*m, *element, ier);
        if (!r) return host::kFailed;
        const int carrier = host::model::parent_of(*m, *element);
        if (*previous != 0 || carrier == 0) {
            *last = 1;
            return host::succeed(ier);
        }
        const host::model::Header h = host::model::header(r);
        const std::vector<host::model::Word> words(host::model::block(r).begin(), host::model::block(r).end());
        if (int code = host::model::add_element(*m, h.type, h.form, words, edge)) return host::model::refuse(ier, code);
        host::model::set_parent(*m, *edge, carrier);
        *bounded = 1;
        return host::succeed(ier);
    }
    Played p;
    if (int e = play("GISEDG", key, *m, p, 3)) return host::fail(ier, e);
    hand_out(p, {});
    p.ints.resize(3);
    *edge = p.ints[0];
    *last = p.ints[1];
    *bounded = p.ints[2];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int sksbvc(const int* element, const int* point, int* vector, int* ier) {
    *vector = 0;
    const std::string key = key_of({*element, *point});
    if (!is_declared("SKSBVC", key)) {
        Model* m = host::model::current_model(ier);
        if (!m) return host::kFailed;
        int made_vector = 0;
        if (const auto code = side_vector(*m, *element, *point, made_vector))
            return hand_made("SKSBVC", key, *m, *code, made_vector, vector, ier);
    }
    return made_skin("SKSBVC", key, vector, ier);
}

int sksevc(const int* list, const int* element, int* vector, int* ier) {
    *vector = 0;
    bool ok = false;
    const std::string entries = list_key(*list, ier, ok);
    if (!ok) return host::kFailed;
    return made_skin("SKSEVC", entries + " / " + std::to_string(*element), vector, ier);
}

int sksivc(const int* vector, int* ier) {
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("SKSIVC", key_of({*vector}), *m, p)) return host::fail(ier, e);
    hand_out(p, {});
    if (p.code) return host::fail(ier, p.code);
    // A vector shown as a line keeps its origin and range and points the other way.
    if (host::model::Word* r = host::model::record(*m, *vector); r && host::model::is_kind(*m, *vector, host::model::kind::kLine)) {
        const auto b = host::model::block(r);
        for (std::size_t k = 2; k < 5 && k < b.size(); ++k) host::model::set_real(b[k], -host::model::get_real(b[k]));
    }
    return host::succeed(ier);
}


int skgamb(const int* list, const int* remove, int* ier) {
    if (int e = host::journal::enter("SKGAMB")) return host::fail(ier, e);
    std::vector<int> v, gone;
    if (!items(*list, v, ier) || !items(*remove, gone, ier)) return host::kFailed;
    std::vector<int> kept;
    for (int e : v)
        if (std::find(gone.begin(), gone.end(), e) == gone.end()) kept.push_back(e);
    if (kept.size() == v.size()) return host::succeed(ier);
    if (gusemp(list, ier)) return host::kFailed;
    for (int e : kept) {
        int at = 0;
        if (host::push_handle(*list, e, ier, &at)) return host::kFailed;
    }
    return host::succeed(ier);
}

int skgkil(const int* n, const int* list, int* ier) {
    if (int e = host::journal::enter("SKGKIL")) return host::fail(ier, e);
    return kill_listed(n, list, ier);
}

int gisras(const int* n, const int* list, const int*, int* ier) {
    if (int e = host::journal::enter("GISRAS")) return host::fail(ier, e);
    return kill_listed(n, list, ier);
}


int skskg2(const int* n, const int* element, const int*, const int*, int* ier) {
    if (int e = host::journal::enter("SKSKG2", key_of({*element}))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *element, ier)) return host::kFailed;
    return host::succeed(ier);
}

int skgvmh(const int* n, const int* piece, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("SKGVMH", key_of({*piece}))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *piece, ier)) return host::kFailed;
    // The stand-in keeps no marks on pieces: the list is empty.
    const int four = 4;
    return gusini(&four, list, ier);
}

int gstmhs(const int* n, const int* element, const int* skin, int* ier) {
    if (int e = host::journal::enter("GSTMHS", key_of({*element, *skin}))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *element, ier) || !host::model::element_arg(*m, *skin, ier))
        return host::kFailed;
    return host::succeed(ier);
}

int gscici(const int* n, const int* curve, const int* skin, int* ier) {
    if (int e = host::journal::enter("GSCICI", key_of({*curve, *skin}))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *curve, ier) || !host::model::element_arg(*m, *skin, ier))
        return host::kFailed;
    return host::succeed(ier);
}

int gssrsk(const int* n, const int* skin, const int* cutting, const int* sides, int* out1, int* out2, int* out3,
           int* ier) {
    *out1 = *out2 = *out3 = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    bool ok = false;
    std::string key = std::to_string(*skin) + " / " + list_key(*cutting, ier, ok);
    if (!ok) return host::kFailed;
    key += " / " + list_key(*sides, ier, ok);
    if (!ok) return host::kFailed;
    if (!is_declared("GSSRSK", key)) {
        std::vector<int> cutters, signs;
        if (!items(*cutting, cutters, ier) || !items(*sides, signs, ier)) return host::kFailed;
        if (relimit_computed(*m, *skin, cutters, signs)) {
            if (int e = host::journal::enter("GSSRSK", key)) return host::fail(ier, e);
            int piece = 0;
            const int code = planar_relimit(*m, *skin, cutters, signs, piece).value_or(host::model::err::kModelBroken);
            if (code) return host::model::refuse(ier, code);
            // The cutting list becomes the pieces: the relimited skin's, none when it is gone.
            int at = 0;
            if (gusemp(cutting, ier) || (piece && host::push_handle(*cutting, piece, ier, &at))) return host::kFailed;
            return host::succeed(ier);
        }
    }
    Played p;
    if (int e = play("GSSRSK", key, *m, p)) return host::fail(ier, e);
    int pieces = 0;
    hand_out(p, {&pieces, out1, out2, out3});
    std::vector<int> v;
    ok = pieces == 0 || items(pieces, v, ier);
    if (ok && gusemp(cutting, ier)) ok = false;
    for (std::size_t k = 0; ok && k < v.size(); ++k) {
        int at = 0;
        ok = !host::push_handle(*cutting, v[k], ier, &at);
    }
    int ignored = 0;
    if (pieces) gusend(&pieces, &ignored);
    if (!ok) {
        for (int* o : {out1, out2, out3})
            if (*o) gusend(o, &ignored), *o = 0;
        return host::kFailed;
    }
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}


int skgamh(const int* n, const int* piece, const int* element, int* flag, int* ier) {
    *flag = 0;
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    return declared_flag("SKGAMH", key_of({*piece, *element}), flag, ier);
}

int sksdsk(const int* element, int* flag, int* ier) { return declared_flag("SKSDSK", key_of({*element}), flag, ier); }

int gssosk(const int* n, const int* skin, const double* thickness, int* result, int* ier) {
    *result = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    char t[32];
    std::snprintf(t, sizeof t, "%g", *thickness);
    if (int e = play("GSSOSK", std::to_string(*skin) + " " + t, *m, p)) return host::fail(ier, e);
    hand_out(p, {});
    *result = !p.made.empty() ? p.made.front() : !p.ints.empty() ? p.ints.front() : 0;
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gbpse1(const int* n, int*, int* stack1, int* stack2, int* stack3, int* ier) {
    *stack1 = *stack2 = *stack3 = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GBPSE1", "", *m, p)) return host::fail(ier, e);
    hand_out(p, {stack1, stack2, stack3});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int sksbpl(const int* skin, const int* face, int* point, double* direction, int* ier) {
    *point = 0;
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("SKSBPL", key_of({*skin, *face}), *m, p)) return host::fail(ier, e);
    hand_out(p, {});
    if (p.code == 0 && (p.made.empty() || p.reals.size() < 3)) {
        for (int e : p.made) host::model::erase_element(*m, e);
        return host::fail(ier, host::post_error(kNotDeclared, {"SKSBPL", "no point and direction"}));
    }
    if (!p.made.empty()) *point = p.made.front();
    for (std::size_t i = 0; i < 3 && i < p.reals.size(); ++i) direction[i] = p.reals[i];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gsoxmb(const int* n, const int* point, const int* skin, int* count, int* stack, int* ier) {
    *count = *stack = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *point, ier)) return host::kFailed;
    if (const auto met = planar_meeting(*m, *point, *skin)) {
        if (int e = host::journal::enter("GSOXMB", key_of({*skin}))) return host::fail(ier, e);
        const int four = 4;
        if (gusini(&four, stack, ier)) return host::kFailed;
        // A failure takes back the points made and the list.
        std::vector<int> made;
        auto abandon = [&](int code) {
            int scratch = 0;
            for (int e : made) host::model::erase_element(*m, e);
            gusend(stack, &scratch);
            *stack = 0;
            return host::model::refuse(ier, code);
        };
        for (const auto& [face, at] : *met) {
            int elem = face, slot = 0;
            if (at) {
                if (const int code = host::model::make_point(*m, at->data(), &elem)) return abandon(code);
                made.push_back(elem);
            }
            if (host::push_handle(*stack, elem, ier, &slot)) return abandon(*ier);
        }
        *count = static_cast<int>(met->size());
        return host::succeed(ier);
    }
    Played p;
    if (int e = play("GSOXMB", key_of({*skin}), *m, p)) return host::fail(ier, e);
    hand_out(p, {stack});
    if (*stack) {
        int size = 0;
        gusinf(stack, &size, count, ier);
    }
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int ytcrvi(const int* skin, int* count, int* base, int*, int* ier) {
    *count = *base = 0;
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("YTCRVI", key_of({*skin}), *m, p, 1)) return host::fail(ier, e);
    hand_out(p, {});
    const int n = p.ints.empty() ? 0 : std::max(0, int(p.ints.front()));
    // The table: n records of five words, those not declared zero.
    const int bytes = host::kernel::kFilletCurveWords * 4;
    if (gusini(&bytes, base, ier)) return host::kFailed;
    for (int r = 0; r < n; ++r) {
        std::int32_t record[host::kernel::kFilletCurveWords] = {};
        for (std::size_t w = 0; w < host::kernel::kFilletCurveWords; ++w) {
            const std::size_t at = 1 + std::size_t(r) * host::kernel::kFilletCurveWords + w;
            if (at < p.ints.size()) record[w] = p.ints[at];
        }
        int position = 0;
        if (guspus(base, record, &position, ier)) {
            int ignored = 0;
            gusend(base, &ignored);
            *base = 0;
            return host::kFailed;
        }
    }
    *count = n;
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gscoed(const int* n, const int* edge, const double* tolerance, int* curve, int* ier) {
    *curve = 0;
    if (!(*tolerance > 0)) return host::model::refuse(ier, host::model::err::kBadValue);
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    return made_skin("GSCOED", key_of({*edge}), curve, ier);
}

int gsfmsk(const int* n, int* skin, const int* piece, int* result, int* list, int* ier) {
    *result = *list = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GSFMSK", key_of({*skin, *piece}), *m, p, 1)) return host::fail(ier, e);
    hand_out(p, {list});
    if (!p.ints.empty()) *skin = p.ints[0];
    if (p.ints.size() > 1) *result = p.ints[1];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int girpth(const int* n, const int* face, int* first, int* second, int* third, int* ier) {
    *first = *second = *third = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GIRPTH", key_of({*face}), *m, p, 3)) return host::fail(ier, e);
    hand_out(p, {});
    if (p.ints.size() >= 3) {
        *first = p.ints[0];
        *second = p.ints[1];
        *third = p.ints[2];
    }
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int girkrs(const int* n, const int* face, int* pieces, int* ier) {
    *pieces = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GIRKRS", key_of({*face}), *m, p)) return host::fail(ier, e);
    hand_out(p, {pieces});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gcwvsf(const int* n, const int* path, const int* piece, int* skin, int* ier) {
    *skin = 0;
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    return made_skin("GCWVSF", key_of({*path, *piece}), skin, ier);
}

int gsopob(const int* n, const int* skin, const int* element, int* crossings, int* ier) {
    *crossings = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    Played p;
    if (int e = play("GSOPOB", key_of({*skin, *element}), *m, p)) return host::fail(ier, e);
    hand_out(p, {crossings});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gsoipp(const int* n, const int* first, const int* second, double* distance, int* point1, int* point2, int* ier) {
    *distance = 0;
    *point1 = *point2 = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string key = key_of({*first, *second});
    if (!is_declared("GSOIPP", key)) {
        // Between two planes the distance is measured: from the second's origin to the first.
        const auto a = plane_form(*m, *first), b = plane_form(*m, *second);
        if (a && b) {
            if (int e = host::journal::enter("GSOIPP", key)) return host::fail(ier, e);
            const Vec n = a->normal();
            const double d = dot(n, sub(b->o, a->o));
            const Vec foot = sub(b->o, scale(n, d));
            if (int e = host::model::make_point(*m, foot.data(), point1)) return host::fail(ier, e);
            if (int e = host::model::make_point(*m, b->o.data(), point2)) {
                host::model::erase_element(*m, *point1);
                *point1 = 0;
                return host::fail(ier, e);
            }
            // Planes that cross are 0 apart.
            *distance = norm(cross(n, b->normal())) > 1e-12 ? 0.0 : std::abs(d);
            return host::succeed(ier);
        }
    }
    Played p;
    if (int e = play("GSOIPP", key, *m, p)) return host::fail(ier, e);
    hand_out(p, {});
    if (p.code == 0 && p.made.size() < 2) {
        for (int e : p.made) host::model::erase_element(*m, e);
        return host::fail(ier, host::post_error(kNotDeclared, {"GSOIPP", "no two points"}));
    }
    if (p.made.size() >= 2) {
        *point1 = p.made[0];
        *point2 = p.made[1];
    }
    if (!p.reals.empty()) *distance = p.reals[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gseimp(const int* n, const int* curve, const int* segment, const double* parameter, const int* mode, int* point,
           double* work, int* ier) {
    *point = 0;
    work[0] = 0;
    char at[32];
    std::snprintf(at, sizeof at, "%d %g", *segment, *parameter);
    if (int e = host::journal::enter("GSEIMP", at)) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    // A line, circle or curve of known form is evaluated; other elements take the declared point.
    if (const auto form = curve_form(*m, *curve)) {
        if (*segment < 1 || *segment > form->segments() || !std::isfinite(*parameter))
            return host::model::refuse(ier, host::model::err::kBadValue, {}, {*segment});
        const Vec xyz = form->point(*segment, *parameter);
        if (int e = host::model::make_point(*m, xyz.data(), point)) return host::fail(ier, e);
        return host::succeed(ier);
    }
    Played p;
    if (int e = play("GSEIMP", key_of({*curve, *segment, *mode}), *m, p)) return host::fail(ier, e);
    hand_out(p, {});
    if (!p.made.empty()) *point = p.made.front();
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"
