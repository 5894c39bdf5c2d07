#pragma once
// What a model swap carries over of a host model's screen: the set-up of its windows (HM327) and
// its visualisation mode (HM328); with them the user-program start (HM138) and the placement of a
// model object (HM227).
#include <array>
#include <cstddef>
#include <vector>

extern "C" {

// A window's set-up is kWindowDoubles doubles: scale, origin point, normal, up vector, eye point.
// imrxs1 gives a model's windows (count, at most kMaxWindows); imwxsc replaces them (kBadValue for
// another count or a value that is not a number).
int imrxs1(const int* n, int* count, double* windows, int* ier);
int imwxsc(const int* n, const int* count, const double* windows, int* ier);
// The visualisation mode of a model: 0 to 3; lssmod gives error 8 for another mode.
int lsqmod(const int* n, int* mode, int* ier);
int lssmod(const int* n, const int* mode, int* ier);
// Starts the user programs.
int uapini(int* ier);
// The placement of a model object: its record 2 (the identity when it has none).
int g7mmat(const int* model_object, double* placement, int* ier);

}  // extern "C"

namespace host::mmsession {

inline constexpr int kWindowDoubles = 13;
inline constexpr int kMaxWindows = 4;
inline constexpr int kModeRefused = 8;
// The offsets of a window's points, which a placement carries.
inline constexpr int kWindowOrigin = 1, kWindowEye = 10;

}  // namespace host::mmsession
