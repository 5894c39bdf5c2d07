// Ordering the curves of a contour into one closed loop or one open chain, each curve next to the
// one it meets.
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/curve_reversal.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

// Turns a stack of curve handles into a new stack in which each curve is followed by the one it
// meets, whether the contour is a loop or an open chain. order_contour drives it: read_records
// measures the end points, find_neighbours links curves whose ends meet, walk_contour follows the
// links, and the result is then pushed, with end curves reversed where needed. These steps depend
// on that order, because reading can tighten the tolerance that linking uses. The bool steps
// return true to stop on failure, with the error left in ier.
constexpr int kTooSmall = 4, kNoContour = 15605;
constexpr int kEdgeType = 12;

// The neighbours are curve handles, with 0 for a free end. For a composite curve, `curve` holds
// the converted copy, so links and lookups use the copy's handle until the ordered stack is
// finished.
struct ContourRecord {
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    int curve = 0;
    int start_neighbour = 0, end_neighbour = 0;
};

double gap(const double* a, const double* b) {
    const double s = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    // Coincident points give 0, and so does a NaN coordinate, since it fails the comparison.
    return s > 0 ? std::sqrt(s) : 0.0;
}

// Which end of m a point meets within tol: 1 its start, 2 its end, 0 none.
int meeting_end(const double* p, const ContourRecord& m, double tol) {
    // The start wins when both ends of m are within tol.
    if (gap(p, m.start) <= tol) return 1;
    if (gap(p, m.end) <= tol) return 2;
    return 0;
}

// Elements made during one ordering. The destructor erases them on success and failure alike, so
// no handle listed here may remain in the stack given to the caller.
struct ContourWork {
    int model;
    std::vector<int> copies, copy_positions;  // converted composite curves, their input positions
    std::vector<int> made_by_edges;           // curve elements made for edges
    ~ContourWork() {
        for (int e : copies) hulgmt::erase_quietly(model, e);
        for (int e : made_by_edges) hulgmt::erase_quietly(model, e);
    }
};

// tol is in-out: it comes back reduced when some curve is shorter between its ends than the
// tolerance asked for.
bool read_records(int model, const std::vector<int>& input, double& tol, double point_tol, ContourWork& work,
                  std::vector<ContourRecord>& records, int* ier) {
    for (std::size_t i = 0; i < input.size(); ++i) {
        int curve = input[i], type = 0, sub = 0;
        if (girtps(&model, &curve, &type, &sub, ier)) return true;
        if (type == hulgmt::type::kComposite) {
            int copy = 0;
            if (gsctmp(&model, &curve, &copy, ier)) return true;
            work.copies.push_back(copy);
            // Positions are 1-based, hence the -1 when order_contour looks up the original.
            work.copy_positions.push_back(static_cast<int>(i) + 1);
            curve = copy;
        }
        ContourRecord r;
        r.curve = curve;
        const int one = 1;
        int a = 0, b = 0;
        double w1[3], w2[3];
        if (ysslmo(&curve, &one, &a, r.start, w1, &b, r.end, w2, ier)) return true;
        const double d = gap(r.start, r.end);
        if (d < tol) {
            // A curve whose ends coincide within the point tolerance, a closed one included, stops
            // the ordering here, as its two ends could not be told apart.
            if (d < point_tol) {
                std::printf("Some very small geometry is located at:\nX=%g\nY=%g\nZ=%g\n", r.start[0], r.start[1],
                            r.start[2]);
                return *ier = kTooSmall, true;
            }
            // Keeps the tolerance below this curve's own end-to-end distance. With tol 0.1 and
            // ends 0.05 apart, tol becomes 0.0495; later curves are tested against that value, and
            // linking uses the smallest one reached.
            tol = 0.99 * d;
        }
        records.push_back(r);
    }
    return false;
}

void find_neighbours(std::vector<ContourRecord>& records, double tol) {
    const std::vector<ContourRecord> read = records;
    for (std::size_t n = 0; n < records.size(); ++n) {
        ContourRecord& r = records[n];
        int start_end = 0, end_end = 0;
        for (std::size_t m = 0; m < read.size(); ++m) {
            if (m == n) continue;
            // Until both ends are linked, a later match replaces an earlier one at the same end;
            // after that the search stops.
            if (r.start_neighbour != 0 && r.end_neighbour != 0) break;
            if (const int which = meeting_end(r.start, read[m], tol)) {
                r.start_neighbour = read[m].curve;
                start_end = which;
            }
            if (const int which = meeting_end(r.end, read[m], tol)) {
                r.end_neighbour = read[m].curve;
                end_end = which;
            }
        }
        // One end of a curve cannot close both ends of another.
        if (r.start_neighbour != 0 && r.start_neighbour == r.end_neighbour && start_end == end_end) r.end_neighbour = 0;
    }
}

std::size_t position_of(const std::vector<ContourRecord>& records, int curve) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].curve == curve) return i;
    // The record count means "not found"; callers must test for it before indexing.
    return records.size();
}

