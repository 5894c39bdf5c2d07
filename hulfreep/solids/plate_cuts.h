#pragma once
// The cutting stage of a free plate's solid: on a face, the plate's holes (or, for a plain plate,
// the traces of its support's neighbouring faces) and the caller's further objects cut out with
// prisms between the plate's two face planes; on a solid, cutting solids the host builds from the
// plate's support.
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
    std::array<double, 3> origin{}, first_axis{}, second_axis{}, normal{};
    double thickness = 0, sign = 1;
    int support = 0;             // the plate's support element
    int face_a = 0, face_b = 0;  // the plane elements of the plate's two faces
    int profile = 0;             // the profile of the extrusion of a plate on a solid
    int solid = 0;
    int list = 0;  // the caller's further objects, 0 for none
};

// What a run of the stage did: the cutting prisms in the order of their slots (0 where none
// was built), and whether a cut was completed. What it leaves for the end of the build of the
// solid: the working display (the point at the plate's far face, the three axis vectors), the
// view current before the working plane was made, and the hidden support of a plate on a solid.
struct PlateCuts {
    std::vector<int> slots;
    bool completed = false;
    int point = 0;
    std::array<int, 3> vectors{};
    bool working_plane = false;
    int view = 0;
    int working_bplane = 0, working_view = 0;  // what the working plane made: its plane and view
    int support = 0;
};

// Hole cuts of a plate on a face that is not plain, then their subtraction from the plate's solid.
// The cutting prisms stay in the model as operands of the solid. True on a failure that is not
// tolerated, with ier set; what the stage took of the host is given back on every way out.
int cut_holes_on_face(const PlateCutWork& w, PlateCuts* cuts, int* ier);
// Cuts of a plain plate on a face: the traces of the other faces of its support's topological
// family and of the caller's further objects, then their subtraction.
int cut_faces_on_face(const PlateCutWork& w, PlateCuts* cuts, int* ier);
// Hole cuts of a plate on a solid: a cutting solid per hole and further object, each removed from
// the plate's solid; a hole the host cannot subtract stays uncut.
int cut_holes_on_solid(const PlateCutWork& w, PlateCuts* cuts, int* ier);

}  // namespace hulfreep
