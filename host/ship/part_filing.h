#pragma once
// Where the host files a part: under its type object (the one object of a type class in a model,
// made when first needed), and the connection that joins a part to another object.
#include <cstddef>

extern "C" {

// Files an element under a type word: links it (relation "HAS") to the model's object of that
// class, made when there is none yet, and gives that type object. A word that names no class is
// refused; an element filed already is left as it is.
int f8lmif(const int* model, const char* word, const int* element, int* type_object, int* ier,
           std::size_t word_len);
// The connection between a part and another object: the declared one, else the first object
// that holds the part ("HAS") and is linked to the other as well; 0 when there is none. The
// option and the two words out are not read here (the words come back 0).
int sh2rscx(const int* model, const int* part, const int* other, const int* option, int* word1, int* connection,
            int* word2, int* ier);

}  // extern "C"

namespace host::ship {

// The connection sh2rscx gives for a part and another object (0 declares there is none).
void set_connection_between(int model, int part, int other, int connection);
// Forgets the declared connections (reset() does it too).
void reset_part_filing();

}  // namespace host::ship
