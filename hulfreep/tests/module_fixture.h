/*
 * Gives the tests typed objects that are called like functions and reach routines of HULFREEP by
 * name. The compiler checks a test's call against the type written here, but nothing here checks
 * that type against the routine, so a changed argument list must be changed in both. Being inline
 * constants, the objects are shared by the test files that include the header.
 */
#pragma once
// The routines of HULFREEP as the tests call them: through the binder, from the module built.
#include <cstddef>

#include "host/binder/binder.h"

namespace hulfreep_test {

// Each character argument has its length passed by value at the end, in the same order: two texts
// here, so two sizes.
inline const host::Bound<int(const int*, const int*, char*, int*, char*, int*, std::size_t, std::size_t)> gj7vpil{
    "HULFREEP", "GJ7VPIL"};
inline const host::Bound<int(const int*, const int*, char*, int*, int*, int*, int*, std::size_t)> gj7ipil{
    "HULFREEP", "GJ7IPIL"};
inline const host::Bound<int(const int*, const int*, const char*, int*, char*, int*, char*, int*, int*, int*,
                             std::size_t, std::size_t, std::size_t)>
    gj7rpiex{"HULFREEP", "GJ7RPIEX"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> gj7pldb{"HULFREEP", "GJ7PLDB"};
inline const host::Bound<int(const int*, const int*, int*)> sh2amml{"HULFREEP", "SH2AMML"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> sh2gmst{"HULFREEP", "SH2GMST"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> sh2gsla{"HULFREEP", "SH2GSLA"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2trih{"HULFREEP", "SH2TRIH"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*)> sh2rcf{"HULFREEP", "SH2RCF"};
inline const host::Bound<int(const int*, const char*, const char*, const char*, int*, std::size_t, std::size_t,
                             std::size_t)>
    j70xwfe{"HULFREEP", "J70XWFE"};
inline const host::Bound<int(const int*, const int*, const int*, const double*, const int*, int*, int*)> sh2mths{
    "HULFREEP", "SH2MTHS"};
// The only binding here that does not end, lengths aside, in a writable integer: its one output
// integer stands fourth.
inline const host::Bound<int(const int*, const int*, const int*, int*, const double*, const int*)> sh2ppl{
    "HULFREEP", "SH2PPL"};
inline const host::Bound<int(const int*, const int*, const double*, const int*, int*)> sh2usth{"HULFREEP",
                                                                                               "SH2USTH"};
// The frame needs room for twelve reals, three axis vectors and then a translation.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const double*, const int*,
                             double*, int*)>
    sh2stcm{"HULFREEP", "SH2STCM"};
// Takes the same first seven arguments as sh2stcm, then a start point and three separate vectors
// of three reals each.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const double*, const int*,
                             const double*, double*, double*, double*, int*)>
    sh2stci{"HULFREEP", "SH2STCI"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> sh2grh{"HULFREEP", "SH2GRH"};
inline const host::Bound<int(const int*, const int*, int*)> sh2cvso{"HULFREEP", "SH2CVSO"};
inline const host::Bound<int(const int*, int*, const int*, const int*, const char*, int*, int*, int*, std::size_t)>
    sh2rssp{"HULFREEP", "SH2RSSP"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> sh2tufp{"HULFREEP", "SH2TUFP"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*, const int*, int*, int*)> sh2rlfp{
    "HULFREEP", "SH2RLFP"};

}  // namespace hulfreep_test
