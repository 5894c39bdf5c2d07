#pragma once
// Services of the ship application around pillars and their part-data records, in the host
// calling convention, each through the call journal under its name: record groups, identifiers
// of names, member data (section texts, the linked type text, end points), plate thickness, type
// codes, the placing location of a member and the two points a plane name decodes into.
// The linked type text (gwrlnk), the thickness (f2rthk), the type codes (sh2ptcv), the decoded
// points (j70xpdd) and the generated names (gj0lgn) are the plate services', the end points
// (gwrpts) the member services', the relation read (gj0rrp) the object layer's and the line
// between two points (gslcoo) the kernel's.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/kernel/curve_ends.h"
#include "host/objects/relation_reads.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/structure_links.h"

extern "C" {

// Adds a group under a key to a record in memory: the key on the pile and a new empty stack of
// 52-byte field entries at the same position of the companion stack. Pile and stack are made
// when both handles are 0 (the word is not read).
int j70xaju(int* pile, int* stack, const int* word, const int* key, int* ier);
// The 72-character identifier a 48-character name stands for: the identifier of the object of
// that name, else the name itself.
int sh2stid(const int* model, const char* name, char* identifier, int* ier, std::size_t name_len,
            std::size_t identifier_len);
// The section texts of a section object (declared): a 44-character text (catalog in characters
// 1-8, index in 29-44) and the 16-character section name; blanks when none is declared.
int gwrsxi(const int* model, const int* section, char* first, char* second, int* ier, std::size_t first_len,
           std::size_t second_len);
// The placing location of a part: its first connection of type "F2CXLOCP" in which it is
// "MASTER", the name (48 characters, the identifier) of the element it places the part against,
// and a temporary point element made for the call when the part is declared to need one (the
// caller erases it); blank, 0 and 0 when there is none.
int j70xrp8(const int* model, const int* part, char* name, int* connection, int* temporary, int* ier,
            std::size_t name_len);

}  // extern "C"

namespace host::ship {

using Point3 = std::array<double, 3>;
inline constexpr int kUndecodableName = 12581;

void set_section_texts(int model, int section, std::string_view first, std::string_view second);
// The type text gwrlnk gives for an object (the plate services' set_link_type).
void set_linked_type(int model, int object, std::string_view text);
void set_placing_temporary(int model, int part);
void set_decoded_points(std::string_view name, const Point3& first, const Point3& second);
void set_undecodable(std::string_view name);
// Forgets the declared member data (reset() does it too).
void reset_member_data();

}  // namespace host::ship

// Connections of structure parts in the object layer. gj7ccx1 makes a connection of a type in
// which the connecting object and the borne part lie on the bearing element: the bearing element
// is linked "SLAVE", then the connecting object (when it is not the borne part) and the borne part
// "MASTER", its value is kept as its "F2LOPOOF" and the side text is kept with it. f8rpcnx
// (host/ship/structure_links.h) gives, for an end not declared, a member's end connection (its
// "F2CXBOUN" connection as "MASTER" with the side text of the end, "TOP" for end 1, "BOTTOM"
// for end 2) and the element it bears on there, 0 and 0 when there is none. gj2xmc sets a
// part's link value in a connection (as gj2xrc reads it) and its role: "SLAVE" for 1, "MASTER"
// otherwise; gj2edx unlinks an object from a connection. sh2jact gives an element as it is known
// in the active model.
extern "C" {

int gj7ccx1(const int* model, const int* bearing, const char* bearing_cls, const int* word, const char* text,
            const int* connecting, const char* connecting_cls, const int* borne, const char* borne_cls,
            const char* type, const double* value, const char* side, int* connection, int* ier,
            std::size_t bearing_cls_len, std::size_t text_len, std::size_t connecting_cls_len,
            std::size_t borne_cls_len, std::size_t type_len, std::size_t side_len);
int gj2xmc(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
           const int* value, const int* word, int* ier, std::size_t cls_len, std::size_t part_cls_len);
int gj2edx(const int* model, const int* word, const int* object, const char* object_cls, const int* zero,
           const char* text, const int* connection, const char* cls, int* ier, std::size_t object_cls_len,
           std::size_t text_len, std::size_t cls_len);
int sh2jact(const int* model, const int* element, int* active, int* ier);

}  // extern "C"

