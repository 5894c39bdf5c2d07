// Replacement of a drawn object's graphics, and the traces in a plane that replace them: the
// plate group of the object an object belongs to, and the 2D trace of a list of elements.
#include <cstring>

#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/curve_relimitation.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plane_traces.h"
#include "plntextr/extraction_records.h"
#include "plntextr/ship_drawing.h"

namespace hm = host::model;

namespace {

// The first 4-byte value of a list, 0 for an empty one.
bool first_value(const int* list, int* value, int* ier) {
    *value = 0;
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return true;
    if (count == 0) return false;
    host::be_i32 w;
    const int one = 1;
    if (host::list_read(*list, one, &w, sizeof w, ier)) return true;
    *value = w;
    return false;
}

// Temporary elements and lists of a trace, released on every way out whatever the error standing.
struct TraceScratch {
    const int* model;
    int trace = 0, lines[2] = {}, crossings[2] = {};
    int lists[2] = {}, group = 0;

    explicit TraceScratch(const int* m) : model(m) {}
    ~TraceScratch() {
        for (int* e : {&trace, &lines[0], &lines[1], &crossings[0], &crossings[1]}) {
            int own = 0;
            if (*e != 0) gieras(model, e, &own);
        }
        for (int* l : {&lists[0], &lists[1], &group}) {
            int own = 0;
            if (*l != 0) gusend(l, &own);
        }
    }
    TraceScratch(const TraceScratch&) = delete;
    TraceScratch& operator=(const TraceScratch&) = delete;
};

// A failing trace routine: a standing error is reported, and the result is true.
int trace_failed(int* ier) {
    if (*ier != 0) {
        int reported = *ier;
        gueror(&reported);
    }
    return host::kFailed;
}

// Trims the trace between the two lines parallel to the box's second axis: through its corner and
// its first axis for a deck, through its corner and its third axis otherwise.
bool trim_to_box(const int* model, const int* plane, bool deck, int box, TraceScratch& s, int* ier) {
    hm::Word data[9];
    const int nine = 9;
    double o[3], a1[3], a2[3], a3[3];
    if (girmat(model, plane, &nine, data, ier) || girbox(model, &box, o, a1, a2, a3, ier)) return true;
    // The plane's origin: values 1, 4 and 7 of its data.
    double c[3] = {o[0], o[1], hm::get_real(data[6])};
    if (!deck) c[0] = hm::get_real(data[0]), c[2] = o[2];
    const double* across = deck ? a1 : a3;
    const int bounded = 1;
    for (int k = 0; k < 2; ++k) {
        double from[3], to[3];
        for (int x = 0; x < 3; ++x) {
            from[x] = c[x] + (k == 1 ? across[x] : 0.0);
            to[x] = from[x] + a2[x];
        }
        if (gcwln(model, from, &bounded, to, &bounded, &s.lines[k], ier)) return true;
    }
    int counts[2] = {};
    for (int k = 0; k < 2; ++k)
        if (gsoxlc(model, &s.lines[k], &s.trace, &counts[k], &s.crossings[k], ier)) return true;
    if (counts[0] == 0 || counts[1] == 0) return false;
    return gsmlmp(model, &s.trace, &s.crossings[1], &s.crossings[0], ier) ||
           gsmlmp(model, &s.trace, &s.crossings[0], &s.crossings[1], ier);
}

// The 2D element of the trace of a list of elements, trimmed to a box when one is given; an
// element made before a failure is erased.
int trace_2d(const int* model, const int* elements, const int* plane, const char* kind, std::size_t kind_len,
             const int* boxes, int* element, int* ier) {
    *element = 0;
    *ier = 0;
    TraceScratch s(model);
    int size = 0, count = 0, pieces = 0;
    if (*elements == 0) return host::kOk;
    if (gusinf(elements, &size, &count, ier)) return trace_failed(ier);
    if (count == 0) return host::kOk;
    if (sh2uais5(model, elements, plane, &s.trace, &pieces, ier)) return trace_failed(ier);
    if (s.trace == 0) return host::kOk;
    int box = 0;
    if (boxes != nullptr && *boxes != 0 && first_value(boxes, &box, ier)) return trace_failed(ier);
    if (box != 0) {
        const bool deck = kind_len >= 4 && std::memcmp(kind, "DECK", 4) == 0;
        if (trim_to_box(model, plane, deck, box, s, ier)) return trace_failed(ier);
    }
    if (gixprd(model, &s.trace, element, ier)) return trace_failed(ier);
    host::be_i32 last_word;
    int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0;
    const bool failed = host::list_read(*elements, count, &last_word, sizeof last_word, ier) || [&] {
        const int last = last_word;
        return girvis(model, &last, &show, &pick, &colour, &reserved, &width, &line_type, ier) ||
               giccol(model, element, &colour, ier) || gictxt(model, element, &line_type, ier) ||
               gicthk(model, element, &width, ier);
    }();
    if (failed) {
        int own = 0;
        gieras(model, element, &own);
        *element = 0;
        return trace_failed(ier);
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int rtbgrep(const int* /*model*/, const int* list, const int* element, int* ier) {
    *ier = 0;
    if (*list == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    bool placed = false;
    for (int i = 1; i <= count; ++i) {
        plntextr::MemberRecord entry{};
        if (host::list_read(*list, i, &entry, sizeof entry, ier)) return host::kFailed;
        const int sub = entry.drawn;
        if (sub == 0) continue;
        int first = 0;
        if (first_value(&sub, &first, ier)) return host::kFailed;
        // A sub-list that still shows the element itself gives it up.
        if (first == entry.elem && gusemp(&sub, ier)) return host::kFailed;
        if (!placed) {
            const host::be_i32 w = *element;
            int at = 0;
            if (guspus(&sub, &w, &at, ier)) return host::kFailed;
            placed = true;
        }
    }
    return host::kOk;
}

int rtaubhl(const int* model, const int* object, const int* plane, int* polyline, int* ier) {
    *polyline = 0;
    *ier = 0;
    TraceScratch s(model);
    host::Name8 cls, type;
    const host::Fixed<8> has("HAS"), grph("HAS_GRPH");
    const host::Fixed<1> any(" ");
    const int zero = 0;
    if (gj0erx(model, object, cls.data(), type.data(), ier, cls.size(), type.size()) ||
        gj0rse1(model, object, cls.data(), has.data(), grph.data(), &zero, any.data(), &s.lists[0], &s.lists[1], ier,
                cls.size(), has.size(), grph.size(), any.size()))
        return trace_failed(ier);
    if (s.lists[1] == 0) return host::kOk;
    int owner = 0, pieces = 0;
    if (first_value(&s.lists[0], &owner, ier)) return trace_failed(ier);
    if (owner == 0) return host::kOk;
    if (gj0gsg(model, &owner, &s.group, ier)) return trace_failed(ier);
    if (s.group == 0) return host::kOk;
    if (sh2uais5(model, &s.group, plane, &s.trace, &pieces, ier)) return trace_failed(ier);
    if (s.trace == 0) return host::kOk;
    const int density = 2;
    if (rtcvpl(model, &s.trace, &density, polyline, ier)) return trace_failed(ier);
    return host::kOk;
}

int rtaubhd(const int* model, const int* elements, const int* plane, int* element, int* ier) {
    return trace_2d(model, elements, plane, "", 0, nullptr, element, ier);
}

int rtaubhp(const int* model, const int* elements, const int* plane, const char* kind, const int* boxes,
            int* element, int* ier, std::size_t kind_len) {
    return trace_2d(model, elements, plane, kind, kind_len, boxes, element, ier);
}

}  // extern "C"
