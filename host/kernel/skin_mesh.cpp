// The skin mesher, mesh point objects and the fitting services (see skin_mesh.h).
#include "host/kernel/skin_mesh.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/drafting/record_tables.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/patch_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/layout.h"
#include "host/model/routines.h"

namespace {

using host::model::Model;
using host::model::Word;

// A node set into a new table of reals from its reference; the descriptor stays zeros for none.
bool mesh_node_table(const void* ref, const double* coords, int count, int* desc, int* ier) {
    std::fill(desc, desc + 5, 0);
    if (count == 0) return true;
    const int kind = 3, reals = 3 * count;
    int handle = 0, index = 0;
    if (altes(ref, &kind, &reals, &index, &handle, ier)) return false;
    std::memcpy(host::table_at<double>(ref, index, sizeof(double)), coords, sizeof(double) * std::size_t(reals));
    desc[0] = handle;
    desc[1] = index;
    desc[3] = count;
    return true;
}

// The patches of a record, each with its pole count; false when it is damaged.
bool record_patch_poles(const void* rec, std::vector<std::size_t>& places, std::vector<std::size_t>& poles) {
    const auto* r = static_cast<const Word*>(rec);
    int nu = 0, nv = 0;
    const std::int64_t len = host::model::get32(r[1], 0);
    if (len < 4 || len > (std::int64_t{1} << 26) || !host::kernel::record_counts(r, std::size_t(len), nu, nv)) return false;
    for (int iv = 1; iv <= nv; ++iv)
        for (int iu = 1; iu <= nu; ++iu) {
            const std::size_t at = host::kernel::patch_place(r, std::size_t(len), iu, iv);
            if (!at) return false;
            places.push_back(at);
            poles.push_back(std::size_t(host::model::get16(r[at - 1], 2)) * std::size_t(host::model::get16(r[at - 1], 4)));
        }
    return true;
}

}  // namespace

extern "C" {

int ugsini(const int* value, int* ier) {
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
    const Word* r = host::model::element_arg(*m, *ref, ier);
    if (!r) return host::kFailed;
    *value = host::model::header(r).form;
    return host::succeed(ier);
}

int ysymsh(const int* skin, const int* mode, const int*, const double*, const double*, const void* internal_ref,
           int* internal, const void* boundary_ref, int* boundary, double* x1, double* y1, double* x2, double* y2,
           double* y3, double* y4, int* ier) {
    std::fill(internal, internal + 5, 0);
    std::fill(boundary, boundary + 5, 0);
    *x1 = *y1 = *x2 = *y2 = *y3 = *y4 = 0.0;
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("YSYMSH", host::kernel::key_of({*skin, *mode}), *m, p, 2)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    const int nb = p.ints[0], ni = p.ints[1];
    if (nb < 0 || ni < 0 || p.reals.size() != 2 + 3 * (std::size_t(nb) + std::size_t(ni)))
        return host::model::refuse(ier, host::kernel::kNotDeclared, {"YSYMSH", "node counts"});
    if (!mesh_node_table(boundary_ref, p.reals.data() + 2, nb, boundary, ier)) return host::kFailed;
    if (!mesh_node_table(internal_ref, p.reals.data() + 2 + 3 * std::size_t(nb), ni, internal, ier)) {
        int e = 0;
        if (boundary[0]) detes(&boundary[0], &e);
        std::fill(boundary, boundary + 5, 0);
        return host::kFailed;
    }
    *x1 = *x2 = p.reals[0];
    *y1 = *y2 = *y3 = *y4 = p.reals[1];
    return host::succeed(ier);
}

int ypxbme(const int*, const int*, const double* x, const double* y, const double* z, const int*, const double*,
           const int*, const double*, const int*, const double*, int* identifier, int* ier) {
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
    if (!adres1(&identifier[0], &code, position, &size) || size < 3)
        return host::model::refuse(ier, host::model::err::kNoSuchElement, {}, {identifier[0]});
    return host::succeed(ier);
}

int csthea(const int* elem, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("CSTHEA", host::kernel::key_of({*elem}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m || !host::model::kind_arg(*m, *elem, host::model::kind::kPoint, 0, ier)) return host::kFailed;
    *count = 1;
    return host::succeed(ier);
}

int cstnum(const int* elem, const int* k, double* point, int* ier) {
    if (int e = host::journal::enter("CSTNUM", host::kernel::key_of({*elem, *k}))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    const Word* r = m ? host::model::kind_arg(*m, *elem, host::model::kind::kPoint, 0, ier) : nullptr;
    if (!r) return host::kFailed;
    if (*k != 1 || host::model::block(r).size() < 3) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*k});
    for (std::size_t i = 0; i < 3; ++i) point[i] = host::model::get_real(host::model::block(r)[i]);
    return host::succeed(ier);
}

int yfirac(const void*, const int* control, const double*, int* node, int* ier) {
    *node = 0;
    // Keyed by the continuity code and the node count, which the caller's control array carries.
    if (int e = host::journal::enter("YFIRAC", host::kernel::key_of({control[4], control[5]}))) return host::fail(ier, e);
    const int size = 8, one = 1;
    return yutini(&size, &one, node, ier);
}

int yfdrac(const int* node, int* ier) {
    // The node is freed before a fault injected here is reported, so that a failed deletion leaves
    // no table behind.
    int freed = 0;
    if (*node != 0 && yutend(node, &freed)) return host::fail(ier, freed);
    if (int e = host::journal::enter("YFDRAC")) return host::fail(ier, e);
    return host::succeed(ier);
}

int yfdqcl(const int* node, int* ier) {
    if (int e = host::journal::enter("YFDQCL")) return host::fail(ier, e);
    if (*node == 0) return host::succeed(ier);
    return yutend(node, ier);
}

int yfctdc(const void*, const int* projections, const double*, int* value, const int*, int* ier) {
    if (int e = host::journal::enter("YFCTDC")) return host::fail(ier, e);
    *value = projections[0] ? projections[3] : 0;
    return host::succeed(ier);
}

int yffdse(const double*, const int* surface_node, const void*, const int*, const double*, const int*, int* ier) {
    if (int e = host::journal::enter("YFFDSE")) return host::fail(ier, e);
    // The assembly's own node, which yfdqcl frees, goes to element 1 of the surface node.
    const int size = 8, one = 1;
    int node = 0;
    if (yutini(&size, &one, &node, ier)) return host::kFailed;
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

int yfosap(const int*, const void* adjusted, const int*, const double*, YfCallback callback, double* poles,
           int* ier) {
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("YFOSAP", "", *m, p)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    if (callback && callback(ier)) return host::kFailed;
    if (p.reals.empty()) return host::succeed(ier);
    std::vector<std::size_t> places, counts;
    if (!record_patch_poles(adjusted, places, counts))
        return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    std::size_t total = 0;
    for (std::size_t c : counts) total += 3 * c;
    if (p.reals.size() != total) return host::model::refuse(ier, host::kernel::kNotDeclared, {"YFOSAP", "pole count"});
    // Blocks of m poles and a spare slot, per patch and coordinate.
    std::size_t s = 0, from = 0;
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
    if (!record_patch_poles(record, places, counts)) return host::kFailed;
    auto* r = static_cast<Word*>(record);
    std::size_t s = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::size_t first = places[i] - 1 + host::kernel::kPatchHeadWords;
        for (std::size_t k = 0; k < 3; ++k) {
            for (std::size_t j = 0; j < counts[i]; ++j) r[first + k * counts[i] + j] = host::model::real_word(poles[s + j]);
            s += counts[i] + 1;
        }
    }
    return host::kOk;
}

}  // extern "C"
