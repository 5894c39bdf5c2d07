#pragma once
// The dialogue steps that DITTO and COPY share: the choice of the detail, the menu picks and the
// second line or plane whose meeting with the first gives the origin.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/callconv.h"

namespace detlspc {

enum class Next { kStay, kChoose, kPlace, kIntersect, kEnd };

// What DITTO or COPY keeps between its runs and steps, and what differs between the two.
struct PlacementArea {
    host::Name8 command;
    std::string_view intersection_key;  // prompt key of the second line or plane
    int empty_message = 0;              // numbered message for an empty detail list
    std::size_t pending_flag = 0;       // `travai` flag of the pending change
    Next (*place)(PlacementArea&) = nullptr;
    void (*chosen)(PlacementArea&) = nullptr;  // after the choice of a detail, may be null

    int form_memory = 1;
    int list = 0;  // host list of the usable details, 0 for none
    bool list_built = false;
    int detail = 0;
    std::string detail_name = std::string(16, ' ');
    double scale = 1.0, previous_scale = 1.0;
    double smallest = 0.0, largest = 0.0;
    bool model_space = false;
    int step = 1;
    bool placed = false;
    int first_line = 0;
    std::array<double, 3> origin{};
    int mode = 255;
    std::array<double, 12> transformation{};
    int error = 0;
    int source = 1, form = 1;
};

void free_placement_list(PlacementArea& a);
// A pending change made final (akkept, resvis).
void make_placement_final(PlacementArea& a);
// The menu handling of a pick: the step to go on with.
Next placement_menu_pick(PlacementArea& a);
// Step 1: the detail to place.
Next choose_placed_detail(PlacementArea& a);
// Step 3: the second element whose meeting with the first line is the origin.
Next placement_intersection(PlacementArea& a);
// A pick (or what is taken like one) in step 2: a point places, a line leads to step 3.
Next placement_pick(PlacementArea& a);
// The start shared by both: menus, flags, scale bounds, whether the model space is current.
void start_placement(PlacementArea& a);
// The end shared by both: the picked item kept, menus 4 and 3 erased, the pending change final.
void end_placement(PlacementArea& a);
// The detail window, in the model space only.
void placement_window(const PlacementArea& a, int mode);
// The mode word: 255, or the current layer for the compact form.
int placement_mode(const PlacementArea& a);

}  // namespace detlspc
