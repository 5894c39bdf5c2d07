// HM347: the buffers: nothing is buffered.
#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

using namespace qdb::drv;

extern "C" {

int orbfin(qdb::Dbca*) {
    return 0;
}

int hm347go(int* ier) { return host::succeed(ier); }

}  // extern "C"
