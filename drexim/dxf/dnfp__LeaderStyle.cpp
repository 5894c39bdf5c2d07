// The dimension style of a leader or tolerance: the drawing's entry of its handle, else the
// UNNAMED style. Gives the handle to resolve and fills the name.
#include "dxf/dnfp.h"

AdHandle dnfp__LeaderStyle(const AdHandle& handle, char* name, std::size_t size) {
    AdTableRec rec;
    if (adSeekDimstyle(dnfp_g.dwg, &handle, &rec) != 0) {
        dxfi__CopyName(name, size, rec.name.c_str());
        return handle;
    }
    // The failed search stays pending for the caller's next check.
    dxfi__CopyName(name, size, dnfp__UnnamedDimStyle.name);
    return dnfp__UnnamedDimStyle.handle;
}
