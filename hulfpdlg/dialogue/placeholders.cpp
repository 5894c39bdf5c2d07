// Step routines not built yet: each one reports that it has no routine behind it and fails.
// A routine that is built leaves this file (one line each).
#include <string_view>

#include "host/errors/errors.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

int not_built(std::string_view name) {
    host::post_error(host::err::kNoRoutineAddress, {name});
    return 1;
}

}  // namespace

extern "C" {


}  // extern "C"
