#pragma once
// VIEWGEN, the drafting-view module: its dialogue entry, the blocks its steps share and the
// routines of its header.
#include <cstddef>
#include <cstdint>

#include "host/dialogue/program.h"

extern "C" {

// The dialogue entry: registers the compiled program and the function table with the monitor.
int mtqdx();
// The registration wrapper: the sixteen program tables on to the monitor with the function table.
int gggg52(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* two, const char* members,
           void* work3, std::size_t pool_len, std::size_t names_len, std::size_t members_len,
           std::size_t members_len2);
// The word that holds the function table's address.
extern const host::dialogue::FunctionEntry* lmfonc;

// Dialogue initialisation and action cases.
int a1tig9();
int a1sig0(int* ier);

// The panel presentation value and the two one-word areas of other modules.
int a1slmo(const int* mode, int* value, int* ier);
int a1slar(const int* mode, int* value, int* ier);
int a1slbo(const int* mode, int* value, int* ier);

// The identification text of a view type (70 characters) and the identifier it uses (8).
int a1slid(const int* model, const int* view_type, int* text_len, char* text, int* ident_len, char* ident, int* ier,
           std::size_t text_size, std::size_t ident_size);
// Names a view just made with the dialogue's identifier when the standard asks for it.
int a1side(const int* view, int* ier);

}  // extern "C"

namespace viewgen {

// The dialogue-access block: a variable's key and id, and the value descriptor of one read or
// write. One instance serves every step of the module.
struct DialogueAccess {
    double real = 0;
    int auxiliary = 0;
    int position = 0;
    int kind = 0;
    int integer = 0;
    int text_len = 0;
    int id = 0;
    int key_len = 0;
    int panel_attribute = 0;
    int second = 0;
    char key[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char text[80] = {};
    int work[7] = {};
};
DialogueAccess& a1sapi();

// The parameters of one pending error, as the host's parameter call takes them.
struct MessageBlock {
    double reals[12] = {};
    int error = 0;
    int int_count = 0;
    int ints[12] = {};
    int real_count = 0;
    int text_count = 0;
    int text_lens[5] = {};
    char texts[5][80] = {};
};
MessageBlock& a1snls();

// The temporary elements and state of the frame modification.
struct FrameBlock {
    int words[32] = {};
    double points[4] = {};
};
FrameBlock& a1snlv();

// The user-panel table: descriptor, row count and the host table's handle.
struct UserPanelTable {
    int descriptor = 0;
    int rows = 0;
    int handle = 0;
};
UserPanelTable& a1usco();

// The views of the rows of "LST1" handed from one step to the next.
struct ViewHandOver {
    int count = 0;
    int stack = 0;
};
ViewHandOver& a1tdco();

// Numeric limits; the module reads only the first.
struct Limits {
    double values[7] = {1.0E-15, 1.0E-6, 1.0E35, 3.0E-8, 1.0E-9, 1.0E38, 1.0E-38};
    int words[8] = {};
    int last = 150;
};
const Limits& ordis();

// The idioms of the access block. Each gives the host call's result with its error in ier.
int look_up(const char* key, int* ier);          // the id of the variable into the block
int read_integer(const char* key, int* ier);     // the value into the block's integer value
int write_integer(const char* key, int value, int* ier);
int has_value(const char* key, int* ier);        // the count into the block's integer value

// The routine-name list of the dialogue program, in routine-number order.
extern const char* const kRoutineNames[300];

// The compiled dialogue program, built once.
const host::dialogue::Tables& program_tables();

}  // namespace viewgen
