#pragma once
// The report engine, the project logon and libraries, and the model selection services that the
// batch property reporter calls (host calling convention: arguments by reference, character
// lengths last, a result of 1 on failure with ier set).
//
// Projects: the setting VELKA_PROJECTS lists NAME=folder entries separated by ':'; a blank
// project name is the project named by VELKA_PROJECT. A project folder holds
//   logons     one line per user: GROUP USER HASH, HASH the password's Argon2id hash in its
//              standard text form (its salt and limits within); passwords are never stored. The
//              command "vlkhost logon-add FOLDER GROUP USER" writes an entry (mode 0600, one
//              writer at a time). An entry of another cost than logon-add's is damaged. The
//              logon refuses a folder or a logons file that group or others may write, or that
//              belongs to another user than root, a logons file that is a link, and a folder
//              under one that group or others may write without its sticky bit.
//   libraries  one line per library: KIND NAME FOLDER (a relative folder from the project's).
// '#' starts a comment line in both.
//
// Reporter definitions: the reporter library holds NAME.rpt (NAME the reporter name as given,
// blanks taken off), a text of one statement a line:
//   text      "comment of the definition"       at most 70 characters
//   page      WIDTH LENGTH                      characters and lines
//   separator N                                 the separator type
//   language  N                                 0 to 3, the language of the report date
//   property  NAME LEVEL BREAK [COLUMN]         one per property, in report order
// NAME is /ID/ or an element property: TYPE, FORM, COLOUR, LINETYPE, LAYER, THICKNESS, WORKSPACE,
// OWNER, WORDS (its data words) or PROJECT (its model's record in the project structure, 0 for a
// model outside one); LEVEL 1 to 9 (9 orders the groups of the level before it; 0 marks the
// property as not used); BREAK the break code (1 to 4 starts a group when the value changes, 5
// and above do not); COLUMN the column type (1 by default; 3 and 4 are not printed as columns).
// Sorting is by the levels in increasing order, then by element.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/report/context.h"

