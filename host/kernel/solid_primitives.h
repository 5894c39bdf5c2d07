#pragma once
// The primitives of a solid as the solid services answer for them, declared by a test or the
// site: a primitive's identifier (gbride, the identifier the element was given with gicide), the
// sections of a thickness primitive (girsec, girseg), how the host shows it (gbubrp: 1 when the
// primitive can be highlighted itself, else shown through temporary elements that giwibx makes,
// inside a gicinb / gbmprb bracket on the solid), and the element numbers that gsdifv prepares
// and girana reads. Each passes through the call journal under its name.
#include <cstddef>
#include <functional>
#include <vector>

extern "C" {

int gbride(const int* model, const int* solid, const int* primitive, int* length, char* identifier, int* ier,
           std::size_t identifier_len);
// The number of sections of a primitive (0 when none is declared), then their values into an
// array of that many reals (count the caller's room; fewer are written when fewer are declared).
int girsec(const int* model, const int* solid, const int* primitive, int* count, int* ier);
int girseg(const int* model, const int* solid, const int* primitive, const int* count, double* values, int* ier);
// 1 unless a test declared another answer for the primitive.
int gbubrp(const int* model, const int* solid, const int* primitive, int* answer, int* ier);
int gicinb(const int* model, const int* solid, int* ier);
int gbmprb(const int* model, const int* solid, int* ier);
// A new list of 4-byte handles of the temporary elements that show a primitive or branch; 0 when
// the host makes none for it.
int giwibx(const int* model, const int* solid, const int* item, int* list, int* ier);
// Prepares an element number; refused (kUnusable) for one declared unusable or no live element.
int gsdifv(const int* model, const int* element, const double* value, int* ier);
int girana(const int* model, const int* element, double* value, int* ier);

}  // extern "C"

namespace host::kernel::primitives {

inline constexpr int kUnusable = 9480;  // I1 the element number: it cannot be prepared

void set_sections(int model, int primitive, std::vector<double> values);
void set_display_answer(int model, int primitive, int answer);
// What giwibx makes for an item: the maker creates elements in the model and gives the temporary
// ones in order, or a host error; on a failure everything it added goes again.
using PieceMaker = std::function<int(int model, std::vector<int>& made)>;
void set_display_pieces(int model, int item, PieceMaker maker);
void set_unusable(int model, int element);
// gicinb brackets on the solid not yet closed by gbmprb.
int open_brackets(int model, int solid);
void reset_primitives();

}  // namespace host::kernel::primitives
