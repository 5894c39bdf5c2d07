// A host list one routine holds (see host_list.h).
#include "hulfpdlg/host_list.h"

#include "host/callconv.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

namespace hulfpdlg {

void HostList::reset() {
    if (handle_ > 0) {
        int scratch = 0;
        gusend(&handle_, &scratch);
    }
    // Zeroing the handle makes a second reset, or the destructor after it, do nothing instead of
    // freeing the list twice.
    handle_ = 0;
}

int HostList::count(int* ier) const {
    if (handle_ <= 0) return 0;
    int size = 0, n = 0;
    if (gusinf(&handle_, &size, &n, ier)) return -1;
    return n;
}

int HostList::handles(std::vector<int>& out, int* ier) const {
    // Cleared first, so no handles of an earlier call remain when there is no list.
    out.clear();
    return handle_ > 0 ? host::read_handles(handle_, out, ier) : host::kOk;
}

}  // namespace hulfpdlg
