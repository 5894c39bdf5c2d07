// The removal of a view that a creation step began and could not finish.
#include "viewgen/create/half_made.h"

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace viewgen {

int pending_identifier() {
    int previous = 0, value = 0, quiet = 0;
    const int off = 0;
    gueact(&off, &previous);
    if (a10rst(&kModel, "IAUTOID ", &value, &quiet, 8, sizeof value)) {
        guerjo();
        value = 0;
    }
    gueact(&previous, &previous);
    return value;
}

// Drafting elements are made on the current plane: the one current before comes back.
void remove_half_made_view(int view, int bplane, const int* created_id, int identifier, int plane_before) {
    int previous = 0, quiet = 0;
    const int off = 0;
    gueact(&off, &previous);
    if (identifier == 1) a10mst(&kModel, "IAUTOID ", &identifier, &quiet, 8, sizeof identifier);
    if (plane_before != 0) gicbpl(&kModel, &plane_before, &quiet);
    int text = 0, flag = 0, values[3] = {};
    if (view != 0 && a10rtx(&kModel, &view, &flag, values, &quiet) == 0 && flag == 1)
        a10stx(&kModel, &view, &text, &quiet);
    if (view != 0) a10dvi(&kModel, &view, &quiet);
    if (text != 0) gieras(&kModel, &text, &quiet);
    if (bplane != 0) gieras(&kModel, &bplane, &quiet);
    if (created_id) gmoraz(created_id, &quiet);
    gueact(&previous, &previous);
}

}  // namespace viewgen
