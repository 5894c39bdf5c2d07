#pragma once
// The working state of one rebuild of a plate's supports, limits, trace and contour: the first
// half resolves the support, the plane and the two limits, the second half intersects the trace
// with them, settles the record and asks for the contour; every temporary element is held here
// so that both exits erase it.
#include <array>
#include <string_view>
#include <vector>

#include "host/callconv.h"

namespace hulparts::plates {

inline constexpr int kLimitKey = 1, kPlaneKey = 40, kPartKey = 34;
inline constexpr int kWeldedEdge = 132, kStart = 134, kEnd = 135, kLimitName = 12, kOffset = 228, kContact = 159,
                     kWord = 229, kOrder = 230, kConstructionPlane = 11, kStiffening = 171, kErasedOnFailure = 247;
inline constexpr int kEdgeGroups = 4;
// 20001 and 20002: the start or the end found no hull curve or no single crossing.
inline constexpr int kErrMissing = 4, kErrAtStart = 20001, kErrAtEnd = 20002, kErrNoHullTrace = 20003,
                     kErrLimitIsSupport = 20012, kErrNoPoint = 7051, kErrNoTrace = 100407;

using Name16 = host::Fixed<16>;
using Word8 = host::Fixed<8>;

struct End {
    bool is_start = true;
    int group = 0;
    Name16 name, record_name;
    int kind = 0, element = 0;
    double offset = 0, record_offset = 0;
    int geometry = 0, geometry_class = 0;
    int support = 0;     // the support element of a part used as a limit
    int hull_curve = 0;  // a copy, erased unless handed on as the limit curve
    int limit_curve = 0;
    int point = 0;
    std::array<double, 3> at{};
    Word8 word;
};

struct Plate {
    const int* model = nullptr;
    const int* pile = nullptr;
    const int* stack = nullptr;
    int support_group = 0;
    Name16 support_name, second_name;
    int k0 = 0, p0 = 0, k1 = 0, p1 = 0;
    int surface = 0;
    bool surface_owned = true;  // false for the geometry of a surface support
    Name16 reference_name;
    double reference_real = 0;
    Name16 plane_name;
    int plane = 0;
    End start, end;
    Name16 contact;
    int face = 0;
    std::array<double, 5> tolerances{};
    bool done = false;  // an early end without error
    // The second half.
    int trace = 0, trimmed = 0, connections = 0, reversal = 0;
    int crossings = 0;  // the points' stack of a curved trace's intersection
    int objects = 0, contour = 0, further = 0, second_plane = 0;
    std::array<int, 3> current_plane{};
    double tolerance() const { return tolerances[1]; }
};

// The support, the plane and the two limits.
int supports_and_limits(Plate& p, int* ier);
// The trace, the end points, the words, the record settled and the contour.
int trace_and_contour(Plate& p, int* ier);
// Erases what the call made: the temporaries; on failure also the points.
int clean_up(Plate& p, bool failed, const int* keep, int* ier);

// Record access for both halves (ier set and 1 on failure).
int group_holding(const Plate& p, int field, int* group, int* ier);
int read_text(const Plate& p, int key, int group, int field, char* text48, int* length, bool* present, int* ier);
int read_real(const Plate& p, int key, int group, int field, double* value, bool* present, int* ier);
int write_text(const Plate& p, int key, int group, int field, std::string_view text, int* ier);
int write_real(const Plate& p, int key, int group, int field, double value, int* ier);
int element_name(const Plate& p, int element, Name16& name, int* ier);
// Erases an element held in a handle of the state and clears the handle.
int erase(const Plate& p, int& element, int* ier);
int erase_quietly(const Plate& p, int& element);
int handle_words(int stack, std::vector<int>& out, int* ier);
// A copy of the first hull curve (or trace) the hull service gives for a name, an offset and a
// hull element (0 when it gives none), and the count it gives; every curve it handed out erased.
int hull_curve(const Plate& p, const Name16& name, double offset, int element, int* count, int* copy, int* ier);

}  // namespace hulparts::plates
