#pragma once
// The host's validation of free parts (HM050): for each part the state of its solid and the
// defects found in it, and the two repairs the validation tool asks for.
#include <utility>
#include <vector>

extern "C" {

// Validates the parts of a list of 4-byte handles. statuses (new) holds one word per part: 0 in
// order, -2 no geometry, -1 solid not updated and not updatable, a positive value solid not
// updated. findings and kinds (new) hold per part a list handle (0: nothing found): the features
// found and, parallel to them, the kind of each. counted receives the parts validated, found the
// findings over all. Every list is the caller's, the nested ones included; no parts, no lists.
int gj7vfpm(const int* model, const int* parts, int* statuses, int* findings, int* kinds, int* counted, int* found,
            int* ier);
// Updates the solid of a free part whose solid is not updated; one that cannot be is refused.
int gj7udfp(const int* model, const int* part, const int* solid, int* ier);
// Deletes the manually created design branches of a part and what belongs to them: deleted
// receives how many findings went with them; spare is 0.
int gj7rdb(const int* model, const int* part, int* deleted, int* spare, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kSolidNotUpdatable = 20031;  // I1 the part

struct Finding {
    int feature = 0;
    int kind = 0;
};
// What the validation answers for a part (a part not declared is in order).
void set_validation(int model, int part, int status, std::vector<Finding> findings = {});
int validation_status(int model, int part);
std::vector<Finding> validation_findings(int model, int part);
void reset_validation();

}  // namespace host::ship
