// The run report's count of the entities of a drawing's spaces, imported and left out, by DXF
// kind, and ezdxf's count of the same drawing.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace spaces_report {

// The DXF kind a description of the run report stands for; a POLYLINE is read as one of the
// kinds of its flags.
inline std::string KindOf(std::string description) {
    for (const char* form : {" (Extruded form)", " (extruded form)"})
        if (description.ends_with(form)) description.resize(description.size() - std::string(form).size());
    static const std::map<std::string, std::string> kKinds = {
        {"Line entity", "LINE"}, {"Point entity", "POINT"}, {"Circle entity", "CIRCLE"},
        {"Arc entity", "ARC"}, {"Trace entity", "TRACE"}, {"Solid entity", "SOLID"},
        {"Text entity", "TEXT"}, {"Shape entity", "SHAPE"}, {"Insert entity", "INSERT"},
        {"3D Line entity", "3DLINE"}, {"3D Face entity", "3DFACE"}, {"Dimension entity", "DIMENSION"},
        {"Ellipse entity", "ELLIPSE"}, {"Leader entity", "LEADER"}, {"Mline entity", "MLINE"},
        {"Mtext entity", "MTEXT"}, {"Ray entity", "RAY"}, {"Xline entity", "XLINE"},
        {"Spline entity", "SPLINE"}, {"Tolerance entity", "TOLERANCE"}, {"3Dsolid entity", "3DSOLID"},
        {"Body entity", "BODY"}, {"Region entity", "REGION"}, {"Light-weight Polyline entity", "LWPOLYLINE"},
        {"Hatch Entity", "HATCH"}, {"Attribute Definition entity", "ATTDEF"},
        {"Paperspace View Port entity", "VIEWPORT"}, {"View Port entity", "VIEWPORT"},
        {"2D Polyline entity", "POLYLINE"}, {"3D Polyline entity", "POLYLINE"}, {"Curve Fit entity", "POLYLINE"},
        {"Spline Fit entity", "POLYLINE"}, {"B-Spline Curve", "POLYLINE"}, {"Bezier B-Spline Curve", "POLYLINE"},
        {"Polygon Mesh", "POLYLINE"}, {"Polyface Mesh", "POLYLINE"}, {"B-Spline Surface", "POLYLINE"},
        {"Bezier B-Spline Surface", "POLYLINE"},
    };
    const auto at = kKinds.find(description);
    return at != kKinds.end() ? at->second : "? " + description;
}

// The rows of the run report's table of the spaces' entities: imported plus left out, by kind;
// the left out alone in `left` when given.
inline std::map<std::string, long> Reported(const std::string& log, std::string* why,
                                            std::map<std::string, long>* left_out = nullptr) {
    std::map<std::string, long> out;
    const std::size_t table = log.find("DXF/DWG Entities of the Spaces:");
    if (table == std::string::npos) return out;
    std::istringstream in(log.substr(table));
    std::string line;
    int rules = 0;
    while (std::getline(in, line) && rules < 2) {
        if (line.starts_with("-----")) {
            ++rules;
            continue;
        }
        if (rules != 1) continue;
        const std::size_t b = line.find_last_not_of(' ');
        const std::size_t left_at = line.find_last_of(' ', b);
        const std::size_t made_end = line.find_last_not_of(' ', left_at);
        const std::size_t made_at = line.find_last_of(' ', made_end);
        if (b == std::string::npos || left_at == std::string::npos || made_at == std::string::npos) {
            *why += "unread row: " + line + "\n";
            continue;
        }
        const long left = std::stol(line.substr(left_at + 1, b - left_at));
        const long made = std::stol(line.substr(made_at + 1, made_end - made_at));
        std::string description = line.substr(0, line.find_last_not_of(' ', made_at) + 1);
        out[KindOf(description)] += made + left;
        if (left_out != nullptr && left > 0) (*left_out)[KindOf(description)] += left;
    }
    return out;
}

// The rows of the run report's table of the entities left out, each of which the run named
// (one by one up to the message limit), by kind.
inline std::map<std::string, long> Named(const std::string& log) {
    std::map<std::string, long> out;
    const std::size_t table = log.find("DXF/DWG Entities Left Out:");
    if (table == std::string::npos) return out;
    std::istringstream in(log.substr(table));
    std::string line;
    int rules = 0;
    while (std::getline(in, line) && rules < 2) {
        if (line.starts_with("-----")) {
            ++rules;
            continue;
        }
        const std::size_t b = line.find_last_not_of(' ');
        const std::size_t at = b == std::string::npos ? b : line.find_last_of(' ', b);
        if (rules != 1 || at == std::string::npos) continue;
        out[KindOf(line.substr(0, line.find_last_not_of(' ', at) + 1))] += std::stol(line.substr(at + 1, b - at));
    }
    return out;
}

// ezdxf's count of the entities of the spaces of a DXF file (dxf_counts.py).
inline std::map<std::string, long> Peer(const std::string& dxf) {
    std::map<std::string, long> peer;
    std::istringstream in(
        import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_counts.py '" + dxf + "'"));
    std::string kind;
    long n = 0;
    while (in >> kind >> n) peer[kind] = n;
    return peer;
}

}  // namespace spaces_report
