#pragma once
// Parts and their connections made from a part-data record in memory (a value pile of group keys
// and its companion stack of field stacks), in the host calling convention, each through the call
// journal under its name.
//
// sh2ccnx makes the connections the record's entries under a group key describe, the part linked
// "MASTER" by "LOG_LINK" to each, and hands them out in a new stack (the caller frees it):
//  - key 1, from a connector stack (first connector, 0, second connector): one "F2CXBOUN" for each
//    connector that is not 0, the connector linked "SLAVE" by "PHS_LINK"; and one "F2CXATTD" for
//    each entry whose field 132 "WELDED EDGE" holds a value, the object its field 12 names linked
//    "SLAVE" when there is one;
//  - key 40: one connection of the class argument when it is a local-connection class
//    ("F2CXLOCR" or under it), else of "F2CXLOCR", to the object the first 16 characters of
//    field 11 of entry 1 name ("CONNECTR"), when there is one;
//  - any other key: one "F2CXLOCR" for each entry under the key.
// A stack of connectors handed with another key is not read. A record handle of 0 gives error 4.
//
// sh2cpla completes a plate from a definition: the plate given, or, when it is 0, a new object of
// class "F2SUBPLA" when field 73 of entry 1 under key 34 holds a value, else "F2BPLATE", whose
// identifier is the first 16 characters of field 1 there (none when blank). It gives the plate's
// class and a new stack of the objects the field 12 "LIMIT 1" texts of the entries under key 1
// name, in entry order (the names that stand for nothing left out). The element-stack list is not
// read.
//
// sh2cpild makes a pillar from a definition: a new member ("F8MEMPHY") of the pillar type
// "J7PILLA0" whose identifier is the first 16 characters of field 1 of entry 1 under key 34; its
// doublers (the second and third objects) are not made here and come back 0 with a blank class.
#include <cstddef>

extern "C" {

int sh2ccnx(const int* model, const int* part, const char* cls, const int* key, const int* objects, const int* pile,
            const int* stack, int* result, int* ier, std::size_t cls_len);
int sh2cpla(const int* model, const int* pile, const int* stack, const int* list, int* plate, char* cls,
            int* limits, int* ier, std::size_t cls_len);
int sh2cpild(const int* model, const int* pile, const int* stack, const int* list, int* part, char* cls, int* second,
             char* second_cls, int* third, char* third_cls, int* ier, std::size_t cls_len, std::size_t second_cls_len,
             std::size_t third_cls_len);

}  // extern "C"
