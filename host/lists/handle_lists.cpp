// Lists of handles made in one go.
#include "host/lists/handle_lists.h"

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/lists.h"

namespace host {

int new_handle_list(const std::vector<int>& handles, int* list, int* ier) {
    const int four = 4;
    *list = 0;
    if (gusini(&four, list, ier)) return kFailed;
    for (int h : handles) {
        unsigned char w[4];
        store_be32(w, static_cast<std::uint32_t>(h));
        int at = 0;
        if (guspus(list, w, &at, ier)) {
            int scratch = 0;
            gusend(list, &scratch);
            *list = 0;
            return kFailed;
        }
    }
    return kOk;
}

}  // namespace host
