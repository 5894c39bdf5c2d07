// Ordering of a loose set of curves into one chain of copies: overlapping ends trimmed back to the
// previous curve, straight lines bridging the gaps left.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"
#include "host/drafting/profiles.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/definition_values.h"
#include "hulgmt/conventions.h"
#include "host/kernel/curve_relimitation.h"
#include "host/model/curve_reversal.h"

namespace {

namespace chains = hulgmt::chains;
using chains::Point;

// Copies the given curves and links the copies into a list ordered end to end. sh2cic takes the
// outermost end as the start, then repeatedly picks the unused curve with an end nearest to the
// chain's free end. Within the allowed gap it cuts back an overlap or inserts a straight line;
// beyond it the curve is appended as it is. The ends vector drives the search and is kept in step
// with the record stack when a curve is cut. On failure the elements in made and the output list
// are removed.
constexpr const char* kChainOrderTrace = ">>>   sh2cic sort en erreur :";

// The working curve of an input curve and its two ends.
struct ChainEnds {
    Point start{}, end{};
    int curve = 0;
};

// A position as the length service takes it: the index in an 8-byte slot, then the parameter.
struct CurvePlace {
    // spare fills bytes 4 to 7, so that parameter starts at byte 8.
    std::int32_t index = 0, spare = 0;
    double parameter = 0;
};

// The 60-byte entry of the end-record stack: start, end, working curve and two zero words.
constexpr int kEndRecordSize = 60;
using EndRecord = std::array<unsigned char, kEndRecordSize>;

// The fields take 24 + 24 + 4 = 52 bytes, and the zeroed array supplies the last 8. They are
// copied byte by byte because a 60-byte entry does not match the layout or alignment of ChainEnds.
EndRecord to_record(const ChainEnds& c) {
    EndRecord r{};
    std::memcpy(r.data(), c.start.data(), 24);
    std::memcpy(r.data() + 24, c.end.data(), 24);
    std::memcpy(r.data() + 48, &c.curve, 4);
    return r;
}

ChainEnds from_record(const EndRecord& r) {
    ChainEnds c;
    std::memcpy(c.start.data(), r.data(), 24);
    std::memcpy(c.end.data(), r.data() + 24, 24);
    std::memcpy(&c.curve, r.data() + 48, 4);
    return c;
}

// Keeps the two end points and drops the other values ysslmo returns. Nonzero means failure, as in
// the host calls.
int read_chain_ends(int curve, ChainEnds* rec, int* ier) {
    const int mode = 1;
    int s = 0, e = 0;
    double w1 = 0, w2 = 0;
    rec->curve = curve;
    return ysslmo(&curve, &mode, &s, rec->start.data(), &w1, &e, rec->end.data(), &w2, ier);
}

}  // namespace

