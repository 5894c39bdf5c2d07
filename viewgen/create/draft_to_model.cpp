// From draft elements to the 3D elements they were made from: the picks of space elements handed
// on, the element, primitive or edge behind a drawn element, and an element refused from a list
// when it is already in the profile stack.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/solid_topology.h"
#include "viewgen/create/solid_picks.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The first member of an object's component list (0 when it has none); the list is freed.
int first_component(int object, int* member, int* ier) {
    *member = 0;
    // A missing operand, handed on as 0 by operand_components, is no error: the member stays 0,
    // which callers take as no component.
    if (object <= 0) return host::kOk;
    const int option = 2;
    int list = 0, size = 0, count = 0;
    if (gircpr(&kModel, &object, &option, &list, ier)) return host::kFailed;
    // From here on a failure is kept in failed instead of returned, because the list is now held
    // here and must still reach gusend.
    int failed = gusinf(&list, &size, &count, ier);
    const int first = 1;
    if (!failed && count > 0) failed = host::read_handle(list, first, member, ier);
    int freed = 0;
    // The freeing has a status of its own, so it cannot overwrite the error of an earlier read; it
    // counts only when nothing failed before it.
    if (gusend(&list, &freed) && !failed) return host::fail(ier, freed);
    return failed;
}

// The first components of an object's two operands.
int operand_components(int object, int* c1, int* c2, int* ier) {
    *c1 = *c2 = 0;
    int o1 = 0, o2 = 0;
    if (girefs(&kModel, &object, &o1, &o2, ier)) return host::kFailed;
    return first_component(o1, c1, ier) || first_component(o2, c2, ier);
}

// The structure code of an element of type 36, 0 for any other element.
int structure_code(int elem, int* form, int* ier) {
    *form = 0;
    int type = 0, kind = 0;
    if (viewgen::element_type(elem, &type, ier)) return host::kFailed;
    if (type != viewgen::kSolidElement) return host::kOk;
    return girfst(&kModel, &elem, form, &kind, ier);
}

// The drafting element's source: the 3D element it was made from, 0 for none.
int source_of(int elem, int* source, int* ier) {
    int view = 0;
    return a10lss(&kModel, &elem, source, &view, ier);
}

// The primitive candidates of a drafting element: 0, 1 or 2 of them.
int primitive_candidates(int pick, int* source, int (&c)[2], int* count, int* ier) {
    c[0] = c[1] = 0;
    *count = 0;
    *source = 0;
    int type = 0, form = 0;
    if (viewgen::element_type(pick, &type, ier)) return host::kFailed;
    // A solid pick is its own candidate whatever its form, and source stays 0 because none was
    // looked up.
    if (type == viewgen::kSolidElement) {
        c[0] = pick;
        *count = 1;
        return host::kOk;
    }
    if (source_of(pick, source, ier)) return host::kFailed;
    if (*source <= 0) return host::kOk;
    if (structure_code(*source, &form, ier)) return host::kFailed;
    // The form of the source decides where the primitive is found: the source itself, the first
    // component of a face, or the first components of an edge's two operands. Any other form gives
    // no candidate.
    if (form == host::model::kPrimitiveForm) {
        c[0] = *source;
    } else if (form == host::model::kFaceForm) {
        if (first_component(*source, &c[0], ier)) return host::kFailed;
    } else if (form == host::model::kEdgeForm) {
        int c1 = 0, c2 = 0;
        if (operand_components(*source, &c1, &c2, ier)) return host::kFailed;
        // Components 12 and 15 give two candidates. 12 and 12, or 0 and 15, fall through to a
        // single one, and 0 and 0 end with a count of 0.
        if (c1 > 0 && c2 > 0 && c1 != c2) {
            c[0] = c1;
            c[1] = c2;
            *count = 2;
            return host::kOk;
        }
        c[0] = c1 > 0 ? c1 : c2;
    }
    *count = c[0] > 0 ? 1 : 0;
    return host::kOk;
}

