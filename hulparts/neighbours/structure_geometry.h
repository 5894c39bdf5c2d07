#pragma once
// The routines of the structure geometry module as this module calls them: by name, through the
// binder.
#include "host/binder/binder.h"

namespace hulparts::geometry {

using I = const int*;
inline const host::Bound<int(I, I, I, int*)> sh2eras{"HULGMT", "SH2ERAS"};
inline const host::Bound<int(I, I, int*)> sh2dpsw{"HULGMT", "SH2DPSW"};
inline const host::Bound<int(I, I, int*, int*)> sh2gdup{"HULGMT", "SH2GDUP"};
// A curve projected onto a support (the curve word is given back as it came).
inline const host::Bound<int(I, int*, I, int*, int*)> gj7pmobi{"HULGMT", "GJ7PMOBI"};
inline const host::Bound<int(I, I, I, double*, int*)> sh2vrtm{"HULGMT", "SH2VRTM"};
inline const host::Bound<int(I, I, int*, double*, int*)> sh2nbp{"HULGMT", "SH2NBP"};
inline const host::Bound<int(I, I, const double*, I, int*, int*)> sh2ofbp{"HULGMT", "SH2OFBP"};
inline const host::Bound<int(I, I, I, int*, int*, int*)> gj7xbibi{"HULGMT", "GJ7XBIBI"};
inline const host::Bound<int(I, I, int*, int*)> sh2rlcv{"HULGMT", "SH2RLCV"};
inline const host::Bound<int(I, I, int*, double*, int*, int*)> sh2pmil{"HULGMT", "SH2PMIL"};
inline const host::Bound<int(I, I, I, I, double*, I, double*, I, int*, int*)> sh2ofcv{"HULGMT", "SH2OFCV"};

}  // namespace hulparts::geometry
