/*
 * Gives the stream, record file and long-field routines plain C names and one calling shape: each
 * argument is a pointer except the trailing character sizes, and the return type is int. Results
 * come back through a DBCA, a code argument or other writable pointers. The stream entries know a
 * stream by name, while the routines for one kind of stream work on a unit number after their open
 * call. The record file layer sits on the operating-system layer, choosing between its paired
 * calls by file type, and the dbfil entries wrap that layer for other modules.
 */
#pragma once
// Data streams and their record files, in the host calling convention: the stream entries, the
// record file layer and its operating-system layer, the file streams, the data-stream filter and
// the cache directory maintenance.
//
// Character arguments are followed, after all other arguments, by their declared sizes in order.
// A DBCA is the 720-byte record. A logical is a 4-byte integer, true when not 0.
#include <cstddef>

#include "host/dbdriver/dbca.h"

using std::size_t;

extern "C" {

// ---- Stream entries -----------------------------------------------------------------------------
int oopen2(const char* cddnme, const int* lappen, const int* modopn, qdb::Dbca* dbca, size_t cddnme_len);
// Entries of this group that have a DBCA find their stream by cddnme, so the same name has to be
// passed from open to close.
int oclos(const char* cddnme, int* ildstr, qdb::Dbca* dbca, size_t cddnme_len);
// The arguments from lprmsq to ctypen recur unchanged in doxxxx, csxxxx, csxxv1 and hoxxxx, which
// put a unit in place of the name and iretco in place of the DBCA. Keep the five lists in step
// when one changes.
int rxxxx(const char* cddnme, const int* lprmsq, int* unused, const int* nocori, const char* cbase,
          int* ixrec, int* ilxxxx, int* nocoro, char* ctypen, qdb::Dbca* dbca, size_t cddnme_len,
          size_t cbase_len, size_t ctypen_len);
// nocorl is writable here but read-only in oroll, so pass a real variable and not a shared
// constant.
int wdesc(const char* cddnme, const char* cdescr, int* nocorl, qdb::Dbca* dbca, size_t cddnme_len,
          size_t cdescr_len);
// cdbda is plain character data with its own size, separate from dbca, which is the record of this
// call.
int wdbda(const char* cddnme, const char* cdbda, qdb::Dbca* dbca, size_t cddnme_len, size_t cdbda_len);
// ilindt and cdata_len are two different things: the first is an argument by pointer, the second
// the declared size of cdata.
int wdata(const char* cddnme, const int* ilindt, const char* cdata, qdb::Dbca* dbca, size_t cddnme_len,
          size_t cdata_len);
int oroll(const char* cddnme, const int* nocorl, qdb::Dbca* dbca, size_t cddnme_len);
// Sizes skip arguments that are not characters: version_len directly follows function_len although
// rc stands after version. This routine has no DBCA and offers rc instead.
int dbdsvr(const int* unit, const char* function, char* version, int* rc, size_t function_len,
           size_t version_len);
int woropr(const int* unit);

// ---- File output stream (kind 7) ----------------------------------------------------------------
int boopen(const char* cddnam, const int* ilunit, const int* lappen, int* iretco, size_t cddnam_len);
// The same arguments as wdesc, with the unit for the name and iretco for the DBCA; the other
// routines here follow wdata, wdbda, oroll and oclos in the same way.
int bodesc(const int* ilunit, const char* cdescr, int* nocorl, int* iretco, size_t cdescr_len);
int bodbda(const int* ilunit, const char* cdbda, int* iretco, size_t cdbda_len);
int bodata(const int* ilunit, const int* ilindt, const char* cdata, int* iretco, size_t cdata_len);
int boroll(const int* ilunit, const int* nocorl, int* iretco);
int boclos(const int* ilunit, int* ildstr, int* iretco);

// ---- File input stream (kind 9) -----------------------------------------------------------------
int doopen(const char* cddnam, const int* ilunit, int* iretco, size_t cddnam_len);
// Only cbase and ctypen are characters once the name is gone, so two sizes close the list where
// rxxxx has three.
int doxxxx(const int* ilunit, const int* lprmsq, int* unused, const int* nocori, const char* cbase,
           int* ixrec, int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t cbase_len,
           size_t ctypen_len);
int doclos(const int* ilunit, int* ildstr, int* iretco);

// ---- Memory output (kind 6) and input (kind 8) streams -----------------------------------------
int asopen(const char* cddnam, const int* ilunit, const int* lappen, int* iretco, size_t cddnam_len);
// The kind 6 routines match the kind 7 ones argument for argument. The compiler therefore accepts
// a call to the wrong kind.
int asdesc(const int* ilunit, const char* cdescr, int* nocorl, int* iretco, size_t cdescr_len);
int asdbda(const int* ilunit, const char* cdbda, int* iretco, size_t cdbda_len);
int asdata(const int* ilunit, const int* ilindt, const char* cdata, int* iretco, size_t cdata_len);
int asroll(const int* ilunit, const int* nocorl, int* iretco);
int asclos(const int* ilunit, int* ildstr, int* iretco);
// Likewise, the kind 8 routines take the same arguments as the kind 9 ones.
int csopen(const char* cddnam, const int* ilunit, int* iretco, size_t cddnam_len);
int csxxxx(const int* ilunit, const int* lprmsq, int* unused, const int* nocori, const char* cbase,
           int* ixrec, int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t cbase_len,
           size_t ctypen_len);
// Same argument list as csxxxx, so the two can be exchanged at a call without any diagnostic.
int csxxv1(const int* ilunit, const int* lprmsq, int* unused, const int* nocori, const char* cbase,
           int* ixrec, int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t cbase_len,
           size_t ctypen_len);
int csclos(const int* ilunit, int* ildstr, int* iretco);

// ---- Command streams ----------------------------------------------------------------------------
int copen(const char* cddnme, qdb::Dbca* dbca, size_t cddnme_len);
int rcdes(const char* cddnme, const char* cbase, int* ixcdes, int* nbsbcm, qdb::Dbca* dbca, size_t cddnme_len,
          size_t cbase_len);
// ixcdes is read-only here, whereas rcdes may change it.
int wcdes(const char* cddnme, const char* cbase, const int* ixcdes, const int* handle, const int* length,
          qdb::Dbca* dbca, size_t cddnme_len, size_t cbase_len);
// One letter away from cclose, which takes a file descriptor and a code; this one takes a stream
// name and a DBCA.
int cclos(const char* cddnme, qdb::Dbca* dbca, size_t cddnme_len);

// ---- Journal output (kind 12) and header input (kind 13) streams --------------------------------
int joopen(const char* name, const int* ilunit, int* iretco, size_t name_len);
// This kind has no entries matching bodbda and boroll, and joopen has no lappen argument.
int jodesc(const int* ilunit, const char* cdescr, int* nocorl, int* iretco, size_t cdescr_len);
int jodata(const int* ilunit, const int* ilindt, const char* cdata, int* iretco, size_t cdata_len);
// Unlike boclos, asclos, doclos and csclos, this close and hoclos have no ildstr.
int joclos(const int* ilunit, int* iretco);
int hoopen(const char* name, const int* ilunit, int* iretco, size_t name_len);
int hoxxxx(const int* ilunit, const int* lprmsq, int* unused, const int* nocori, const char* cbase,
           int* ixrec, int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t cbase_len,
           size_t ctypen_len);
int hoclos(const int* ilunit, int* iretco);

// ---- Record file layer --------------------------------------------------------------------------
int foopen(const int* unit, const char* name, const char* type, qdb::Dbca* dbca, size_t name_len,
           size_t type_len);
// Clears the unit even when the close fails, except for code 9, so the unit can be opened again
// afterwards.
int foclos(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len);
// May succeed without moving the file, namely right after an open or after end of file.
int foback(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len);
// open is set to 0 in all cases; do not use it to find out whether a unit is in use.
int foinqu(const int* unit, const char* name, int* open, qdb::Dbca* dbca, size_t name_len);
// On success dbcod stays at 500, as in the other routines of this layer. Callers that expect 0
// should use the dbfil entries.
int fowrit(const int* unit, const char* name, const int* length, const char* record, qdb::Dbca* dbca,
           size_t name_len, size_t record_len);
// length is 0 when the unit is refused. End of file has its own report number, distinct from the
// 530 of a failed read.
int foread(const int* unit, const char* name, const int* capacity, char* buffer, int* length,
           qdb::Dbca* dbca, size_t name_len, size_t buffer_len);
// unit is an output here, unlike in the rest of the layer, and is set to 0.
int fordst(const int* capacity, char* buffer, int* length, int* unit, qdb::Dbca* dbca, size_t buffer_len);

// Takes the same arguments as foopen and differs only in the final code, 0 instead of 500; the
// four entries after it stand in the same relation to foclos, foback, foread and fowrit.
int dbfilo(const int* unit, const char* name, const char* type, qdb::Dbca* dbca, size_t name_len,
           size_t type_len);
int dbfilc(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len);
int dbfilb(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len);
int dbfilr(const int* unit, const char* name, const int* capacity, char* buffer, int* length,
           qdb::Dbca* dbca, size_t name_len, size_t buffer_len);
int dbfilw(const int* unit, const char* name, const int* length, const char* record, qdb::Dbca* dbca,
           size_t name_len, size_t record_len);
// Drops the unit that fordst hands back, so the caller needs no variable for it.
int dbrdst(const int* capacity, char* buffer, int* length, qdb::Dbca* dbca, size_t buffer_len);

// Operating-system layer (codes in the last argument).
int ccopen(const char* name, int* fd, const char* type, int* code, size_t name_len, size_t type_len);
// Used for files opened with type DS, and cwrite2 for all others. The record layer takes code 0 as
// success and passes other values on in its report.
int cwrite(const int* fd, const int* length, const char* data, int* code, size_t data_len);
int cwrite2(const int* fd, const int* length, const char* data, int* code, size_t data_len);
// eof and code are separate results: the record layer looks at code first and treats eof as the
// end only when code is 0.
int cread(const int* fd, const int* capacity, char* buffer, int* length, int* eof, int* code,
          size_t buffer_len);
int cread2(const int* fd, const int* capacity, char* buffer, int* length, int* eof, int* code,
           size_t buffer_len);
// Has no descriptor argument; fordst uses it for the standard input.
int cread5(const int* capacity, char* buffer, int* length, int* eof, int* code, size_t buffer_len);
int next_char(char* c, size_t c_len);
// The reader, writer and step back of one file must come from the same family: cback with cread
// and cwrite, cback2 with cread2 and cwrite2.
int cback(const int* fd, int* code);
int cback2(const int* fd, int* code);
// fd is read-only, so the caller has to clear its own copy, as foclos does.
int cclose(const int* fd, int* code);

// ---- Data-stream filter -------------------------------------------------------------------------
int dbcfds(const char* direction, const char* input, const char* output, const int* keep,
           const void* unused, qdb::Dbca* dbca, size_t direction_len, size_t input_len, size_t output_len);
int dbgtun(const char* name, int* unit, qdb::Dbca* dbca, size_t name_len);
// unit is read-only here, while dbgtun returns one through a writable pointer.
int dbstun(const int* unit, const int* kind, qdb::Dbca* dbca);
int dbfrin(const int* unit, const char* name, const char* base, const int* size, qdb::Dbca* dbca,
           size_t name_len, size_t base_len);
int dbfrnx(const int* buffer, int* position, int* length, qdb::Dbca* dbca);
// Takes no unit or handle, so a caller cannot say which input it means.
int dbfrcl(qdb::Dbca* dbca);

// ---- Long-field user exits (called by name in the site's exit load) --------------------------------
int dblftr(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9);
// An exit reached by name is not checked against this declaration, so a changed argument list has
// to be changed in the exit as well.
int dblfdm(const char* accmet, const char* adatac, const int* ldatac, qdb::Dbca* dbca1, qdb::Dbca* dbca2,
           size_t accmet_len, size_t adatac_len);
// Two groups of method, data and length, yet the sizes run m1, d1, m2, d2, because l1 and l2 are
// integers.
int dblfgm(const char* m1, const char* d1, const int* l1, const char* m2, const char* d2, const int* l2,
           qdb::Dbca* dbca1, qdb::Dbca* dbca2, size_t m1_len, size_t d1_len, size_t m2_len, size_t d2_len);
// Identical in arguments to dblfgm; only the name tells them apart.
int dblfpm(const char* m1, const char* d1, const int* l1, const char* m2, const char* d2, const int* l2,
           qdb::Dbca* dbca1, qdb::Dbca* dbca2, size_t m1_len, size_t d1_len, size_t m2_len, size_t d2_len);
int orqilf(const char* accmet, const char* adatac, const int* ldatac, char* owner, char* table, qdb::Dbca* dbca,
           size_t accmet_len, size_t adatac_len, size_t owner_len, size_t table_len);

// ---- Long-field operations ----------------------------------------------------------------------
int dblfiw(const char* accmet, const char* operid, const char* adatac, const int* ldatac, qdb::Dbca* zonerg,
           qdb::Dbca* zonerl, size_t accmet_len, size_t operid_len, size_t adatac_len);
int dblfow(const char* accmet, const char* operid, qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len,
           size_t operid_len);
int dblfwr(const char* accmet, const char* operid, const char* lrecrd, const int* ilmrec, qdb::Dbca* zonerg,
           qdb::Dbca* zonerl, size_t accmet_len, size_t operid_len, size_t lrecrd_len);
int dblfcw(const char* accmet, const char* operid, qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len,
           size_t operid_len);
int dblfpw(const char* accmet, const char* operid, qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len,
           size_t operid_len);
// accmet is writable here, unlike in the other operations of this group, so a literal cannot be
// passed.
int dblfir(char* accmet, const char* operid, const char* adatac, const int* ldatac, qdb::Dbca* zonerg,
           qdb::Dbca* zonerl, size_t accmet_len, size_t operid_len, size_t adatac_len);
int dblfor(const char* accmet, const char* operid, qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len,
           size_t operid_len);
// ilmrec is read and ilrrec can be written, so give them separate variables.
int dblfre(const char* accmet, const char* operid, char* lrecrd, const int* ilmrec, int* ilrrec, qdb::Dbca* zonerg,
           qdb::Dbca* zonerl, size_t accmet_len, size_t operid_len, size_t lrecrd_len);
int dblfcr(const char* accmet, const char* operid, qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len,
           size_t operid_len);
int dblfpr(const char* accmet, const char* operid, qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len,
           size_t operid_len);

// ---- Long fields as a whole, identifiers and the trace switch ------------------------------------
int dblfde(const char* accmet, const char* adatac, const int* ldatac, qdb::Dbca* zonerg, qdb::Dbca* zonerl,
           size_t accmet_len, size_t adatac_len);
// Both data names are inputs, each with its own length.
int dblfrn(const char* accmet, const char* adatac, const int* ldatac, const char* adatan, const int* ldatan,
           qdb::Dbca* zonerg, qdb::Dbca* zonerl, size_t accmet_len, size_t adatac_len, size_t adatan_len);
// Here adatan and ldatan are outputs, although they stand in the same positions as in dblfrn.
int dblfgd(const char* accmet, const char* adatac, const int* ldatac, char* adatan, int* ldatan, qdb::Dbca* zonerg,
           qdb::Dbca* zonerl, size_t accmet_len, size_t adatac_len, size_t adatan_len);
int ortclf(const void* unused, const int* unit);
// fileid, accmet and adatan are all writable, and their sizes follow type_len in that order.
int dbgfid(const char* type, char* fileid, int* lnflid, char* accmet, char* adatan, int* ldatan, qdb::Dbca* dbca1,
           qdb::Dbca* dbca2, size_t type_len, size_t fileid_len, size_t accmet_len, size_t adatan_len);
int orunit(int* unit, char* name, size_t name_len);

// ---- The long-field information table ------------------------------------------------------------
int orreif(const char* accmet, char* amdata, int* lgamd, const int* nbcol, const char* colnam, const int* lgcol,
           const int* lgmax, int* lgval, char* colval, qdb::Dbca* dbca, size_t accmet_len, size_t amdata_len,
           size_t colnam_len, size_t colval_len);
// lgval comes before lgmax here, but after it in orreif. Both are integer pointers, so swapping
// them compiles without complaint.
int orcrif(const char* accmet, const char* amdata, const int* lgamd, const int* nbcol, const char* colnam,
           const int* lgcol, const int* lgval, const int* lgmax, const char* colval, qdb::Dbca* dbca,
           size_t accmet_len, size_t amdata_len, size_t colnam_len, size_t colval_len);
// Same order as orcrif, not that of orreif.
int orwrif(const char* accmet, const char* amdata, const int* lgamd, const int* nbcol, const char* colnam,
           const int* lgcol, const int* lgval, const int* lgmax, const char* colval, qdb::Dbca* dbca,
           size_t accmet_len, size_t amdata_len, size_t colnam_len, size_t colval_len);
int orredl(const char* path, const char* unused, char* server, int* len, size_t path_len, size_t unused_len,
           size_t server_len);
int ordeif(const char* accmet, const char* dma, const int* lgdma, qdb::Dbca* dbca, size_t accmet_len,
           size_t dma_len);
int orrmlf(const char* accmet, const char* adatac, const int* ldatac, qdb::Dbca* dbca, size_t accmet_len,
           size_t adatac_len);

// ---- Long fields kept as table rows ---------------------------------------------------------------
int dbtrad(const char* kind, const char* qtable, const char* coidx, const char* compidx, char* stmt, int* ier,
           size_t kind_len, size_t qtable_len, size_t coidx_len, size_t compidx_len, size_t stmt_len);

// ---- Cache directory maintenance ----------------------------------------------------------------
int orpcfr(const int* flush, const int* free, const char* dir, const int* ldir, const void* unused,
           int* ier, size_t dir_len);
// The length is given twice, by pointer in lname and as the declared size name_len; the same holds
// for orchmd and orvafi.
int orgtfi(const char* name, const int* lname, int* ier, size_t name_len);
int orchmd(const char* name, const int* lname, int* ier, size_t name_len);
int orvafi(const char* name, const int* lname, int* ier, size_t name_len);
int ornbfi(const char* dir, const int* ldir, int* nbfic, int* ier, size_t dir_len);
// nbdel is an input, whereas ornbfi hands its nbfic back to the caller.
int ordefi(const char* dir, const int* ldir, const int* nbdel, int* ier, size_t dir_len);

}  // extern "C"