// The walk over the neighbours from the start curve; false with ier 15605 when the contour is not
// one loop or chain.
bool walk_contour(const std::vector<ContourRecord>& records, std::vector<std::size_t>& order, int* ier) {
    int free_end = 0, free_ends = 0;
    for (const ContourRecord& r : records) {
        if (r.start_neighbour == 0 && r.end_neighbour == 0) return *ier = kNoContour, true;
        if (r.start_neighbour == 0 || r.end_neighbour == 0) {
            // A single chain has exactly two curves with a free end, so a third proves that the
            // contour is broken. A curve with both ends free was already refused above.
            if (++free_ends > 2) return *ier = kNoContour, true;
            if (free_end == 0) free_end = r.curve;
        }
    }
    // A chain has to be entered at one of its ends to be covered in one pass; a loop can begin
    // anywhere, so the first record serves.
    const std::size_t start = free_end ? position_of(records, free_end) : 0;
    order.assign(1, start);
    auto in_order = [&](int curve) {
        for (std::size_t p : order)
            if (records[p].curve == curve) return true;
        return false;
    };
    const int start_curve = records[start].curve;
    std::size_t at = start;
    // Each curve once and the start again: a longer walk never closes.
    for (std::size_t steps = 0; steps <= records.size(); ++steps) {
        const int s = records[at].start_neighbour, e = records[at].end_neighbour;
        int next = 0;
        // At a free-ended curve whose one neighbour is already ordered, the walk has reached the
        // far end and jumps back to the start. For a chain A-B-C read as B, A, C it goes A, B, C,
        // then A again, which ends it with all three ordered.
        if (s == 0) next = in_order(e) ? start_curve : e;
        else if (e == 0) next = in_order(s) ? start_curve : s;
        else if (!in_order(s)) next = s;
        else if (!in_order(e)) next = e;
        else if (s == start_curve || e == start_curve) next = start_curve;
        if (next == 0) break;
        at = position_of(records, next);
        if (at == records.size()) break;
        if (at == start) {
            if (order.size() != records.size()) break;  // a second loop is not reached
            return false;
        }
        order.push_back(at);
    }
    return *ier = kNoContour, true;
}

bool reverse_curve(int model, int curve, ContourWork& work, int* ier) {
    int type = 0, sub = 0;
    if (girtps(&model, &curve, &type, &sub, ier)) return true;
    int element = curve;
    if (type == kEdgeType) {
        int existing = 0;
        if (gscted(&model, &curve, &element, &existing, ier)) return true;
        // A curve element that already existed for the edge is not recorded, so the cleanup leaves
        // it alone.
        if (existing == 0) work.made_by_edges.push_back(element);
    }
    int ref = 0, a = 0, b = 0, c = 0;
    return giucn1(&element, &ref, &a, &b, &c, ier) || mnpinv(&ref, ier);
}

bool order_contour(int model, const int* list, double tol, int* ordered, int* ier) {
    hulgmt::Tolerances t;
    if (hulgmt::read_tolerances(model, t, ier)) return true;
    std::vector<int> input;
    if (hulgmt::stack_entries(*list, input, ier)) return true;
    const int four = 4;
    if (gusini(&four, ordered, ier)) return true;
    // A lone curve is copied over unmeasured, so a closed curve is accepted here. An empty list
    // succeeds with an empty stack.
    if (input.size() == 1) return egcpil(list, ordered, ier) != 0;
    if (input.empty()) return false;
    ContourWork work{model, {}, {}, {}};
    std::vector<ContourRecord> records;
    if (read_records(model, input, tol, t.point, work, records, ier)) return true;
    find_neighbours(records, tol);
    std::vector<std::size_t> order;
    if (walk_contour(records, order, ier)) return true;
    for (std::size_t p : order) {
        int at = 0;
        if (host::push_handle(*ordered, records[p].curve, ier, &at)) return true;
    }
    const std::size_t c = order.size();
    for (std::size_t k = 0; k < c; ++k) {
        const ContourRecord& r = records[order[k]];
        // The first curve runs against the order if its start meets the second, the last if its
        // end meets the one before. Indexing 1 and c - 2 is valid because at least two curves were
        // read and the walk succeeds only with all of them ordered.
        const bool against = (k == 0 && r.start_neighbour == records[order[1]].curve) ||
                             (k == c - 1 && r.end_neighbour == records[order[c - 2]].curve);
        if (against && reverse_curve(model, r.curve, work, ier)) return true;
        for (std::size_t j = 0; j < work.copies.size(); ++j) {
            if (work.copies[j] != r.curve) continue;
            const int position = static_cast<int>(k) + 1;
            int x = 0;
            // Puts the original composite back in place of its copy, which is erased on return. A
            // composite read third and ordered first has k = 0 and copy position 3, so position 1
            // receives input[2].
            if (egmpil(ordered, &position, &input[static_cast<std::size_t>(work.copy_positions[j]) - 1], &x, ier))
                return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

int sh2o2ct(const int* model, const int* list, const double* tolerance, int* ordered, int* flag, int* ier) {
    *ordered = 0;
    *flag = 0;
    host::Bracket bracket("sh2o2ct", ier);
    if (!order_contour(*model, list, *tolerance, ordered, ier)) return bracket.ok();
    if (*ordered) {
        int scratch = 0;
        // The partly filled stack is freed with a separate error variable, so ier keeps the
        // original failure, and the caller gets 0 instead of a handle.
        gusend(ordered, &scratch);
        *ordered = 0;
    }
    return bracket.fail();
}

int sh2orct(const int* model, const int* list, int* ordered, int* flag, int* ier) {
    *ordered = 0;
    *flag = 0;
    *ier = 0;
    hulgmt::Tolerances t;
    if (hulgmt::read_tolerances(*model, t, ier)) return 1;
    // With the point tolerance as the contour tolerance, read_records never reduces it: any curve
    // short enough to trigger that is refused first.
    return sh2o2ct(model, list, &t.point, ordered, flag, ier);
}

}  // extern "C"
