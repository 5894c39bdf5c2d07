#pragma once
// The command language of the database front end: command streams declared, fetched, executed and
// closed by name, and the routines of the language's analysis, options, validation and dispatch,
// in the host calling convention (character sizes after the other arguments, a result of 1 on
// failure). The entries DBXDEC to DBXCLO always give 0; their outcome is the number of DIAGLO.
#include <cstddef>

#include "host/dbdriver/dbca.h"

using std::size_t;

extern "C" {

// ---- Entries of a command stream -----------------------------------------------------------------
int dbxdec(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len);
int dbxfet(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len);
int dbxexe(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len);
int dbxeye(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len);
int dbxdes(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len);
int dbxclo(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len);

// ---- Command context ----------------------------------------------------------------------------
int gsprco(const int* ilevel);

// ---- Option table and the options of the current command ----------------------------------------
int gsindf(int* ier);
int gsvlic(const char* proc, const char* opt, const char* val, int* ier, size_t proc_len, size_t opt_len,
           size_t val_len);
int orspar(const char* name, int* slot, int* ier, size_t name_len);
int gsarco(const char* name, char* value, int* ier, size_t name_len, size_t value_len);

// ---- Order array ---------------------------------------------------------------------------------
int gsorda(int* ier);
int gsordi(int* ier);
int gsordw(char* text, const char* objet, const char* vuenam, const int* searad, const int* searln,
           const int* orbyad, const int* orbyln, const char* ordflg, const int* mode, int* ier, size_t text_len,
           size_t objet_len, size_t vuenam_len, size_t ordflg_len);
int gsordr(char* text, char* objet, char* vuenam, int* searad, int* searln, int* orbyad, int* orbyln,
           char* ordflg, int* ier, size_t text_len, size_t objet_len, size_t vuenam_len, size_t ordflg_len);
int gsordp(const char* caller, size_t caller_len);

// ---- Analysis -------------------------------------------------------------------------------------
int gsacmd(int* ier);
int gsfens(char* subcmd, int* irc, size_t subcmd_len);
int gsasys(char* subcmd, int* ier, size_t subcmd_len);
int gsanse(char* subcmd, int* ier, size_t subcmd_len);
int gsanup(char* subcmd, int* ier, size_t subcmd_len);
int gsanin(char* subcmd, int* ier, size_t subcmd_len);
int gsande(char* subcmd, int* ier, size_t subcmd_len);
int gsantr(char* subcmd, int* ier, size_t subcmd_len);
int gsanei(char* subcmd, int* ier, size_t subcmd_len);
int gsanlf(char* subcmd, int* ier, size_t subcmd_len);
int gsancp(char* subcmd, int* ier, size_t subcmd_len);
int gsanco(char* subcmd, int* ier, size_t subcmd_len);
int gsansc(char* subcmd, int* ier, size_t subcmd_len);
int gsanru(char* subcmd, int* ier, size_t subcmd_len);

// ---- Validation -----------------------------------------------------------------------------------
int gsvali(int* ier);
int gsvaco(const char* proc, int* ier, size_t proc_len);
int gspacr(const char* proc, const char* opt, char* val, int* ier, size_t proc_len, size_t opt_len,
           size_t val_len);
int gspdmr(const char* name, char* value, int* ier, size_t name_len, size_t value_len);
int gscxtz();
int gsvaas(const char* proc, int* ier, size_t proc_len);

// ---- Pools and dispatch ---------------------------------------------------------------------------
int gspltc(int* ier);
int gspltr(int* ier);
int gspltd(int* ier);
int gsproc(int* ier);
int gspexi(int* ier);
int gsclr1();
int dbvxfc(const char* fonc, qdb::Dbca* a, qdb::Dbca* b, size_t fonc_len);

// Procedures of the selection and modification commands that the dispatch calls.
int gspse2(int* ier);
int gspse3(int* ier);
int gspdel(int* ier);
int gspins(int* ier);
int gspupd(int* ier);
int gsplfi(int* ier);
int gsplfe(int* ier);
int gsplfd(int* ier);

// ---- Modification commands: the subtract-list test and the steps of INSERT and DELETE------------------------
int gsubst(char* answer, size_t answer_len);
int gsubci(int* ier);
int gsubcp(int* ier);
int gsixft(char* answer, size_t answer_len);
int gsisrt(int* nocoro, const char* curins, const int* islgl, const char* curgls, const int* islid, const int* islsl,
           const int* islplf, int* iretco, size_t curins_len, size_t curgls_len);
int gsislf(const char* curins, const int* count, const char* curgls, const char* lfacmt, const char* adatac,
           const int* ldatac, int* nocorl, int* nocoro, int* iretco, size_t curins_len, size_t curgls_len,
           size_t lfacmt_len, size_t adatac_len);
int gsdelt(char* answer, size_t answer_len);
// DELETE: the walks of the force list, the gathering and deletion of an instance's components, the
// deletion of an instance's values and long fields, one row deleted.
int gsdcom(const char* curins, const char* cgener, const int* glslot, const int* subslot, int* iretco,
           size_t curins_len, size_t cgener_len);
int gsdcoi(const char* curins, const char* cgener, const int* glslot, const int* subslot, int* iretco,
           size_t curins_len, size_t cgener_len);
int gspcom(const char* curins, int* number, int* endflg, int* iretco, size_t curins_len);
int gsscom(const char* curins, const char* outstr, int* numero, int* endflg, int* nocorl, int* ier, size_t curins_len,
           size_t outstr_len);
int gsdlci(const char* cgener, const int* glslot, int* first, int* iretco, size_t cgener_len);
int gsdvac(const char* cgener, const char* nomtab, const char* cmpnam, const int* mode, int* count, int* answer,
           size_t cgener_len, size_t nomtab_len, size_t cmpnam_len);
int gsdtlf(const char* cgener, const char* nomtab, const char* cmpnam, const int* mode, int* count, int* answer,
           size_t cgener_len, size_t nomtab_len, size_t cmpnam_len);
int gsdele(const char* nomvue, int* iretco, size_t nomvue_len);
// UPDATE: the checking and execution passes over an instance, the verification of a component, a
// long-field group, the update descriptor, one row updated, and the test of a component that matched
// nothing.
int gsupva(const char* curins, int* number, int* end, int* irecod, size_t curins_len);
int gsupvv(char* answer, size_t answer_len);
int gsupex(const char* curins, const char* curgls, int* number, int* end, int* nocorl, int* irecod,
           size_t curins_len, size_t curgls_len);
int gsuplg(const char* curins, const char* cgener, const char* cdesc1, int* count, int* i4cdeb, int* number,
           int* end, int* iretco, size_t curins_len, size_t cgener_len, size_t cdesc1_len);
int gsbsda(const char* curins, const char* nomvue, const char* cflage, char* sqlda1, char* sqlda3, int* ier,
           size_t curins_len, size_t nomvue_len, size_t cflage_len);
int gsupda(const char* curins, const char* nomvue, const char* labnom, const char* sqlda1, char* sqlda3,
           const char* cflage, int* updated, int* iretco, size_t curins_len, size_t nomvue_len, size_t labnom_len,
           size_t cflage_len);
int gsccnf(const char* nomvue, int* iretco, size_t nomvue_len);

// ---- Reference lists and the descriptor area -------------------------------------------------------
int gsxf1i(int* ier);
int gsxf1a(int* ier);
int gsxf1w(const char* ref, const int* mode, int* ier, size_t ref_len);
int gsxf1r(char* ref, int* ier, size_t ref_len);
int gsxf1d(const char* ref, const int* mode, int* ier, size_t ref_len);
int gsxf1p(const char* caller, size_t caller_len);
int gslisi(int* ier);
int gslisa(int* ier);
int gslisw(const char* k1, const char* k2, const char* k3, int* ier, size_t k1_len, size_t k2_len, size_t k3_len);
int gslisf(char* k1, char* k2, char* k3, int* ier, size_t k1_len, size_t k2_len, size_t k3_len);
int gslisd(const char* k1, size_t k1_len);
int gslisp(const char* caller, size_t caller_len);
int gscdaa(const int* n, int* ier);
int gscdai(int* ier);

// ---- Component structure ---------------------------------------------------------------------------
int gstruc(const char* cxnmid, int* ier, int* status, size_t cxnmid_len);
int gsfstr(char* result, size_t result_len);
int gswcm3(const char* row, int* ier, size_t row_len);
int gswstr(const char* row, int* ier, size_t row_len);
int gsvinf(const char* cxnmid, const char* table, int* ier, size_t cxnmid_len, size_t table_len);
int gstrid(const char* table, char* type, int* ier, size_t table_len, size_t type_len);
int gsofat(const char* att, int* pos, int* len, int* code, size_t att_len);
int gsfval(const char* att, char* val, const int* rank, int* ier, size_t att_len, size_t val_len);
int gswval(const char* att, const char* val, const int* rank, int* ier, size_t att_len, size_t val_len);
int gsfira(const char* att, const char* val, int* rank, int* ier, size_t att_len, size_t val_len);
int gsfr2a(const char* att1, const char* val1, const char* att2, const char* val2, int* rank, int* ier,
           size_t att1_len, size_t val1_len, size_t att2_len, size_t val2_len);
int gsnvac(const int* rank, char* table, char* parm, int* flag, int* ier, size_t table_len, size_t parm_len);

// ---- Verification of names against the structure -----------------------------------------------------
int gsvuob(const char* vuenom, char* objnom, char* objsid, int* ier, size_t vuenom_len, size_t objnom_len,
           size_t objsid_len);
int gsveri(const char* prefix, int* ier, size_t prefix_len);
int gsvtrl(char* objnom, char* alltab, char* objsid, int* ier, size_t objnom_len, size_t alltab_len,
           size_t objsid_len);
int gsvcoa(const char* name, char* result, int* ier, size_t name_len, size_t result_len);

// ---- Data streams of a command ------------------------------------------------------------------------
int gsstro(const char* name, int* ier, size_t name_len);
int gsstrc(const char* name, int* ier, size_t name_len);
int gsncoi(const char* curins, int* nocoro, int* iretco, size_t curins_len);

// ---- Cursor and descriptor services -----------------------------------------------------------------
int gscois(const char* tabnam, const int* cursor, const char* curnam, const char* label, char* area, int* ier,
           size_t tabnam_len, size_t curnam_len, size_t label_len, size_t area_len);
int gselcp(const int* cursor, const char* label, const void* unused1, const void* unused2, int* ier, size_t label_len);
int gsqlda(const char* sqlda1, const char* sqlda2, char* sqlda3, int* ier);
int gsratt(const char* name, char* sqlda, int* ier, size_t name_len);
int gscomv(char* verdict, size_t verdict_len);
int gspccr();

// ---- Exception list, return values and the error log ----------------------------------------------
int gsexcp(const int* optpos, int* ier);
int gserrq(const char* value, const int* len, int* ier, size_t value_len);
int gserrf(const int* maxlen, char* buf, int* len, int* ier, size_t buf_len);

}  // extern "C"