extern "C" {

int sh2cic(const int* model, const int* curves, const double* gap, int* chain, int* ier) {
    *ier = 0;
    *chain = 0;
    std::vector<int> made;  // every element made, erased again when the routine fails
    int output = 0;
    // Elements go in reverse order of creation, so a wrapper is erased before the curve it wraps.
    // Cleanup codes go to e, which leaves the original error in ier.
    auto fail = [&] {
        hulgmt::trace_failure(kChainOrderTrace, *ier);
        int e = 0;
        for (auto it = made.rbegin(); it != made.rend(); ++it) gieras(model, &*it, &e);
        if (output != 0) gusend(&output, &e);
        *chain = 0;
        return host::kFailed;
    };
    auto put = [&](int elem) {
        int pos = 0;
        return host::push_handle(output, elem, ier, &pos);
    };
    double t[5] = {};
    const int four = 4;
    std::vector<int> given;
    // The output list is created here, so the later put calls have a list to push to, and even an
    // empty input returns one.
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) || hulgmt::stack_entries(*curves, given, ier) ||
        gusini(&four, &output, ier))
        return fail();
    const double t1 = t[0], unmeasured = t[2];
    const int n = static_cast<int>(given.size());
    // No curve gives an empty chain.
    if (n == 0) {
        *chain = output;
        return host::kOk;
    }
    if (n == 1) {
        int copy = 0, type = 0, form = 0;
        if (sh2gdup(model, &given[0], &copy, ier)) return fail();
        made.push_back(copy);
        if (girtps(model, &copy, &type, &form, ier)) return fail();
        // A single curve is returned as a composite, so a simple one is wrapped. Both elements are
        // in made, since either must go on failure.
        if (type != chains::kCompositeType) {
            int wrapped = 0;
            const int one = 1;
            if (gcwccv(model, &one, &copy, &wrapped, ier)) return fail();
            made.push_back(wrapped);
            copy = wrapped;
        }
        if (put(copy)) return fail();
        *chain = output;
        return host::kOk;
    }
    // The end records live in a work stack; ends is this routine's view of it.
    hulgmt::OwnedStack records;
    const int record_size = kEndRecordSize;
    if (gusini(&record_size, records.out(), ier)) return fail();
    std::vector<ChainEnds> ends(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < given.size(); ++i) {
        int type = 0, form = 0, work = 0;
        if (girtps(model, &given[i], &type, &form, ier)) return fail();
        // Later cuts change the working curve in place, so they act on this element and not on the
        // given one.
        if (type == chains::kCompositeType ? gsctmp(model, &given[i], &work, ier)
                                           : sh2gdup(model, &given[i], &work, ier))
            return fail();
        made.push_back(work);
        if (read_chain_ends(work, &ends[i], ier)) return fail();
        const EndRecord r = to_record(ends[i]);
        int at = 0;
        if (guspus(records.get(), r.data(), &at, ier)) return fail();
    }
    // The chain starts at the end lying farthest, in sum, from the ends of the curves after the
    // first.
    auto spread = [&](const Point& p) {
        double sum = 0;
        for (std::size_t j = 1; j < ends.size(); ++j)
            sum += chains::point_distance(p, ends[j].start) + chains::point_distance(p, ends[j].end);
        return sum;
    };
    std::size_t first = 0;
    bool from_start = true;
    double widest = -1;
    for (std::size_t i = 0; i < ends.size(); ++i)
        for (bool s : {true, false}) {
            const double sum = spread(s ? ends[i].start : ends[i].end);
            // The strict comparison keeps the earliest candidate on a tie, so equal sums give a
            // result that depends on the input order.
            if (sum > widest) {
                widest = sum;
                first = i;
                from_start = s;
            }
        }
    std::vector<bool> used(ends.size(), false);
    used[first] = true;
    if (put(ends[first].curve)) return fail();
    Point free_end = from_start ? ends[first].end : ends[first].start;

    for (int step = 1; step < n; ++step) {
        std::size_t next = 0;
        bool near_start = true;
        double d = unmeasured;
        for (std::size_t j = 0; j < ends.size(); ++j) {
            if (used[j]) continue;
            for (bool s : {true, false}) {
                // Both ends of each unused curve compete, and near_start records which one won, so
                // a curve may join the chain in either direction.
                const double dj = chains::point_distance(free_end, s ? ends[j].start : ends[j].end);
                if (dj < d) {
                    d = dj;
                    next = j;
                    near_start = s;
                }
            }
        }
        ChainEnds& cand = ends[next];
        Point near_end = near_start ? cand.start : cand.end;
        const Point far_end = near_start ? cand.end : cand.start;
        bool bridge = false;
        // A wider gap is left open: the curve is neither cut nor joined by a line.
        if (d <= *gap) {
            // How far the free end lies along the candidate from the candidate's near end.
            CurvePlace from{}, to{};
            double d1 = 0, d2 = 0, along = 0, work = 0;
            const int zero = 0;
            // Both ends are projected onto the candidate and the length between the projections is
            // the overlap. With a candidate from 0 to 10 and the free end at 3 it is 3, so 3 to 10
            // remains; with the free end at -2 it is 0, so a line fills the gap.
            if (wsddow(near_end.data(), &cand.curve, &d1, &from.index, &from.parameter, ier) ||
                wsddow(free_end.data(), &cand.curve, &d2, &to.index, &to.parameter, ier) ||
                ysism2(&cand.curve, &from, &to, &zero, &work, &zero, &along, &work, ier))
                return fail();
            if (std::fabs(along) > t1) {
                // The candidate runs past the free end: cut it back there.
                int at = 0, keep = 0;
                if (giwpt(model, free_end.data(), &at, ier)) return fail();
                made.push_back(at);
                // The far end tells gsmlmp which side of the cut to keep.
                if (giwpt(model, far_end.data(), &keep, ier)) return fail();
                made.push_back(keep);
                ChainEnds cut;
                if (gsmlmp(model, &cand.curve, &at, &keep, ier) || read_chain_ends(cand.curve, &cut, ier))
                    return fail();
                EndRecord r = to_record(cut);
                // Stack positions count from 1, the vector from 0. The changed record is read back
                // so that both hold the same ends.
                const int position = static_cast<int>(next) + 1;
                if (eglpil(records.get(), &position, r.data(), ier) || gusrea(records.get(), &position, r.data(), ier))
                    return fail();
                cand = from_record(r);
                // near_start is used again here, which relies on the cut leaving the curve's
                // direction as it was.
                near_end = near_start ? cand.start : cand.end;
                // The two helper points are the last entries of made and are erased in reverse
                // order, so each pop_back removes the matching handle.
                if (gieras(model, &keep, ier)) return fail();
                made.pop_back();
                if (gieras(model, &at, ier)) return fail();
                made.pop_back();
                // The free end may lie beside the candidate, not on it; the cut end is then still
                // apart from it and needs a line.
                bridge = chains::point_distance(free_end, near_end) > t1;
            } else {
                bridge = along < t1 && d > t1;
            }
        }
        if (bridge) {
            int line = 0;
            const int bounded = 1;
            if (gcwln(model, free_end.data(), &bounded, near_end.data(), &bounded, &line, ier)) return fail();
            made.push_back(line);
            // The line goes in before the candidate, because the list order is the chain order.
            if (put(line)) return fail();
        }
        if (put(cand.curve)) return fail();
        used[next] = true;
        // cand refers into ends, so this sees the ends as they are after a cut.
        free_end = near_start ? cand.end : cand.start;
    }
    *chain = output;
    return host::kOk;
}

}  // extern "C"
