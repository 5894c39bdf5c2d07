#pragma once
// The working values of one part update and the steps that share them: the construction plane
// and contour rebuild, the sketch-plate rebuild and the refresh of a compound's other
// components. Every handle starts at 0 and is released by the update's own exits.
#include <array>

#include "host/callconv.h"

namespace hulparts::update {

inline constexpr int kPlateKind = 1, kMemberKind = 2;
inline constexpr int kDoubler = 1, kPillar = 2, kSketchPlate = 3;
inline constexpr int kSketchGuard = 101400;  // a sketch plate's first limit edge carries "F2LIHAGC"

struct MemberEnd {
    host::Name8 word;
    int value = 0;
    std::array<int, 3> stacks{};
};

struct Update {
    int model = 0;
    int part = 0;
    host::Name8 cls;
    int kind = 0, part_type = 0;
    bool face = false, sheet = false, twisted = false;
    host::Name8 type;
    // What the compound reader gave.
    int compound = 0, web = 0, components = 0, component_count = 0;
    // The objects whose joint centre of gravity is watched.
    int watched = 0;
    std::array<double, 3> centre{};
    bool centre_known = false;
    bool delta_off = false;
    int saved_delta = 0;
    std::array<double, 5> tolerances{};
    // The fresh record.
    int pile = 0, stack = 0;
    int limit_count = 0, limits = 0, edges = 0;
    host::Fixed<16> plane_name;
    int plane_temporary = 0;
    int previous_plane = 0, new_plane = 0, view = 0;
    int first_contour = 0, curves = 0, second_contour = 0, contour_count = 0;
    int plane_graphic = 0;
    std::array<MemberEnd, 2> ends{};
    int cut = 0;
    std::array<int, 2> guard{};
    // The plate the limit edges and the graphic rebuild work on.
    int plate = 0;
    host::Name8 plate_cls;
    // Held for the component being refreshed.
    int component_connections = 0, stiffening_list = 0, web_links = 0, component_links = 0;
};

// Sets ier to 0 and drops the object layer's pending changes of the failed call.
void tolerate(int* ier);
// The position of a class (or type) in a list of 8-character names, 0 when it is in none; the
// host's "not in the list" is an answer, any other error a failure.
int position_in(int n, const char* names, const host::Name8& cls, int* position, int* ier);

// The construction plane made current (regenerated for a face), then for plates and other
// parts the side mark and the contour, and for plates the limit edges on their new curves.
int rebuild_plane_and_contour(Update& u, int* ier);
// A plate drawn on a sketch: read, contour, sketch segments and limit edges.
int rebuild_sketch_plate(Update& u, int* ier);
// The compound's other components follow its web.
int refresh_components(Update& u, int* ier);

}  // namespace hulparts::update
