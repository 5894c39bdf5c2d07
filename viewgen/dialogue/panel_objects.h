#pragma once
// The panel-object calls the panel builders and definitions share: names padded to 8, one call
// per object or attribute, each giving the host's result with its error in ier.
#include <initializer_list>
#include <string_view>
#include <utility>

namespace viewgen {

int create_object(std::string_view parent, std::string_view cls, std::string_view name, int* ier);
int set_attribute(std::string_view attribute, int value, int* ier);
// A text attribute of width characters, blank-padded.
int set_text_attribute(std::string_view attribute, std::string_view text, std::size_t width,
                       int* ier);
int show_object(std::string_view name, int value, int* ier);
// True when the panel presentation value asks for the special presentation (2 or 3).
int special_presentation(bool* special, int* ier);
// A choice shown by its image: "PMTTYPE " 2, an "OFFSET  " 1 where asked, then the image.
int image_choice(std::string_view image, bool offset, int* ier);

// The type and offset of the panel created last, by "VAR_TRAN", with the offsets of the
// ordinary panels.
int set_panel_type(bool special, int* ier);

// One object of a panel's table with its integer attributes; an empty parent is the panel.
struct PanelEntry {
    std::string_view parent, cls, name;
    std::initializer_list<std::pair<std::string_view, int>> attributes;
};
// Creates the objects in order, each followed by its attributes.
int create_objects(std::string_view panel, std::initializer_list<PanelEntry> objects, int* ier);

}  // namespace viewgen