namespace host::ship {

// The end connection of a member read from its connections (f8rpcnx): 0, or the code posted for
// a member that does not exist.
int end_connection(int model, int member, int end, int* connection, int* element);
// The side text gj7ccx1 kept with a connection (blank for none).
std::string_view connection_side(int model, int connection);
void reset_connection_sides();

}  // namespace host::ship

// Pillar geometry services, as declared or recorded. j70xdoub gives the end axes of a pillar: a
// new stack of two stack handles, each stack holding the axis element of one end (twelve reals:
// first axis, second axis, the support's normal, the end point on the support), which the host
// keeps. gj7upd and gj7cdoub update or create a doubler (recorded; the creation is accepted as a
// step of its own), gj7rdes gives a pillar's
// design object (its section's), gj7reps and gj7upr set a
// pillar's section and placement (recorded: its end points become the points of the two point
// elements), gj0irm reads, for item 1, the placement's numbers (orientation R, orientation Q, the
// axis, the start point; an object not placed is refused) and, for item 12, the direction declared
// for the object (zeros when none is). j70xplag and j70xagpl make a plane through a point with a
// normal; gwmlim limits a geometry by a plane (recorded; a refusal may be declared for a limit
// index). sh2rpfc (in host/ship/plate_services.h) gives a face declared for a support on a side
// (a plane of the declared origin and normal, of the declared host type) before the support's
// surface.
extern "C" {

int j70xdoub(const int* model, const int* word, const int* pile, const int* stack, int* axes, int* ier);
int gj7upd(const int* model, const int* doubler, char* work, const char* catalog, const char* index, const char* name,
           const int* axis, const double* thickness, const double* sign, int* ier, std::size_t work_len,
           std::size_t catalog_len, std::size_t index_len, std::size_t name_len);
int gj7rdes(const int* model, const int* pillar, int* design, int* ier);
int gj7cdoub(const int* model, const char* type, const char* design_name, const char* library, const char* catalog,
             const char* index, const char* name, const double* thickness, const double* sign, const int* axis,
             int* doubler, char* work, int* ier, std::size_t type_len, std::size_t design_name_len,
             std::size_t library_len, std::size_t catalog_len, std::size_t index_len, std::size_t name_len,
             std::size_t work_len);
int gj7reps(const int* model, const int* pillar, const char* catalog, const char* index, const char* name, int* ier,
            std::size_t catalog_len, std::size_t index_len, std::size_t name_len);
int gj7upr(const int* model, const int* part, const double* r, const double* q, const int* curve, const int* second,
           const int* start, const int* end, int* ier);
int gj0irm(const int* model, const int* object, const char* cls, const int* item, const int* count, double* values,
           int* ier, std::size_t cls_len);
int j70xplag(const double* placement, const double* normal, double* origin, double* plane_normal, int* ier);
int j70xagpl(const int* model, const double* origin, const double* normal, int* plane, int* ier);
int gwmlim(const int* model, const int* geometry, const int* plane, const int* index, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kNoEndAxes = 12582;
inline constexpr int kNoPlacement = 12583;
using Axes12 = std::array<double, 12>;
// The end axes j70xdoub gives (made now as elements of the model, which the host keeps).
void set_end_axes(int model, const Axes12& end1, const Axes12& end2);
// A face of a support on a side (0 or 1): its origin and normal, and the host type of the face.
void set_support_face(int model, int support, int side, const Point3& origin, const Point3& normal, int type = 4);
// The next gwmlim with that limit index is refused with the code.
void refuse_limit(int index, int code);
struct DoublerMade {
    int doubler = 0;
    bool created = false;
    std::string catalog, index, name;
    double thickness = 0, sign = 0;
    Point3 origin{};  // the origin of its axis element
};
struct Limit {
    int geometry = 0, index = 0;
    Point3 origin{}, normal{};  // of the plane
};
struct PillarPlacement {
    std::string catalog, index, name;
    std::array<double, 12> numbers{};
    bool placed = false;
};
// Every trace gj7upr was handed, in order: along a curve (with a second element) when a point is 0,
// else between the two points, whose coordinates become the part's end points and placement.
struct TraceUpdate {
    int part = 0, curve = 0, second = 0;
    Point3 r{}, q{};
    bool points = false;
    Point3 start{}, end{};
};
const std::vector<TraceUpdate>& trace_updates();
const std::vector<DoublerMade>& doublers_made();
const std::vector<Limit>& limits_made();
PillarPlacement placement(int model, int pillar);
void reset_pillar_geometry();

}  // namespace host::ship
