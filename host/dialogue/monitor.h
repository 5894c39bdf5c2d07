#pragma once
// The dialogue monitor stand-in (HM084): it takes a dialogue module's compiled program and
// function table from the module's registration entry, checks the tables, calls the module's
// step routines through the function table with the ids of the variables their call tokens name,
// and plays a dialogue script over the program (the script format is described in script.cpp).
//
// A later dialogue module registers the same way as VIEWGEN: a dialogue entry `MTQDX` in its
// definition ("kind dialogue", "dialogue MTQDX 0"), which calls GGGG30 with the format word, its
// wrapper (GGGG50 or GGGG52) that hands the sixteen program tables and the function table on to
// GGGG51 or GGGG53, then GGGG60 with the menu tables. host::dialogue::ProgramBuilder writes the
// tables. `vlkhost dialogue MODULE SCRIPT` then plays a script over it.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/dialogue/fields.h"
#include "host/dialogue/program.h"

namespace host::dialogue {

// Loads the module, calls its dialogue entry and checks what it registered. Fails with the host
// error (kBadProgram and the rule broken, or the binder's) set in ier; nothing stays registered then.
int register_module(std::string_view module, int* ier);
// The program a module registered, null when none.
const Program* program(std::string_view module);
// Forgets every registration, the fields and the panels (tests).
void reset();

// Calls routine `number` (1-based in the routine-name list) of a module's program with the ids of
// the variables that the call token names (without a token, every argument it may take is the id
// 0, which names no variable). Gives kFailed with ier set when a variable is not
// declared or the routine has no address; otherwise kOk and the routine's answer.
int call_routine(const Program& p, int number, std::string_view token, int* answer, int* ier);
// Calls a routine by name: with the call token of its first call in the program; without one,
// every argument it may take is the id 0, which names no variable.
int call_step(std::string_view module, std::string_view routine, int* answer, int* ier);

// Called by a module while it registers its program: operation 2 of that program names the back
// step of an alternative rather than a step called in turn.
void take_back_steps();
// Called likewise: the test steps before the alternatives of a block decide which are offered.
void test_guards();
// Called likewise: the clean-up steps named within an alternative are called when its step is left.
void step_cleanups();

// Declares the fields of a segment (0-based) and makes it a running segment.
void open_segment(const Program& p, int seg);
void close_segment(int seg);

// Plays a script over the registered program of a module: the global segment first, then the
// menu choices and answers of the script. `name` names the script in messages.
int play(std::string_view module, std::string_view script, std::string_view name, int* ier);

}  // namespace host::dialogue

extern "C" {

// HM084 registration.
int gggg30(const char* format, std::size_t format_len);
int gggg53(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* two, const char* members,
           void* work3, const host::dialogue::FunctionEntry* const* table, std::size_t pool_len,
           std::size_t names_len, std::size_t members_len, std::size_t members_len2);
int gggg51(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* two, const char* members,
           void* work3, const host::dialogue::FunctionEntry* const* table, std::size_t pool_len,
           std::size_t names_len, std::size_t members_len, std::size_t members_len2);
int gggg60(const int* groups, const void* group_table, const int* words, const int* word_len, const char* command_words,
           const int* slots, const void* menu_entries, const int* menus, const void* menu_table, const int* names,
           const int* name_len, const char* segment_names, const int* zero, void* work, std::size_t words_len,
           std::size_t names_len);
int gggg40();
int gggg41();
int gggg70();
int gggg20(const char* text, const int* len, std::size_t text_len);
// HM291 and HM562: task routines that the program calls with the ids of its call token (by
// reference like every step routine, so that the monitor calls them through one function type).
int tgoraz(int* id);
int tgoset0(int* id);
int tgoset1(int* id);
int tgoset2(int* id);
int tgoset3(int* id);
int tgoset4(int* id);
int tgoset5(int* id);
int tgoset6(int* id);
int tgoset7(int* id);
int tgoset8(int* id);
int tgoset9(int* id);
// The integer of `from` (0 when it holds none) set into `to`.
int tgoset(int* to, int* from);
// Every value of the variable removed.
int tgoral(int* id);
// The panel object of the variable redisplayed.
int tgkhlt(int* id);
// 0 when the variable holds the integer 1, else 1: a guard.
int tgiok1(int* id);
int tgoevt(int* id);
int tgomdr(int* id);
int tgkavl0(int* id);
int tgkavl1(int* id);
// Hide (0) and show (1) the panel object of the variable.
int tgkobv0(int* id);
int tgkobv1(int* id);
int tgocop(int* from, int* to);
int tgkcur0(int* id);

}  // extern "C"
