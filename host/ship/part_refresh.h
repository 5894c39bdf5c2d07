#pragma once
// Host services around the refresh of a structure part's trace and connections, in the host
// calling convention, each through the call journal under its name.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

extern "C" {

// Two figures of a model's space: its live elements and its objects.
int gimpla(const int* model, int* first, int* second, int* ier);
// Takes the decrease of the two figures since a command began (kept: space_decreases()).
int j70xtas(const int* first, const int* second, int* ier);
// The centre of gravity of the objects of a stack: the mean of the centres declared for them,
// each object's declared centres given in turn (the last one stays); error 12590 with the
// object for one that has none.
int gj7ccog(const int* model, const int* objects, double* centre, int* ier);
// Accepts the object layer's work of a command so far (the mode is not read).
int ibawqm(const int* mode, int* ier);
// The object at an end (1 or 2) of a part: the end-th object related to it by "CONNECTR"; 0
// when there is none.
int f8wcslx(const int* model, const int* part, const int* end, int* object, int* ier);
// Deletes every connection that refers to an element ("CONNECTR"); the class and the option
// ("ALL     ") are not read.
int gj7dcnx(const int* model, const int* element, const char* cls, const char* option, int* ier,
            std::size_t cls_len, std::size_t option_len);
// Hands a record to the cycle check under an 8-character name (kept: cycle_checks()).
int j70dcy(const char* name, const int* pile, const int* stack, int* ier, std::size_t name_len);
// The trace of a twisted member, as declared for it: its direction and normal, its support and a
// new twist element (a copy of the support), and two new point elements at its ends; error 12591
// with the member when none is declared.
int sh2mtwt(const int* model, const int* member, const int* pile, const int* stack, double* direction,
            double* normal, int* support, int* twist, int* start, int* end, int* ier);
// A curve converted (option 2): a new curve of the same geometry.
int gscsc1(const int* model, const int* curve, const int* option, int* converted, int* ier);
// The arc data of a general curve: centre, radius and the angle it spans in degrees, as declared
// (zeros when none is).
int gsdicc(const int* model, const int* curve, double* centre, double* radius, double* angle, int* ier);
// The first piece of a curve and the parameter where it starts.
int gslili(const int* model, const int* curve, int* index, int* ier);
int gslisl(const int* model, const int* curve, const int* index, double* parameter, int* ier);

}  // extern "C"

namespace host::ship {

using Centre = std::array<double, 3>;
inline constexpr int kNoCentre = 12590;
inline constexpr int kNoTwistedTrace = 12591;
void set_centres(int model, int object, std::vector<Centre> centres);
void set_twisted_trace(int model, int member, const Centre& direction, const Centre& normal, int support,
                       const Centre& start, const Centre& end);
void set_arc_angle(int model, int curve, double degrees);
// A copy of a curve spans the angle declared for the curve (j70xdup hands it on).
void copy_arc_angle(int model, int curve, int copy);
const std::vector<std::pair<int, int>>& space_decreases();
const std::vector<std::string>& cycle_checks();
void reset_part_refresh();

}  // namespace host::ship