// A plain return in a body ends only the lambda, so gueror is still reached. The 0 handed back
// says nothing about success.
template <class Body>
int draft_step(Body body) {
    // Each lambda has its own type and so its own static, which keeps its value between calls and
    // must be cleared before the body runs.
    static int ier;
    ier = 0;
    body(&ier);
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tml1() {
    int ier = 0;
    [&] {
        if (viewgen::look_up("SPAC_ELT", &ier)) return;
        // The id is copied at once, since the next look_up fills the same shared record again.
        const int picks = viewgen::a1sapi().id;
        if (viewgen::look_up("ELTRENDU", &ier)) return;
        const int result = viewgen::a1sapi().id;
        int position = 0, count = 0;
        // An empty list adds nothing and raises no error. Otherwise the list is left on its last
        // row, as the position read here is not put back.
        if (gmiptr(&picks, &position, &count, &ier)) return;
        // Each row, the list's position on it, is added to the result.
        for (int i = 1; i <= count; ++i)
            if (gmoptr(&picks, &i, &ier) || gmocop(&picks, &result, &ier)) return;
    }();
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tml2() {
    return draft_step([](int* ier) {
        int pick = 0, source = 0, result = 0, type = 0;
        if (viewgen::picked_element("DRAW_ELT", &pick, ier) || source_of(pick, &source, ier)) return;
        if (source > 0) {
            if (viewgen::element_type(source, &type, ier)) return;
            if (type == viewgen::kSolidElement) {
                int parent = 0, second = 0, third = 0;
                if (girpth(&kModel, &source, &parent, &second, &third, ier)) return;
                // A parent of -1 stands for none: result stays 0 and the step ends in
                // kNothingBehindThePick. A source 40 with parent 12 selects 12.
                if (parent != -1) result = parent;
            } else if (viewgen::is_solid_type(type)) {
                result = source;
            }
        }
        if (result >= 1)
            viewgen::select_element("ELTRENDU", result, ier);
        else
            host::fail(ier, viewgen::kNothingBehindThePick);
    });
}

int a1tmi1() {
    return draft_step([](int* ier) {
        int pick = 0, source = 0, count = 0, c[2] = {};
        if (viewgen::picked_element("DRAW_EL1", &pick, ier) || primitive_candidates(pick, &source, c, &count, ier))
            return;
        // A single candidate goes straight to DRAW_EL2, the field a1tmi2 starts from. With two,
        // kTwoCandidates reaches gueror through ier although both selections succeeded.
        if (count == 1) {
            viewgen::select_element("DRAW_EL2", c[0], ier);
        } else if (count == 2) {
            // The user chooses between the two.
            if (viewgen::select_element("PRIM_AM1", c[0], ier) || viewgen::select_element("PRIM_AM2", c[1], ier))
                return;
            *ier = viewgen::kTwoCandidates;
        } else {
            viewgen::nothing_behind(pick, source, ier);
        }
    });
}

int a1tmi2() {
    return draft_step([](int* ier) {
        int pick = 0, choice[2] = {}, values[2] = {}, ids[2] = {};
        if (viewgen::picked_element("DRAW_EL2", &pick, ier)) return;
        const char* keys[2] = {"PRIM_AM1", "PRIM_AM2"};
        for (int i = 0; i < 2; ++i) {
            if (viewgen::look_up(keys[i], ier)) return;
            ids[i] = viewgen::a1sapi().id;
            if (gmiqva(&ids[i], &values[i], ier)) return;
            int second = 0;
            if (values[i] == 1 && gmisel(&ids[i], &choice[i], &second, ier)) return;
        }
        // In a1tmi1 PRIM_AM2 is filled only for two candidates, so when it has no value there is
        // nothing to choose and the pick is passed on as it stands.
        if (values[1] == 0) {
            viewgen::select_element("PRMRENDU", pick, ier);
            return;
        }
        int type = 0, form = 0, source = 0, count = 0, c[2] = {};
        if (viewgen::element_type(pick, &type, ier)) return;
        if (type != viewgen::kSolidElement) {
            if (source_of(pick, &source, ier)) return;
            // A drawn element without a source stays as picked; structure_code then gives form 0,
            // count stays 0 and the pick is refused.
            if (source > 0) pick = source;
        }
        if (structure_code(pick, &form, ier)) return;
        if (form == host::model::kFaceForm) {
            if (first_component(pick, &c[0], ier)) return;
            count = 1;
        } else if (form == host::model::kEdgeForm) {
            if (operand_components(pick, &c[0], &c[1], ier)) return;
            count = 2;
        }
        const auto candidate = [&](int e) { return (count >= 1 && e == c[0]) || (count == 2 && e == c[1]); };
        int taken = 0;
        // For an edge, exactly one of the choices must be among its components. With choices 12
        // and 15, an edge of 15 and 20 takes 15, while an edge of 12 and 15 decides nothing and
        // leaves taken at 0.
        if (count == 2 && candidate(choice[0]) && !candidate(choice[1]))
            taken = choice[0];
        else if (count == 2 && candidate(choice[1]) && !candidate(choice[0]))
            taken = choice[1];
        else if (count == 1 && (choice[0] == c[0] || choice[1] == c[0]))
            taken = c[0];
        if (taken == 0) {
            host::fail(ier, viewgen::kNotACandidate);
            return;
        }
        // The two choices are cleared only after PRMRENDU has its element, so a refused pick
        // leaves them in place for another try.
        if (viewgen::select_element("PRMRENDU", taken, ier)) return;
        if (gmoraz(&ids[0], ier) == host::kOk) gmoraz(&ids[1], ier);
    });
}

int a1tme1() {
    return draft_step([](int* ier) {
        int pick = 0, type = 0, source = 0, result = 0;
        if (viewgen::picked_element("DRAW_ELT", &pick, ier) || viewgen::element_type(pick, &type, ier)) return;
        // A solid pick is accepted without a look at its form; only the source behind a drawn
        // element has to be an edge.
        if (type == viewgen::kSolidElement) {
            result = pick;
        } else {
            int form = 0;
            if (source_of(pick, &source, ier)) return;
            if (source > 0 && structure_code(source, &form, ier)) return;
            if (form == host::model::kEdgeForm) result = source;
        }
        if (result > 0)
            viewgen::select_element("EDGRENDU", result, ier);
        else
            viewgen::nothing_behind(pick, source, ier);
    });
}

int a1tme0() {
    int ier = 0;
    [&] {
        if (viewgen::look_up("LIST_ELT", &ier)) return;
        const int list = viewgen::a1sapi().id;
        int position = 0, count = 0;
        if (gmiptr(&list, &position, &count, &ier) || count == 0) return;
        int elem = 0, second = 0;
        // Only the last row is tested, so the position is moved to count before the element is
        // read. Earlier rows are not compared again.
        if (gmoptr(&list, &count, &ier) || gmisel(&list, &elem, &second, &ier)) return;
        // has_value leaves 1 in the shared integer when the field is filled; read_integer then
        // overwrites it with the handle of the stack, which is read here and not freed.
        if (viewgen::has_value("PROF_PIL", &ier) || viewgen::a1sapi().integer != 1) return;
        if (viewgen::read_integer("PROF_PIL", &ier)) return;
        const int stack = viewgen::a1sapi().integer;
        int size = 0, members = 0;
        if (gusinf(&stack, &size, &members, &ier)) return;
        for (int i = 1; i <= members; ++i) {
            int member = 0;
            if (host::read_handle(stack, i, &member, &ier)) return;
            if (member != elem) continue;
            // The list's position is on the element: only that row goes.
            if (gmoraz(&list, &ier) == host::kOk) gmomdr(&list, &ier);
            return;
        }
    }();
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // extern "C"
