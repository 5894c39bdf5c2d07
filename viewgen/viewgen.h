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

// The marker point of the current view (mode 0 removes it, 1 renews it, 2 adds one).
int a1sg07(const int* mode, int* ier);
// The creation message naming a new view: ier gets 21022 (kind 1) or 21023 with its identifier.
int a1sga0(const int* element, const int* kind, int* ier);
// Availability of the text-delete choice, of the update choice of an object kind and of a choice
// from "VAR_DRXE"; the count (mode 1) or reset of the view-type choices.
int a1sgt0(const int* view, const int* mode, int* ier);
int a1sg04(const int* mode, int* count, int* ier);
int a1sg12(const int* kind, int* ier);
int a1sg03(const char* choice, int* ier, std::size_t choice_len);
// Shows (mode 1) or clears (0) the elements of the switch chosen for the current view; which
// switch choices the current view allows.
int a1sg06(const int* mode, int* ier);
int a1sg09(int* ier);

// A 2D point from the coordinates of a view to the draft's (mode 1) or back (mode 2).
int a1scor(const int* model, const int* mode, const int* view, const double* in, double* out, int* ier);
// The point of a dialogue selection, valid in the current view, and whether to erase it.
int a1sptd(const int* model, const int* selector, int* temporary, int* point, int* ier);
int a1spt2(const int* model, const int* selector, int* temporary, int* point, int* ier);
// A view's axis system moved to a new origin (the element is replaced); the point follows.
int a1stra(const int* model, int* axis, const double* origin, double* point, int* ier);
// The type of a view, 0 to 3, from its drafting records.
int a1styp(const int* model, const int* view, int* type, int* ier);
// Dresses a new view from the standard: identification record and text, update mark.
int a1scvp(const int* view, const int* kind, const double* angle, int* automatic, int* flag, int* ier);
// Writes "IND_NEC" and "DAT_NEC" into a view (mode 1 "VAR_VIEW", else none) and computes.
int a1scv0(const int* mode, int* ier);
// Deletes the view of "VAR_VIEW".
int a1sdv0(int* ier);

// Steps: the projection view; deletion of a view, its identification text and its callout.
int a1tcvp(const int* point_id, const int* quadrant_id, const int* created_id);
int a1tdv0();
int a1tdt0();
int a1tdc0();
// The end of a cutting plane's definition (A1TNP3 also clears the rotation's elements).
int a1tnp2();
int a1tnp3();
// Step: the section cut (and section) view on the cutting plane of "PLANE1", of the case whose
// variable it names. The box of the model's bodies, (0, 0, 0) twice when it has none.
int a1tcut(const int* case_id);
int a1aenc(const int* model, double* lower, double* upper, int* ier);
// The numeric data of an element, also of one whose data stand in another: count is the room in
// values on entry and the number read on exit; ier 1 on any failure. The section profile's
// display (mode 1 removes it, 2 draws it anew from a stack of drafting points and two arrow
// directions, any other only makes its stack).
// The section table of the elements picked in the list variable: a record table of 72-byte
// records (the ends of the cut line first and last), the caller's to end.
int a1sse0(const int* list, int* table, int* ier);
int a1sse0x(const int* model, const int* element, int* count, double* values, int* ier);
int a1ssed(const int* mode, const int* points, const double* arrows, int* ier);
// Completes a section view just begun on the source view: its dressing, its cut (from the picked
// elements of "LIST_ELT", else from the indicated path), its plane through the cut, its text,
// placement, callout and update mark. directions holds the cut's reference and arrow (four
// reals); arrow gets the arrow in space; code the automatic update value plus 1; update the
// view's update flag.
int a1scvc(const int* view, const int* bplane, const int* selector, const double* angle, const double* directions,
           double* arrow, const int* source, int* code, int* update, const double* scale, const int* mirror,
           const double* origin, double* frame, int* ier);

}  // extern "C"

namespace viewgen {

// The model the module works on: the current one.
inline constexpr int kModel = 1;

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

// The view's axis element when the word names one, 0 when it names none or another element.
int axis_element(const int* model, int elem);
// Reads the first count reals of an element's data.
int read_reals(const int* model, const int* elem, int count, double* out, int* ier);
// Deletes an element with the host's error reporting suspended; never fails.
void delete_quietly(int elem);
// Resets a dialogue variable.
int reset_variable(const char* key, int* ier);

// The routine-name list of the dialogue program, in routine-number order.
extern const char* const kRoutineNames[300];

// The compiled dialogue program, built once.
const host::dialogue::Tables& program_tables();

}  // namespace viewgen
