// The skin mesher, mesh point objects and the fitting services (see skin_mesh.h).
#include "host/kernel/skin_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "host/drafting/record_tables.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/patch_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace {

using host::model::Model;
using host::model::Word;

// A node set into a new table of reals from its reference; the descriptor stays zeros for none.
bool mesh_node_table(const void* ref, const double* coords, int count, int* desc, int* ier) {
    // Zeroing first means that an empty set and a failed allocation both leave handle 0, which
    // ysymsh tests before it frees a table.
    std::fill(desc, desc + 5, 0);
    if (count == 0) return true;
    const int kind = 3, reals = 3 * count;
    int handle = 0, index = 0;
    // The index that altes gives counts reals from ref, so the nodes can be reached only with the
    // same reference that the caller passed in.
    if (altes(ref, &kind, &reals, &index, &handle, ier)) return false;
    std::memcpy(host::table_at<double>(ref, index, sizeof(double)), coords, sizeof(double) * std::size_t(reals));
    desc[0] = handle;
    desc[1] = index;
    // Counts nodes, not reals: 4 nodes take 12 reals and store 4 here. Entries 2 and 4 keep their
    // zeros.
    desc[3] = count;
    return true;
}

// The patches of a record, each with its pole count; false when it is damaged.
bool record_patch_poles(const void* rec, std::vector<std::size_t>& places, std::vector<std::size_t>& poles) {
    const auto* r = static_cast<const Word*>(rec);
    int nu = 0, nv = 0;
    // The length comes from the record itself, so it is bounded before record_counts and
    // patch_place use it to keep their reads inside the record.
    const std::int64_t len = host::model::get32(r[1], 0);
    if (len < 4 || len > (std::int64_t{1} << 26) || !host::kernel::record_counts(r, std::size_t(len), nu, nv)) return false;
    for (int iv = 1; iv <= nv; ++iv)
        for (int iu = 1; iu <= nu; ++iu) {
            // patch_place gives a position counted from 1, with 0 for no patch, hence the at - 1
            // wherever the record is indexed. Patches are listed with iu running fastest.
            const std::size_t at = host::kernel::patch_place(r, std::size_t(len), iu, iv);
            if (!at) return false;
            places.push_back(at);
            // The two 16-bit fields of the patch's head word are the poles per row and the number
            // of rows, so 4 by 4 gives 16 poles.
            poles.push_back(std::size_t(host::model::get16(r[at - 1], 2)) * std::size_t(host::model::get16(r[at - 1], 4)));
        }
    return true;
}

using Vec3 = std::array<double, 3>;

