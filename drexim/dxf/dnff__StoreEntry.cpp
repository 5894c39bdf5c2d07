#include "dxf/dnff.h"

void dnff__StoreEntry(AdTableRec* rec, int (*seek)(AdDrawing, const AdHandle*, AdTableRec*),
                      int (*replace)(AdDrawing, const AdTableRec*), int (*add)(AdDrawing, AdTableRec*)) {
    AdTableRec scratch;
    if (seek(dnff_g.dwg, &rec->handle, &scratch)) {
        replace(dnff_g.dwg, rec);
    } else {
        // The drawing has no entry of that handle: the search's error is no fault.
        adErrorClear();
        add(dnff_g.dwg, rec);
    }
    dnfp__CheckKit();
}
