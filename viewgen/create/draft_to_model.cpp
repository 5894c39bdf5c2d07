// From draft elements to the 3D elements they were made from: the picks of space elements handed
// on, and an element refused from a list when it is already in the profile stack.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "viewgen/viewgen.h"

extern "C" {

int a1tml1() {
    int ier = 0;
    [&] {
        if (viewgen::look_up("SPAC_ELT", &ier)) return;
        const int picks = viewgen::a1sapi().id;
        if (viewgen::look_up("ELTRENDU", &ier)) return;
        const int result = viewgen::a1sapi().id;
        int position = 0, count = 0;
        if (gmiptr(&picks, &position, &count, &ier)) return;
        // Each row, the list's position on it, is added to the result.
        for (int i = 1; i <= count; ++i)
            if (gmoptr(&picks, &i, &ier) || gmocop(&picks, &result, &ier)) return;
    }();
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tme0() {
    int ier = 0;
    [&] {
        if (viewgen::look_up("LIST_ELT", &ier)) return;
        const int list = viewgen::a1sapi().id;
        int position = 0, count = 0;
        if (gmiptr(&list, &position, &count, &ier) || count == 0) return;
        int elem = 0, second = 0;
        if (gmoptr(&list, &count, &ier) || gmisel(&list, &elem, &second, &ier)) return;
        if (viewgen::has_value("PROF_PIL", &ier) || viewgen::a1sapi().integer != 1) return;
        if (viewgen::read_integer("PROF_PIL", &ier)) return;
        const int stack = viewgen::a1sapi().integer;
        int size = 0, members = 0;
        if (gusinf(&stack, &size, &members, &ier)) return;
        for (int i = 1; i <= members; ++i) {
            int member = 0;
            if (gusrea(&stack, &i, &member, &ier)) return;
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
