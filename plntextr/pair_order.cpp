// The order in which the framework gives back two drawn elements of connected piping or
// equipment objects: the branch before the pipe it leaves, a part before its own pipe, a nozzle
// or structural member before its equipment.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

// One side of an input pair: the extracted object's entry and the drawn element that the result
// will name.
struct DrawnHalf {
    ElementEntry element;
    host::be_i32 delem;
};
static_assert(sizeof(DrawnHalf) == 32);
struct PairEntry {
    DrawnHalf a, b;
};
// gusrea fills a PairEntry straight from the list record, so the layout has to match it byte for
// byte.
static_assert(sizeof(PairEntry) == 64);
struct OrderedPair {
    host::be_i32 delem1, delem2, code;
};
static_assert(sizeof(OrderedPair) == 12);

constexpr int kPairCode = 3;

// kAB keeps the two elements as they came, kBA swaps them, and kNone leaves the pair out of the
// result.
enum class PairOrder { kNone, kAB, kBA };

// The connection stacks a piping pair holds while it is judged.
struct PairStacks {
    int points = 0, objects = 0, second = 0;
    // Covers the early exits of branches_into. Handles already released there are back at 0 and
    // are skipped, and the statuses go to locals so that ier keeps the failure that caused the
    // exit.
    ~PairStacks() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int* h : {&points, &objects, &second})
            if (*h != 0) gusend(h, &own);
        gueact(&previous, &ignored);
    }
};

// True means a host failure. A list handle of 0 counts as an empty list, not as an error.
bool pair_words(int list, int* count, int* ier) {
    int width = 0;
    *count = 0;
    return list != 0 && gusinf(&list, &width, count, ier) != 0;
}

// Whether a branch connection point of segment a leads to the pipe that holds segment b.
bool branches_into(const int* model, int a, int b, bool* found, int* ier) {
    *found = false;
    PairStacks s;
    int holder = 0;
    // The search compares object numbers with this pipe: each branch point of a leads to its
    // counterpart, the counterpart to its connected objects, and one equal to holder settles the
    // question.
    if (gtbssp(model, &b, &holder, ier)) return true;
    const int which = 1;
    const host::Fixed<8> kind("BRCNCTR");
    if (gtbscr(model, &a, &which, kind.data(), &s.points, ier, kind.size())) return true;
    int npoints = 0;
    if (pair_words(s.points, &npoints, ier)) return true;
    for (int i = 1; i <= npoints && !*found; ++i) {
        host::be_i32 w;
        if (gusrea(&s.points, &i, &w, ier)) return true;
        int point = w, counterpart = 0;
        if (gtbscc(model, &point, &counterpart, ier)) return true;
        // A point without a counterpart connects to nothing and cannot decide the order.
        if (counterpart == 0) continue;
        const int zero = 0;
        char result[8];
        if (gtbscn(model, &counterpart, &zero, result, &s.objects, &s.second, ier, sizeof result)) return true;
        int nobjects = 0;
        if (pair_words(s.objects, &nobjects, ier)) return true;
        for (int k = 1; k <= nobjects; ++k) {
            host::be_i32 o;
            if (gusrea(&s.objects, &k, &o, ier)) return true;
            if (int(o) == holder) {
                *found = true;
                break;
            }
        }
        // Both lists belong to one point. They are released and zeroed before the next point fills
        // the same handles, and also after a match, because the break leaves only the inner loop.
        for (int* h : {&s.objects, &s.second}) {
            if (*h != 0 && gusend(h, ier)) return true;
            *h = 0;
        }
    }
    if (s.points != 0 && gusend(&s.points, ier)) return true;
    s.points = 0;
    return false;
}

