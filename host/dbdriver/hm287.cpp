// HM287: the user, and HM347: the buffers.
#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

using namespace qdb::drv;

extern "C" {

// The user: the connection option, else the login name; upper case, 8 characters.
int dbuser(char* user, std::size_t user_len) {
    host::CharOut(user, user_len).assign(current_user());
    return 0;
}

int hm287go(int* ier) { return host::succeed(ier); }

}  // extern "C"
