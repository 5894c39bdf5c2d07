#include "kxelib/mth/mth_int.h"

// The axis crossed with a direction that is parallel to mth__ZNormal.
extern const double mth__XNormal[3] = {1.0, 0.0, 0.0};
