#pragma once
// The cutting stage of a free plate's solid on a face: the plate's holes and the caller's further
// objects cut out of it with prisms between the plate's two face planes.
#include <array>
#include <vector>

#include "host/callconv.h"

namespace hulfreep {

// What the stage reads of the build of the plate's solid.
struct PlateCutWork {
    int model = 0, part = 0;
    host::Name8 cls{};
    bool sub_plate = false;
    double t1 = 0, t3 = 0, t4 = 0;  // the model's curve, infinity and sag tolerances
    double units_per_metre = 1000;
    std::array<double, 3> normal{};
    int face_a = 0, face_b = 0;  // the plane elements of the plate's two faces
    int solid = 0;
    int list = 0;  // the caller's further objects, 0 for none
};

// What a run of the stage did: the cutting prisms in the order of their slots (0 where none
// was built), and whether a cut was completed.
struct PlateCuts {
    std::vector<int> slots;
    bool completed = false;
};

// Hole cuts of a plate on a face that is not plain, then their subtraction from the plate's solid.
// The cutting prisms stay in the model as operands of the solid. True on a failure that is not
// tolerated, with ier set; what the stage took of the host is given back on every way out.
int cut_holes_on_face(const PlateCutWork& w, PlateCuts* cuts, int* ier);

}  // namespace hulfreep
