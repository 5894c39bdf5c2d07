// The name of a dialogue variable by its id.
#include "host/dialogue/variable_names.h"

#include <algorithm>
#include <string>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/callconv.h"
#include "host/errors/host_errors.h"

extern "C" {

// Looks a field up by its id and copies out its key, cut to name_len; name is blanked before the
// journal and the lookup, so a refused call or an unknown id leaves blanks there.
int gminam(const int* id, char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    host::pad(name, name_len);
    if (int e = host::journal::enter("GMINAM", std::to_string(*id))) return host::fail(ier, e);
    const host::dialogue::Field* f = host::dialogue::fields().by_id(*id);
    if (!f) return host::fail(ier, host::post_error(host::err::kNoSuchVariableId, {}, {*id}));
    host::copy_out(std::string_view(f->key).substr(0, std::min(f->key.size(), name_len)), name, name_len);
    return host::kOk;
}

}  // extern "C"
