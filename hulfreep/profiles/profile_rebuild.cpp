// A member's profile rebuilt from the contour the host gives for its section.
#include "host/callconv.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/profiles/profile_work.h"

extern "C" {

int sh2rspf(const int* model, const int* member, const int* section, int* ier) {
    *ier = 0;
    return hulfreep::rebuild_profile(model, *member, *section, ier);
}

}  // extern "C"