// For two segments, a match means that b is the branch leaving a, so b goes first; without a match
// the given order stands and the reverse direction is not tested. If just one side is a segment,
// or a is exactly a PIPE, b goes first. A part a precedes itself drawn as b, or a PIPE; other
// combinations give kNone.
bool piping_order(const int* model, const PairEntry& p, PairOrder* order, int* ier) {
    // objtype is a fixed field of 8 characters, so its length is given and the literals compared
    // with it are padded with blanks.
    const std::string_view ta(p.a.element.objtype, 8), tb(p.b.element.objtype, 8);
    const bool seg_a = is_subtype(ta, "SEGMNTPI"), seg_b = is_subtype(tb, "SEGMNTPI");
    *order = PairOrder::kNone;
    if (seg_a && seg_b) {
        bool found = false;
        if (branches_into(model, p.a.element.obj, p.b.element.obj, &found, ier)) return true;
        *order = found ? PairOrder::kBA : PairOrder::kAB;
    } else if (seg_a || seg_b || ta == "PIPE    ") {
        *order = PairOrder::kBA;
    } else if (is_subtype(ta, "PIPEPART")) {
        if (p.a.element.obj == p.b.element.obj || tb == "PIPE    ") *order = PairOrder::kAB;
    }
    return false;
}

// The unnamed parameters are there to fit PairRule; this rule makes no host call and cannot fail.
bool equipment_order(const int*, const PairEntry& p, PairOrder* order, int*) {
    const std::string_view ta(p.a.element.objtype, 8), tb(p.b.element.objtype, 8);
    *order = PairOrder::kNone;
    // Only a pair whose first side is equipment gets an order. With a nozzle or structural member
    // as b the two are swapped, so the attached part comes first.
    if (!is_subtype(ta, "EQUIP")) return false;
    if (p.a.element.obj == p.b.element.obj) *order = PairOrder::kAB;
    else if (is_subtype(tb, "F8MEMBER") || is_subtype(tb, "NOZZLE")) *order = PairOrder::kBA;
    return false;
}

using PairRule = bool (*)(const int*, const PairEntry&, PairOrder*, int*);

// Shared body of both callbacks: it opens the frame, judges each input pair with the given rule
// and collects the ordered ones. A run that succeeds returns either a list with entries or an
// outlist of 0, never an empty list.
int pair_callback(const Discipline& d, const char* routine, PairRule rule, const int* model, const int* inlist,
                  int* outlist, int* ier) {
    *outlist = 0;
    CallbackFrame f(d, model, routine, callback_state(routine), ier);
    // Failures mark the frame before closing it, so f.end supplies the return value on both paths.
    auto failed = [&] {
        f.fatal();
        return f.end();
    };
    if (!f.open()) return failed();
    int count = 0;
    if (*inlist != 0 && pair_words(*inlist, &count, ier)) return failed();
    if (count == 0) return f.end();
    const int twelve = static_cast<int>(sizeof(OrderedPair));
    if (gusini(&twelve, outlist, ier)) return failed();
    int pushed = 0;
    for (int i = 1; i <= count; ++i) {
        PairEntry p{};
        PairOrder order = PairOrder::kNone;
        if (gusrea(inlist, &i, &p, ier) || rule(model, p, &order, ier)) return failed();
        if (order == PairOrder::kNone) continue;
        OrderedPair o{};
        // With a drawn as 50 and b as 70, kAB stores 50, 70 and kBA stores 70, 50.
        o.delem1 = order == PairOrder::kAB ? p.a.delem : p.b.delem;
        o.delem2 = order == PairOrder::kAB ? p.b.delem : p.a.delem;
        o.code = kPairCode;
        int at = 0;
        if (guspus(outlist, &o, &at, ier)) return failed();
        ++pushed;
    }
    // The list was created before the rules ran, so one that received nothing is released again.
    if (pushed == 0) {
        if (gusend(outlist, ier)) return failed();
        *outlist = 0;
    }
    return f.end();
}

}  // namespace
}  // namespace plntextr

extern "C" {

// This entry and rtaueif differ only in discipline, routine name and rule; both ignore their
// second argument.
int rtaupif(const int* model, const int* /*second*/, const int* inlist, int* outlist, int* ier) {
    return plntextr::pair_callback(plntextr::kPiping, "rtaupif", plntextr::piping_order, model, inlist, outlist, ier);
}
int rtaueif(const int* model, const int* /*second*/, const int* inlist, int* outlist, int* ier) {
    return plntextr::pair_callback(plntextr::kEquipment, "rtaueif", plntextr::equipment_order, model, inlist, outlist,
                                   ier);
}

}  // extern "C"
