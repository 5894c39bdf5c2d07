#pragma once
// HULFPDLG, the free part tools dialogue: the dialogue entry, its registration wrapper, the
// function table and the step routines that the program calls by name.
//
// A step routine takes the ids of the variables its call token names (by reference, like every
// routine the monitor calls), keeps its error code in module storage, and gives 1 after it has
// reported a failure itself; 0 otherwise.
#include <cstddef>

#include "host/dialogue/program.h"

extern "C" {

// ---- Entry and registration -------------------------------------------------------------------
// The dialogue entry: registers the compiled program and the function table with the monitor.
int mtqdx();
// The registration wrapper: the sixteen program arguments on to the monitor with the function
// table.
int gggg52(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* members_count,
           const char* members, void* work3, std::size_t pool_len, std::size_t names_len, std::size_t members_len,
           std::size_t members_len2);
// The word that holds the function table's address.
extern const host::dialogue::FunctionEntry* lmfonc;
// Start of the ship-structure objects for the current number; named by no dialogue.
int shhin();

// ---- Start-up, part-type lists and value steps ------------------------------------------------
int shhfpin();                                    // object layer of the tools
int shhvtfs();                                    // surface part-type classes into PARTTYPE
int shhvtfp();                                    // planar part-type classes into PARTTYPE
int shhfcuo(const int* chosen, const int* target);  // the chosen class's label into a part-type field
int shhokc();                                     // guard of CONVERT: 1 holds it back
int shhrpil(const int* stack_field);              // frees the stack the variable holds

// ---- Panels: each builds its tree of panel objects --------------------------------------------
int shhfpp();   // PAN_TOOL of the menu
int shhsfpp();  // PAN_SFP of the conversion
int shhsfp1();  // PAN_VIEW of the results
int shhsfp2();  // PAN_SHA of the placement axis
int shhpmv();   // PAN_TOOL of the view management
int shhpflt();  // PAN_TOOL of the validation
int shhpfsp();  // PAN_TOOL of the flip
int shhftm();   // PAN_MENU of the validation menu
int shhtl();    // PAN_LIST of the smart types
int shhasf();   // PAN_SOLI of the solid analysis

// ---- Design and manufacturing views -----------------------------------------------------------
int shhswr();
int shhswm();
int shhswd();
int shhswb();
int shhvcmp(const int* selection);

// ---- T-web side placement, manufacturing view update, placement axis ---------------------------
int shhtws();
int shhtwa();
int shhuppv(const int* selection);
int shhmsha(const int* selection, const int* option);

// ---- Solid to free plate conversion and its report --------------------------------------------
int shhslis(const int* selection, const int* colm_cmp, const int* colm_jel, const int* colm_aec,
            const int* colm_res);
int shhssol(const int* selection, const int* colm_cmp, const int* colm_jel, const int* colm_aec,
            const int* colm_res);
int shhdsol(const int* selection, const int* colm_cmp, const int* colm_jel, const int* colm_aec,
            const int* colm_res);
int shhsofp(const int* part_ty1, const int* part_ty2, const int* colm_res, const int* colm_jel,
            const int* colm_aec, const int* colm_cmp, const int* col_line);
int shhsrep(const int* filename, const int* lines);
// Writes the lines of a host stack to a text file; name_len points to the characters of name to use.
int sh2srep(const int* stack, const int* name_len, const char* name, std::size_t name_size);

// ---- Flip of the support side, validation ------------------------------------------------------
int shhfsp(const int* report_switch, const int* lines);
int shhflg(const int* mode, const int* lines);

// ---- Smart features and the primitive display tools -------------------------------------------
int shhfsap(const int* sel_sol, const int* sol_name, const int* col_jpri, const int* col_prim,
            const int* col_view, const int* col_flag, const int* col_soty, const int* col_flnb,
            const int* col_acti, const int* col_modi);
int shhspl(const int* lis_prim, const int* sel_sol, const int* ptemp, const int* col_type, const int* col_numb,
           const int* col_jpri, const int* col_view, const int* col_modi);
int shhsst(const int* sel_sol, const int* lis_type, const int* lis_prim, const int* col_jpri,
           const int* col_flnb, const int* col_flag, const int* col_modi);
int shhafp(const int* sel_sol, const int* col_jpri, const int* col_flnb, const int* col_modi);
int shhctp(const int* sel_sol, const int* lis_prim, const int* rmvpoint);
int shhdhp(const int* col_jpri, const int* ptemp);
int shhspr(const int* sel_sol, const int* lis_prim);

}  // extern "C"

namespace hulfpdlg {

inline constexpr int kRoutines = 69;
// The routine-name list: routine n of the program is entry n + 1 of the function table.
extern const char* const kRoutineNames[kRoutines];
// The compiled program, built once.
const host::dialogue::Tables& program_tables();

}  // namespace hulfpdlg
