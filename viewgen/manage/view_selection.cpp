// What the user picked in the drawing: the view it belongs to, made current, and the code the
// dialogue goes on by; and the announcement of a view to the host's visualisation.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_selection.h"
#include "host/errors/errors.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
namespace kind = host::model::kind;

constexpr int kOtherDraft = 21036;

// A view's identification text is a drafting point in this host, an annotation in others.
constexpr bool text_type(int type) { return type == kind::kAnnotation || type == kind::kDrawPoint; }

int picked_reported(int* ier) {
    gueror(ier);
    return host::kFailed;
}

int current_view(int* view, int* ier) {
    int ws = 0, master = 0, draft = 0, vref = 0, layer = 0;
    return gircur(&kModel, &ws, &master, &draft, &vref, view, &layer, ier);
}

int draft_of(int view, int* draft, int* ier) {
    int ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, window[4] = {};
    return girvie(&kModel, &view, draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window, &flag,
                  ier);
}

// The element of a view's identification text, 0 when the view has none.
int text_of(int view, int* text, int* ier) {
    *text = 0;
    int flag = 0, values[3] = {};
    if (a10rtx(&kModel, &view, &flag, values, ier)) return host::kFailed;
    return flag == 1 ? a10stx(&kModel, &view, text, ier) : host::kOk;
}

// The view of a callout element: made current, the code from its callout type.
int callout_pick(int view, int* code, int* state, int* ier) {
    int current = 0, here = 0, there = 0;
    if (current_view(&current, ier)) return host::kFailed;
    // With no view current, as after it was deleted, there is no draft to tell another from.
    if (current != 0 && (draft_of(current, &here, ier) || draft_of(view, &there, ier))) return host::kFailed;
    if (here != there) {
        int message = kOtherDraft;
        gueror(&message);
    }
    int type = 0;
    if (gicvie(&kModel, &view, ier) || a10rct(&kModel, &view, &type, ier)) return host::kFailed;
    *state = 2;
    *code = type == 1 ? 2 : type == 3 ? 6 : 8;
    return host::kOk;
}

// A text on another plane than the view in work: the first view of that plane made with options
// whose identification text it is becomes current.
int text_of_another_view(int elem, int plane, int* state, int* ier) {
    int draft = 0, view = 0, end = 0;
    if (gircdr(&kModel, &draft, ier)) return host::kFailed;
    for (;;) {
        if (gisvi1(&kModel, &plane, &draft, &view, &view, &end, ier)) return host::kFailed;
        if (end || view == 0) return host::kOk;
        int options[6] = {}, text = 0;
        if (a10rop(&kModel, &view, options, ier)) return host::kFailed;
        if (options[0] != 1) continue;
        if (text_of(view, &text, ier)) return host::kFailed;
        if (text != elem) continue;
        int how = 0;
        if (girvio(&kModel, &view, &how, ier)) return host::kFailed;
        if (how != 1) {
            if (gicvie(&kModel, &view, ier)) return host::kFailed;
            *state = 2;
        }
        return host::kOk;
    }
}

// A line drawn by the view in work: the code from how the view treats its 3D element.
int linked_pick(int elem, int view, int* code, int* state, int* ier) {
    int source = 0, made_by = 0, first = 0, second = 0;
    if (a10lss(&kModel, &elem, &source, &made_by, ier) || a10lcd(&kModel, &view, &source, &first, &second, ier))
        return host::kFailed;
    if (first == 2 || second == 2) *code = 6;
    else if (first == 3 || first == 4 || second == 3 || second == 4) *code = 7;
    else return host::kOk;
    *state = 2;
    return host::kOk;
}

}  // namespace

extern "C" {

int a1sg99(const int* element, int* code, int* state, int* ier) {
    *ier = 0;
    *code = -1;
    *state = 1;
    const int elem = *element;
    int type = 0, second = 0;
    if (girtps(&kModel, &elem, &type, &second, ier)) return picked_reported(ier);
    int view = 0;
    // A callout's display points are drafting points in this host, arrows in others.
    const bool drafting = type == kind::kDrawLine || type == kind::kDrawCircle || type == kind::kSymbolOccurrence ||
                          type == kind::kAnnotation || type == kind::kArrow || type == kind::kDrawPoint;
    if (drafting && a10rcj(&kModel, &elem, &view, ier)) return picked_reported(ier);
    if (view != 0) return callout_pick(view, code, state, ier) ? picked_reported(ier) : host::kOk;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (current_view(&view, ier) || viewgen::read_integer("VAR_VIEW", ier)) return picked_reported(ier);
    if (view != a.integer) {
        *state = 2;
        return host::kOk;
    }
    // Without a view there is nothing a line or text could be read against.
    if (view == 0) return host::kOk;
    if (type == kind::kDrawLine || text_type(type)) {
        int plane_kind = 0, plane = 0;
        if (girsbw(&kModel, &elem, &plane_kind, &plane, ier) || viewgen::read_integer("VAR_PLAN", ier))
            return picked_reported(ier);
        const bool in_work = plane == a.integer;
        if (text_type(type) && in_work) {
            if (viewgen::read_integer("VAR_DRXE", ier)) return picked_reported(ier);
            if (a.integer != 2) return host::kOk;
            int text = 0;
            if (text_of(view, &text, ier)) return picked_reported(ier);
            if (text == elem) {
                *code = 3;
                *state = 2;
            }
            return host::kOk;
        }
        if (text_type(type))
            return text_of_another_view(elem, plane, state, ier) ? picked_reported(ier) : host::kOk;
        if (!in_work) return host::kOk;
        return linked_pick(elem, view, code, state, ier) ? picked_reported(ier) : host::kOk;
    }
    // An element of type 34 of the second kind counts only while the caller asks for one.
    if (type == 34 && second == 2) {
        if (viewgen::has_value("C0M_LAEC", ier)) return picked_reported(ier);
        if (a.integer > 0) {
            *code = 11;
            *state = 2;
        }
    }
    return host::kOk;
}

int a1tg99(const int* selection, const int* result, const int* event) {
    static int ier;
    ier = 0;
    [&] {
        int element = 0, second = 0;
        if (gmisel(selection, &element, &second, &ier)) return;
        if (second != 0 && gmisee(selection, &element, &ier)) return;
        int code = -1, state = 1;
        if (a1sg99(&element, &code, &state, &ier)) {
            // Reported by the classification.
            ier = 0;
            return;
        }
        viewgen::DialogueAccess& a = viewgen::a1sapi();
        a.position = 1;
        a.kind = host::dialogue::kInteger;
        a.integer = code;
        if (gmokey(result, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        if (state == 2) {
            gmoevt(event, &ier);
            return;
        }
        int count = 0;
        if (gmiqva(event, &count, &ier) == 0 && count > 0) gmoraz(event, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1sg20(const int* mode, int* ier) {
    *ier = 0;
    if (viewgen::read_integer(*mode == 1 ? "VUE_CREE" : "VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer;
    int ref = 0, type = 0, form = 0, fourth = 0, number = 0;
    if (giucnv(&view, &ref, &type, &form, &fourth, ier) || auxnum(&ref, &number, ier)) return host::kFailed;
    // Their answers are not the caller's concern.
    const int words[4] = {0, 0, 0, number}, zero = 0;
    int ignored = 0;
    vemsup(words, &zero, &ignored);
    visen2(&zero, &number, &ignored);
    return host::kOk;
}

}  // extern "C"
