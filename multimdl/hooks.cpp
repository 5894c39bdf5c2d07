// The module's exported hooks: the host calls them at its entry, initialisation and exit points;
// the module has nothing to do there.
#include "multimdl/multimdl.h"

extern "C" {

int ldm1e() { return 0; }
int ldm1i() { return 0; }
int ldm1o() { return 0; }

}  // extern "C"
