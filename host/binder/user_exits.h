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

}  // extern "C"

namespace host {

inline constexpr int kNoExit = 601, kExitNotCalled = 603;
using UserExit = std::function<void(int count, void* const* args)>;
// Registers (or, with an empty exit, removes) the site's exit of that 16-character name.
void set_user_exit(std::string_view name, UserExit exit);
void reset_user_exits();

}  // namespace host
