#pragma once
// The routines of the model storage that only its own entry routines call, in the host calling
// convention.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "pdmodsto/bindings.h"

extern "C" {

// Writes the current model as a stored model file into the long field of (coid, compid) of the
// qualified table (27); the positions are the model's words in `ges`, `indexe` and `data`.
int dmlwfm(const char* coid, const char* compid, const char* qtable, const int* model_index, const int* index_pos,
           const int* data_pos, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t qtable_len);
// The model write's writer: library details, relations, the stored model file, the last
// repository and the data-format codes of the long field.
int dmgwfm(const int* model, const int* write, const char* coid, const char* compid, const char* repcompid,
           const char* qtable, const int* save, const int* existing, const int* word4, const char* library,
           const int* option, void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t repcompid_len, std::size_t qtable_len, std::size_t library_len);
// The library details of the current model; rolled_out receives 1 when the model was rolled out.
int dmgwdm(const char* library, const int* word, const int* option, int* rolled_out, void* dbca, int* ier,
           std::size_t library_len);
// One element of the database library written as a library model: its identifier (16), state
// flag, library (48), two words (8 each), the element, the descriptor item (8), its block index,
// the request value and format code (1). 0 written, 1 not written (the code in ier for the caller
// to record), 2 failed.
int dmlwdm(const char* ident, const int* state, const char* library, const char* word1, const char* word2,
           const int* elem, const char* item, const int* block_index, const int* request, const char* format,
           void* dbca, int* ier, std::size_t ident_len, std::size_t library_len, std::size_t word1_len,
           std::size_t word2_len, std::size_t item_len, std::size_t format_len);

}  // extern "C"

namespace pdmod {

// The long-field context as the statement core reports it, read to be set back after a step that
// changes it.
struct LongField {
    int length = 0;
    char method[8];
    char data[256];
    char id[8];
    LongField() { clear(); }
    void clear() {
        length = 0;
        std::memset(method, ' ', sizeof method);
        std::memset(data, ' ', sizeof data);
        std::memset(id, ' ', sizeof id);
    }
    bool read(int* ier) { return dmrvlf(&length, method, data, id, ier, 8, 256, 8) != 0; }
    bool restore(int* ier) const { return dmbilf(method, &length, data, id, ier, 8, 256, 8) != 0; }
};

// The one-character data-format code of an external object's kind, and whether an element's type
// and subtype fit it (another kind takes any element and the code of a detail).
struct Kind {
    char format = '1';
    bool fits = true;
};
Kind kind_of(int kind, int type, int subtype);

// The data-format code of an element by its type and subtype: sections "2", lathe tools "3", mill
// tools "4", anything else (symbols included) "1".
char format_code(int type, int subtype);

// The value of "$VALUE_CLASTREPOSITORY" for a long field's access method and location: a quoted
// literal (quotes inside it doubled), blank-padded to its declared length.
std::string repository_value(std::string_view method, std::string_view location);
}  // namespace pdmod