// The computed mesh of a skin (see skin_mesh.h): the boundary nodes' and the internal nodes'
// coordinates. False with the host error posted.
bool computed_mesh(Model& m, int skin, double limit, std::vector<double>& boundary, std::vector<double>& internal,
                   int* ier) {
    std::vector<host::model::SkinFace> faces;
    if (!host::model::skin_faces(m, skin, faces) || faces.empty()) {
        host::model::refuse(ier, host::model::err::kWrongKind, {}, {skin, 0});
        return false;
    }
    struct FaceGrid {
        int nu = 0, nv = 0;
        std::vector<host::kernel::Patch> patches;
    };
    // The patches of every face are kept from this first pass, because the node total must be
    // known before the second pass makes a node.
    std::vector<FaceGrid> grids(faces.size());
    double total = 0;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        int basis = 0;
        std::vector<int> curves;
        if (!host::model::face_parts(m, faces[f].face, basis, curves)) {
            host::model::refuse(ier, host::model::err::kWrongKind, {}, {faces[f].face, 0});
            return false;
        }
        if (!host::kernel::surface_patches(m, basis, grids[f].nu, grids[f].nv, grids[f].patches, ier)) return false;
        // At least 2 samples in each direction puts a node at both ends of the patch and keeps the
        // divisors a - 1 and b - 1 below from being zero. The sum is a double, so large sample
        // counts cannot overflow it. It counts nodes before coincident ones are merged: two 3 by 3
        // patches sharing a side add 18, although 15 nodes remain.
        for (const host::kernel::Patch& p : grids[f].patches)
            total += double(std::max(p.samples_u, 2)) * double(std::max(p.samples_v, 2));
    }
    // Counted before anything is made: the patches' sample counts could ask for far more.
    if (total > limit) {
        host::model::refuse(ier, host::kernel::kNotComputed, {"YSYMSH", "a mesh of more nodes than its limit"});
        return false;
    }
    // The floor keeps the divisions by tol in node_of defined when the model's tolerance is zero.
    const double tol = std::max(m.gr(host::model::ges::kTolerances + 1), 1e-12);
    // Nodes by cells of the tolerance's size: a node within the tolerance of p lies in p's cell
    // or in one next to it.
    std::map<std::array<long long, 3>, std::vector<int>> by_cell;
    std::vector<Vec3> nodes;
    // Returns the index of a node already within the tolerance of p, or adds p as a new one. A
    // merged point takes the stored node's coordinates and nothing is averaged, so the result
    // depends on the order of visits: with points at 0, 0.8 and 1.6 tolerances along a line, the
    // second joins the first and the third becomes a new node.
    auto node_of = [&](const Vec3& p) {
        // Rounding can part close points, which is why the neighbouring cells are searched too:
        // with a tolerance of 0.01, x = 0.014 falls in cell 1 and x = 0.016 in cell 2, though they
        // are only 0.002 apart.
        const std::array<long long, 3> cell{std::llround(p[0] / tol), std::llround(p[1] / tol), std::llround(p[2] / tol)};
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = by_cell.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
                    if (it == by_cell.end()) continue;
                    for (const int n : it->second) {
                        const Vec3& q = nodes[std::size_t(n)];
                        const double d0 = q[0] - p[0], d1 = q[1] - p[1], d2 = q[2] - p[2];
                        // Squared lengths are compared, which spares a root; a distance equal to
                        // the tolerance still merges.
                        if (d0 * d0 + d1 * d1 + d2 * d2 <= tol * tol) return n;
                    }
                }
        // The size before the push is the new node's index, so this must come before nodes grows.
        by_cell[cell].push_back(int(nodes.size()));
        nodes.push_back(p);
        return int(nodes.size()) - 1;
    };
    // The edges of each face's grid on the border of its domain, with the number of faces they
    // lie on.
    std::map<std::pair<int, int>, int> border;
    for (const FaceGrid& g : grids) {
        // Collects the face's border edges once each, however often they are met, so that border
        // counts faces and not visits. The seam of a closed surface, met at both ends of its
        // domain, therefore still counts as one face.
        std::map<std::pair<int, int>, int> own;
        for (int iv = 1; iv <= g.nv; ++iv)
            for (int iu = 1; iu <= g.nu; ++iu) {
                // Patches are stored row by row: with nu = 3, the patch iu = 2, iv = 2 is at index
                // 1 * 3 + 1 = 4.
                const host::kernel::Patch& p = g.patches[std::size_t(iv - 1) * std::size_t(g.nu) + std::size_t(iu - 1)];
                const int a = std::max(p.samples_u, 2), b = std::max(p.samples_v, 2);
                // Node indices of this patch's grid, row by row. Neighbouring patches and faces
                // get the same indices along a common side because node_of merges their points.
                std::vector<int> id(std::size_t(a) * std::size_t(b));
                for (int j = 0; j < b; ++j)
                    for (int i = 0; i < a; ++i)
                        id[std::size_t(j) * std::size_t(a) + std::size_t(i)] =
                            node_of(host::kernel::patch_point(p, double(i) / (a - 1), double(j) / (b - 1)));
                // The smaller index goes first, so two faces that run along a shared side in
                // opposite directions produce the same key. An edge whose ends merged into one
                // node, as where a side collapses to a point, is dropped.
                auto edge = [&](int n1, int n2) {
                    if (n1 != n2) own[{std::min(n1, n2), std::max(n1, n2)}] = 1;
                };
                const auto at = [&](int i, int j) { return id[std::size_t(j) * std::size_t(a) + std::size_t(i)]; };
                // Only patches in the first or last row or column of the face add edges, and only
                // on their outer side; sides between two patches of one face are not border. An
                // edge of two faces matches only where both sample the shared side at the same
                // points.
                for (int i = 0; i + 1 < a; ++i) {
                    if (iv == 1) edge(at(i, 0), at(i + 1, 0));
                    if (iv == g.nv) edge(at(i, b - 1), at(i + 1, b - 1));
                }
                for (int j = 0; j + 1 < b; ++j) {
                    if (iu == 1) edge(at(0, j), at(0, j + 1));
                    if (iu == g.nu) edge(at(a - 1, j), at(a - 1, j + 1));
                }
            }
        // Each face adds one per edge, so a count of 1 marks an edge that no other face has.
        for (const auto& e : own) ++border[e.first];
    }
    std::vector<char> on_boundary(nodes.size(), 0);
    // One unshared edge is enough to make both its end nodes boundary nodes, even if their other
    // edges are shared.
    for (const auto& [e, n] : border)
        if (n == 1) on_boundary[std::size_t(e.first)] = on_boundary[std::size_t(e.second)] = 1;
    boundary.clear();
    internal.clear();
    // Both lists keep the order in which the nodes were first met, three reals to a node.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        (on_boundary[i] ? boundary : internal).insert((on_boundary[i] ? boundary : internal).end(), nodes[i].begin(),
                                                      nodes[i].end());
    return true;
}

