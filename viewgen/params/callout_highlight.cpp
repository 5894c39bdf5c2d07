/*
 * Switches the highlight of a callout's elements through one shared loop, and uses up the list
 * handle it is given.
 */
#include "viewgen/params/callout_highlight.h"

#include "host/callconv.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "viewgen/viewgen.h"

int viewgen::highlight_callout_list(int list, int* ier) { return set_callout_list_highlight(list, 1, ier); }

int viewgen::set_callout_list_highlight(int list, int flag, int* ier) {
    int size = 0, count = 0;
    int failed = gusinf(&list, &size, &count, ier);
    for (int i = 1; !failed && i <= count; ++i) {
        int elem = 0;
        failed = host::read_handle(list, i, &elem, ier) || giihlt(&kModel, &elem, &flag, ier);
    }
    // The release has its own code, so an earlier failure in ier is not overwritten.
    int freed = 0;
    if (gusend(&list, &freed) && !failed) {
        *ier = freed;
        failed = 1;
    }
    return failed;
}
