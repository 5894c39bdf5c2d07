#include "kxelib/mth/mth_int.h"

// The normal of plane geometry that carries none of its own.
extern const double mth__ZNormal[3] = {0.0, 0.0, 1.0};
