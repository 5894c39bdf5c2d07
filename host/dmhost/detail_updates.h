#pragma once
// What the host does to bring a library detail of the current model up to date, as the model
// storage calls it. Every routine enters the call journal under its own name, so that a test can
// make it fail.
#include <cstddef>
#include <memory>
#include <string_view>

namespace host::model {
struct Model;
}

extern "C" {

// The read callback of the detail update (the model storage's form): the model, the detail, its
// name (16), then as the library readers' callback the first six words of piece 1 (out), the
// index and data positions (from 1) the words go to, the index and data words read (out).
using DetailUpdateCallback = int(const int* model, const int* detail, const char* name, int* piece1,
                                 const int* index_position, const int* data_position, int* index_words,
                                 int* data_words, int* ier, std::size_t name_len);

// The number of dittos that place the detail (a workspace of the current model).
int dtluse(const int* detail, int* uses, int* ier);
// The detail's date as its library block (kind 36) holds it: present 1 when it has the block, the
// date and the time (8 each: the block's first two words) and the text after them (44).
int dmjdat(const int* detail, int* present, char* date, char* time, char* text, int* ier, std::size_t date_len,
           std::size_t time_len, std::size_t text_len);
// Scans a detail of the current model (a live workspace) into the model's bookkeeping.
int dmsca3(const int* detail, int* ier);
// Reads the detail (in/out) of the current model again from the library (44) the catalogue area
// names, its words through the callback, as lbro01 reads a detail: the new version after the
// model's elements, its references renumbered. The dittos then place it, the old detail and what
// it held are erased, and the new one takes the old one's identifier, library and property blocks,
// descriptors and element object, and girad1 finds it by its name under the workspace code
// (1000); with rename 1 the dittos lose their own identifiers (the host names them
// afresh), with 0 they keep them. The four further arguments are not read. Any failure leaves the
// model as it was.
int glmdt2(const char* catalogue, const char* library, int* detail, DetailUpdateCallback* callback, const void* a1,
           const void* a2, const void* a3, const void* a4, const int* rename, int* ier, std::size_t catalogue_len,
           std::size_t library_len);

}  // extern "C"

namespace host::dm {

// The stored version of a detail (element detail of the current model, name 16) of the library
// "DATABASE", its words through the callback as glmdt2 reads them, into a copy of the current
// model, where elem (out) is the version read; the current model and the catalogue area keep what
// they held. Any failure gives the callback's or the read's code.
int read_detail_copy(int detail, std::string_view name, DetailUpdateCallback* callback,
                     std::unique_ptr<host::model::Model>* copy, int* elem, int* ier);

}  // namespace host::dm
