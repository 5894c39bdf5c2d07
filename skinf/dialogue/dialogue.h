#pragma once
// The dialogue side of the form tools: the compiled program that the module registers with the
// host's dialogue monitor, and its routine-name list.
#include <array>

#include "host/dialogue/program.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"

namespace skinf::dialogue {

inline constexpr int kRoutines = 110;
extern const char* const kRoutineNames[kRoutines];

// The dialogues the catalogue segment names.
inline constexpr int kCatalogueEntries = 10;

// The compiled dialogue program with its menu, built once.
const host::dialogue::Tables& program_tables();
// The number of menu items the menu arguments announce (the item table also holds its root
// entry and two trailing zeros).
inline constexpr int kMenuItems = 13;

// The selection conventions of the main elements. report: a numbered error through gueror,
// true when it stands. pick_point: the point element at the pick position of a pick with flag,
// 0 when the pick carries none. record_selection: the element (its type kept for a second one)
// with its pick point and how it was given (0 picked, 1 built from faces) as the next main element
// of a pair. piece_of_first: whether a face (looked up in the first main element's faces) or a
// surface (the basis of one of them) belongs to the first main element. The last three give true
// on failure.
int report(int code, int* ier);
int pick_point(int flag, int& point, int* ier);
int record_selection(int element, int type, int point, int* ier, int how = 0);
int piece_of_first(int element, int type, bool& hit, int* ier);
// Deletes the curve (word 1) of every fillet-curve record of a stack, which it empties; true on
// failure.
int drop_fillet_curves(int stack, int* ier);

// The first main element's entries of the command's temporary elements (its faces, itself and its
// side vector) taken off that list into kept, which the caller puts back after a clean-up of the
// list that must leave the element standing. True on failure.
int keep_first_element(int temp, skinf::engine::OwnedList& kept, int* ier);

// What a computation leaves for the result stage: an order (record, code for the first element,
// for the second) pushed on the order stack; a symbol record (j, its symbol, 0, 0) for each order
// j = 1 to n on the symbol stack. True on failure.
int push_order(int orders, const std::array<int, 3>& order, int* ier);
int show_order_symbols(int symbols, int n, int* ier);

// A relimit's command turned from TRIM ALL into TRIM EL1 when its relimiting element cannot be
// trimmed (the first element's side vector deleted), and back (the vector built again at the
// first pick point, side sign 1). True on failure.
int relimit_first_only(int* ier);
int relimit_both_again(int* ier);

// The frame of a step that leaves a failure pending for the monitor: the debug hook at its start
// and end.
template <class F>
int debug_step(F body) {
    skgdbg();
    int ier = 0;
    body(&ier);
    skgdbg();
    return 0;
}

}  // namespace skinf::dialogue
