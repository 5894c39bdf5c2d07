// Intersection curves of two supports, and the faces across the first boundary edge of a face.
#include <vector>

#include "host/kernel/planar_intersections.h"
#include "host/kernel/skin_face_services.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

enum class Group { kPlane, kFace, kSurface, kSkin, kOther };

Group group_of(int type) {
    using namespace hulgmt::type;
    if (type == kPlane) return Group::kPlane;
    if (type == kFace) return Group::kFace;
    if (type == kSurface || type == kSolidSurface) return Group::kSurface;
    if (type == kSkin) return Group::kSkin;
    return Group::kOther;
}

using Operator = int (*)(const int*, const int*, const int*, const int*, int*, int*, int*);

// The operator for two groups, with whether the arguments go in the other order.
bool operator_for(Group a, Group b, Operator& op, bool& swapped) {
    swapped = false;
    using G = Group;
    if (a == G::kPlane && b == G::kFace) return op = gscxpf, true;
    if (a == G::kPlane && b == G::kSurface) return op = gscxps, true;
    if (a == G::kFace && b == G::kPlane) return op = gscxpf, swapped = true, true;
    if (a == G::kFace && b == G::kFace) return op = gscxff, true;
    if (a == G::kFace && b == G::kSurface) return op = gscxsf, swapped = true, true;
    if (a == G::kSurface && b == G::kPlane) return op = gscxps, swapped = true, true;
    if (a == G::kSurface && b == G::kFace) return op = gscxsf, true;
    if (a == G::kSurface && b == G::kSurface) return op = gscxss, true;
    return false;
}

bool push_entry(int stack, int value, int* ier) {
    int at = 0;
    return host::push_handle(stack, value, ier, &at) != 0;
}

// The stack of the operator's results: the first, then those gucele gives.
bool results_stack(int first, int count, hulgmt::OwnedStack& curves, int* ier) {
    const int four = 4;
    if (gusini(&four, curves.out(), ier) || push_entry(curves.handle(), first, ier)) return true;
    std::vector<int> further(static_cast<std::size_t>(count > 1 ? count - 1 : 0), 0);
    for (int i = 2; i <= count; ++i) {
        if (gucele(&i, &further[static_cast<std::size_t>(i) - 2], ier)) return true;
        if (push_entry(curves.handle(), further[static_cast<std::size_t>(i) - 2], ier)) return true;
    }
    return false;
}

// Settles the composite result curves on the skins they lie on.
bool settle_on_skins(int model, int first, bool first_skin, int second, bool second_skin, const hulgmt::OwnedStack& curves,
                     int* ier) {
    std::vector<int> list;
    if (curves.entries(list, ier)) return true;
    for (int c : list) {
        int type = 0, sub = 0;
        if (girtps(&model, &c, &type, &sub, ier)) return true;
        if (type != hulgmt::type::kComposite) continue;
        if (first_skin) {
            gscici(&model, &c, &first, ier);
            if (*ier) gj0rjo(), *ier = 0;
            if (second_skin) {
                if (gscici(&model, &c, &second, ier)) return true;
            }
        } else if (second_skin) {
            gscici(&model, &c, &second, ier);
            if (*ier) gj0rjo(), *ier = 0;
        }
    }
    return false;
}

bool intersect(int model, int first, int second, int option, int* count, hulgmt::OwnedStack& curves, int& held,
               int* ier) {
    int t1 = 0, s1 = 0, t2 = 0, s2 = 0;
    if (girtps(&model, &first, &t1, &s1, ier) || girtps(&model, &second, &t2, &s2, ier)) return true;
    const Group g1 = group_of(t1), g2 = group_of(t2);
    const bool any = g1 != Group::kOther && g2 != Group::kOther;
    if (any && (g1 == Group::kSkin || g2 == Group::kSkin)) {
        const bool first_skin = g1 == Group::kSkin;
        const int skin = first_skin ? first : second, other = first_skin ? second : first;
        const int one = 1;
        int x = 0;
        if (gsmxk2(&model, &skin, &other, &one, curves.out(), &x, ier)) return true;
        int size = 0, n = 0;
        if (curves.handle() && gusinf(curves.get(), &size, &n, ier)) return true;
        *count = n;
        if (option == 0 && n > 0)
            return settle_on_skins(model, first, first_skin, second, g2 == Group::kSkin, curves, ier);
        return false;
    }
    if (g1 == Group::kPlane && g2 == Group::kPlane) {
        int parallel = 0, line = 0;
        if (gslxpp(&model, &first, &second, &parallel, &line, ier)) return true;
        if (parallel != 0 || line == 0) return false;
        held = line;
        *count = 1;
        return results_stack(held, 1, curves, ier);
    }
    Operator op = nullptr;
    bool swapped = false;
    if (!operator_for(g1, g2, op, swapped)) return false;
    const int a = swapped ? second : first, b = swapped ? first : second;
    if (op(&model, &a, &b, &option, count, &held, ier)) return true;
    if (held == 0 || *count < 1) return false;
    return results_stack(held, *count, curves, ier);
}

}  // namespace

