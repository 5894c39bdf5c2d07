// Showing a skin with what it is made of, joining faces into a skin, erasing the edge curves of a
// skin and a surface through a chain of curves.
#include <algorithm>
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

// Code from gsfmsk for a face that has to wait for others. join_faces also reports it when a whole
// pass joins nothing.
constexpr int kNotJoinableNow = 2653;
// try_join reads these two codes from gsccsr as an answer and not as a failure. sh2csur also
// returns kNoChain when the chain leaves out a copy.
constexpr int kNoChain = 23, kNotJoined = 2656;
constexpr int kFixedFaces = 10;  // faces held without host arrays

// Gives the same show value to the base of the face, its boundary items and finally the face
// itself, stopping at the first failure.
bool show_face(int model, int face, const int* show, int* ier) {
    int base = 0, base_type = 0;
    if (girbas(&model, &face, &base, &base_type, ier) || gicsho(&model, &base, show, ier)) return true;
    int cursor = 0, last = 0;
    // The item returned last serves as the cursor for the next call. The end is tested after the
    // item is handled, so the one flagged as last is shown too, and a zero item also ends the
    // loop.
    do {
        int next = 0;
        if (gislim(&model, &face, &cursor, &next, &last, ier)) return true;
        // This store's boundary items are the elements that stand for them.
        if (next != 0 && gicsho(&model, &next, show, ier)) return true;
        cursor = next;
    } while (last == 0 && cursor != 0);
    return gicsho(&model, &face, show, ier) != 0;
}

// Faces joined one pass after another until all are in the skin.
bool join_faces(int model, const std::vector<int>& faces, int* skin, int* ier) {
    const int one = 1;
    const double weight = 0.0;
    if (gcwski(&model, &one, &faces[0], &weight, &one, skin, ier)) return true;
    std::vector<int> pending(faces.begin() + 1, faces.end());
    while (!pending.empty()) {
        std::vector<int> deferred;
        for (int face : pending) {
            int x = 0, stack = 0, code = 0;
            gsfmsk(&model, skin, &face, &x, &stack, &code);
            hulgmt::OwnedStack freed(stack);
            if (code == kNotJoinableNow) {
                gj0rjo();
                deferred.push_back(face);
                continue;
            }
            if (code != 0) return *ier = code, true;
        }
        // A pass that joined nothing would repeat without end, so it stops here with an error.
        if (deferred.size() == pending.size()) return *ier = kNotJoinableNow, true;
        pending = deferred;
    }
    return false;
}

// gsccsr on two elements into result: false with joined set when they join, false and not joined
// for the two codes of curves that do not meet.
bool try_join(int model, int a, int b, int* result, bool& joined, int* ier) {
    joined = false;
    if (gsccsr(&model, &a, &b, result, ier)) {
        if (*ier != kNoChain && *ier != kNotJoined) return true;
        *ier = 0;
        gj0rjo();
        *result = 0;
        return false;
    }
    joined = true;
    return false;
}

