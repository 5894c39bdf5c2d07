// The frame the 2D content callbacks of a view share around their own steps.
#include "plntextr/view_content_frame.h"

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/view_content.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/plntextr.h"

namespace plntextr {

// Opens and closes a view callback around the steps of the derived class, with the work area,
// error code and list handles shared as members. start() returns a value when the callback is to
// end there and nothing when it should go on. Until the error context is open it returns plain
// codes; after that, failures leave through stop() and a view with nothing to do through finish().
// release() undoes the axis change and frees the working lists, but leaves the output list alone.
std::optional<int> ViewContentFrame::start(int* size, int* count) {
    *outlist_ = 0;
    *ier() = 0;
    *size = *count = 0;
    // No list and an empty list both succeed with output list 0, before the error context is
    // opened.
    if (*inlist_ == 0) return host::kOk;
    if (gusinf(inlist_, size, count, ier())) return host::kFailed;
    if (*count < 1) return host::kOk;
    if (!f_.open()) {
        f_.fatal();
        return host::kFailed;
    }
    if (f_.read_area() != 0) return stop();
    area_read_ = true;
    patterns_at_entry_ = area().patstk;
    const WorkArea& a = area();
    // Ends before the output list is made, so the caller gets handle 0.
    if (a.setup == 0 || a.active == 0) return finish();
    const int entry = static_cast<int>(sizeof(PieceEntry));
    if (gusini(&entry, outlist_, ier())) return stop();
    char type[8];
    int setup = a.setup;
    if (gj0erx(model_, &setup, setup_class_, type, ier(), sizeof setup_class_, sizeof type)) return stop();
    if (*grvlist_ != 0) {
        int spare1 = 0, spare2 = 0;
        if (gj0nre(grvlist_, &keys_, &spare1, &spare2, &values_, ier())) return stop();
    }
    int first = 0, axis = 0, third = 0;
    if (girenv(&first, &axis, &third, ier())) return stop();
    if (axis != 0) {
        const int none = 0;
        if (gicaxm(model_, &none, ier())) return stop();
        // Set only once the switch has succeeded, so release() won't restore an axis system that
        // was never put aside.
        saved_axis_ = axis;
    }
    return std::nullopt;
}

void ViewContentFrame::release(std::initializer_list<int*> more, const std::function<void()>& also) {
    const int off = 0;
    // Failures during clean-up go into own, which keeps the callback's error code as it was.
    int previous = 0, ignored = 0, own = 0;
    gueact(&off, &previous);
    if (saved_axis_ != 0) gicaxm(model_, &saved_axis_, &own);
    for (int* list : {&visible_, &hidden_, &annotated_, &annotated_types_, &annotated_firsts_, &keys_, &values_,
                      &pile_})
        if (*list != 0) gusend(list, &own), *list = 0;
    for (int* list : more)
        if (*list != 0) gusend(list, &own), *list = 0;
    if (also) also();
    // Restores the earlier setting instead of switching reporting on, so a caller that had it off
    // keeps it off.
    gueact(&previous, &ignored);
}

int ViewContentFrame::find_by_first_word(int list, int value, int* position) {
    const int first = 1, length = 4;
    const host::Fixed<1> kind("I");
    return rtstkfi(&list, kind.data(), &first, &length, &value, position, ier(), kind.size());
}

int ViewContentFrame::push_word(int list, int value) {
    const host::be_i32 w(value);
    int at = 0;
    return guspus(&list, &w, &at, ier());
}

int ViewContentFrame::count_of(int list, int* count) {
    int width = 0;
    *count = 0;
    // List 0 counts as empty and succeeds; 1 means the host failed.
    return list != 0 && gusinf(&list, &width, count, ier());
}

}  // namespace plntextr
