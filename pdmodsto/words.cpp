// Four words the host hands the model storage and that the writers read back.
#include "pdmodsto/pdmodsto.h"

namespace {
int words[4] = {0, 0, 0, 0};
}

extern "C" {

int dmrdrp(int* w1, int* w2, int* w3, int* w4, int* ier) {
    *w1 = words[0];
    *w2 = words[1];
    *w3 = words[2];
    *w4 = words[3];
    *ier = 0;
    return 0;
}

int dmwdrp(const int* w1, const int* w2, const int* w3, const int* w4, int* ier) {
    words[0] = *w1;
    words[1] = *w2;
    words[2] = *w3;
    words[3] = *w4;
    *ier = 0;
    return 0;
}

}  // extern "C"
