#pragma once
// The SQL interface of the database front end, in the host calling convention: session, connection
// options, environment description, symbol dictionary and access modules, labels, the statement
// analyser and token lists, table kinds, cursors, the journal and purge, preparation, the statement
// executor and the diagnostic reports. Character arguments are followed by their declared sizes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/arena/arena.h"
#include "host/dbdriver/dbca.h"

using std::size_t;
using qdb::Dbca;

namespace qdb::sql {
// The results of the preparation analysis of an EXECUTE IMMEDIATE, one set per executor.
struct ImmediateResults {
    char name[18];
    char optype;
    char owner[8];
    char table[18];
    int prepared;  // the statement must be prepared
    int number;    // the free cursor assigned to it
};
}  // namespace qdb::sql

extern "C" {

// ---- symbols
int dbpsym(const char* symbol, const char* load, const char* entry, std::size_t, std::size_t, std::size_t);
int dbgsym(const char* symbol, char* load, char* entry, std::size_t, std::size_t, std::size_t);
int dbisym(const char* symbol, int* k, std::size_t);
int dbssym(const int* k, char* symbol, std::size_t);
int dbqsym(const int* k, char* load, char* entry, std::size_t, std::size_t);
int dbesym();
// Lists the used entries of the symbol dictionary on unit 6.
int dbhdump();
// ---- environment
int dbienv(const char* envdb, char* lines, int* length, int* ier, std::size_t envdb_len, std::size_t);
int dbenvo(int* ier);
int dbenvf(char* key, char* value, int* ier, std::size_t key_len, std::size_t value_len);
int dbenvc(int* ier);
// ---- options
int dbcopw(const char* varnam, const char* varval, const int* vallen, int* ier, std::size_t, std::size_t);
int dbcops(const char* varnam, char* varval, int* vallen, int* ier, std::size_t, std::size_t varval_len);
int dbcopd(const void*, int* ier);
int dbcopc(int* ier);
// ---- access
int dblomo(const void*, const char* module, int* ier, std::size_t);
int dbdcmo();
int dbcall(const char* name, const int* length, char* entry, char* module, char* library, std::size_t, std::size_t, std::size_t, std::size_t);
int dbdesa(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6);
// Calls the trace user exit with ten arguments.
int dbchtr(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
           const void* a6, const void* a7, const void* a8, const void* a9, const void* a10);
int dbpgad(const char* name, int* number, int* ier, std::size_t);
int dbdaex(const int* number);
int dbpgex(void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*);
int dbnfas(int* v);
int dbmark();
int dbsrad();
int dbgstr();
int dbcsfn(void*);
int dbcspa(void*);
int dbcspt(void*);
int dbcssf(void*);
int dbcssr(void*);
int dbdsfn(void*);
int dbdspa(void*);
int dbdspt(void*);
int dbdssf(void*);
int dbdssr(void*);
int dbfsfn(void*, void*);
int dbfspa(void*, void*, void*, void*, void*, void*, void*, void*);
int dbfspt(void*, void*, void*, void*);
int dbfssf(void*, void*, void*, void*, void*);
int dbfssr(void*, void*);
int dbosfn(void*, void*);
int dbospa(void*, void*);
int dbospt(void*, void*);
int dbossf(void*, void*);
int dbossr(void*, void*);
int dblscl(void*, void*);
int dblscw(void*);
int dblsdc(void*, void*);
int dblsds(void*, void*, void*);
int dblsei(void*, void*);
int dblsex(void*, void*, void*);
int dblsfe(void*, void*, void*);
int dblsop(void*, void*, void*);
int dblspr(void*, void*, void*);
int dblsrw(void*);
int dblsue(void*, void*);
int dblsuo(void*, void*);
// ---- labels
int dblabw(const char* labnam, void* l1base, const int* i4len, Dbca* dbca, std::size_t);
int dblabr(const char* labnam, host::A32* i4adr, int* i4len, Dbca* dbca, std::size_t);
int dblabd(const char* labnam, Dbca* dbca, std::size_t);
int dblabo(const char* name, void** area, int* len, int* status, Dbca* dbca, std::size_t);
int dblbin();
// ---- session
int dbstar();
int dbgidf(const char* fn, Dbca* dbca, std::size_t);
int dbinit(Dbca* dbca);
int dbconn(const char* envdb, Dbca* dbca, std::size_t envdb_len);
int dbdisc(Dbca* dbca);
int dbstop(Dbca* dbca);
int dbfin(Dbca* dbca);
int orinis(Dbca* dbca);
int orends(const int* mode, Dbca* dbca);
int orinqup();
int dbsysi(char* id, std::size_t);
int dbqlmu(char* user, std::size_t user_len);
int dbtrus(char* user, const int* length, std::size_t);
int dbshv(const char* text, const int* length, int* ier, std::size_t);
int dbsetm(const char* name, const int* length, std::size_t);
// ---- analyser
int dbanle(const char* stmt, int* ipos, const int* istop, int* istart, int* ilen, int* itype, int* ntok, int* ier, Dbca* dbca, std::size_t stmt_len, std::size_t);
int dbanl2(const char* stmt, int* ipos, const int* istop, int* istart, int* ilen, int* itype, int* ntok, int* ier, Dbca* dbca, std::size_t stmt_len, std::size_t);
int dbanvx(const char* text, int* n, std::size_t);
// ---- tokens
int ortkmj(void*, const int* k, const int* start, const int* len, const int* kind, int* ier);
int dbtkqr(void*, const int* k, int* start, int* len, int* kind, int* ier);
int dbtknm(void*, int* count, int* pos, int* ier);
int ortkln(void*, const int* k1, const int* k2, int* start1, int* len1, int* start2, int* len2, int* ier);
int dbtkld(const int* n, const int* kinds, const int* lengths, const int* starts, int* ier);
int dbtkid(const char* name, int* kind, int* ier, std::size_t name_len);
int dbpupi(const int* size, char** block, Dbca* dbca);
int dbpopi(Dbca* dbca);
// ---- end search
int dbrepv(const char* text, int* len, int* ier, std::size_t text_len);
// ---- table kinds
int dbtypp(const char* owner, const char* table, char* coid, char* compid, int* found, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
int dbtypo(const char* owner, const char* table, char* coid, char* compid, int* found, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
int dbtypl(const char* owner, const char* table, char* coid, char* compid, int* found, int* islf, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
int dbqtyp(char* text, const int* len, int* type, int* ier, std::size_t);
int dbgtyp(const char* fn, char* type, Dbca* dbca, std::size_t, std::size_t);
int dbtypa(char* desc, const char* code, std::size_t desc_len, std::size_t);
// ---- cursors
int dbluin();
int dbgcur(int* numcur, char* name, int* irc, Dbca* dbca, std::size_t name_len);
int dblcur(int* numcur, char* name, int* irc, Dbca* dbca, std::size_t name_len);
int dbgetc(const char* caller, const char* name, int* numcur, int* found, char* state, char* optype, std::size_t, std::size_t);
int dbweta(const int* numcur, const char* state, std::size_t);
int dbdecc(const int* numcur, const char* curnom, const char* ownnom, const char* tabnom, const int* l4edbs, const char* stmt, int* irc, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t stmt_len);
int dbdect(const int* numcur, const char* curnom, const char* ownnom, const char* tabnom, const int* l4edbs, const char* stmt, int* irc, Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t stmt_len);
int dbdscr(const int* numcur, const char* label, int* irc, Dbca* dbca, std::size_t);
int open(const int* numcur, const int* flag, const char* label, int* irc, Dbca* dbca);
int dbopec(const int* numcur, const int* flag, const char* label, int* irc, Dbca* dbca, std::size_t);
int dbopcc(const int* numcur, const int* flag, const char* label, int* irc, Dbca* dbca, std::size_t);
int dbftch(const int* numcur, const char* label, int* irc, Dbca* dbca, std::size_t);
int dbfstr();
int dbclse(const int* numcur, int* irc, Dbca* dbca);
int dbchck(const void* area);
int dbdcur(const char* stmt);
int dbdesc(const char* stmt);
int dbopan(const char* stmt, int* numcur, int* flag, char* label, char* state);
int dbopen(const char* stmt);
int dbopnc(const char* stmt);
int dbfetc(const char* stmt, const int* slot, const int* replay);
int dbclos(const char* stmt);
// ---- journal
int dbdjuq(const int* n, const char* stmt, int* found, int* answer, std::size_t);
int dbdjui(const int* n);
int dbdjuo(const int* n, const char* stmt, const int* subst, std::size_t);
int dbdjuw(const int* n, const char* kind, const char* flag, const char* label, const int* number, std::size_t, std::size_t, std::size_t);
int dbdjur(const int* n, const char*, int* found, char* label, int* number, std::size_t, std::size_t);
int dbpuge(const int* numcur, int* irc, Dbca* dbca);
int dbpurg(const char* stmt);
// ---- cursor report
int dbpcur(const char* caller, const int* numcur, const int* mode, std::size_t);
// ---- area dump
int dbsako(const void* reel12, const int* nombre, const char* texte, std::size_t texte_len);
// ---- prepare
int dblatn(const char* routine, const char* stmt, const int* start, const int* len, const int* max, char* fixed, char* varchar, int* err, std::size_t routine_len, std::size_t, std::size_t fixed_len, std::size_t varchar_len);
int dbpran(char* stmt, char* name, char* optype, char* owner, char* table, int* stored);
// The analysers of the statement being prepared, over its tokens from the fourth on.
int dbprup(const char* name, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens, char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t, std::size_t);
int dbpris(const char* name, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens, char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t, std::size_t);
int dbprdl(const char* name, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens, char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t, std::size_t);
int dbprxx(const char* name, const char* stmt, const int* ntok, const int* kinds, const int* starts, const int* lens, char* owner, char* table, int* stored, void* idrec, int* err, std::size_t, std::size_t, std::size_t, std::size_t);
int dbprex(const char* stmt, const char* optype, const int* numcur, const char* name, const char* owner, const char* table, const int*, const int* stored, const void* idrec, void* sqlda, int* irc, Dbca* dbca, std::size_t stmt_len);
int dbprep(char* stmt);
// ---- longfield services
int orpstr(const int* icur, const char* cquand, const void* sqlda, const int* flag, const char* data, const char* owner, const char* table, int* lfrel, int* ier, std::size_t, std::size_t, std::size_t, std::size_t);
int orpstr2(const char* lit, const int* litlen, char* out, int* outlen, std::size_t lit_len, std::size_t out_len);
int orpscv(const int* flag, const char* mode, char* text, const int* count, std::size_t mode_len, std::size_t text_len);
int dblfpn(const int* n);
// ---- services for the data-management modules
int dbdech(const unsigned char* value, const std::int16_t* precision, const std::int16_t* scale, char* text, std::int32_t* ier, std::size_t text_len);
int dbgcsg(char* columns, const char* column, char* values, const char* value, Dbca* dbca, std::size_t columns_len, std::size_t column_len, std::size_t values_len, std::size_t value_len);
int dbcsta(char* owner, char* table, std::size_t owner_len, std::size_t table_len);
// ---- executor
int dbexec(const char* stmt, Dbca* dbca, Dbca* dbcad, std::size_t stmt_len);
int dbexc(const char* stmt, Dbca* dbca, Dbca* dbcad, std::size_t stmt_len);
int dbexut(char* stmt);
int dbecut(char* stmt);
int dbexan(const char* stmt, int* numcur, int* using_flag, char* label, std::size_t);
int dbexet(const int* numcur, const int* using_flag, const char* label, int* answer, Dbca* dbca, std::size_t);
int dbecet(const int* numcur, const int* using_flag, const char* label, int* answer, Dbca* dbca, std::size_t);
int dbexfc(const char* name, int* irc, void* area, Dbca* dbca, std::size_t name_len);
// ---- execute immediate
int dbexei(char* stmt);
int dbecei(char* stmt);
int dbeian(char* stmt, qdb::sql::ImmediateResults* results);
int dbeiex(char* stmt, qdb::sql::ImmediateResults* results, int* answer);
int dbeiec(char* stmt, qdb::sql::ImmediateResults* results, int* answer);
// ---- commit and rollback
int orauin(const int* flag);
int oraucm(Dbca* dbca);
int data_commit();
int dbcomw(const char* stmt);
int dbrolw(const char* stmt);
int dbcmwk(int* ier, Dbca* dbca);
int dbrlwk(int* ier, Dbca* dbca);
int orsetb(const void* x);
int orcmpr(const void* a, const void* b, const char* c, const char* d, const void* e, const void* f, std::size_t, std::size_t);
int orretm(char* timestamp, char* user, int* ier, std::size_t timestamp_len, std::size_t user_len);

}  // extern "C"

namespace qdb::sql {

// The position of the first ";" outside quotes within the first 8192 characters; -1 when none.
int statement_end(std::string_view text);

// The kept environment description: its lines (80 characters each) and their number.
const char* kept_lines(int* count);
// Builds the environment's description into the kept lines.
int dblenv(const char* envdb, int* length, int* ier);
// The standard pools, the cursor and label tables: once per process; false when a step failed.
bool dbiqlm();
// The hash (1 to 1000) of an 18-character symbol.
int symbol_hash(const char* sym);
// A label's area and length; null when the name is not defined.
void* label_area(const char* name, int* len);
// A label read as DBLABR reads it, giving the area (null after error 840 in dbca).
void* read_label(const char* name, Dbca* dbca);
// Translates the analysed statement for the driver into a block of its own (null on failure, the
// code in ier and in dbca); release_translation gives it back (1 when the release failed).
char* translate(void* work, const char* stmt, std::size_t stmt_len, int* ier, Dbca* dbca);
int release_translation(Dbca* dbca);
// Forgets the translations kept: the next connection may have another backend.
void forget_translations() noexcept;

}  // namespace qdb::sql