// Gaussian elimination with partial pivoting of a dense n x n system with three right-hand
// sides (one per coordinate, n x 3 row by row); false when it is singular.
bool solve_dense(std::vector<double>& a, std::vector<double>& rhs, std::size_t n) {
    // The pivots are judged against the largest diagonal entry of the matrix as given, so the
    // singularity test does not depend on the overall size of the weights. Both a and rhs are
    // overwritten, and the solution ends up in rhs.
    double scale = 0;
    for (std::size_t i = 0; i < n; ++i) scale = std::max(scale, std::fabs(a[i * n + i]));
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c])) pivot = r;
        // Written as a negated comparison so that a NaN pivot is refused as well; an all-zero
        // matrix fails too, since 0 > 0 is false.
        if (!(std::fabs(a[pivot * n + c]) > 1e-14 * scale)) return false;
        if (pivot != c) {
            for (std::size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[pivot * n + k]);
            for (std::size_t k = 0; k < 3; ++k) std::swap(rhs[c * 3 + k], rhs[pivot * 3 + k]);
        }
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            if (f == 0.0) continue;
            // Starting at column c is enough, because the entries to the left in both rows have
            // already been eliminated.
            for (std::size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
            for (std::size_t k = 0; k < 3; ++k) rhs[r * 3 + k] -= f * rhs[c * 3 + k];
        }
    }
    // Back substitution from the last row up. The decrement inside the test lets the unsigned
    // index reach row 0 and stop without wrapping.
    for (std::size_t c = n; c-- > 0;) {
        for (std::size_t k = 0; k < 3; ++k) {
            double v = rhs[c * 3 + k];
            for (std::size_t j = c + 1; j < n; ++j) v -= a[c * n + j] * rhs[j * 3 + k];
            rhs[c * 3 + k] = v / a[c * n + c];
        }
    }
    return true;
}

// The most poles the computed fit solves for at once (its system is dense).
constexpr std::size_t kMaxFitPoles = 400;