extern "C" {

int sh2xbibi(const int* model, const int* first, const int* second, const int* option, int* count, int* curves,
             int* ier) {
    *ier = 0;
    *count = 0;
    *curves = 0;
    hulgmt::OwnedStack results;
    int held = 0;
    if (!intersect(*model, *first, *second, *option, count, results, held, ier)) {
        *curves = results.release();
        return 0;
    }
    hulgmt::trace_failure(">>>   sh2xbibi sort en erreur :", *ier);
    // Every result made goes again: the stack, and the first result the stack may not hold yet.
    int scratch = 0;
    std::vector<int> list;
    results.entries(list, &scratch);
    const bool first_listed = !list.empty() && list[0] == held;
    // Results of the operator that did not reach the stack yet.
    if (held != 0)
        for (int i = static_cast<int>(list.size()) + (first_listed ? 1 : 2); i <= *count; ++i) {
            int e = 0;
            if (!gucele(&i, &e, &scratch)) hulgmt::erase_quietly(*model, e);
        }
    if (results.handle()) {
        const int stack = results.release();
        sh2dpsw(model, &stack, &scratch);
    }
    if (!first_listed) hulgmt::erase_quietly(*model, held);
    return 1;
}

int gj7xbibi(const int* model, const int* first, const int* second, int* count, int* curves, int* ier) {
    const int option = 0;
    return sh2xbibi(model, first, second, &option, count, curves, ier);
}

int sh2bfac(const int* model, const int* face, int* count, int* faces, int* ier) {
    *ier = 0;
    *count = 0;
    *faces = 0;
    hulgmt::Tolerances tol;
    hulgmt::OwnedStack temporaries, found;
    int result[2] = {0, 0};
    auto finish = [&](bool failed) {
        int scratch = 0;
        std::vector<int> list;
        temporaries.entries(list, &scratch);
        for (int e : list) {
            if (gieras(model, &e, &scratch)) gj0rjo();
        }
        temporaries.free();
        if (result[0]) giares(&result[0], &scratch);
        if (failed) {
            // The faces listed are the model's own, found rather than made: only the list goes.
            found.free();
            *count = 0;
            return 1;
        }
        *faces = found.release();
        return 0;
    };
    const int four = 4;
    if (hulgmt::read_tolerances(*model, tol, ier) || gusini(&four, temporaries.out(), ier)) return finish(true);
    const int from_start = 0;
    int last_item = 0, edge = 0, curve = 0, existing = 0;
    if (gislim(model, face, &from_start, &edge, &last_item, ier) || gscted(model, &edge, &curve, &existing, ier)) return finish(true);
    if (curve == 0) return finish(false);
    if (existing == 0 && push_entry(temporaries.handle(), curve, ier)) return finish(true);
    int mode = 12, middle = 0;
    double xyz[3];
    if (sh2pmil(model, &curve, &mode, xyz, &middle, ier)) return finish(true);
    if (middle == 0) return finish(false);
    if (push_entry(temporaries.handle(), middle, ier)) return finish(true);
    int plane = 0;
    if (gspnel(model, &middle, &curve, &plane, ier)) return finish(true);
    if (plane == 0) return finish(false);
    if (push_entry(temporaries.handle(), plane, ier)) return finish(true);
    const int option = 1;
    int n = 0, cuts = 0;
    if (sh2xbibi(model, &plane, face, &option, &n, &cuts, ier)) return finish(true);
    hulgmt::OwnedStack cut_stack(cuts);
    std::vector<int> cut_curves;
    if (cut_stack.entries(cut_curves, ier)) return finish(true);
    for (int c : cut_curves)
        if (push_entry(temporaries.handle(), c, ier)) return finish(true);
    cut_stack.free();
    if (cut_curves.empty()) return finish(false);
    int cursor = 0, last = 0, remembered = 0;
    do {
        int next = 0, bounded = 0;
        if (gisedg(model, &cut_curves[0], &cursor, &next, &last, &bounded, ier)) return finish(true);
        if (next != 0) {
            int base = 0, base_type = 0;
            if (girbas(model, &next, &base, &base_type, ier)) return finish(true);
            if (base_type == hulgmt::type::kSurface || base_type == hulgmt::type::kFace ||
                base_type == hulgmt::type::kSolidSurface)
                remembered = next;
        }
        cursor = next;
    } while (last == 0 && cursor != 0);
    if (remembered == 0) return finish(false);
    const int one = 1;
    int across = 0;
    if (facdi4(face, &remembered, &one, host::table_anchor(), result, &across, ier)) return finish(true);
    if (across > 0) {
        if (gusini(&four, found.out(), ier)) return finish(true);
        for (int i = 1; i <= across; ++i)
            if (push_entry(found.handle(), *host::table_at<int>(host::table_anchor(), result[1] + i, 4), ier))
                return finish(true);
        *count = across;
    }
    return finish(false);
}

}  // extern "C"
