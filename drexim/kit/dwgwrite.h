#pragma once
// Saving a drawing as a DWG file of release 13, 14 or 2000.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/bitwriter.h"
#include "kit/drawing.h"

namespace kit {

// Whether the kit writes DWG files of that save version, and the releases it writes, for the
// message of a refused one.
bool dwgWritable(int version);
inline constexpr std::string_view kDwgReleases = "13, 14 and 2000";

// The file image; empty on failure, with the kit error set.
std::string dwgImage(Drawing& d, int version);

// What the sections and the objects share while a file is made.
struct DwgFile {
    DwgFile(Drawing& drawing, int version)
        : d(drawing), version(version), r2000(version >= 7), r13(version == 5), w(version >= 7) {}
    Drawing& d;
    int version;  // 5 R13, 6 R14, 7 R2000
    bool r2000, r13;
    BitWriter w;                      // the object being written
    std::string data;  // the file as far as it is made: the objects follow the classes
    std::vector<std::pair<std::uint64_t, std::uint32_t>> map;  // handle, offset in data
    std::uint64_t nextHandle = 1;
    std::uint64_t vxControl = 0;  // the one control object the drawing does not hold
    // The DWG type of each of the drawing's class kinds, and the classes declared.
    std::unordered_map<int, int> classType;
    struct Class {
        int number;
        const AdClass* cls;
        bool entity;
    };
    std::vector<Class> classes;
    std::unordered_map<std::string, int> classByName;  // DXF name to type
    AdHandle plotStyle;  // the layers' plot style (release 2000)
    bool failed = false;
    // What the release cannot hold: entities and objects of kinds it has no form for (kind
    // name and handle), the objects whose extended data was cut, and arrows (of the header and
    // of dimension styles) of names it cannot give.
    std::vector<std::pair<std::string, std::uint64_t>> leftOut;
    std::vector<std::uint64_t> xdataCut;
    std::vector<std::string> headerNotHeld;

    int typeOfClass(std::string_view dxfname) const {
        auto it = classByName.find(std::string(dxfname));
        return it == classByName.end() ? 0 : it->second;
    }
};

// Every object of the drawing onto f.data, and into f.map (dwgobjects.cpp).
void writeObjects(DwgFile& f);
// The header variables' stream (dwgsections.cpp).
void writeHeaderVars(DwgFile& f, BitWriter& w);

}  // namespace kit
