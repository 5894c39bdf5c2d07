#pragma once
// Routines that dialogue programs call by name beside the task routines (HM240, HM246, HM561,
// HM562, HM563): the start-up options, list picks and selections turned into one another, the
// multi-selection services that gather picks into a host stack, and the erasing and highlight
// of the elements a selection holds. Like every routine the monitor calls, they take the ids of
// their call token by reference and answer 0, or 1 when a call fails (the error left pending).
//
// The multi-selection services work on the variables of the dialogue's multi-selection group,
// passed in this order:
//   F4IMSL(STSE_PIL,NBSELECT)          a new, empty stack in STSE_PIL (one it held is emptied)
//   F4PMSL(MSTR,STSE_PIL,NBSELECT)     the picks of MSTR not yet in the stack pushed onto it
//   F4VMSL(MSTR)                       the picks of MSTR cleared once they are in the stack
//   F4NMSL(MSTR,STSE_PIL)              0 (more picks are taken) while MSTR holds a pick, else 1
//   F4DMSL(STSE_PIL,NBSELECT)          the stack freed, both variables 0
// NBSELECT holds the number of elements in the stack.

extern "C" {

int iblxopt();
// W set to ten times the integer of T plus the integer of U.
int ibyvint(int* tens, int* units, int* to);
// The list's picked line (its index value) made the one pick of the selection.
int ibyocjs(int* list, int* selection);
// The selection's element made the picked line (the index value) of the list.
int ibyocsj(int* selection, int* list);
int f4imsl(int* stack, int* count);
int f4pmsl(int* picks, int* stack, int* count);
int f4vmsl(int* picks);
int f4nmsl(int* picks, int* stack);
int f4dmsl(int* stack, int* count);
// Every element of the selection erased from the current model, the selection cleared.
int shhera(int* selection);
// The highlight of the selection's elements set to the integer of the flag variable.
int iblfhlt(int* selection, int* flag);

}  // extern "C"
