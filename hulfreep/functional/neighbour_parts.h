#pragma once
// The routines of the neighbouring structure modules that the conversions into free parts call,
// bound by name: the structure geometry (HULGMT) and the structural part operations (HULPARTS).
#include <cstddef>

#include "host/binder/binder.h"
#include "hulfreep/queries/object_layer.h"

namespace hulfreep {

inline const host::Bound<int(const int*, const int*, int*, int*)> conv_sh2gdup{"HULGMT", "SH2GDUP"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> conv_sh2eras{"HULGMT", "SH2ERAS"};
inline const host::Bound<int(const int*, const int*, int*)> conv_sh2dpsw{"HULGMT", "SH2DPSW"};
inline const host::Bound<int(const int*, const int*, int*, double*, int*)> conv_sh2nbp{"HULGMT", "SH2NBP"};
inline const host::Bound<int(int*, const int*, int*)> conv_sh2inor{"HULGMT", "SH2INOR"};
inline const host::Bound<int(const int*, int*, const int*, int*, int*)> conv_gj7pmobi{"HULGMT", "GJ7PMOBI"};
// A point of a curve by code (0 start, 1 end, else middle), the ordering of a contour's curves, the
// removal of a skin's face boundaries, and the limit kind of a limit object.
inline const host::Bound<int(const int*, const int*, int*, double*, int*, int*)> conv_sh2pmil{"HULGMT", "SH2PMIL"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> conv_sh2orct{"HULGMT", "SH2ORCT"};
inline const host::Bound<int(const int*, const int*, int*)> conv_sh2dbsk{"HULGMT", "SH2DBSK"};
// A curve relimited at a point, the face a contour cuts out of a support, a skin shown or hidden.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const double*, const int*,
                             int*, int*)>
    conv_sh2rlmp{"HULGMT", "SH2RLMP"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*, int*)> conv_sh2wfsk{
    "HULGMT", "SH2WFSK"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> conv_sh2visk{"HULGMT", "SH2VISK"};
// The regeneration of a part that is not free.
inline const host::Bound<int(const int*, int*, char*, int*, std::size_t)> conv_sh2updt{"HULPARTS", "SH2UPDT"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> conv_sh2ltyp{"HULPARTS", "SH2LTYP"};
inline const host::Bound<int(const int*, const int*, int*, int*)> conv_sh2icod{"HULPARTS", "SH2ICOD"};
// Graphic attributes of one part given to another; deletion of a part (flag 1: its slaves are not
// looked for) or of one structure object.
inline const host::Bound<int(const int*, const int*, const int*, int*)> conv_sh2cagr{"HULPARTS", "SH2CAGR"};
inline const host::Bound<int(const int*, int*, const char*, const int*, int*, std::size_t)> conv_sh2delm{
    "HULPARTS", "SH2DELM"};
inline const host::Bound<int(const int*, int*, const char*, int*, std::size_t)> conv_sh2del{"HULPARTS", "SH2DEL"};

// The graphic attributes of the old part given to the new one. A copy that fails is forgotten and
// the conversion goes on: rolling the layer back here would take the new part with it.
inline void copy_graphic_attributes(const int* model, const int* source, const int* target, int* ier) {
    if (conv_sh2cagr(model, source, target, ier)) forget_error(ier);
}

}  // namespace hulfreep
