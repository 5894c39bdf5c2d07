#pragma once
// The pile of kernel error records that a failing skin kernel leaves, with the attributes of a
// record, and the definition routines that draw the geometry a record carries.
//
// A record has a type name (16 characters), a number and attributes by 8-character name: an
// integer ("CONVERTI", type code 4) or a stream of 8-byte words ("BREP_GR1", "BREP_GR2", type
// code 7), read into a dynamic table (soral2) by geredof.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/model/model.h"

namespace host::kernel {

struct ErrorRecord {
    std::string type;  // 16 characters, blank-padded
    int number = 0;
    std::map<std::string, std::int32_t> integers;
    std::map<std::string, std::vector<model::Word>> streams;
};
void push_error_record(ErrorRecord r);
void reset_error_records() noexcept;
// The records still on the pile.
std::size_t error_records_left() noexcept;

inline constexpr int kNoErrorRecord = 9472;   // integer 1: the record
inline constexpr int kNoRecordAttribute = 9473;  // text 1: the attribute

}  // namespace host::kernel

extern "C" {
// 0 when the pile holds records to walk, 1 otherwise.
int geplvdf();
// The count of records on the pile.
int gerergf(int* count);
// Reading mode 1 (the walk goes on from the current record) or 2 (the current record is passed
// over); 0, or non-zero for another mode.
int gemjerf(const int* mode);
// The next record of the walk (1-based); non-zero at the end of the pile.
int gefnplf(int* record);
// The type name (16 characters) and the number of a record.
int gereerf(const int* record, char* type, int* number, std::size_t type_len);
// Locates an attribute of a record by name and type code: its number and its size in words.
int sofier(const int* record, const char* name, const int* type_code, int* attribute, int* size, int* ier,
           std::size_t name_len);
// The values of an attribute: an integer, or the words of a stream, into values.
int geredof(const int* record, const int* attribute, void* values, int* ier);
// Drops a record from the pile.
int gedeerf(const int* record);
// A dynamic table of count 8-byte words (the fourth argument is not read); host::table_data
// reaches it, detes frees it.
int soral2(const int* count, int* handle, int* index, const int* fourth, int* ier);
// A point of three coordinates (the first two arguments are not read; style is kept as the
// element's form) and a curve of two definition arrays (the second, of p words, is its block);
// the new element.
int dftpt(const int* a, const int* b, const int* style, const double* xyz, int* elem, int* ier);
int dftcrv(const int* a, void* w1, void* w2, const int* p, const void* second, const void* first, int* elem,
           int* ier);
// The reference of an element of the current model (this store's references are the element
// numbers).
int giupla(const int* elem, int* ref, int* ier);
}
