/*
 * Returns the process id as an int, asking the system.
 */
#include <unistd.h>

#include "kxelib/ugn/ugn.h"

int ugn_GetPID() {
    return static_cast<int>(getpid());
}
