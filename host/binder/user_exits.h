#pragma once
// Call by name of an application's user exits (HM007): a routine of an exit module that a site
// may leave out. A site's exits are registered by name; an exit that is not there is not called.
#include <cstddef>
#include <functional>
#include <string_view>

extern "C" {

// Calls the exit named by the 16-character text (module and routine, 8 characters each) with the
// count argument addresses. status 0 when it was called, 601 when the site has no such exit, 603
// when the host could not call it.
int gulmcs(const char* name, int* status, const int* count, void* const* args, std::size_t name_len);
// HM065: four 8-character values of the current process (the third is what an exit is told).
int girpro(char* v1, char* v2, char* v3, char* v4, int* ier, std::size_t l1, std::size_t l2, std::size_t l3,
           std::size_t l4);
// HM313: brackets the call of an exit, mode 1 before it and 2 after; status and the second value
// (handed to the exit) come back 0.
int ibzuip(const int* mode, int* status, const void* p1, const void* p2, int* second, int* ier);

}  // extern "C"

namespace host {

inline constexpr int kNoExit = 601, kExitNotCalled = 603;
using UserExit = std::function<void(int count, void* const* args)>;
// Registers (or, with an empty exit, removes) the site's exit of that 16-character name.
void set_user_exit(std::string_view name, UserExit exit);
void reset_user_exits();
// The values girpro gives (each cut or padded to 8 characters).
void set_process_values(std::string_view v1, std::string_view v2, std::string_view v3, std::string_view v4);

}  // namespace host
