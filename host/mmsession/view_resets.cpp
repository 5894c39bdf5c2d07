#include "host/mmsession/view_resets.h"

#include "host/journal/journal.h"

int vectrf(const int*) {
    return host::journal::enter("VECTRF") ? 1 : 0;
}
int imatrf(const int*) {
    return host::journal::enter("IMATRF") ? 1 : 0;
}