// The chain of the copies from the first, in two passes: forwards from it, then backwards.
bool chain_copies(int model, const std::vector<int>& copies, std::vector<int>& chain, int* ier) {
    chain.assign(1, copies[0]);
    for (int pass = 1; pass <= 2 && chain.size() < copies.size(); ++pass) {
        int c = copies[0];
        bool added = true;
        while (added) {
            added = false;
            for (int d : copies) {
                if (d == c) continue;
                int trial = 0;
                bool joined = false;
                if (try_join(model, c, d, &trial, joined, ier)) return true;
                if (!joined) continue;
                // The trial surface served to find out whether the two curves join, so it goes at
                // once.
                hulgmt::erase_quietly(model, trial);
                // A copy already in the chain is skipped, which keeps the walk from turning back
                // or circling a closed contour.
                if (std::find(chain.begin(), chain.end(), d) != chain.end()) continue;
                if (pass == 1) chain.push_back(d);
                else chain.insert(chain.begin(), d);
                c = d;
                added = true;
                break;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" {

// An element that is not a skin is left as it is, with a return of 0. The faces are shown first
// and the skin itself last, if none of them failed.
int sh2visk(const int* model, const int* skin, const int* show, int* ier) {
    *ier = 0;
    int type = 0, sub = 0;
    if (girtps(model, skin, &type, &sub, ier)) return 1;
    if (type != hulgmt::type::kSkin) return 0;
    int n = 0;
    if (gsskrf(model, skin, &n, ier)) return 1;
    int fixed_faces[kFixedFaces];
    double fixed_values[kFixedFaces];
    int* faces = fixed_faces;
    double* values = fixed_values;
    int ints[2] = {0, 0}, reals[2] = {0, 0};
    // Frees what was really allocated, so it also serves when the second allocation fails after
    // the first. The status goes to scratch to keep the code in ier.
    auto release = [&] {
        int scratch = 0;
        if (ints[0]) giares(&ints[0], &scratch);
        if (reals[0]) giares(&reals[0], &scratch);
    };
    // Ten faces still fit in the local arrays; from eleven on both arrays come from the host and
    // are read one entry past their offset.
    if (n > kFixedFaces) {
        const void* base = host::table_anchor();
        if (giali4(base, &n, &ints[0], &ints[1], ier) || gialr8(base, &n, &reals[0], &reals[1], ier)) {
            release();
            return 1;
        }
        faces = host::table_at<int>(base, ints[1] + 1, 4);
        values = host::table_at<double>(base, reals[1] + 1, 8);
    }
    int x = 0;
    bool failed = gsskfa(model, skin, &n, faces, values, &x, ier) != 0;
    for (int i = 0; !failed && i < n; ++i) failed = show_face(*model, faces[i], show, ier);
    if (!failed) failed = gicsho(model, skin, show, ier) != 0;
    release();
    return failed ? 1 : 0;
}

int sh2ccfa(const int* model, const int* faces, int* skin, int* ier) {
    *ier = 0;
    *skin = 0;
    // A zero handle and an empty stack both give success with skin 0.
    if (*faces == 0) return 0;
    std::vector<int> list;
    if (hulgmt::stack_entries(*faces, list, ier)) return 1;
    if (list.empty()) return 0;
    return join_faces(*model, list, skin, ier) ? 1 : 0;
}

int sh2dbsk(const int* model, const int* skin, int* ier) {
    *ier = 0;
    hulgmt::OwnedStack faces, senses, third;
    std::vector<int> list;
    if (gsfisk(model, skin, faces.out(), senses.out(), third.out(), ier) || faces.entries(list, ier)) return 1;
    if (list.empty()) return 0;
    const void* base = host::table_anchor();
    const int n = static_cast<int>(list.size());
    int m = 0, x = 0, y = 0, pairs[2] = {0, 0}, second[2] = {0, 0};
    bool failed = ytlkf2b(&n, list.data(), &x, &m, pairs, base, second, &y, ier) != 0;
    for (int i = 1; !failed && i <= m; ++i) {
        // Reads the second entry of each pair: with an offset of 100 and m equal to 3, the edges
        // are at indexes 102, 104 and 106. An edge without a curve is skipped.
        int edge = *host::table_at<int>(base, pairs[1] + 2 * i, 4), curve = 0, existing = 0;
        failed = gscted(model, &edge, &curve, &existing, ier) || (curve != 0 && gieras(model, &curve, ier));
    }
    // Both arrays are released after a failure too, with a separate status so that ier keeps its
    // code.
    int scratch = 0;
    if (pairs[0]) giares(&pairs[0], &scratch);
    if (second[0]) giares(&second[0], &scratch);
    return failed ? 1 : 0;
}

int sh2csur(const int* model, const int* curves, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    std::vector<int> given;
    if (hulgmt::stack_entries(*curves, given, ier)) return 1;
    if (given.empty()) return 0;
    // A single curve gives a plain copy of itself, not a surface.
    if (given.size() == 1) return sh2gdup(model, &given[0], result, ier) ? 1 : 0;
    // The copies, erased on every path (through one stack for sh2dpsw).
    hulgmt::OwnedStack work;
    const int four = 4;
    auto fail = [&] {
        int scratch = 0;
        hulgmt::erase_quietly(*model, *result);
        *result = 0;
        if (work.handle()) {
            // The handle is released first, so that OwnedStack no longer owns the stack passed to
            // sh2dpsw.
            const int stack = work.release();
            sh2dpsw(model, &stack, &scratch);
        }
        return 1;
    };
    if (gusini(&four, work.out(), ier)) return 1;
    std::vector<int> copies;
    for (int c : given) {
        int copy = 0, at = 0;
        if (sh2gdup(model, &c, &copy, ier)) return fail();
        if (host::push_handle(*work.get(), copy, ier, &at)) {
            // This copy did not reach the stack, so fail would not erase it.
            hulgmt::erase_quietly(*model, copy);
            return fail();
        }
        copies.push_back(copy);
    }
    std::vector<int> chain;
    // Two copies need no search for an order: the gsccsr call below reports by itself whether they
    // join.
    if (copies.size() == 2) {
        chain = copies;
    } else {
        if (chain_copies(*model, copies, chain, ier)) return fail();
        if (chain.size() < copies.size()) return *ier = kNoChain, fail();
    }
    int surface = 0;
    if (gsccsr(model, &chain[0], &chain[1], &surface, ier)) return fail();
    // Each step builds a new surface from the last one and the next curve, then erases the last
    // one. Four curves take three gsccsr calls and leave two intermediate surfaces to erase.
    for (std::size_t j = 2; j < chain.size(); ++j) {
        int next = 0;
        if (gsccsr(model, &surface, &chain[j], &next, ier)) {
            hulgmt::erase_quietly(*model, surface);
            return fail();
        }
        hulgmt::erase_quietly(*model, surface);
        surface = next;
    }
    // The copies go before result is set, so a failure here still leaves the caller with 0.
    const int stack = work.release();
    if (sh2dpsw(model, &stack, ier)) {
        // What the eraser left of the copies goes, with the surface, as on any failure.
        for (int c : copies) hulgmt::erase_quietly(*model, c);
        hulgmt::erase_quietly(*model, surface);
        return 1;
    }
    *result = surface;
    return 0;
}

}  // extern "C"
