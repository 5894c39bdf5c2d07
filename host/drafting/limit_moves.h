#pragma once
// Moving one limit of a drafting line or elliptic arc to a drafting point (HM216).
extern "C" {

// A limit of a line (type 81) or arc (type 86) moves to the drafting point: of a line the limit
// nearer the reference point, to the point's foot on the line; of an arc the limit nearer the
// point, to the arc's angle through it (the reference is not read). kLimitKept when the limit is
// already there.
int gdmlmp(const int* n, const int* element, const int* point, const int* reference, int* ier);

}  // extern "C"

namespace host::drafting {
inline constexpr int kLimitKept = 5999;
}  // namespace host::drafting
