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

int shhswr() { return not_built("SHHSWR"); }
int shhswm() { return not_built("SHHSWM"); }
int shhswd() { return not_built("SHHSWD"); }
int shhswb() { return not_built("SHHSWB"); }
int shhvcmp(const int*) { return not_built("SHHVCMP"); }
int shhtws() { return not_built("SHHTWS"); }
int shhtwa() { return not_built("SHHTWA"); }
int shhuppv(const int*) { return not_built("SHHUPPV"); }
int shhmsha(const int*, const int*) { return not_built("SHHMSHA"); }
int shhslis(const int*, const int*, const int*, const int*, const int*) { return not_built("SHHSLIS"); }
int shhssol(const int*, const int*, const int*, const int*, const int*) { return not_built("SHHSSOL"); }
int shhdsol(const int*, const int*, const int*, const int*, const int*) { return not_built("SHHDSOL"); }
int shhsofp(const int*, const int*, const int*, const int*, const int*, const int*, const int*) { return not_built("SHHSOFP"); }
int shhsrep(const int*, const int*) { return not_built("SHHSREP"); }
int sh2srep(const int*, const int*, const char*, std::size_t) { return not_built("SH2SREP"); }
int shhfsp(const int*, const int*) { return not_built("SHHFSP"); }
int shhflg(const int*, const int*) { return not_built("SHHFLG"); }

}  // extern "C"
