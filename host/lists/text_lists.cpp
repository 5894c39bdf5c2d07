// Lists of fixed-size texts (see text_lists.h).
#include "host/lists/text_lists.h"

#include "host/callconv.h"
#include "host/lists/lists.h"

namespace host {

int new_text_list(const std::vector<std::string>& texts, int size, int* list, int* ier) {
    *list = 0;
    if (gusini(&size, list, ier)) return kFailed;
    std::string entry;
    for (const std::string& t : texts) {
        entry.assign(std::size_t(size), ' ');
        copy_out(t, entry.data(), entry.size());
        int at = 0;
        if (guspus(list, entry.data(), &at, ier)) {
            int drop = 0;
            gusend(list, &drop);
            *list = 0;
            return kFailed;
        }
    }
    return succeed(ier);
}

}  // namespace host
