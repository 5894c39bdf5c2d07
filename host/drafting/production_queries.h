#pragma once
// What the drawing production keeps with a model's views: the reference text of a drawing setup,
// a view's layer filter, the model's named filter lists, and the ship-part query of a view with
// the parts it selects and their identification.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/model.h"

extern "C" {

// A property of a drawing setup: "REFERENCE SETUP " its reference text (blank-padded to the
// value's length), "REFERENCE SETUPL" that text's length as an integer. Other names are refused.
int g6arbp(const int* n, const int* setup, const char* property, void* value, int* ier, std::size_t property_len,
           std::size_t value_len);
// The layer filter of a view, 0 for none.
int girflb(const int* n, const int* view, int* filter, int* ier);
// A named list of the model's layer filters as a host list (the caller's to end): "ALL_LIST" is
// every filter of the model. 0 when it holds none or no list has the name.
int g6adlfm(const int* n, const char* name, int* list, int* ier, std::size_t name_len);
// The filters of a host list that the drawing production can use (those still standing), as a
// new list; 0 when none is left.
int o6flfp(const int* n, const int* list, int* out, int* ier);
// The ship-part query of a view, 0 for none.
int o6irqry(const int* n, const int* view, int* query, int* ier);
// The parts a query selects as a host list (0 when none) and their count.
int gj2lrqr(const int* n, const int* query, int* list, int* count, int* ier);
// The identification of a ship part: three names (each names_len characters, one after the
// other) and a description, blank-padded; blank when it has none.
int gj0eri(const int* n, const int* part, char* names, char* text, int* ier, std::size_t names_len,
           std::size_t text_len);

}  // extern "C"

namespace host::drafting {
// Setters of the values above (0 or the host error).
int set_setup_reference(host::model::Model& m, int setup, std::string_view text);
int set_view_query(host::model::Model& m, int view, int query);
int set_query_parts(host::model::Model& m, int query, const std::vector<int>& parts);
int set_part_identification(host::model::Model& m, int part, const std::array<std::string, 4>& texts);
}  // namespace host::drafting
