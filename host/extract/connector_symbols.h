#pragma once
// The framework's symbol maker (HM113) and the disk element (HM296) of the stand-in. A test
// reads back the symbols made.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// Makes the named host symbol (8) of an object at a point, oriented by the axis, with two
// dimensions. A symbol list (0: none) receives a 120-byte record whose first word is the
// symbol's element (a point where it stands) and whose next two are 0; a test reads back what was made.
int rtsymmk(const int* model, const int* object, const char* type, const double* point, const double* axis,
            const double* dimensions, const char* name, const int* symlist, int* ier, std::size_t type_len,
            std::size_t name_len);
// A disk element: a generated element "C_DISK  " through its centre, the end of its unit normal
// and a point on its rim.
int gcwpdi(const int* model, const double* centre, const double* radius, const double* normal, const double* tolerance,
           int* element, int* ier);

// The first symbol of an object recorded in a symbol list: found 1 with its point and direction,
// else 0; last is passed through.
int rtsycli(const int* model, const int* object, const int* symlist, int* found, double* point, double* direction,
            int* last, int* ier);

}  // extern "C"

namespace host::extract {

struct MadeSymbol {
    int object = 0;
    std::string type, name;  // trailing blanks dropped
    std::array<double, 3> point{}, axis{};
    std::array<double, 2> dimensions{};
    int list = 0;  // the symbol list it was recorded in
};
const std::vector<MadeSymbol>& made_symbols();
void reset_made_symbols();

}  // namespace host::extract
