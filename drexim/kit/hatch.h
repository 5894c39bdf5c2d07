#pragma once
// HATCH data between its DXF groups and its blobs.
#include "kit/drawing.h"

namespace kit {

class TagWriter;

enum HatchBlob : int { kHatchSeeds, kHatchLines, kHatchPaths, kHatchObjects };

// Moves the paths, pattern lines, seeds and source objects of a read hatch into its blobs; the
// counts stay as properties 91, 78 and 98. False (nothing changed) when the groups do not follow
// the hatch layout.
bool splitHatch(Drawing& d, AdEnt& e);
// Writes the hatch's own groups (after the common entity data), blobs included, and the
// header's extrusion after the elevation point.
void joinHatch(const AdEntHdr& h, const AdEnt& e, TagWriter& w, bool handles);

}  // namespace kit
