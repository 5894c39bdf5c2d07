#pragma once
// The framework's centre-line services (HM297) and the view's 2D position of a model point
// (HM356). A test reads the lines drawn, may install the user exit's moves, and sets the view's
// projection.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

extern "C" {

// Draws the centre line of a 56-byte record: two 2D points, a zero word, the element, the
// object, the application class and the 8-character object type.
int o6puctl(const void* record, int* ier);
// The user exit that moves the ends of a centre line: q1, q2 as they were, p1, p2 the result.
int o6extca(const int* model, const char* type, const double* q1, const double* q2, double* p1, double* p2,
            int* ier, std::size_t type_len);
// Open and close the framework's own error context around the user exit: the caller's family (8)
// and its 25 mode words are the save area.
int o6uierr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int o6uzerr(const int* model, const char* family, const int* modes, int* ier, std::size_t family_len);
// The position in the view's 2D coordinates of a model point: as the model's current view draws
// it, unless a test set the projection (and (x, y) where the model has no current view).
int iapzdlf(const int* model, const double* point, double* position, int* ier);

}  // extern "C"

namespace host::extract {

struct CentreLine {
    std::array<double, 2> p1{}, p2{};
    int elem = 0, obj = 0, cls = 0;
    std::string objtype;  // trailing blanks dropped
};
// The centre lines drawn since the last reset, in order.
const std::vector<CentreLine>& centre_lines();
// What the user exit does with the ends (none: they stay).
using CentreLineExit = std::function<void(const std::string& type, double* p1, double* p2)>;
void set_centre_line_exit(CentreLineExit exit);
// The view's projection in place of the current view's: position = (r0 . (p, 1), r1 . (p, 1)).
void set_view_projection(const std::array<double, 4>& r0, const std::array<double, 4>& r1);
// Forgets the lines, the exit and the projection.
void reset_centre_lines();
// While one stands, the centre lines handed to o6puctl are also drawn as drafting lines in the
// model (the framework's play of a view); without one they are only kept.
class CentreLineDrawing {
  public:
    explicit CentreLineDrawing(int model);
    ~CentreLineDrawing();
    CentreLineDrawing(const CentreLineDrawing&) = delete;
    CentreLineDrawing& operator=(const CentreLineDrawing&) = delete;

  private:
    int previous_;
};

}  // namespace host::extract
