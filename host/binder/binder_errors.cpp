/*
 * Packs the names, reason and file into one error's texts and passes on post_error's result.
 */
#include "host/binder/binder_errors.h"

#include "host/errors/errors.h"

namespace host::binder {

int post_binder_error(int code, std::string_view module, std::string_view routine,
                      std::string_view why, std::string_view file) {
    return post_error(code, {module, routine, why, file});
}

}  // namespace host::binder
