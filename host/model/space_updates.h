#pragma once
// The host's update of a space detail from its origin: a detail library, or the database. An
// entry of a library is the model file named after the detail, which holds the space detail of
// that name; its date is that detail's own origin date (the first 16 characters of its library
// block), else the file's time. The database's entry of a detail is the stored object that the
// model's detail of that name is described by (its descriptor of key "1" and the name), read
// through the model storage module (bound by name): its row's last modification is the date
// (its figures), its stored words the version.
//
// The work stacks are host lists: S1 of 48-byte records (the details to bring up to date: name
// 16, found date 16, library 16), S3 and S4 of 108-byte records (S3: what was found, S4: the
// errors; both with two integers at bytes 0 to 7, the detail's name at 12, the
// found date at 28, and the library at 64), S5 of 68-byte records (the details the update
// fetches, name 16 then library 44), S2 of 24-byte records (the chosen list entry).
// Routines answer 0 to go on, 1 or 2 as the update's dialogue reads them; each enters the call
// journal, and an injected code 2 gives the answer 2, any other the answer 1.
#include <cstddef>

namespace host::model {
// The answer of the environment query (3: libraries are reached through DD names); 0 at start.
void set_environment_code(int code) noexcept;
}  // namespace host::model

extern "C" {

// The reader of a library entry: whether the library (44) holds the detail (16) and its date
// (16). Fails for a library that cannot be found (kUnknownLibrary) or a file that cannot be read.
using DetailEntryReader = int(const char* library, const char* name, char* date, int* found, int* ier,
                              std::size_t library_len, std::size_t name_len, std::size_t date_len);
int lbfrea(const char* library, const char* name, char* date, int* found, int* ier, std::size_t library_len,
           std::size_t name_len, std::size_t date_len);
// DITTO's detail from a library: the keyed detail name and library, looked up through the HM223
// reader of the name given (a DetailEntryReader), the detail (out) the model's own of that name or
// one read in from the library. 1 with ier 0 when a menu pick or exit ended the dialogue;
// kNotInLibrary when the reader finds no such detail.
int lbrea1(const void* routine, const char* reader, int* detail, int* ier, std::size_t reader_len);

// The detail looked up in its origin: 0 found (its record pushed onto s3 and its date given);
// 1 with code -1 when the library cannot be found, another code when it cannot be read; 2 with
// status 1 when s3 cannot take the record, status 2 when the library has no such detail.
int lbfand(DetailEntryReader* reader, const int* s3, const char* library, const char* name, char* found_date,
           int* code, int* status, const int* library_len, const int* one, std::size_t library_len2,
           std::size_t name_len, std::size_t date_len);
// The stored date against the found one: result 1 the same, 2 the model's is later, 0 the origin
// holds a later version (a blank stored date is older than any).
int dtudat(const char* stored, const char* found, int* result, int* code, const int* a, const int* b,
           std::size_t stored_len, std::size_t found_len);
// The chosen detail's record (last of s3) onto s1.
int dtumod(const int* s1, const int* s3, int* code);
// Checks of the version found (s3's last record): kind (out) of the errors pushed onto s4.
int dtuflg(const int* s1, const int* s3, const int* s4, int* kind);
int dtuint(const int* s2);
// The chosen list entry (20 bytes) onto s2.
int dtutet(const int* s2, const void* entry);
// The work list s5: the detail fetched (name 16, library 44) first when s5 is empty, then every
// detail its version places that s5 does not hold yet; nested is the position from which the
// details placed begin, 0 when s5 holds no other.
int dtulib(const int* s3, const int* s5, const char* name, const char* library, int* nested, std::size_t name_len,
           std::size_t library_len);
int dtuinc(const int* s1, const int* s4, int* kind);
int dtupla(const int* s1, const int* s5, int* code);
// What the update would change, shown; its confirmation (result 1 confirmed, 0 refused; answer 2
// when a menu was picked instead).
int dtures(const int* s3, const int* s1);
int dtucon(const int* s3, int* result);
// The new versions of the details of s5 merged into the current model, the details placed first:
// each keeps its element, its dittos and its origin, takes what its version holds in place of
// what it held and the found date. 1 with code -1993 when a version places a detail the model
// does not have (an error record naming it onto s4, shown as kind 5), another code when an entry cannot
// be read; the model is then as it was. 3 when a detail of s5 is no longer in the model.
int detmrg(DetailEntryReader* reader, const int* s4, const int* s5, const int* s3, const int* s1, const char* ddname,
           const char* library, const int* merge, const int* keep, int* code, const int* ddname_len,
           const int* library_len, std::size_t ddname_len2, std::size_t library_len2);
// The errors of s4 shown as errors of a kind: 0, or 1 (none to show) and 2 as the update reads them.
int dtuerr(const int* s4, const int* kind, int* code);

// The space detail of a name (16): 1 when there is none.
int recdet(const char* name, int* detail, int* ier, std::size_t name_len);
// The environment query.
int envcod(int* code);
// Storage compaction (the stand-in keeps its element numbers), the restore point's preparation,
// the library display and a prompt shown without waiting.
int taspln();
int tasadr();
int tasind();
int tasdat();
int procot();
int lbsvis(const int* mode);
int oper1();

}  // extern "C"
