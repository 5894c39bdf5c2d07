#pragma once
// The piping tables (HM031, HM136): which pipe holds a pipe segment, and the values of a table
// column for the sizes an object's attribute designates. A test fills them for its fixture.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/objects/attribute_tables.h"

extern "C" {

// The pipe that holds a pipe segment; refused when the segment is in no pipe.
int gtbssp(const int* model, const int* segment, int* pipe, int* ier);
// A new list of 4-byte element handles: the elements of a representation object of a type (8) for
// a variant (1 double line, 2 single line); empty when the tables hold none. The variant comes back
// as the one given where the tables answer another; where they withhold the elements, ier is set
// without a failure and no list is made.
int gtbgsg(const int* model, const int* representation, const char* type, int* variant, int* list, int* ier,
           std::size_t type_len);

// The nodes of a pipe segment (the third 0 when it has two) and a node's coordinates.
int gtbssn(const int* model, const int* segment, int* node1, int* node2, int* node3, int* ier);
int gtbrnd(const int* model, const int* node, double* position, int* ier);
// The connection points of an object of a kind (8, or several kinds side by side) as a new list
// of 4-byte handles, 0 when it has none (`which` is passed through unused); one point's name (8),
// position, direction and vector.
int gtbscr(const int* model, const int* object, const int* which, const char* kind, int* list, int* ier,
           std::size_t kind_len);
int gtbrcr(const int* model, const int* point, char* name, double* position, double* direction, double* vector,
           int* ier, std::size_t name_len);
// The position of a node (the class, type, mode and further outputs are passed through).
int gj0irl(const int* model, const int* node, const char* cls, const char* type, const int* mode, int* a,
           double* position, int* b, int* c, int* ier, std::size_t cls_len, std::size_t type_len);
// The end number of a connection point.
int pu3gsid(const int* model, const int* point, int* number, int* ier);
// The number of a connection point within its object (0 when the tables give none) and a new
// empty list (the 4-character field is passed through unused). A field of 72 characters or more
// asks for the object's identifier text instead: written into it, with its length in number.
int gtbrui(const int* model, const int* point, char* field, int* number, int* list, int* ier,
           std::size_t field_len);
// A new list of 8-byte reals: the two ends of a pillar's axis (x, y, z twice) for the kind (8);
// 0 when the tables hold none (the 8-character field is passed through unused).
int gwrexp(const int* model, const int* pillar, const char* kind, const char* field, int* list, int* ier,
           std::size_t kind_len, std::size_t field_len);

// The line a pipe belongs to, 0 when the tables give none (the 8-character name is not used).
int gtbrel(const int* model, const int* pipe, int* line, const char* name, int* ier, std::size_t name_len);
// A new list of a pipe's segments; the object that supports an equipment (0 when none) and a new
// list of the objects that make up a support.
int gtbsps(const int* model, const int* pipe, int* list, int* ier);
int gtbgas(const int* model, const int* equipment, int* support, int* ier);
int gtbras(const int* model, const int* support, int* list, int* ier);
// The counterpart of a connection point, 0 when none; the objects connected at a counterpart as
// a new list of 4-byte handles, with a second new list (empty here); the result field is cleared.
int gtbscc(const int* model, const int* point, int* counterpart, int* ier);
int gtbscn(const int* model, const int* counterpart, const int* which, char* result, int* objects, int* second,
           int* ier, std::size_t result_len);
// The segments joined at a bend's first and second end, 0 where none.
int gtbscs(const int* model, const int* bend, int* first, int* second, int* ier);
// How a pipe lies against a view: 0 unless the tables say (2: it gets no flow symbol).
int rtposip(const int* model, const int* pipe, const int* view, int* cls, int* ier);

}  // extern "C"

namespace host::extract {

inline constexpr int kNotInPipe = 31901;  // I1 the segment

void set_segment_pipe(int model, int segment, int pipe);
void set_column_values(int model, int object, std::string_view attribute, std::string_view column,
                       std::vector<double> values);
void set_representation_elements(int model, int representation, std::string_view type, int variant,
                                 std::vector<int> elements);
// gtbgsg answers the variant given for the one asked, or withholds the elements (ier kNoGraphics).
void set_representation_answer(int model, int representation, std::string_view type, int asked, int given);
void set_representation_withheld(int model, int representation, std::string_view type);
inline constexpr int kNoGraphics = 31904;  // I1 the representation object
inline constexpr int kNoSuchNode = 31902;   // I1 the node or connection point
struct ConnectionPoint {
    std::string name;
    std::array<double, 3> position{}, direction{}, vector{};
    int number = 0;  // within its object
};
// A column of integers (connector kinds, alignments) in place of reals.
void set_column_integers(int model, int object, std::string_view attribute, std::string_view column,
                         std::vector<int> values);
// A column of 40-character texts.
void set_column_texts(int model, int object, std::string_view attribute, std::string_view column,
                      std::vector<std::string> values);
// The values gwrexp gives for a pillar.
void set_pillar_axis(int model, int pillar, std::vector<double> values);
// The nodes of a segment; a node's position; a connection point of a kind on an object (its
// handle back, in the order added; a handle other than 0 names the point, say an object of its
// own).
void set_segment_nodes(int model, int segment, int node1, int node2, int node3);
void set_node_position(int model, int node, const std::array<double, 3>& position);
int add_connection_point(int model, int object, std::string_view kind, ConnectionPoint point, int handle = 0);
// The support of an equipment and the objects that make it up.
void set_equipment_support(int model, int equipment, int support, std::vector<int> objects);
// The counterpart of a connection point; the objects connected at a counterpart.
void set_counterpart(int model, int point, int counterpart);
void set_connected_objects(int model, int counterpart, std::vector<int> objects);
// The segments joined at a bend's ends.
void set_bend_neighbours(int model, int bend, int first, int second);
// The line of a pipe; the class of a pipe against a view.
void set_pipe_line(int model, int pipe, int line);
void set_pipe_view_class(int model, int pipe, int view, int cls);
// Forgets every table.
void reset_piping_tables();

}  // namespace host::extract
