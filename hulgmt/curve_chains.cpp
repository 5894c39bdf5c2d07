// The ends of curves, the neighbour search by distance and the composite curve of a chain.
#include "hulgmt/curve_chains.h"

#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/profiles.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/kernel/curve_relimitation.h"
#include "hulgmt/conventions.h"

namespace hulgmt::chains {

// Finds which curve continues a chain and joins a finished chain into one composite curve.
// neighbour_within reads the ends of the curve and of each candidate through curve_ends, which
// lists the general curves it has to make on a conversions stack; erase_listed then clears them
// before the search returns. close_chain works on the chain that a caller has gathered from such
// searches and takes its curves off the work stack, so that they are not found again.
double point_distance(const Point& a, const Point& b) {
    const int three = 3;
    double squared = 0;
    cadis(&three, a.data(), b.data(), &squared);
    return std::sqrt(squared);
}

int curve_ends(const int* model, int curve, int conversions, Point& start, Point& end, int* ier) {
    int type = 0, form = 0;
    if (girtps(model, &curve, &type, &form, ier)) return host::kFailed;
    int read = curve;
    if (type == kCompositeType) {
        int pos = 0;
        if (gsctmp(model, &curve, &read, ier)) return host::kFailed;
        // Until the push succeeds the new curve is on no list, so a failed push must erase it
        // here; the scratch code keeps the push error in ier.
        if (host::push_handle(conversions, read, ier, &pos)) {
            int e = 0;
            gieras(model, &read, &e);
            return host::kFailed;
        }
    }
    const int mode = 1;
    int start_status = 0, end_status = 0;
    double work1 = 0, work2 = 0;
    return ysslmo(&read, &mode, &start_status, start.data(), &work1, &end_status, end.data(), &work2, ier);
}

int nearest_on_first(int first, int second, double* distance, int* index, double* parameter, int* ier) {
    double on_first = 0, on_second = 0, r4 = 0, r5 = 0;
    if (wsddww(&first, &second, distance, &on_first, &on_second, &r4, &r5, ier)) return host::kFailed;
    // The distance service gives the position as one number: segment plus parameter; the end of
    // a segment is taken on it rather than at the start of the next.
    *index = static_cast<int>(std::floor(on_first));
    *parameter = on_first - *index;
    // A position of 3.25 gives segment 3 and parameter 0.25, while 3.0 becomes segment 2 and
    // parameter 1.0; 1.0 stays at segment 1, which has none before it.
    if (*parameter == 0 && *index > 1) {
        --*index;
        *parameter = 1.0;
    }
    if (*index < 1) *index = 1;
    return host::kOk;
}

int erase_listed(const int* model, int stack, int* ier) {
    int size = 0, held = 0, e = 0;
    if (gusinf(&stack, &size, &held, ier)) return host::kFailed;
    const int all = 1;
    if (held == 0 || gisras(model, &stack, &all, ier) == host::kOk) return host::kOk;
    for (int i = 1; i <= held; ++i) {
        int c = 0;
        if (host::read_handle(stack, i, &c, &e) == host::kOk) gieras(model, &c, &e);
    }
    // The result is a failure even if each single erase worked, because ier still holds the error
    // of the joint attempt.
    return host::kFailed;
}

int neighbour_within(const int* model, int stack, int curve, double tolerance, int* selector,
                     int* neighbour, int* none, int* ier) {
    *neighbour = 0;
    *none = 0;
    std::vector<int> entries;
    if (stack_entries(stack, entries, ier)) return host::kFailed;
    int conversions = 0;
    const int four = 4;
    if (gusini(&four, &conversions, ier)) return host::kFailed;
    // The conversions go on every path.
    auto finish = [&](int failed) {
        // Clean-up errors reach ier only if nothing failed before them. The elements go before the
        // stack, since the stack is what lists them.
        int e = 0;
        if (erase_listed(model, conversions, failed ? &e : ier)) failed = host::kFailed;
        gusend(&conversions, failed ? &e : ier);
        return failed;
    };
    // Position 0, for a curve that is not on the stack, matches no index in the loop below, which
    // starts at 1.
    int position = 0;
    if (stack != 0 && stack_position(stack, curve, &position, ier)) return finish(host::kFailed);
    Point start{}, end{};
    if (curve_ends(model, curve, conversions, start, end, ier)) return finish(host::kFailed);
    const Point tip = *selector == 1 ? end : start;
    int found = 0;
    for (int i = 1; i <= static_cast<int>(entries.size()) && *neighbour == 0; ++i) {
        if (i == position) continue;
        const int other = entries[static_cast<std::size_t>(i) - 1];
        Point s{}, e{};
        if (curve_ends(model, other, conversions, s, e, ier)) return finish(host::kFailed);
        // The comparison is strict, so a gap equal to the tolerance is no contact. If both ends of
        // a candidate are close enough, its start wins.
        if (point_distance(s, tip) < tolerance) {
            *neighbour = other;
            found = 1;
        } else if (point_distance(e, tip) < tolerance) {
            *neighbour = other;
            found = -1;
        }
    }
    // The new selector names the far end of the neighbour: touched at its start it gives 1, so a
    // following search from that curve leaves from its end point.
    if (found != 0)
        *selector = found;
    else
        *none = 1;
    return finish(host::kOk);
}

int stack_position(int stack, int element, int* position, int* ier) {
    int found = 0;
    return egrpil(&stack, &element, position, &found, ier);
}

int close_chain(const int* model, std::span<const int> chain, int work, int disposal, int* composites, int* ier,
                int* made_curve) {
    std::vector<int> members;
    for (int curve : chain) {
        int type = 0, form = 0;
        // The curve is only taken off the stack here; the element stays, and its type can still be
        // read.
        if ((work != 0 && egdpii(&curve, &work, nullptr, ier)) || girtps(model, &curve, &type, &form, ier))
            return host::kFailed;
        if (type != kCompositeType) {
            members.push_back(curve);
            continue;
        }
        int n = 0;
        if (gsntcc(model, &curve, &n, ier)) return host::kFailed;
        std::vector<int> parts(static_cast<std::size_t>(n > 0 ? n : 0));
        if (n > 0 && gsctcc(model, &curve, &n, parts.data(), ier)) return host::kFailed;
        // Components take the place of their composite curve: a chain of 7, 8 and 9, where 8 is
        // made of 4 and 5, gives 7, 4, 5, 9.
        members.insert(members.end(), parts.begin(), parts.end());
        int at = 0;
        // The replaced composite curve is listed rather than erased, which leaves the caller free
        // to keep it if a later step fails.
        if (disposal != 0 && host::push_handle(disposal, curve, ier, &at)) return host::kFailed;
    }
    const int n = static_cast<int>(members.size()), four = 4;
    int made = 0, pos = 0;
    if (gcwccv(model, &n, members.data(), &made, ier)) return host::kFailed;
    // A composite curve that could not be listed would be out of the caller's reach, so it is
    // erased, with the first error kept in ier.
    if ((*composites == 0 && gusini(&four, composites, ier)) || host::push_handle(*composites, made, ier, &pos)) {
        int e = 0;
        gieras(model, &made, &e);
        return host::kFailed;
    }
    if (made_curve) *made_curve = made;
    return host::kOk;
}

}  // namespace hulgmt::chains
