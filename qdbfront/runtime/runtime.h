/*
 * Declares the C-linkage services that the front end's modules call on each other, with arguments
 * passed by address and results written through pointers. The symbolic-variable pools show how the
 * groups work together: their variables lie in a long VARCHAR kept by the VARCHAR routines, in
 * storage obtained from oralte and released by ordete. Most pool operations come in pairs. The
 * dbsw forms return a bare code in rc, and the dbsv forms also bracket the call with trace output
 * and report through a DBCA. dbsvpi must run before any pool operation, or they answer 775.
 */
#pragma once
// The runtime services of the database front end, in the host calling convention: VARCHAR
// strings, hexadecimal text, dynamic storage, dates, the communication area and its dumps, trace,
// symbolic-variable pools and dollar substitution.
//
// Character arguments are followed, after all other arguments, by their declared sizes in order.
// A DBCA is passed as the 720-byte record (no declared size). Routines give 0, or 1 on failure.
#include <cstddef>
#include <cstdint>

#include "host/arena/arena.h"
#include "host/dbdriver/dbca.h"

using std::size_t;

extern "C" {

// ---- VARCHAR strings ---------------------------------------------------------------------------
int dbc2rl(const char* v, int* len, size_t v_len);
int dbc3rl(const char* v, int* len, size_t v_len);
// The length given is that of the text alone. The pool code adds 4 for the prefix to get the bytes
// in use.
int dbc5rl(const char* lv, int* len, int* code);
int dbc2fv(char* fixed, const char* v, int* code, size_t fixed_len, size_t v_len);
int orc2vf(char* v, const char* fixed, int* code, size_t v_len, size_t fixed_len);
int dbk2vf(char* v, const char* fixed, int* code, size_t v_len, size_t fixed_len);
int orc2se(char* t, const char* s, int* code, size_t t_len, size_t s_len);
int dbk2se(char* t, const char* s, int* code, size_t t_len, size_t s_len);
int dbc3se(char* t, const char* s, int* code, size_t t_len, size_t s_len);
int orc2ae(char* t, const char* s, int* code, size_t t_len, size_t s_len);
int dbk2ae(char* t, const char* s, int* code, size_t t_len, size_t s_len);
// Appends the text of the VARCHAR s, without its length prefix, to the long VARCHAR lv. No size is
// passed for lv, so the caller must make sure there is room first.
int dbc6ae(char* lv, const char* s, int* code, size_t s_len);
int dbc2c2(char* t, const char* a, const char* b, int* code, size_t t_len, size_t a_len, size_t b_len);
int dbc2el(char* t, const char* s, const int* pos, const int* count, int* code, size_t t_len,
           size_t s_len);
int dbc2al(char* t, const char* s, const int* pos, const int* count, int* code, size_t t_len,
           size_t s_len);
int dbc2il(char* t, const int* pos, const char* s, const int* spos, const int* count, int* code,
           size_t t_len, size_t s_len);
int dbc3il(char* t, const int* pos, const char* s, const int* spos, const int* count, int* code,
           size_t t_len, size_t s_len);
int dbc2de(char* v, const int* pos, const int* count, int* code, size_t v_len);
int dbc3de(char* v, const int* pos, const int* count, int* code, size_t v_len);
// Positions count from 1 in the text after the 4-byte prefix. Deleting 12 characters at position
// 13 removes the second of two 12-byte pool entries.
int dbc5de(char* lv, const int* pos, const int* count, int* code);
// The pool search takes an answer of 0 as equal. Both arguments are VARCHARs, so the sizes include
// their 2-byte prefixes.
int dbc2co(const char* a, const char* b, int* answer, size_t a_len, size_t b_len);
int dbc2rr(const char* caller, const char* routine, const int* code, qdb::Dbca* dbca,
           size_t caller_len, size_t routine_len);

// ---- VARCHAR search and transformation -----------------------------------------------------------
int dbc2fi(const char* s, const char* search, const int* start, int* index, int* code, size_t s_len,
           size_t search_len);
int dbc2du(char* v, const char* c, int* code, size_t v_len, size_t c_len);
int dbc2ts(char* v, const char* c, int* code, size_t v_len, size_t c_len);
int dbc2qt(char* t, const char* s, int* code, size_t t_len, size_t s_len);
int dbc2ds(char* v, const char* mode, const char* c, int* code, size_t v_len, size_t mode_len,
           size_t c_len);
int dbc2pr(const char* v, const char* endc, int* code, size_t v_len, size_t endc_len);
int dbc3pr(const char* v, const char* endc, int* code, size_t v_len, size_t endc_len);

// ---- Double-byte aware string operations --------------------------------------------------------
int dbksup(const int* mode, const char* chaini, const int* longin, char* chaino, int* longou,
           qdb::Dbca* zerror, size_t chaini_len, size_t chaino_len);
int dbksrm(const char* chaini, const int* longin, const char* liste, const int* lonlis, int* lequel,
           char* chaino, int* longou, qdb::Dbca* zerror, size_t chaini_len, size_t liste_len,
           size_t chaino_len);
int dbkcop(const char* chaini, const int* longin, char* chaino, int* longou, qdb::Dbca* zerror,
           size_t chaini_len, size_t chaino_len);
int dbkchn(const char* chain1, const int* long1, char* chain2, int* long2, char* chain3, int* long3,
           qdb::Dbca* zerror, size_t chain1_len, size_t chain2_len, size_t chain3_len);
int dbspli(const char* s, const int* len, char* before, const int* bmax, int* blen, char* after,
           const int* amax, int* alen, int* code, size_t s_len, size_t before_len, size_t after_len);

// ---- Hexadecimal text and storage dumps ---------------------------------------------------------
int dbchhx(const char* bytes, char* literal, size_t bytes_len, size_t literal_len);
int dbhxch(const char* literal, char* bytes, size_t literal_len, size_t bytes_len);
int dbc2xc(const char* hex, char* out, int* code, size_t hex_len, size_t out_len);
int shexf(const void* area, const int* len);
int shexfs(char* buffer, const int* count, char* digits, const int* width, size_t buffer_len,
           size_t digits_len);
int tsadr(const void* base, const host::A32* address, int* offset);
int dbaddr(const void* arg, host::A32* address);

// ---- Dynamic storage ----------------------------------------------------------------------------
int oralte(const void* base, const int* kind, const int* size, int* offset, int* handle);
// Takes the handle that oralte gave. The pool code calls it only with a handle other than 0.
int ordete(int* handle);
int ordios();
int dbalte(const void* base, const int* kind, const int* size, int* offset, int* handle,
           qdb::Dbca* dbca);
int dbdete(int* handle, qdb::Dbca* dbca);
int dbaltx(const void* base, const int* extra, const int* size, int* position, int* handle,
           qdb::Dbca* dbca);

// ---- Dates --------------------------------------------------------------------------------------
int dater1(char* stamp, size_t stamp_len);

// ---- Communication area and error reporting -----------------------------------------------------
int dberin(qdb::Dbca* dbca, const char* text, size_t text_len);
int dberi3(qdb::Dbca* dbca, const char* text, size_t text_len);
// The parameters are laid end to end in blocks of params_len characters, npar of them. The pool
// code uses blocks of 80, so the second one starts at offset 80.
int dberd2(qdb::Dbca* dbca, const char* routine, const int* ierr, const int* npar,
           const char* params, size_t routine_len, size_t params_len);
int dberd3(qdb::Dbca* dbca, const char* routine, const int* ierr, const int* npar,
           const char* params, size_t routine_len, size_t params_len);
int dberco(const int* diag, const int* modbas, const char* cornam, const int* errcod,
           const char* errpar, qdb::Dbca* dbca, int* ierr, size_t cornam_len, size_t errpar_len);
int dbgerr(qdb::Dbca* dbcaop, const char* text, qdb::Dbca* dbca, qdb::Dbca* dbcad, size_t text_len);
int dbe106(const char* routine, size_t routine_len);
int dbe105(const int* starts, const int* lengths, const int* k, const char* text,
           const char* routine, size_t text_len, size_t routine_len);
int dbgetm(char* name, size_t name_len);
int errtrc(char* text, int* ier, size_t text_len);
int errtra();

// ---- Communication-area dumps -------------------------------------------------------------------
int dbcdbc(const qdb::Dbca* dbca, const char* text, const int* detail, const int* print, char* work,
           int* nchars, size_t text_len, size_t work_len);
int dbcd2c(const qdb::Dbca* dbca, const char* text, const int* detail, const int* print, char* work,
           int* nchars, size_t text_len, size_t work_len);
int dberdp(const qdb::Dbca* dbca);
int dber2p(const qdb::Dbca* dbca);
int dbcdbp(const char* work, const int* nchars, const int* print, size_t work_len);
int dbcd2p(const char* work, const int* nchars, const int* print, size_t work_len);
int dbdump(const char* line, size_t line_len);
int dbelni(char* text, const int* n, size_t text_len);
int dbel2i(char* text, const int* n, size_t text_len);

// ---- Trace --------------------------------------------------------------------------------------
// Ten triples (variable, name 8, type 1) follow NVAR; their declared sizes follow the routine's.
int dbtrax(const char* mode, const char* routine, const int* nvar, const void* v1, const char* n1, const char* t1, const void* v2, const char* n2, const char* t2, const void* v3, const char* n3, const char* t3, const void* v4, const char* n4, const char* t4, const void* v5, const char* n5, const char* t5, const void* v6, const char* n6, const char* t6, const void* v7, const char* n7, const char* t7, const void* v8, const char* n8, const char* t8, const void* v9, const char* n9, const char* t9, const void* v10, const char* n10, const char* t10, size_t mode_len, size_t routine_len, size_t n1_len, size_t t1_len, size_t n2_len, size_t t2_len, size_t n3_len, size_t t3_len, size_t n4_len, size_t t4_len, size_t n5_len, size_t t5_len, size_t n6_len, size_t t6_len, size_t n7_len, size_t t7_len, size_t n8_len, size_t t8_len, size_t n9_len, size_t t9_len, size_t n10_len, size_t t10_len);
int dbtron();
int dbtrof();
// Prints one trace bracket line group from the variable trace record (addresses of the
// variables, 8-character names, 1-character type codes).
int dbtra2(const char* mode, const char* routine, const int* nvar, const void* const* addresses,
           const char* names, const char* types, size_t mode_len, size_t routine_len,
           size_t names_len, size_t types_len);
int dbtqry(const char* routine, int* level, size_t routine_len);
int orlftr(int* flag);
int oriftr(const int* level, const int* unit);

// ---- Symbolic-variable pools --------------------------------------------------------------------
int dbsvcr(char* nompol, qdb::Dbca* dbca, size_t nompol_len);
// rc is 0 on success, 761 when the name exists already and 771 when the table cannot grow. The
// function result stays 0 either way, so callers must test rc.
int dbswcr(const char* nompol, int* rc, size_t nompol_len);
// Accepts GLOBAL and GLOBAL_DM as types and gives 764 for others. The type is taken away from the
// pool that held it.
int dbsvdc(const char* typpol, char* nompol, qdb::Dbca* dbca, size_t typpol_len, size_t nompol_len);
// Expects the internal four-character code, such as GL__, and does not check it against a list.
int dbswdc(const char* typpol, const char* nompol, int* rc, size_t typpol_len, size_t nompol_len);
// Names may have 1 to 64 characters and values 1 to 1024, or the answer is 767. An existing
// variable is replaced. nompol is rewritten with its blanks removed, so it must be writable.
int dbsvwr(char* nompol, const char* cident, const int* lident, const char* cvalue,
           const int* lvalue, qdb::Dbca* dbca, size_t nompol_len, size_t cident_len,
           size_t cvalue_len);
// Takes the same limits as dbsvwr but leaves nompol unchanged. When storage is refused, 772 is
// returned and the old value is still there.
int dbswwr(const char* nompol, const char* cident, const int* lident, const char* cvalue,
           const int* lvalue, int* rc, size_t nompol_len, size_t cident_len, size_t cvalue_len);
// dbcod is 769 both for an unknown variable and for an empty pool.
int dbsvre(char* nompol, const char* cident, const int* lident, char* cvalue, const int* lmvalu,
           int* lrvalu, qdb::Dbca* dbca, size_t nompol_len, size_t cident_len, size_t cvalue_len);
// lmvalu is the room in cvalue, from 1 to 1024. On 770 the value was cut, and lrvalu holds its
// full length. Here an empty pool is told apart from a missing variable: 768 against 769.
int dbswre(const char* nompol, const char* cident, const int* lident, char* cvalue,
           const int* lmvalu, int* lrvalu, int* rc, size_t nompol_len, size_t cident_len,
           size_t cvalue_len);
// Has no pool argument: the name decides. LOCAL_ and GLOBAL_ prefixes pick one pool, and a plain
// name is looked for in $LOCAL and then in the global pool.
int dbsvrr(const char* cident, const int* lident, char* cvalue, const int* lmvalu, int* lrvalu,
           qdb::Dbca* dbca, size_t cident_len, size_t cvalue_len);
// Asking for a GLOBAL_ name while no pool is declared global gives 765.
int dbswrr(const char* cident, const int* lident, char* cvalue, const int* lmvalu, int* lrvalu,
           int* rc, size_t cident_len, size_t cvalue_len);
// Each call gives the next variable, and 774 marks the end or an empty pool. Call dbsvbk first to
// be sure of starting at the first variable.
int dbsvfe(char* nompol, char* cident, int* lident, char* cvalue, const int* lmvalu, int* lrvalu,
           qdb::Dbca* dbca, size_t nompol_len, size_t cident_len, size_t cvalue_len);
// An empty pool answers 768 here, so a loop must stop on that as well as on 774. Deleting or
// replacing a variable during the loop sends it back to the start.
int dbswfe(const char* nompol, char* cident, int* lident, char* cvalue, const int* lmvalu,
           int* lrvalu, int* rc, size_t nompol_len, size_t cident_len, size_t cvalue_len);
// Succeeds on an empty pool, where the worker form answers 768.
int dbsvbk(char* nompol, qdb::Dbca* dbca, size_t nompol_len);
int dbswbk(const char* nompol, int* rc, size_t nompol_len);
// An empty pool is given as 769, like a variable that does not exist.
int dbsvde(char* nompol, const char* cident, const int* lident, qdb::Dbca* dbca, size_t nompol_len,
           size_t cident_len);
// Moves the fetch position back to the first variable and gives the pool a new timestamp.
int dbswde(const char* nompol, const char* cident, const int* lident, int* rc, size_t nompol_len,
           size_t cident_len);
// Refuses names that start with $ with 763. Such pools can be dropped through dbswdr.
int dbsvdr(char* nompol, qdb::Dbca* dbca, size_t nompol_len);
// Pools created after the dropped one get lower numbers, so a number from dbsvnp must be looked up
// again afterwards.
int dbswdr(const char* nompol, int* rc, size_t nompol_len);
// The type is given as GLOBAL or GLOBAL_DM, and the 27-character pool name comes back in nompol.
int dbsvgp(const char* typpol, char* nompol, qdb::Dbca* dbca, size_t typpol_len, size_t nompol_len);
// nompol is blanked before the search, so it is blank when 765 says that no pool has the type.
int dbswgp(const char* typpol, char* nompol, int* rc, size_t typpol_len, size_t nompol_len);
int dbsvqt(char* nompol, char* timpol, qdb::Dbca* dbca, size_t nompol_len, size_t timpol_len);
// Copies up to 8 bytes. The stamp changes when the pool is created, declared, written to or loses
// a variable, but not when it is read.
int dbswqt(const char* nompol, char* timpol, int* rc, size_t nompol_len, size_t timpol_len);
// stamp must have room for 8 bytes, because the declared size is not consulted.
int dbsvti(char* stamp, size_t stamp_len);
// Gives the pool number, counted from 1. When there is no such pool, notfound is 1 and number is
// 0, and the function result is still 0.
int dbsvnp(const char* nompol, int* number, int* notfound, size_t nompol_len);
// Sets up an empty registry and clears the name cache. It frees the descriptor table but not the
// variable areas of the pools in it.
int dbsvpi();
// Drops every pool with its storage and then initialises again. Use this instead of dbsvpi once
// pools exist.
int dbsvpe();
// capacity is the total number of pools wanted, not the number to add. The result is 1 on failure,
// with the reason in ier.
int dbsvpa(const int* capacity, int* ier);

// ---- Pool listing -------------------------------------------------------------------------------
int dbsvpp(const char* cprogr, size_t cprogr_len);
int dbsvpr(const char* nompol, int* rc, size_t nompol_len);
int dbsvpn(const char* text, int* rc, size_t text_len);
int dbsvp1(const char* nompol, const char* text, int* rc, size_t nompol_len, size_t text_len);

// ---- Local and global parameters ----------------------------------------------------------------
int dbparh(const char* name, char* value, int* flag, int* ier, size_t name_len, size_t value_len);
int dbparg(const char* name, char* value, int* flag, int* ier, size_t name_len, size_t value_len);

// ---- Dollar substitution ------------------------------------------------------------------------
// The lookup routine: name (VARCHAR 64), value (VARCHAR 1024 out), word, code (out), sizes.
using DbLookup = int (*)(const char* name, char* value, int* word, int* code, size_t name_len,
                         size_t value_len);
// lookup is a plain function pointer with no argument for user data, so it must find any state it
// needs by itself.
int dbsubs(const char* in, char* out, DbLookup lookup, char* context, int* count, qdb::Dbca* dbca,
           size_t in_len, size_t out_len, size_t context_len);

// ---- Descriptor areas ---------------------------------------------------------------------------
int dbsqrs(const void* sqlda, int* ncol, int* ier);
int dbsqrf(const void* sqlda, const int* icol, const void* base, int* itype, int* ilen, int* idata, int* iind,
           char* name, int* ier, size_t name_len);

// ---- Instance pools -----------------------------------------------------------------------------
int dbsvsq(const char* name, const void* sqlda, const char* option, qdb::Dbca* dbca, size_t name_len,
           size_t option_len);
int dbsvds(const char* record, qdb::Dbca* dbca, size_t record_len);
int dbsvoi(int* rc);

}  // extern "C"
