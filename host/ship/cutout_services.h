#pragma once
// What the cutouts of plates and members ask of the host: the object an element belongs to, an
// object's graphic group, a cutout attached to its part, the cutout's limits from its contour,
// its placement values, the hand-over to the host's bookkeeping, an element shown again, a link
// between two elements removed, and a cutting body applied to a part's representation. Each
// passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

extern "C" {

// The object an element belongs to: the object attached to it, else the one whose graphic group
// holds it ("HAS", "HAS_GRPH"); 0 when none.
int gj0gro(const int* model, const int* element, int* owner, int* ier);
// Adds an element to an object's graphic group ("ADD     ", made an object of class "F3DGRAPH"
// when it is none), takes it out ("REMOVE  ") or makes it the group's only element ("REPLACE ").
// The class and the two counts are not read. gj0gmg1 is the same service under its other name.
int gj0gmg(const int* model, const int* object, const char* cls, const int* first, const char* mode,
           const int* count, const int* element, int* ier, std::size_t cls_len, std::size_t mode_len);
int gj0gmg1(const int* model, const int* object, const char* cls, const int* first, const char* mode,
            const int* count, const int* element, int* ier, std::size_t cls_len, std::size_t mode_len);
// Attaches a cutout to the part that holds it ("HAS", "CONTAINS"). The count is not read.
int gj2oah(const int* model, const int* part, const char* part_cls, const int* count, const int* cutout,
           const char* cutout_cls, int* ier, std::size_t part_cls_len, std::size_t cutout_cls_len);
// The limits of a cutout from its placed contour, in place of those it had: one "F2PLIMIT"
// object per contour element, linked from the cutout ("HAS", "HAS_LIMT"); result the number
// made, limits a new stack of them (the caller frees it). The mode is not read.
int f2clino(const int* model, const int* cutout, const char* cls, const int* contour, const int* mode, int* result,
            int* limits, int* ier, std::size_t cls_len);
// Writes count placement values of an object from the first (1 to 12); kept beside the object
// layer and undone with it.
// The class is not read.
int gj0imm(const int* model, const int* object, const char* cls, const int* first, const int* count,
           const double* values, int* ier, std::size_t cls_len);
// Hands a new cutout of a part to the host's bookkeeping (kept: cutouts_handed()).
int sh2cah(const int* model, const int* part, const char* part_cls, const int* cutout, const char* cutout_cls,
           int* ier, std::size_t part_cls_len, std::size_t cutout_cls_len);
// Shows an element again (mode 1) or hides it (0).
int giuvis(const int* model, const int* element, const int* mode, int* ier);
// Removes the links between two elements in either direction.
int gj7dlnk(const int* model, const int* first, const int* second, int* ier);
// Refreshes the display of a cutout or plate after its geometry changed (kept: cutouts_refreshed()).
// Only the object is read; the outputs are set to 0 and blank.
int gj2sdp(const int* model, const int* object, const char* cls, const int* w1, int* x1, const int* w2, int* x2,
           const int* w3, const int* w4, const int* w5, char* y, int* ier, std::size_t cls_len, std::size_t y_len);
// Applies a cutting body to a part's graphic representation (kept: bodies_applied()).
int gj7fpaf(const int* model, const int* graphic, const int* body, int* ier);

}  // extern "C"

namespace host::ship {

// The placement values written for an object (none when none were).
std::vector<double> placement_values(int model, int object);
// The cutouts handed to the bookkeeping (part, cutout), the cutouts refreshed, and the bodies
// applied (graphic, body), in order.
const std::vector<std::pair<int, int>>& cutouts_handed();
const std::vector<int>& cutouts_refreshed();
const std::vector<std::pair<int, int>>& bodies_applied();
void reset_cutouts();

}  // namespace host::ship
