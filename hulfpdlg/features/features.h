#pragma once
// What the smart feature steps and the primitive display steps share: the error word they keep
// in module storage, the structure geometry routines they bind by name, and the list half of the
// primitive pick.
#include <vector>

#include "host/binder/binder.h"

namespace hulfpdlg::features {

inline constexpr int kModel = 1;

// The error word of the steps, kept between calls; each step clears it (and the elements below)
// at entry.
int* step_error();
// Temporary elements a step made and has not yet erased or handed on: a failure erases them
// after it was reported.
std::vector<int>& failure_cleanup();
// Reports the pending error (gueror), erases the elements still to clean up and gives the step's
// failure result.
int step_failed();

// The structure geometry routines (HULGMT).
inline const host::Bound<int(const int*, const int*, int*, int*)> sh2gdup{"HULGMT", "SH2GDUP"};
inline const host::Bound<int(const int*, const int*, int*)> sh2dpsw{"HULGMT", "SH2DPSW"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> sh2eras{"HULGMT", "SH2ERAS"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> sh2visk{"HULGMT", "SH2VISK"};

// The allowed smart types of the primitive picked in the list (the second half of shhspl), for
// the part given.
int allowed_types(int lis_prim, int solid, int part, int col_type, int col_numb, int col_jpri, int col_view,
                  int col_modi, int* ier);

}  // namespace hulfpdlg::features
