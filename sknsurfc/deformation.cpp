// The deformation of a reference surface onto a set of points: the nodes projected onto it, the
// fitting sequence, and the new surface (or the face rebuilt on it) created.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/error_records.h"
#include "host/kernel/skin_mesh.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "sknsurfc/sknsurfc.h"

namespace sknsurfc {

// desc holds the handle, the base, the capacity and the used count. This makes room for more
// entries beyond the used ones but leaves the used count to whoever appends: with 8 of 10 used and
// 5 more wanted, the table is sized to 13.
bool grow_table(int* desc, int kind, int more) {
    // A zero handle means there is no table, so base, capacity and count left from earlier use are
    // dropped.
    if (desc[0] == 0) desc[1] = desc[2] = desc[3] = 0;
    const std::int64_t wanted = std::int64_t(desc[3]) + more;
    // An empty request on an empty table succeeds without a table being made, so the handle can
    // still be 0 after success.
    if (wanted <= desc[2] || wanted == 0) return true;
    if (wanted > 0x7fffffff) return false;
    const int count = int(wanted);
    int e = 0;
    // altes writes the base again, so an address worked out from desc[1] before a growth must not
    // be kept across it.
    if (altes(host::kernel::dynar(), &kind, &count, &desc[1], &desc[0], &e)) return false;
    desc[2] = count;
    return true;
}

}  // namespace sknsurfc

namespace {

using sknsurfc::Projection;

inline constexpr int kProjectionKind = -64, kEntryKind = 2;

// Working variables of yfsdos, cleared at entry.
struct DeformState {
    int tree = 0;
    int adjusted = 0, adjusted_base = 0;
    int record = 0, record_base = 0;
    // Both descriptors have the layout that grow_table expects, and all zeros is the state for no
    // table yet.
    int projections[4] = {};
    int entries[4] = {};
};
DeformState& deform_state() {
    // A single state serves all calls of yfsdos, so a second run started inside the first would
    // wipe its handles.
    static DeformState s;
    return s;
}

std::int32_t entry_field_pair(int a, int b) {
    // Puts a in the high half and b in the low half: (2, 1) becomes 131073. The mask stops a
    // negative b from spilling into the high half.
    return std::int32_t((std::uint32_t(a) << 16) | std::uint32_t(b & 0xffff));
}

// Writes at base plus used count without any check, so the caller must already have grown both
// tables: by one projection and by as many entry words as it passes.
void deform_append(int* projections, int* entries, const Projection& p, std::initializer_list<std::int32_t> words) {
    *host::kernel::dynar_at<Projection>(projections[1] + projections[3]) = p;
    ++projections[3];
    for (std::int32_t w : words) {
        *host::kernel::dynar_at<std::int32_t>(entries[1] + entries[3]) = w;
        ++entries[3];
    }
}

// Frees a table of yfsdos when it has one.
void deform_free(int& handle, int& first) {
    if (handle == 0) return;
    int e = 0;
    // Only the first error of a series of deletions is kept, and the later tables are still freed.
    if (detes(&handle, &e) && !first) first = e;
    handle = 0;
}

}  // namespace

