#pragma once
// What the panel-apply steps ask of a panel field: whether the user changed it, the option a
// choice holds; and what they tell it: applied, shown again.
#include <string>

namespace viewgen {

// Whether the user changed the field since the panel was filled (its id into the access block).
int field_changed(const char* key, bool* changed, int* ier);
// Tells the monitor the field was handled.
int mark_field(const char* key, int* ier);
// The 8-character name of the option a choice field holds, blanks dropped.
int field_option(const char* key, std::string* option, int* ier);
// Shows the panel object again.
int highlight_object(const char* key, int* ier);
// Makes the panel object available (1) or not (0).
int make_available(const char* key, int value, int* ier);

}  // namespace viewgen