extern "C" {

// ---- HM065 / HM150 / HM124: logon and libraries ----------------------------------------------------
// Logs on to a project: true, with the host error posted and set in ier, for an unknown project or
// a group, user and password that the project does not admit (one error for all three).
int glogon(const char* project, const char* group, const char* user, const char* blank,
           const char* password, int* ier, std::size_t project_len, std::size_t group_len,
           std::size_t user_len, std::size_t blank_len, std::size_t password_len);
// A library of the logged-on project: 0 found (its folder into dsn), 2 not in the project, 1 no
// project logged on.
int ddlib(const char* kind, const char* name, char* dsn, char* work, std::size_t kind_len,
          std::size_t name_len, std::size_t dsn_len, std::size_t work_len);
// Allocates a library under its name (host/model's libraries); ier non-zero when its folder is none.
int alodyn(const char* name, const char* dsn, const char* kind, char* work8, int* ier, char* work6,
           std::size_t name_len, std::size_t dsn_len, std::size_t kind_len, std::size_t work8_len,
           std::size_t work6_len);
// (The access check and close of an allocated library, accesx and filclo, are the host
// library services of host/capture/library.h.)
// Allocates a text library for writing (disposition "SHR").
int ficall(const char* name, const char* dsn, const char* disposition, int* ier, int* work1, int* work2,
           std::size_t name_len, std::size_t dsn_len, std::size_t disposition_len);

// ---- HM278 / HM280 / HM331 / HM336-338 / HM416-421: the report engine --------------------------------
int gx2dcl(int* mode, int* ier);
int rptco3(int* ier);
// Fills a 2616-byte context template.
int rptco2(unsigned char* templ, int* ier);
// ier 501 when storage fails; otherwise a 36-character text says what failed.
int rptini(int* ier, char* text, std::size_t text_len);
int egkmod(const char* program, const char* program2, const char* variable, const int* rows,
           const int* cols, const int* index, const int* type, int* ier, std::size_t program_len,
           std::size_t program2_len, std::size_t variable_len);
// Loads the definition named in the context (reporter library at 316, reporter name at 324) and
// fills the context: properties, break codes, page layout, text. Errors 511 (no definition of that
// name), 514 (a statement the definition cannot hold, reported with its line).
int rptcha(unsigned char* context, const unsigned char* byte, int* ier);
int gx2rrp(const char* library, const char* report, int* ier, std::size_t library_len,
           std::size_t report_len);
int gx2dae(const char* data, const int* words, const int* refs, const int* ints, int* ier,
           std::size_t data_len);
int gx2xex(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len);
int gx2srt(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len);
int gx2xor(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len);
int gx2grp(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len);
int gx2hab(const char* report, const char* data, int* ier, std::size_t report_len, std::size_t data_len);
// Lays out the report as lines (1000 characters) into a new line list and one 4-byte value a line
// (0 an element line, 1 a heading, 2 a group line) into a new value list.
int gx2out(const char* report, const char* data, const int* count, const char* key, const int* value,
           char* field, int* lines, int* values, int* ier, std::size_t report_len, std::size_t data_len,
           std::size_t key_len, std::size_t field_len);
int gx2mrn(const char* report, int* properties, int* ier, std::size_t report_len);
int gx2mrv(const char* report, int* entries, int* ier, std::size_t report_len);
// Deletes structure 1 (the report program) or 2 (the extracted data) of a name.
int gx2ddl(const int* number, const char* name, int* ier, std::size_t name_len);
// Writes the reporter's error message on standard output.
int rpterr(const int* ier, const char* routine, const char* standalone, const int* kind, const int* code,
           const char* text, const int* text_len, std::size_t routine_len, std::size_t text_len_);
// The severity of an error: 4 for those after which what was written stands (280, 281, 302),
// 8 for the others.
int rptier(const int* ier, int* severity);

// ---- HM108 / HM260 / HM335 / HM333 / HM142 / HM332 / HM009 / HM114: models and selection ---------
// The stored sizes of a model of an allocated library: its element count and data words.
int gimsiz(const char* library, const char* name, int* size1, int* size2, int* ier,
           std::size_t library_len, std::size_t name_len);
// Reads a session of an allocated session library into model slot 1: a session is kept as the
// model file of its name.
int gizrea(const int* options, const char* library, const char* name, int* ier, std::size_t library_len,
           std::size_t name_len);
// Starts the multi-selection of the current model on a text of words joined by "+": "*ALL" every
// element below the host's own records, "*PT" points, "*LN" lines, "*CI" circles, "*CU" curves,
// "*LS" line strings, "*TX" annotations. Result code 0 started; 1008 for a word of the object
// layer ("*APRT", "*ASTG"), which these models do not hold; 1007 a text refused (the call then
// fails with ier 1007).
int giumsl(const char* text, const int* len, const int* zero, const int* one, int* result, int* ier,
           std::size_t text_len);
// The next selected element into the current-element word of `comint` (word 1); true when there
// is none.
int repgt1(int* ier);
// Finds occurrence `occurrence` of a word in a text: the texts before and after it, and found.
int gumkst(const char* text, const int* len, const char* word, const int* word_len, const int* occurrence,
           char* before, int* before_len, char* after, int* after_len, int* found, int* ier,
           std::size_t text_len, std::size_t word_len_, std::size_t before_size, std::size_t after_size);
// Whether the current model belongs to a project structure: its ges word kProject names a live
// element, the project entity.
int stproj();
// The project record of a model's project entity (record as giurec gives it): the first word of
// its block, 0 for none.
int prjrec(const int* model, const int* record, int* project, int* ier);
// A table for the project attributes of a model (one entry of kProjectAttribute bytes).
int atcint(int* table, int* ier);
// Creates the project attributes of a model from its project record (code as giucnz gives it)
// into the table, and hands them to the engine: the property PROJECT of its elements.
int atccre(const int* model, const int* code, const int* project, const int* table, int* ier);
// The object of an element, as the object layer links them; 0 for none.
int gj0isf(const int* model, const int* elem, int* work, int* object, int* ier);
// Prepares the object layer for a program; nothing to prepare without objects.
int gj0pgm(int* ier);

// ---- HM150: data-definition names -----------------------------------------------------------------
// The library of the logged-on project that a data-definition name (8) stands for: the project's
// library of that name; its kind (6) and data-set name (44) out. 0 found, 2 none of the name, 1
// not logged on.
int ddnlis(const char* name, char* kind, char* dsn, std::size_t name_len, std::size_t kind_len, std::size_t dsn_len);
// Frees the look-up of a data-definition name; status 0.
int ddnfer(const char* name, int* status, std::size_t name_len);

// ---- HM228: the user-data output ------------------------------------------------------------------
// Begins the output into the library allocated under the name (8).
int rptlae(const char* name, int* ier, std::size_t name_len);
// Its header: the two library look-ups (44 each), the reporter (16) and the box header (38).
int rptlah(const char* name, const char* lookups, const char* reporter, const char* header,
           const unsigned char* context, int* ier, std::size_t name_len, std::size_t lookups_len,
           std::size_t reporter_len, std::size_t header_len);
// Its columns (count entries of kColumnEntry), then the values of the elements the report
// processed, one line each in the report's order; each line's number is pushed onto the pile.
int rptlat(const char* name, const char* entries, const int* count, const int* pile, int* ier, std::size_t name_len);
// Ends it: the file REPORTER.dat of the library takes its place once complete.
int rptlad(const char* name, int* ier, std::size_t name_len);
}  // extern "C"

