#pragma once
// Readers and writers of plant objects that drawing extraction uses. Display state of
// graphic-representation objects: the line mode (`gj2gmv`) and the
// representation flag (`gj0gag`) that drawing extraction switches while it collects a view. Both
// are attributes of the object in the group "GRPSTATE", so the object layer's roll-back and its
// change journal cover them like any other write.
#include <cstddef>

extern "C" {

// Writes the line mode of a representation object; type is the object's type name (8).
int gj2gmv(const int* model, const int* object, const char* type, const int* value, int* ier,
           std::size_t type_len);
// Writes its representation flag (0 off, 1 on).
int gj0gag(const int* model, const int* object, const char* type, const int* flag, int* ier,
           std::size_t type_len);
// Read them back (0 when never written).
int gj2grv(const int* model, const int* object, const char* type, int* value, int* ier, std::size_t type_len);
int gj0grg(const int* model, const int* object, const char* type, int* flag, int* ier, std::size_t type_len);

}  // extern "C"

namespace host::objects {
// What gj2gmv and gj0gag last wrote on an object of a model (0 when never written).
int line_mode(int model, int object);
int representation_flag(int model, int object);
}  // namespace host::objects

extern "C" {
// The first object related to object under a relation (8), any link kind; refused with the
// object layer's kBadRelation when there is none.
int gj0rrr(const int* model, const int* object, const char* relation, int* related, int* ier,
           std::size_t relation_len);
}  // extern "C"
