#pragma once
// Call by name (HM090): a site's routine in a load of a library, found through the binder. A load
// or routine that is not there is no error of the host's: the caller learns it was not called.
#include <cstddef>

extern "C" {

// Calls the routine `entry` of the load `load` in the library `library` ("STEPLIB" only) with the
// nargs argument words of args (addresses, passed by reference as the host passes them).
// ier and the result: 0 called; 1 the load or the routine is not there; 2 another library, or
// more argument words than a call takes (16). Nothing is called unless both are 0.
int lmcall(const char* load, int* ier, const char* library, const char* entry, const int* nargs,
           void* const* args, std::size_t load_len, std::size_t library_len, std::size_t entry_len);

// 1 when the routine of the module can be bound (the site has it), else 0; nothing is posted.
int bndexis(const char* module, const char* routine, std::size_t module_len, std::size_t routine_len);

}  // extern "C"
