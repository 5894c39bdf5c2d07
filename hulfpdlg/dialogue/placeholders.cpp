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

int shhfsap(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*) { return not_built("SHHFSAP"); }
int shhspl(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*) { return not_built("SHHSPL"); }
int shhsst(const int*, const int*, const int*, const int*, const int*, const int*, const int*) { return not_built("SHHSST"); }
int shhafp(const int*, const int*, const int*, const int*) { return not_built("SHHAFP"); }
int shhctp(const int*, const int*, const int*) { return not_built("SHHCTP"); }
int shhdhp(const int*, const int*) { return not_built("SHHDHP"); }
int shhspr(const int*, const int*) { return not_built("SHHSPR"); }

}  // extern "C"
