#pragma once
// Reading DWG files of releases 13, 14 and 2000 in the kit: the file's sections, object map
// and objects are decoded into the tags of the same drawing as a binary DXF image, which the
// DXF reader then reads, so that a DWG file gives the drawing its DXF file gives.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/drawing.h"

namespace kit {

// Whether the kit reads a DWG file of the release its first bytes name (AC1009, AC1012, AC1014,
// AC1015).
bool dwgReadHere(std::string_view head);

// What a read found: the tags of the drawing, and what was damaged but read past.
struct DwgTags {
    std::string dxf;     // a binary DXF image
    std::string damage;  // empty for a sound file
    int release = 0;     // the kit's release code
};

// Decodes a DWG file's bytes. False, with the kit error naming the file and the reason, when
// the file is damaged past reading.
bool dwgTags(std::string_view name, std::string_view file, DwgTags& out);

// The same for a file of release 12 (AC1009), read in dwgread12.cpp.
bool dwg12Tags(std::string_view name, std::string_view file, DwgTags& out);

// The damage line of the items of kinds the kit does not read, by kind in name order: "3 items
// of kinds the kit does not read are left out (A 1, B 2)".
std::string leftOutNotice(std::vector<std::pair<std::string, std::size_t>> kinds);

// The drawing of the tags read: null with the kit error when they do not read; the damage, if
// any, is told as a notice.
std::unique_ptr<Drawing> dwgDrawing(std::string_view name, DwgTags&& tags);

}  // namespace kit
