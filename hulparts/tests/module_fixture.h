/*
 * Declares typed constants through which test code calls native entry points, each pairing a C++
 * function type with a module name and an entry name. A call is checked only against the type
 * written here, since the entry is found by a string, so a changed parameter list must be repeated
 * by hand. The types follow the Fortran way of calling: numbers and texts go by address, and the
 * text lengths go by value after all the pointers. A const pointer marks an argument the routine
 * only reads, a plain one a variable it may fill. Being inline, each constant is a single object
 * shared by the sources that include the header.
 */
#pragma once
// The routines of HULPARTS as the tests call them: through the binder, from the module built.
#include <cstddef>

#include "host/binder/binder.h"

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, int*, int*)> sh2icod{"HULPARTS", "SH2ICOD"};
// The buffer is filled by the routine and its size follows as the last argument. Text of this kind
// ends by its length, not by a null character, so the caller reads it back with the same length it
// passed.
inline const host::Bound<int(const int*, char*, int*, std::size_t)> j70xft{"HULPARTS", "J70XFT"};
// Lengths stand in the order of the texts, not next to them. The texts here are arguments 2, 3 and
// 5 to 8, so the lengths 10 and 11 measure the first pair and 12 to 15 the other four. All six
// have one type, so two lengths exchanged still compile and let a shorter buffer be written past
// its end.
inline const host::Bound<int(const int*, char*, char*, int*, char*, char*, char*, char*, int*, std::size_t,
                             std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    j70xff{"HULPARTS", "J70XFF"};
inline const host::Bound<int(const int*, char*, int*, int*, std::size_t)> j70xlt{"HULPARTS", "J70XLT"};
// The first length belongs to the text read, the second to the text written.
inline const host::Bound<int(const int*, const char*, char*, int*, int*, std::size_t, std::size_t)> j70xlt2{
    "HULPARTS", "J70XLT2"};
inline const host::Bound<int(char*, int*, std::size_t)> j70xnls{"HULPARTS", "J70XNLS"};
inline const host::Bound<int(const int*, const char*, int*, int*, std::size_t)> j70rmod{"HULPARTS", "J70RMOD"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> j70xru{"HULPARTS", "J70XRU"};
// The fourth argument is const here but writable in J70XRU: this call is handed a value where that
// one hands one back.
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*)> j70xwu{"HULPARTS", "J70XWU"};
// Same type as J70XWU, so only the entry string decides which routine runs; a wrong string still
// compiles.
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*)> j70xwus{"HULPARTS", "J70XWUS"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> j70xrut{"HULPARTS", "J70XRUT"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> j70xrua{"HULPARTS",
                                                                                                 "J70XRUA"};
// No argument can be written to and there is no place for an error code, so the return value is
// all a caller gets back directly.
inline const host::Bound<int(const int*)> j70xikk{"HULPARTS", "J70XIKK"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> j70xtie{"HULPARTS", "J70XTIE"};
inline const host::Bound<int(const int*, int*, int*)> j70xmas{"HULPARTS", "J70XMAS"};

}  // namespace hulparts_test

namespace hulparts_test {

// Twelve pointers come before the single length, which measures the text in argument 8. The double
// in argument 10 has its own place, so text and number never share a buffer.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, int*, char*,
                             int*, double*, int*, int*, std::size_t)>
    j70xrea{"HULPARTS", "J70XREA"};
// The untyped pointer takes any address and no length goes with it. The caller must know what the
// routine will store and give a variable of that type and size. J70XRNO differs by lacking the
// integer output just before it.
inline const host::Bound<int(const int*, const int*, const int*, int*, void*, int*)> j70xrn2{"HULPARTS", "J70XRN2"};
inline const host::Bound<int(const int*, const int*, const int*, void*, int*)> j70xrno{"HULPARTS", "J70XRNO"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> j70xnud{"HULPARTS", "J70XNUD"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*, int*)> j70xnco{
    "HULPARTS", "J70XNCO"};
// The value is untyped and carries no length, so its type and width must suit the field addressed.
// The mid plane test, for example, passes pile, stack, entry 1, key 37, index 2 and field 62 with
// a 48 character buffer, which puts another name in the second reference; the error code comes
// last.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const void*,
                             int*)>
    j70xmaf{"HULPARTS", "J70XMAF"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> j70xrpu{"HULPARTS", "J70XRPU"};
// Argument 10 is writable though two inputs follow it, so outputs are not all at the end: it needs
// a variable of its own, as does the error code in argument 13.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                             const int*, const int*, int*, const int*, const int*, int*)>
    j70xmo0{"HULPARTS", "J70XMO0"};
inline const host::Bound<int(const int*, const int*, char*, const int*, int*, std::size_t)> j70xpui{"HULPARTS",
                                                                                                   "J70XPUI"};
// The first two arguments are writable, so variables must be passed and their values may differ
// after the call.
inline const host::Bound<int(int*, int*, const int*, int*, int*, const int*, int*)> j70xpu2{"HULPARTS", "J70XPU2"};
inline const host::Bound<int(const int*)> j70fbea{"HULPARTS", "J70FBEA"};

}  // namespace hulparts_test

namespace hulparts_test {

using Resolver = int(const int*, const char*, int*, int*, int*, std::size_t);
// One shared type lets a test run the same names through all three resolvers, for instance from an
// array of pointers to these constants.
inline const host::Bound<Resolver> j70rad0{"HULPARTS", "J70RAD0"};
inline const host::Bound<Resolver> j70radp{"HULPARTS", "J70RADP"};
inline const host::Bound<Resolver> j70radt{"HULPARTS", "J70RADT"};
// Takes integers where the three resolvers take a name, so no length follows.
inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*)> j70radpm{"HULPARTS", "J70RADPM"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> sh2idlc{"HULPARTS", "SH2IDLC"};
inline const host::Bound<int(const char*, int*, int*, std::size_t)> j70radl{"HULPARTS", "J70RADL"};
inline const host::Bound<int(const char*, int*, int*, std::size_t)> j70radh{"HULPARTS", "J70RADH"};
// The sixth argument is an input standing between outputs; the only length, at the very end,
// measures the name in argument 2.
inline const host::Bound<int(const int*, const char*, int*, int*, double*, const int*, int*, int*, std::size_t)>
    sh2radn{"HULPARTS", "SH2RADN"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, char*, int*, int*, int*, std::size_t)> j70xrp0{"HULPARTS",
                                                                                                   "J70XRP0"};
inline const host::Bound<int(const int*, const int*, int*, int*)> j70xobs{"HULPARTS", "J70XOBS"};
inline const host::Bound<int(const int*, int*, int*, int*)> j70xrlf{"HULPARTS", "J70XRLF"};
// Two inputs and the error code, against one input and three outputs in J70XRLF, so the two calls
// cannot be exchanged unnoticed.
inline const host::Bound<int(const int*, const int*, int*)> j70xwlf{"HULPARTS", "J70XWLF"};
inline const host::Bound<int(const int*, char*, int*, std::size_t)> j70xnfi{"HULPARTS", "J70XNFI"};
inline const host::Bound<int(const int*, const int*, char*, int*, std::size_t)> j70xtpn{"HULPARTS", "J70XTPN"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> j70xtuc{"HULPARTS", "J70XTUC"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*)> j70xd1p{"HULPARTS",
                                                                                                       "J70XD1P"};

}  // namespace hulparts_test

namespace hulparts_test {

// Nine inputs of one type stand in a row, so the compiler cannot notice two of them exchanged;
// check their order against the routine.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                             const int*, const int*, int*, int*)>
    j70xruu{"HULPARTS", "J70XRUU"};

}  // namespace hulparts_test

namespace hulparts_test {

using Extract = int(const int*, const int*, const int*, const int*, const int*, const int*, int*, int*, int*);
inline const host::Bound<Extract> j70x3ge{"HULPARTS", "J70X3GE"};
inline const host::Bound<Extract> j70x3gs{"HULPARTS", "J70X3GS"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> j70x3dg{"HULPARTS", "J70X3DG"};

}  // namespace hulparts_test

namespace hulparts_test {

// J70X3DG and J70XTEI have this same parameter list, so here too only the entry string tells the
// routines apart.
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> j70xrus{"HULPARTS", "J70XRUS"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> j70xtei{"HULPARTS", "J70XTEI"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> j70xlp1{"HULPARTS",
                                                                                                 "J70XLP1"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*)> j70xlps{"HULPARTS", "J70XLPS"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> j70xfam{"HULPARTS", "J70XFAM"};
inline const host::Bound<int(const int*, const int*, int*, int*)> j70xidc{"HULPARTS", "J70XIDC"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, int*, int*, int*)> j70rcol{"HULPARTS", "J70RCOL"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, double*, double*, int*)> j70ienc{"HULPARTS", "J70IENC"};
// The type does not say how many doubles are read or written. Both arrays must be as long as the
// routine expects, since a pointer to a single double compiles as well.
inline const host::Bound<int(const double*, double*, int*)> j70mat2{"HULPARTS", "J70MAT2"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, double*, int*)> j70xrpe{"HULPARTS", "J70XRPE"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> j70rcov{"HULPARTS", "J70RCOV"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*, int*, int*, int*, int*)>
    j70ruae{"HULPARTS", "J70RUAE"};
// Four inputs as in J70RUAE, but eight outputs instead of six; each needs a variable even if the
// test looks at only some of them.
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*, int*, int*, int*, int*,
                             int*, int*)>
    j70xruv{"HULPARTS", "J70XRUV"};
inline const host::Bound<int(const int*, const int*, char*, int*, int*, int*, std::size_t)> j70xrp6{"HULPARTS",
                                                                                                   "J70XRP6"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const double*, const int*, const int*, int*, int*, int*)> j70xpts{
    "HULPARTS", "J70XPTS"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                             int*, int*, int*, int*, int*)>
    j70xpr0{"HULPARTS", "J70XPR0"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*, int*)> j70xcvp{"HULPARTS",
                                                                                                       "J70XCVP"};
// Five arrays of one type and no leading integer: their order is the only thing that tells them
// apart.
inline const host::Bound<int(const double*, const double*, const double*, const double*, const double*, int*, int*)>
    j70xpbp{"HULPARTS", "J70XPBP"};
inline const host::Bound<int(const int*, const int*, int*)> j70xcpv{"HULPARTS", "J70XCPV"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> j70xcli{"HULPARTS", "J70XCLI"};

}  // namespace hulparts_test

namespace hulparts_test {

// The second argument is writable here and in J70DELT but const in J70DALL, so keep a copy if its
// value is needed after the call.
inline const host::Bound<int(const int*, int*, const double*, int*, int*, int*)> j70dspc{"HULPARTS", "J70DSPC"};
inline const host::Bound<int(const int*, const int*, const double*, int*, int*)> j70dall{"HULPARTS", "J70DALL"};
inline const host::Bound<int(const int*, int*, int*)> j70delt{"HULPARTS", "J70DELT"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, int*, int*, int*, int*)> j70xvli{"HULPARTS", "J70XVLI"};
inline const host::Bound<int(const int*, const int*, const char*, int*, int*, std::size_t)> j70rvi2{"HULPARTS",
                                                                                                   "J70RVI2"};

}  // namespace hulparts_test

namespace hulparts_test {

// The text is argument 2, yet its length comes only after the error code, as argument 9.
inline const host::Bound<int(const int*, const char*, const int*, const int*, const int*, const int*, const int*,
                             int*, std::size_t)>
    j70xmae{"HULPARTS", "J70XMAE"};

}  // namespace hulparts_test

namespace hulparts_test {

inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> j70xvls{"HULPARTS", "J70XVLS"};
inline const host::Bound<int(const int*, const int*, int*)> j70xvi2{"HULPARTS", "J70XVI2"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> j70xcue{"HULPARTS",
                                                                                                 "J70XCUE"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                             const int*, int*, int*)>
    j70xwsd{"HULPARTS", "J70XWSD"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                             const int*, int*)>
    j70xipu{"HULPARTS", "J70XIPU"};
// The texts are arguments 5 and 6; their lengths are 9 and 10, after the last two integer outputs.
inline const host::Bound<int(const int*, const int*, int*, int*, char*, char*, int*, int*, std::size_t, std::size_t)>
    j70xauf{"HULPARTS", "J70XAUF"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> j70xgt3{"HULPARTS",
                                                                                                 "J70XGT3"};
inline const host::Bound<int(const int*, const int*, int*, int*)> j70xgtu{"HULPARTS", "J70XGTU"};

}  // namespace hulparts_test
