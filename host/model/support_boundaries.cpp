// The boundary curves of a face or skin handed out as copies the caller owns, in a host array of
// 32-bit handles.
#include <algorithm>
#include <map>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/support_boundaries.h"

using namespace host::model;

namespace {

// A face's boundary, or the boundary curves of a skin's faces that no other of its faces shares.
bool support_boundary(const Model& m, int support, std::vector<int>& out) {
    int basis = 0;
    if (face_parts(m, support, basis, out)) return true;
    std::vector<SkinFace> faces;
    if (!skin_faces(m, support, faces)) return false;
    std::map<int, int> uses;
    std::vector<int> order;
    for (const SkinFace& f : faces) {
        std::vector<int> sides;
        if (!face_parts(m, f.face, basis, sides)) return false;
        for (int c : sides)
            if (uses[c]++ == 0) order.push_back(c);
    }
    for (int c : order)
        if (uses[c] == 1) out.push_back(c);
    return true;
}

// A copy of a boundary curve; a composite curve gets copies of its members, so that the caller
// may erase them without touching the support's own.
int copy_boundary_curve(Model& m, int slot, int curve, std::vector<int>& made, int* elem,
                        int depth = 0) {
    const Word* r = record(m, curve);
    if (!r) return err::kNoSuchElement;
    if (depth > kGeometryDepth) return err::kModelBroken;
    const Header h = header(r);
    if (h.type != kind::kCompositeCurve) {
        const auto b = block(r);
        const std::vector<Word> words(b.begin(), b.end());
        return add_element(m, h.type, h.form, words, elem);
    }
    const auto b = block(r);
    const int n = get32(b[0], 0);
    std::vector<int> members;
    for (int i = 0; i < n; ++i) {
        int copy = 0;
        if (int e = copy_boundary_curve(m, slot, get32(b[1 + static_cast<std::size_t>(i)], 0), made,
                                        &copy, depth + 1))
            return e;
        made.push_back(copy);
        members.push_back(copy);
    }
    int ier = 0;
    if (gcwccv(&slot, &n, members.data(), elem, &ier)) return ier;
    return 0;
}

}  // namespace

extern "C" {

int gsfgbd(const int* n, const int* support, const void* base, int* descriptor, int* ier) {
    descriptor[0] = descriptor[1] = descriptor[2] = 0;
    if (int e = host::journal::enter("GSFGBD")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<int> boundary;
    if (!support_boundary(*m, *support, boundary)) {
        const Word* r = record(*m, *support);
        return refuse(ier, r ? err::kWrongKind : err::kNoSuchElement, {}, {*support});
    }
    std::vector<int> made, copies;
    auto undo = [&](int code) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) erase_element(*m, *it);
        return host::fail(ier, code);
    };
    for (int c : boundary) {
        int copy = 0;
        if (int e = copy_boundary_curve(*m, *n, c, made, &copy)) return undo(e);
        made.push_back(copy);
        copies.push_back(copy);
    }
    const int count = static_cast<int>(copies.size());
    int handle = 0, index = 0;
    if (count > 0) {
        if (giali4(base, &count, &handle, &index, ier)) return undo(*ier);
        std::copy(copies.begin(), copies.end(), host::table_at<int>(base, index + 1, 4));
    }
    descriptor[0] = handle;
    descriptor[1] = index;
    descriptor[2] = count;
    return host::succeed(ier);
}

}  // extern "C"
