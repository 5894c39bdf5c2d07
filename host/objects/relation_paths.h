#pragma once
// Searches of the object layer that the ship-structure modules make before or beside a relation
// search: gj0ptr declares the path of a search (from a class to a class under two relation words;
// the three outputs are the layer's own and come back 0).
// gj2rid gives the identifier of a structure object (72 characters, blank-padded) and its length,
// or for an element that is no object the element's own identifier. All pass through the call
// journal under their names.
#include <cstddef>

extern "C" {

int gj0ptr(const char* from_cls, const char* to_cls, const char* relation, const char* qualifier, int* path,
           int* second, int* third, int* ier, std::size_t from_len, std::size_t to_len, std::size_t relation_len,
           std::size_t qualifier_len);
int gj2rid(const int* model, const int* object, char* identifier, int* length, int* ier, std::size_t identifier_len);

}  // extern "C"