extern "C" {

int yfipts(const int* surface, const int* count, const sknsurfc::NodeRecord* nodes, int* projections, int* entries,
           int* code) {
    *code = sknsurfc::kNoStorage;
    // Room for the whole loop is made at once, one projection and two entry words per node. The
    // code is set beforehand, so either refusal leaves with the storage error.
    if (*count < 0 || !sknsurfc::grow_table(entries, kEntryKind, 2 * *count) ||
        !sknsurfc::grow_table(projections, kProjectionKind, *count))
        return host::kFailed;
    *code = 0;
    for (int i = 0; i < *count; ++i) {
        const sknsurfc::NodeRecord& node = nodes[i];
        int position = 0;
        const int mode = 2;
        if (ypuade(node.id, &mode, &position, code)) return host::kFailed;
        const auto area = host::model::data_area();
        // The point takes three words from the 1-based position. In an area of 100 words position
        // 98 is the last one accepted.
        if (position < 1 || std::size_t(position) + 2 > area.size()) {
            *code = sknsurfc::kWrongElement;
            return host::kFailed;
        }
        Projection p{};
        for (std::size_t k = 0; k < 3; ++k) p.point[k] = host::model::get_real(area[std::size_t(position) - 1 + k]);
        const int one = 1;
        double work[7] = {};
        if (ynagi1(surface, &one, p.point, p.patch, p.params, &p.distance, work, code)) return host::kFailed;
        // The 1-based place of this node's first entry word, which has to be taken before
        // deform_append moves the count. The second node of an empty table gets 3.
        p.entry = entries[3] + 1;
        p.kind = node.kind;
        deform_append(projections, entries, p, {entry_field_pair(2, 1), node.id[0] + node.id[1]});
    }
    return host::kOk;
}

int yficst(const int* surface, const int* count, const std::int32_t* points, int* projections, int* entries,
           int* code) {
    *code = 0;
    if (*count <= 0) return host::kOk;
    // The sets are counted first so that one work array, sized for the largest, serves them all.
    // Each set has three words in points, and the second is the kind its projections carry.
    std::vector<int> counts(static_cast<std::size_t>(*count));
    int largest = 0;
    for (int i = 0; i < *count; ++i) {
        if (csthea(&points[3 * i], &counts[std::size_t(i)], code)) return host::kFailed;
        largest = std::max(largest, counts[std::size_t(i)]);
    }
    // Sets without any points count as success, and no work array of length zero is asked for.
    if (largest == 0) return host::kOk;
    int work = 0, base = 0;
    // Seven work reals per point, the same share that yfipts gives ynagi1 for its single node.
    const int kind = 3, reals = 7 * largest;
    if (altes(host::kernel::dynar(), &kind, &reals, &base, &work, code)) {
        *code = sknsurfc::kNoStorage;
        return host::kFailed;
    }
    double* w = host::kernel::dynar_at<double>(base);
    bool failed = false;
    for (int i = 0; i < *count && !failed; ++i) {
        const int n = counts[std::size_t(i)];
        if (n == 0) continue;
        // These entries take three words per point, one more than those of nodes, and the growth
        // has to match the list passed to deform_append below.
        if (!sknsurfc::grow_table(entries, kEntryKind, 3 * n) || !sknsurfc::grow_table(projections, kProjectionKind, n)) {
            *code = sknsurfc::kNoStorage;
            failed = true;
            break;
        }
        std::vector<double> xyz(3 * std::size_t(n)), params(2 * std::size_t(n)), dist(static_cast<std::size_t>(n));
        std::vector<int> patch(2 * std::size_t(n));
        for (int k = 1; k <= n && !failed; ++k) failed = cstnum(&points[3 * i], &k, &xyz[3 * std::size_t(k - 1)], code) != 0;
        // Unlike yfipts, a whole set is projected in one call, with patches and parameters coming
        // back in pairs, so point k has its patch at 2k and 2k + 1.
        if (failed || ynagi1(surface, &n, xyz.data(), patch.data(), params.data(), dist.data(), w, code)) {
            failed = true;
            break;
        }
        for (int k = 0; k < n; ++k) {
            const auto K = std::size_t(k);
            Projection p{};
            std::copy_n(&xyz[3 * K], 3, p.point);
            p.entry = entries[3] + 1;
            p.kind = points[3 * i + 1];
            p.patch[0] = patch[2 * K], p.patch[1] = patch[2 * K + 1];
            p.params[0] = params[2 * K], p.params[1] = params[2 * K + 1];
            p.distance = dist[K];
            // Set and point numbers are stored 1-based: the third point of the first set gives the
            // words (3, 14), 1, 3.
            deform_append(projections, entries, p, {entry_field_pair(3, 14), i + 1, k + 1});
        }
    }
    int e = 0;
    // The deletion reports into its own variable, so the code of a failed projection survives.
    detes(&work, &e);
    return failed ? host::kFailed : host::kOk;
}

int yfsdos(const double* weights, const int* element, const int* control, const double* reals,
           const sknsurfc::NodeRecord* nodes, const std::int32_t* points, int* new_element, const int*, const int*,
           int* code) {
    *code = 0;
    DeformState& st = deform_state();
    // The handles of an earlier run were dealt with at its end, so clearing them here loses
    // nothing.
    st = {};
    int ref = 0, face = 0, surface = 0, yes = 0;
    if (giucnz(element, &ref, code)) return host::kFailed;
    if (adrfac(&ref, &yes)) {
        face = ref;
        int basis = 0;
        // A face is deformed through its basis surface; the face itself is kept for the rebuild at
        // the end.
        if (recfon(&face, &basis, code) || giupla(&basis, &surface, code)) return host::kFailed;
    } else if (adrsu5(&ref, &yes)) {
        surface = ref;
    } else {
        // Neither a face nor a surface: refused all the same when the host set no code.
        *code = sknsurfc::kWrongElement;
        return host::kFailed;
    }

    // From here on each step runs only while failed is false, and nothing returns early, so the
    // deletions at the end are reached on each path.
    bool failed = false;
    int index = 0, form = 0;
    if (adrsur(&surface, &index, &form, code) || suajud(&index, &st.adjusted, &st.adjusted_base, code)) {
        failed = true;
    }
    int length = 0;
    if (!failed) failed = lonsrf(host::kernel::dynar_at<host::model::Word>(st.adjusted_base), &length, code) != 0;
    if (!failed) {
        // The counts of the adjusted form, in its fifth word (a record shorter than that has none).
        const host::model::Word* adjusted = host::kernel::dynar_at<host::model::Word>(st.adjusted_base);
        const int c2 = length >= 5 ? host::model::get16(adjusted[4], 2) : 0;
        const int c3 = length >= 5 ? host::model::get16(adjusted[4], 4) : 0;
        // Both counts must be at least 3: a count of 3 passes, while 2 is refused, and so is the 0
        // that stands for a short record.
        if (c2 - 1 < 2 || c3 - 1 < 2) {
            *code = sknsurfc::kTooFewPoles;
            failed = true;
        }
    }
    if (!failed) {
        *code = sknsurfc::kNoStorage;
        const int kind = 3;
        int e = 0;
        // The new record gets the length of the adjusted one, because the fitting starts from a
        // copy of that form and works on it in place.
        failed = altes(host::kernel::dynar(), &kind, &length, &st.record_base, &st.record, &e) != 0;
        if (!failed) *code = 0;
    }
    // Nodes go in first and the point sets are appended behind them in the same two tables, so
    // entry numbers run on through both.
    if (!failed)
        failed = yfipts(&surface, &control[5], nodes, st.projections, st.entries, code) ||
                 yficst(&surface, &control[6], points, st.projections, st.entries, code);
    if (!failed) {
        const int last = 2;
        const int zero = 0;
        // st.tree is still 0, which makes yfsdoc build the tree. It can be set even when the call
        // fails, and is deleted below in both cases.
        if (yfsdoc(weights, host::kernel::dynar_at<host::model::Word>(st.adjusted_base), reals, st.projections, control,
                   &last, &st.tree, host::kernel::dynar_at<host::model::Word>(st.record_base), &zero, &zero, &zero,
                   &zero, code)) {
            *code = sknsurfc::kFittingFailed;
            failed = true;
        }
    }
    if (!failed) {
        *new_element = 0;
        const int n = 1, axis = 0;
        int work = 0;
        char field[80];
        // The axis setting made here is put back to 1 at the end of the routine, also when a step
        // fails.
        failed = gicaxm(&n, &axis, code) || gueloc(&work, field, code, sizeof field) ||
                 giwsur(field, host::kernel::dynar_at<host::model::Word>(st.record_base), new_element, code,
                        sizeof field);
    }
    if (!failed && face) {
        int new_ref = 0, new_face = 0, w = 0, w1 = 0, w2 = 0, w3 = 0;
        const int zero = 0, keep = 1;
        if (giucnz(new_element, &new_ref, code) ||
            worefa(&face, &new_ref, &zero, &w, &keep, &new_face, &w1, &w2, &w3, code)) {
            *code = sknsurfc::kMeshFailed;
            failed = true;
        } else if (giupla(&new_face, new_element, code)) {
            failed = true;
        }
    }

    int first = 0;
    deform_free(st.record, first);
    deform_free(st.adjusted, first);
    deform_free(st.entries[0], first);
    deform_free(st.projections[0], first);
    // yfddoc takes the surface node, the fitting data and the root together, so no part of the
    // tree is freed separately here.
    if (st.tree) {
        int e = 0;
        if (yfddoc(&st.tree, &e) && !first) first = e;
        st.tree = 0;
    }
    const int n = 1, axis = 1;
    int e = 0;
    if (gicaxm(&n, &axis, &e) && !first) first = e;
    // A cleanup error is reported only when the work itself gave no code. It then makes the call
    // fail although new_element has already been set.
    if (*code == 0) *code = first;
    return *code ? host::kFailed : host::kOk;
}

}  // extern "C"
