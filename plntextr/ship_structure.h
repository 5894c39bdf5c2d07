#pragma once
// The ship discipline's drawing routines behind its callbacks: connections and the parts they
// attach, the plates of a drawing, the joints between extracted parts. Host calling convention:
// every argument by reference, ier last before the character lengths, true on failure.
#include <cstddef>

extern "C" {

// One attribute (8) of a connection of a known kind: read on the connection for "F2CXLPLA", else
// from the connection's values for the other object; 0.0 for an attribute the kind does not
// carry. 12399 when the other object is 0.
int rtrcnxa(const int* model, const int* connection, const char* cls, const int* other, const char* other_cls,
            const char* attribute, double* value, int* ier, std::size_t cls_len, std::size_t other_cls_len,
            std::size_t attribute_len);
// The "F2LOPOOF" offset of a connection for a part (a plate limit or connector: the object it
// belongs to); 1.0 when it cannot be read.
int rtbrcxfo(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
             double* value, int* ier, std::size_t cls_len, std::size_t part_cls_len);
// The structural father of an object (father 0 on entry), or the check that the given father is
// it (4 when not); the father class (8) out. 12399 when the object has not exactly one father.
int rtvfat(const int* model, const int* object, const char* cls, int* father, char* father_cls, int* ier,
           std::size_t cls_len, std::size_t father_cls_len);

// The parts attached to a link holder as slaves: slaves receives a new stack of 8-byte pairs
// (slave, the object it was found through), 0 when none. submap: the drawing's sub-plate map.
int rtbrcon(const int* model, const int* holder, const char* holder_cls, const int* submap, int* slaves, int* ier,
            std::size_t holder_cls_len);
// Appends to slaves the sub-plates reached through a plate limit (part): (sub-plate, segment).
// The plate argument is not read.
int rtbrphys(const int* model, const int* plate, const int* part, const char* part_cls, int* slaves, int* ier,
             std::size_t part_cls_len);

// The plates of a drawing: for each extracted plate its location (locations: 8-byte pairs of the
// plate and a stack of 48-byte location records), whether it lies face-on to the view normal
// (faceon: 4-byte plates) and the sub-plates of the plates reached through one (submap: 8-byte
// pairs of sub-plate and plate). The three stacks are new and the caller's.
int rtbrpla(const int* model, const int* objects, const double* normal, const double* tolerance, int* locations,
            int* faceon, int* submap, int* ier);

// The joints between the extracted plates and webs of the ship object list: joints receives a new
// stack of 12-byte entries (part, partner, value).
int rtblink(const int* model, const int* objects, int* joints, int* ier);

// The links of a 3D drawing between the extracted parts of the ship object list: links receives a
// new stack of 16-byte entries (part, linked object, the object it was found through or 0, the
// geometry element where the two meet or 0); none when an input list handle is 0. faceon and
// submap: the drawing's face-on plates and sub-plate map. A part that fails is reported and skipped.
int rtblink1(const int* model, const int* objects, const int* faceon, const int* submap, int* links, int* ier);

}  // extern "C"
