// The space-request task module: the boxes of a zone query.
#include "host/spacereq/tasks.h"

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" int csbqzez(const int* boxes, int* new_boxes, int* work, int* ier) {
    if (int e = host::journal::enter("CSBQZEZ")) return host::fail(ier, e);
    int size = 0, n = 0;
    *new_boxes = 0;
    if (gusinf(boxes, &size, &n, ier) || gusini(&size, new_boxes, ier)) return 1;
    unsigned char box[48];
    for (int i = 1; i <= n; ++i) {
        int pos = 0;
        if (size != int(sizeof box) || gusrea(boxes, &i, box, ier) || guspus(new_boxes, box, &pos, ier)) {
            int own = 0;
            gusend(new_boxes, &own);
            *new_boxes = 0;
            return *ier ? 1 : host::fail(ier, 1);
        }
    }
    *work = n;
    return host::succeed(ier);
}
