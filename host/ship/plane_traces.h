#pragma once
// The trace of ship geometry in a plane, and the frames of box objects.
#include <array>

extern "C" {
// The trace in a plane of the planes, planar surfaces, faces and skins of a list of 4-byte
// handles (other elements are passed over; an object stands for the element attached to it): the
// pieces where they cross the plane, chained end to end into one new single curve (3), and the
// number of pieces; trace 0 and count 0 when nothing crosses within bounds (a list handle of 0
// traces nothing).
int sh2uais5(const int* model, const int* elements, const int* plane, int* trace, int* count, int* ier);
// The frame of a box object: its origin and its three axis vectors, edges of the box.
int girbox(const int* model, const int* object, double* origin, double* a1, double* a2, double* a3, int* ier);
}

namespace host::ship {

// Declares the frame girbox gives for an object of a model.
void set_box_frame(int model, int object, const std::array<double, 12>& frame);
// Forgets the frames declared.
void reset_box_frames() noexcept;

}  // namespace host::ship
