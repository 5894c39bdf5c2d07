#pragma once
// The ship object of a model and its axis system, as the host's ship axis service gives them:
// the ship object, its axis system object and, for that object, a word and a name for each of the
// six axis directions. Declared by a test or the site; each routine passes through the call
// journal under its name.
#include <array>
#include <cstddef>
#include <string>

extern "C" {

// The ship object of a model (refused when the model has none).
int gj0xqp(const int* model, int* ship, int* ier);
// The axis system object of a ship object of class cls (refused when none is declared for it).
int gj0xqa(const int* model, const int* ship, const char* cls, int* axes, int* ier, std::size_t cls_len);
// The six 8-character words and six 16-character names of an axis system object's directions.
int gj0xra(const int* model, const int* axes, const char* cls, char* words, char* names, int* ier,
           std::size_t cls_len, std::size_t words_len, std::size_t names_len);

}  // extern "C"

namespace host::ship {

struct ShipAxes {
    int ship = 0, axes = 0;
    std::array<std::string, 6> words, names;
};

// The ship object of a model with its axis system object and direction words and names.
void set_ship_axes(int model, const ShipAxes& axes);
// Forgets the declarations (reset() does it too).
void reset_ship_axes();

}  // namespace host::ship