namespace host::report {

// Error numbers of the host services above (texts in errors/messages.cpp).
inline constexpr int kNoProject = 9870;      // T1 the project
inline constexpr int kLogonRefused = 9871;   // T1 the user, T2 the project
inline constexpr int kNotAllocated = 9872;   // T1 the library
inline constexpr int kUnreadableFile = 9873; // T1 the file, T2 why
inline constexpr int kLogonsRefused = 9874;  // T1 the logons file, T2 why
inline constexpr int kFolderRefused = 9875;  // T1 the project folder, T2 why
inline constexpr int kOldLogons = 9876;      // T1 the logons file, T2 the project folder
inline constexpr int kUserDataOutOfOrder = 9877;  // a user-data step before the one it follows
inline constexpr int kUnwritableFile = 9878;  // T1 the file, T2 why

// A column entry of the user-data output: a 16-character name, an origin letter and a value-type
// letter.
inline constexpr std::size_t kColumnEntry = 18;
// A project attribute: a 16-character name and its 8-byte value.
inline constexpr std::size_t kProjectAttribute = 24;

// The cost of a password hash: passes over memory, and bytes of memory.
struct HashLimits {
    unsigned long long ops;
    std::size_t mem;
};
// What a logon should cost when it is made: what an interactive logon affords.
HashLimits interactive_limits();
// The cost of every logons entry (the interactive limits): what the logon takes, and what stands
// in for an unknown user. Tests lower it so as to log on quickly.
HashLimits logon_cost();
void set_logon_cost(const HashLimits& cost);
// Writes the logons entry of a user into a project folder, in place of the user's earlier one;
// false, saying why, for names or a password the logon could not take (or the reporter could
// not send), or a folder or logons file it would refuse.
bool add_logon(const std::string& folder, std::string_view group, std::string_view user,
               std::string_view password, const HashLimits& limits, std::string& why);

// The reporter's own error numbers used by the engine.
inline constexpr int kNoDefinition = 511;
inline constexpr int kBadDefinition = 514;
inline constexpr int kNoStorage = 501;
inline constexpr int kSelectionRefused = 1007;
inline constexpr int kObjectWord = 1008;

// The reporter's text of one of its error numbers, "" when it has none.
std::string_view reporter_text(int code);

// The folder of an allocated library (by its 8-character name), "" when none.
std::string allocated_folder(std::string_view name);

// The text-library file service (HM183) over the members of an allocated text library: each
// member is a file of the library's folder. A member written is replaced only when it is closed
// complete.
struct TextFile {
    char status[8];  // the last message code of the service ("FBRD37": a record refused)
    char member[8];
    int mode = 0;
    int flag = 0;
    int lrecl = 0;
    // The service's own: the member being written.
    std::string path, temp;
    int fd = -1;
    std::string pending;     // records not yet handed to the system
    std::vector<std::string> members;  // the library's members when fsuann began the list
    std::size_t listed = 0;            // members listed so far by fsuann
};
// The next member of a library (after those listed before with the same file); true at the end.
// The library is read once, when the list begins: a list is what the library held then.
int fsuann(TextFile* file, int* ier, const char* library, char* member, std::size_t library_len,
           std::size_t member_len);
// Opens a member; mode 2 creates it (written into a new file that replaces it at fsferm).
int fsouvr(TextFile* file, int* ier, const char* library, const char* member, const int* mode,
           const int* lrecl, const int* flag, std::size_t library_len, std::size_t member_len);
// Erases a member opened with mode 2.
int fseffa(TextFile* file, int* ier, const char* library, std::size_t library_len);
int fslrecl(TextFile* file, int* ier, const char* library, const int* lrecl, std::size_t library_len);
// Writes a record of the record length; status "FBRD37" when it cannot be written.
int fsecri(TextFile* file, int* ier, const char* library, const char* record, std::size_t library_len,
           std::size_t record_len);
// Closes a member: a member written in full takes the place of the old one.
int fsferm(TextFile* file, int* ier);
// Drops what an unclosed member wrote, leaving the old one.
void fsabandon(TextFile* file) noexcept;

// The initial values of a context template.
void fill_context_template(unsigned char* templ) noexcept;

// Forgets the logon, the allocations, the engine's structures and the selection (tests, and the
// start of a run).
void reset();

}  // namespace host::report
