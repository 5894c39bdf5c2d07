#pragma once
// PDSTREAM, the data-stream toolkit: its entry routines in the host calling convention. Label
// names are 19 characters, label kinds 57.
#include <cstddef>

namespace pdstream {
inline constexpr int kLabelSlots = 200;
inline constexpr int kNoLabel = 16490;       // no label of that name (also: no free variant)
inline constexpr int kLabelTaken = 16465;    // the name is taken, or the front end lost it
inline constexpr int kUnknownLabel = 16460;  // the front end knows the name, the table does not
inline constexpr int kTableFull = 16470;
inline constexpr int kNoStorage = 16480;
inline constexpr int kNotFreed = 16500;
inline constexpr int kBadMode = 16130;
inline constexpr int kBadName = 16410;
}  // namespace pdstream

extern "C" {

// Starts the toolkit: the label table and both tables of list-stream identifiers blank.
int dmtkin();

int dmlbal(const char* name, const int* length, const char* kind, int* ier, std::size_t name_len,
           std::size_t kind_len);
int dmlbre(const char* name, int* length, char* kind, int* address, int* ier, std::size_t name_len,
           std::size_t kind_len);
int dmlbde(const char* name, int* ier, std::size_t name_len);

// The name of a work label made of a 4- and a 12-character part; mode 0 frees a label of that
// name, 1 requires it free, 2 finds a free variant.
int dmuglb(const int* file_flag, const int* flag2, const char* part4, const char* part12, const int* mode,
           char* label, int* ier, std::size_t part4_len, std::size_t part12_len, std::size_t label_len);

}  // extern "C"

extern "C" {

// ---- selections into list streams
// The selection (a length-prefixed text) run into the list ":CFSTR", in an area of
// 100 * maximum + 142 bytes whose host handle the caller frees (also after a failure).
int dmbse1(const char* command, const int* maximum, int* handle, int* ier, std::size_t command_len);
// The objects of ":CFSTR" deleted with their structure; 21135 when the front end cannot.
int dmbde1(int* ier);

}  // extern "C"
