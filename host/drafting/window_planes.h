#pragma once
// Planes of the screen's windows and planes by their coefficients (HM022, HM005). A window's
// screen axes are the right of its view (up x viewing direction) and its up direction; its
// origin is its centre (girscr).
#include <cstddef>
#include <string_view>

extern "C" {

// The window of a name (blank padded; compared without trailing blanks): its number, 0 when no
// window of the screen has it, with its origin and two screen axes.
int gsrwnm(const int* n, const char* name, int* window, double* origin, double* u, double* v, int* ier,
           std::size_t name_len);
// A space plane (4:1) of the coefficients a, b, c, d of a x + b y + c z = d: through the foot of
// the model origin, its first axis along x (along y for a plane facing x most, along z for one
// facing y most) made normal to (a, b, c), the second completing a direct frame. kBadValue for a
// zero normal or a value that is not finite.
int gcwplc(const int* n, const double* coefficients, int* plane, int* ier);

}  // extern "C"

namespace host::drafting {
// Names a window of the screen (1 to 4); an empty name takes its name away. reset_window_names
// leaves every window without a name.
void set_window_name(int window, std::string_view name);
void reset_window_names() noexcept;
}  // namespace host::drafting