// The computed fit (see skin_mesh.h): the new poles of the one patch of the record, in record
// order (all x, then all y, then all z). False with the host error posted.
bool computed_fit(const void* record, const int* projections, const double* weights, std::vector<double>& out,
                  int* ier) {
    std::vector<std::size_t> places, counts;
    if (!record_patch_poles(record, places, counts)) {
        host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
        return false;
    }
    // The patch numbers in the projections are not read by the fit, so every foot is taken to lie
    // on the record's one patch.
    if (places.size() != 1) {
        host::model::refuse(ier, host::kernel::kNotComputed, {"YFFDSE", "the fit of a reference of several patches"});
        return false;
    }
    const auto* r = static_cast<const Word*>(record);
    const Word& head = r[places[0] - 1];
    const int per_row = host::model::get16(head, 2), rows = host::model::get16(head, 4);
    const std::size_t n = counts[0];
    // The matrices a and reg each hold n * n doubles, which at 400 poles is 160,000 entries
    // apiece, and elimination time grows with the cube of n.
    if (n > kMaxFitPoles) {
        host::model::refuse(ier, host::kernel::kNotComputed, {"YFFDSE", "the fit of a patch of more than 400 poles"});
        return false;
    }
    // Index from 0 of the first pole word: the place counts from 1, and the head words come before
    // the poles.
    const std::size_t first = places[0] - 1 + host::kernel::kPatchHeadWords;
    std::vector<double> ref(3 * n);
    // Turns the record's order into one row per pole. With n = 4, the y of pole 1 is read from
    // first + 5 and stored at ref[4].
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 3; ++k) ref[3 * i + k] = host::model::get_real(r[first + k * n + i]);

    std::vector<double> a(n * n, 0.0), rhs(3 * n, 0.0);
    // The deformation's terms: R (d - d') for neighbouring poles, and second differences.
    std::vector<double> reg(n * n, 0.0);
    // Adds the square of a weighted sum of poles, times w, to the quadratic form. The terms {1,
    // -1} add w to both diagonal entries and -w to the two entries that couple the poles; in {1,
    // -2, 1} the middle pole's diagonal entry gains 4w.
    auto add_term = [&](double w, std::initializer_list<std::pair<std::size_t, double>> terms) {
        for (const auto& [i, ci] : terms)
            for (const auto& [j, cj] : terms) reg[i * n + j] += w * ci * cj;
    };
    const auto pole = [per_row](int i, int j) { return std::size_t(j) * std::size_t(per_row) + std::size_t(i); };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < per_row; ++i) {
            // The bounds drop terms that would reach past the patch, so a direction with one pole
            // has no stretching term and one with two poles has no bending term.
            if (i + 1 < per_row) add_term(weights[0], {{pole(i, j), 1.0}, {pole(i + 1, j), -1.0}});
            if (j + 1 < rows) add_term(weights[0], {{pole(i, j), 1.0}, {pole(i, j + 1), -1.0}});
            if (i + 2 < per_row) add_term(weights[1], {{pole(i, j), 1.0}, {pole(i + 1, j), -2.0}, {pole(i + 2, j), 1.0}});
            if (j + 2 < rows) add_term(weights[1], {{pole(i, j), 1.0}, {pole(i, j + 1), -2.0}, {pole(i, j + 2), 1.0}});
        }
    // The penalty acts on the displacement from the reference, reg * (x - ref). Moving reg * ref
    // to the right-hand side lets the system be solved for the new poles x directly.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            a[i * n + j] = reg[i * n + j];
            for (std::size_t k = 0; k < 3; ++k) rhs[3 * i + k] += reg[i * n + j] * ref[3 * j + k];
        }
    // Handle 0 means that there is no projection table, and then entry 3 is not used.
    const int count = projections[0] ? projections[3] : 0;
    std::vector<double> bu, bv, basis(n);
    for (int p = 0; p < count; ++p) {
        // The index steps by whole FitProjection records, not by reals.
        const auto& q = *host::kernel::dynar_at<host::kernel::FitProjection>(projections[1] + p);
        // The degree is one less than the pole count, so 4 poles in a row use the cubic Bernstein
        // values at the foot's first parameter.
        host::kernel::bernstein_values(per_row - 1, q.params[0], bu);
        host::kernel::bernstein_values(rows - 1, q.params[1], bv);
        // The product of the two sets is each pole's share in the patch point at this foot, placed
        // by pole() so that it lines up with reg and ref.
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < per_row; ++i) basis[pole(i, j)] = bu[std::size_t(i)] * bv[std::size_t(j)];
        // Adds the point's squared distance to the normal equations, with weight 1 for each point.
        // A foot at parameters (0, 0) involves pole 0 alone: it adds 1 to a[0] and the point
        // itself to the first row of rhs.
        for (std::size_t i = 0; i < n; ++i) {
            if (basis[i] == 0.0) continue;
            for (std::size_t j = 0; j < n; ++j) a[i * n + j] += basis[i] * basis[j];
            for (std::size_t k = 0; k < 3; ++k) rhs[3 * i + k] += basis[i] * q.point[k];
        }
    }
    // Moving all poles by the same amount costs nothing in either penalty, so the weights alone
    // cannot fix the patch's position. Without projected points the system is therefore singular
    // and the fit is refused.
    if (!solve_dense(a, rhs, n)) {
        host::model::refuse(ier, host::kernel::kNotComputed, {"YFFDSE", "a fit that its points and weights leave open"});
        return false;
    }
    // Back to record order, the layout that yfosap splits into blocks.
    out.assign(3 * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 3; ++k) out[k * n + i] = rhs[3 * i + k];
    return true;
}

}  // namespace

extern "C" {

int ugsini(const int* value, int* ier) {
    // A nonzero result of enter, such as an injected fault, is reported as this call's error. The
    // services below follow the same pattern.
    if (int e = host::journal::enter("UGSINI", host::kernel::key_of({*value}))) return host::fail(ier, e);
    return host::succeed(ier);
}

int ysyoca(int* ier) {
    if (int e = host::journal::enter("YSYOCA")) return host::fail(ier, e);
    return host::succeed(ier);
}

int lectp0(const int* ref, int* value, int* ier) {
    *value = 0;
    if (int e = host::journal::enter("LECTP0", host::kernel::key_of({*ref}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // element_arg is given ier and reports a bad reference itself, so only the failed result is
    // returned here; the value stays 0.
    const Word* r = host::model::element_arg(*m, *ref, ier);
    if (!r) return host::kFailed;
    *value = host::model::header(r).form;
    return host::succeed(ier);
}

int ysymsh(const int* skin, const int* mode, const int*, const double* sag, const double* limit, const void* internal_ref,
           int* internal, const void* boundary_ref, int* boundary, double* x1, double* y1, double* x2, double* y2,
           double* y3, double* y4, int* ier) {
    // All outputs are cleared before anything can fail, so a caller that gets an error finds
    // handle 0 and has no table to free.
    std::fill(internal, internal + 5, 0);
    std::fill(boundary, boundary + 5, 0);
    *x1 = *y1 = *x2 = *y2 = *y3 = *y4 = 0.0;
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    const std::string key = host::kernel::key_of({*skin, *mode});
    std::vector<double> b_nodes, i_nodes;
    // These stand unless a declared answer brings its own values. The sag has no part in the
    // computed grid and is simply handed back, while the limit bounds the node total.
    double x = *sag, y = *limit;
    if (host::kernel::is_declared("YSYMSH", key)) {
        host::kernel::Played p;
        if (int e = host::kernel::play("YSYMSH", key, *m, p, 2)) return host::fail(ier, e);
        if (p.code) return host::fail(ier, p.code);
        const int nb = p.ints[0], ni = p.ints[1];
        // The counts are tested for negative values before the cast to an unsigned type, and the
        // length must match exactly, since the slices below rely on it. With 4 boundary nodes and
        // 1 internal node, 2 + 3 * 5 = 17 reals are needed.
        if (nb < 0 || ni < 0 || p.reals.size() != 2 + 3 * (std::size_t(nb) + std::size_t(ni)))
            return host::model::refuse(ier, host::kernel::kNotDeclared, {"YSYMSH", "node counts"});
        const auto b_end = p.reals.begin() + 2 + 3 * std::ptrdiff_t(nb);
        b_nodes.assign(p.reals.begin() + 2, b_end);
        i_nodes.assign(b_end, p.reals.end());
        x = p.reals[0], y = p.reals[1];
    } else {
        if (int e = host::journal::enter("YSYMSH", key)) return host::fail(ier, e);
        if (!computed_mesh(*m, *skin, *limit, b_nodes, i_nodes, ier)) return host::kFailed;
    }
    if (!mesh_node_table(boundary_ref, b_nodes.data(), int(b_nodes.size() / 3), boundary, ier)) return host::kFailed;
    // Both sets are delivered or neither: if the second table fails, the first is deleted and its
    // descriptor cleared. The deletion reports into a local code, so ier keeps the error that
    // caused the failure.
    if (!mesh_node_table(internal_ref, i_nodes.data(), int(i_nodes.size() / 3), internal, ier)) {
        int e = 0;
        if (boundary[0]) detes(&boundary[0], &e);
        std::fill(boundary, boundary + 5, 0);
        return host::kFailed;
    }
    *x1 = *x2 = x;
    *y1 = *y2 = *y3 = *y4 = y;
    return host::succeed(ier);
}

int ypxbme(const int*, const int*, const double* x, const double* y, const double* z, const int*, const double*,
           const int*, const double*, const int*, const double*, int* identifier, int* ier) {
    // The second word of the identifier stays 0; the first is filled in once the element exists.
    identifier[0] = identifier[1] = 0;
    if (int e = host::journal::enter("YPXBME")) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    const Word b[3] = {host::model::real_word(*x), host::model::real_word(*y), host::model::real_word(*z)};
    int elem = 0;
    if (int code = host::model::add_element(*m, host::kernel::kMeshPoint, 1, b, &elem)) return host::model::refuse(ier, code);
    identifier[0] = elem;
    return host::succeed(ier);
}

int ypudel(const int* identifier, const int*, int* work, int* ier) {
    *work = 0;
    if (int e = host::journal::enter("YPUDEL", host::kernel::key_of({identifier[0]}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    // Without a model the kind test must not run, as it dereferences m. It also stops the call
    // from erasing an element that is not a mesh point.
    if (!m || !host::model::kind_arg(*m, identifier[0], host::kernel::kMeshPoint, 0, ier)) return host::kFailed;
    if (int code = host::model::erase_element(*m, identifier[0])) return host::model::refuse(ier, code);
    return host::succeed(ier);
}

int ypuade(const int* identifier, const int* mode, int* position, int* ier) {
    *position = 0;
    if (int e = host::journal::enter("YPUADE", host::kernel::key_of({identifier[0], *mode}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m || !host::model::kind_arg(*m, identifier[0], host::kernel::kMeshPoint, 0, ier)) return host::kFailed;
    int size = 0, code = kDataBlock;
    // adres1 signals success by a nonzero result, the reverse of altes and the yut calls here. A
    // data block of fewer than three words could not hold the coordinates.
    if (!adres1(&identifier[0], &code, position, &size) || size < 3)
        return host::model::refuse(ier, host::model::err::kNoSuchElement, {}, {identifier[0]});
    return host::succeed(ier);
}

int csthea(const int* elem, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("CSTHEA", host::kernel::key_of({*elem}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    // A point element holds one point, so the count is 1 whenever the kind test passes.
    if (!m || !host::model::kind_arg(*m, *elem, host::model::kind::kPoint, 0, ier)) return host::kFailed;
    *count = 1;
    return host::succeed(ier);
}

int cstnum(const int* elem, const int* k, double* point, int* ier) {
    if (int e = host::journal::enter("CSTNUM", host::kernel::key_of({*elem, *k}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    const Word* r = m ? host::model::kind_arg(*m, *elem, host::model::kind::kPoint, 0, ier) : nullptr;
    if (!r) return host::kFailed;
    // csthea reports one point, so 1 is the only valid k. On any failure the caller's point is
    // left as it was, not cleared.
    if (*k != 1 || host::model::block(r).size() < 3) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*k});
    for (std::size_t i = 0; i < 3; ++i) point[i] = host::model::get_real(host::model::block(r)[i]);
    return host::succeed(ier);
}

int yfirac(const void*, const int* control, const double*, int* node, int* ier) {
    *node = 0;
    // Keyed by the continuity code and the node count, which the caller's control array carries.
    if (int e = host::journal::enter("YFIRAC", host::kernel::key_of({control[4], control[5]}))) return host::fail(ier, e);
    const int size = 8, one = 1;
    // The result and error code of yutini are passed on as this call's own.
    return yutini(&size, &one, node, ier);
}

int yfdrac(const int* node, int* ier) {
    // The node is freed before a fault injected here is reported, so that a failed deletion leaves
    // no table behind.
    int freed = 0;
    // Node 0 means nothing to free. A failed deletion is reported at once and the journal is not
    // entered.
    if (*node != 0 && yutend(node, &freed)) return host::fail(ier, freed);
    if (int e = host::journal::enter("YFDRAC")) return host::fail(ier, e);
    return host::succeed(ier);
}

int yfdqcl(const int* node, int* ier) {
    // Here the journal comes before the deletion, the other way round from yfdrac, so after an
    // injected fault the node still exists.
    if (int e = host::journal::enter("YFDQCL")) return host::fail(ier, e);
    if (*node == 0) return host::succeed(ier);
    return yutend(node, ier);
}

int yfctdc(const void*, const int* projections, const double*, int* value, const int*, int* ier) {
    // The value is written only after this check; an injected fault leaves it untouched.
    if (int e = host::journal::enter("YFCTDC")) return host::fail(ier, e);
    *value = projections[0] ? projections[3] : 0;
    return host::succeed(ier);
}

int yffdse(const double* weights, const int* surface_node, const void* record, const int* projections, const double*,
           const int*, int* ier) {
    if (int e = host::journal::enter("YFFDSE")) return host::fail(ier, e);
    // The assembly's own node, which yfdqcl frees, goes to element 1 of the surface node; unless
    // the poles are declared it holds the computed ones, in record order.
    const int size = 8, one = 1;
    int node = 0;
    // Tests the same declaration as yfosap, so the two take matching branches: yfosap reads poles
    // from this node only when none are declared.
    if (!host::kernel::is_declared("YFOSAP", "")) {
        std::vector<double> poles;
        if (!computed_fit(record, projections, weights, poles, ier)) return host::kFailed;
        // Counts reals, three to a pole, so a patch of 16 poles needs a node of 48 entries.
        const int count = int(poles.size());
        int base = 0;
        if (yutgen(&size, &count, &node, &base, ier)) return host::kFailed;
        std::copy(poles.begin(), poles.end(), host::kernel::dynar_at<double>(base));
    } else if (yutini(&size, &one, &node, ier)) {
        return host::kFailed;
    }
    // Once written, the node is reached through the surface node. If the write fails nobody else
    // holds it, so it is freed here, with a separate code that keeps yutwri's error in ier.
    if (yutwri(surface_node, &one, &node, ier)) {
        int e = 0;
        yutend(&node, &e);
        return host::kFailed;
    }
    return host::succeed(ier);
}

int yfntbc(int* ier) {
    if (int e = host::journal::enter("YFNTBC")) return host::fail(ier, e);
    return host::succeed(ier);
}

int yfosap(const int* surface_node, const void* adjusted, const int*, const double*, YfCallback callback,
           double* poles, int* ier) {
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    // Kept for later, because a wrong pole count is reported with a different code for a declared
    // answer than for a computed one.
    const bool declared = host::kernel::is_declared("YFOSAP", "");
    if (declared) {
        if (int e = host::kernel::play("YFOSAP", "", *m, p)) return host::fail(ier, e);
        if (p.code) return host::fail(ier, p.code);
    } else {
        // The poles that the assembly computed, in its node.
        if (int e = host::journal::enter("YFOSAP")) return host::fail(ier, e);
        const int one = 1;
        int node = 0, count = 0, base = 0;
        // Each call needs the result of the one before: element 1 gives the node that yffdse
        // stored, and the node gives its count and then the index of its first real.
        if (yutrea(surface_node, &one, &node, ier) || yutinf(&node, &count, ier) || yuttab(&node, &base, ier))
            return host::kFailed;
        const double* v = host::kernel::dynar_at<double>(base);
        // Copied, so that both branches continue with p.reals and the table is not read again
        // after the callback has run.
        p.reals.assign(v, v + count);
    }
    // The callback is optional. A nonzero result stops the call before any pole is written, and
    // ier is left as the callback set it.
    if (callback && callback(ier)) return host::kFailed;
    // With no new poles the caller's array stays as it is.
    if (p.reals.empty()) return host::succeed(ier);
    std::vector<std::size_t> places, counts;
    if (!record_patch_poles(adjusted, places, counts))
        return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    std::size_t total = 0;
    for (std::size_t c : counts) total += 3 * c;
    // The total must match the record exactly before the copy starts, as the loop below takes its
    // lengths from the record and not from the answer.
    if (p.reals.size() != total)
        return host::model::refuse(ier, declared ? host::kernel::kNotDeclared : host::kernel::kNotComputed,
                                   {"YFOSAP", "pole count"});
    // Blocks of m poles and a spare slot, per patch and coordinate.
    std::size_t s = 0, from = 0;
    // The source has no gaps but the output does. For a patch of 4 poles, x goes to slots 0 to 3,
    // y to 5 to 8 and z to 10 to 13, and the next patch starts at 15. The spare slots are not
    // written, yet the caller's array must have room for them.
    for (std::size_t c : counts)
        for (int k = 0; k < 3; ++k) {
            std::copy_n(p.reals.begin() + std::ptrdiff_t(from), c, poles + s);
            from += c;
            s += c + 1;
        }
    return host::succeed(ier);
}

int yfmsud(const int*, const void*, const double* poles, const int*, void* record) {
    // No code word: an injected failure is the failed result alone.
    if (host::journal::enter("YFMSUD")) return host::kFailed;
    std::vector<std::size_t> places, counts;
    // The patch layout is read from the record that is about to be changed; the loop below writes
    // only pole words, so heads and counts stay valid.
    if (!record_patch_poles(record, places, counts)) return host::kFailed;
    auto* r = static_cast<Word*>(record);
    std::size_t s = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::size_t first = places[i] - 1 + host::kernel::kPatchHeadWords;
        for (std::size_t k = 0; k < 3; ++k) {
            // Undoes the spacing made by yfosap: with 4 poles, the first y comes from poles[5] and
            // goes to word first + 4, and the spare slot is skipped by the extra 1 in the step of
            // s.
            for (std::size_t j = 0; j < counts[i]; ++j) r[first + k * counts[i] + j] = host::model::real_word(poles[s + j]);
            s += counts[i] + 1;
        }
    }
    return host::kOk;
}

}  // extern "C"
