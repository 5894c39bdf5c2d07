#pragma once
// The data-management dictionary of the host: the dictionary of environments (HM025), its
// queries (HM162) and the project look-up (HM190).
//
// The dictionary keeps a current entry, a 27-character qualified name "owner.table" (or "owner."),
// whose owner is the current environment; the entries made current are registered, in order. A
// declaration (dmccev mode 1) keeps the entry it replaces, and dmcrev mode 1 puts that entry back
// (with none kept it changes nothing). Logical names (such as "VELKA") stand for environments;
// an unknown name stands for itself. Projects answer a value per key (dmbrst); look-up keys
// (such as "PRJ") answer three names (dmkrpj). Tests set these through host::dmdict.
//
// Every routine passes through the call journal (routine name in upper case), so that a test can
// make any of them fail; a failing routine that reports into a DBCA puts its code there.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

extern "C" {

// ---- HM025 dictionary of environments
// Makes the qualified name current: mode 0 replaces the current entry, mode 1 declares it over the
// current one. The owner part (before the first ".", or the whole name) must be 1 to 8 characters.
// Prepares the dictionary for a space-request step; passes through the journal only.
int dmbini(int* ier);
int dmccev(const int* mode, const char* name, int* ier, std::size_t name_len);
// Mode 1 (or -1): ends the last declaration, the entry it replaced is current again.
int dmcrev(const int* mode, int* ier);
// The current entry (27 characters), blank when there is none.
int dmcqev(char* name, int* ier, std::size_t name_len);
// The current project of the dictionary (blank when there is none).
int dmcqpr(char* project, int* ier, std::size_t project_len);
// The current environment (8 characters), blank when there is none.
int dmcqow(char* owner, int* ier, std::size_t owner_len);
// The current entry as its environment (8) and table (18), each blank when the entry has none.
int dmgenv(char* environment, char* table, int* ier, std::size_t environment_len, std::size_t table_len);
// The qualified name of an environment's master table (27): "environment." and its table,
// PART_LIST unless a test set another.
int dmbqms(const char* env, char* name, int* ier, std::size_t env_len, std::size_t name_len);
// The project list of a declaration value split at blanks and commas: at most max names of 27
// characters into names, count their number. A longer name or more than max names fail.
int dmrcpj2(const char* value, const int* max, char* names, int* count, void* dbca, int* ier, std::size_t value_len,
            std::size_t names_len);
// The values of the project for each of n keys (80 characters each), 16 characters each; a key
// the project has no value for gives blanks.
int dmbrst(const char* project, const int* n, const char* keys, char* values, void* dbca, int* ier,
           std::size_t project_len, std::size_t keys_len, std::size_t values_len);

// The lists of the dictionary: count receives the number of entries, of which the first capacity
// are written. Projects (80 characters each; selection blank: all), the environments of a project
// (27 each), the databases (18 each, with an 8-character second field each).
int dmqprl(const int* capacity, const char* selection, int* count, char* names, int* ier, std::size_t selection_len,
           std::size_t names_len);
int dmqpev(const int* capacity, const char* project, int* count, char* names, int* ier, std::size_t project_len,
           std::size_t names_len);
int dmqldb(const int* capacity, int* count, char* names, char* seconds, int* ier, std::size_t names_len,
           std::size_t seconds_len);

// ---- HM162 dictionary queries
// The environment of a logical name, in the same 8-character field, with its length.
int dmqdi1(char* name, int* length, int* ier, std::size_t name_len);
// Told of the mail table (27 characters) before a message is posted to it; asks nothing.
int dmqmai(const char* qualified, std::size_t qualified_len);
// Names of the query panels: the dictionary's environment (that of "VELKA"), the current
// environment and the current project; 8 characters each.
int dmqdic(char* name, std::size_t name_len);
int dmqcma(char* name, std::size_t name_len);
int dmqcpr(char* name, std::size_t name_len);
// The owner of the profile tables: the dictionary's environment (that of "VELKA"), 8 characters,
// with its length. It has no error word: the journal records it and nothing makes it fail.
int dmqprf(char* owner, int* length, std::size_t owner_len);

// The environment (8) that the owner of a qualified table name (27) stands for.
int dmqdi2(const char* qualified, char* environment, int* ier, std::size_t qualified_len,
           std::size_t environment_len);

// ---- HM190 project look-up
// The object a look-up key designates, in a new host dynamic table of 8-byte words addressed from
// `ensor`: its handle (freed with detes) and the position of its first word; the object's
// identifier is the second word. 16103 when the key designates none.
int dmklpj(const char* key, int* handle, int* position, int* ier, std::size_t key_len);
// The three names of a look-up key; 16103 when the key has no answer.
int dmkrpj(const char* key, char* first, char* second, char* third, int* ier, std::size_t key_len,
           std::size_t first_len, std::size_t second_len, std::size_t third_len);
// ---- HM190 model links
// The library after previous (the first for a blank one) into next, blank when there is none;
// flag is set to 0 when another library follows and left as given after the last. 44 characters.
int dmjlnk(const char* previous, char* next, int* flag, std::size_t previous_len, std::size_t next_len);

}  // extern "C"

namespace host::dmdict {

inline constexpr int kBadName = 9740;      // text 1: the name
inline constexpr int kBadMode = 9741;      // integer 1: the mode
inline constexpr int kTooManyNames = 9742; // integer 1: the room
inline constexpr int kNoProject = 16103;

// Back to the state at start: no current entry, nothing registered, no names, projects or keys.
void reset();
void set_environment(std::string_view logical, std::string_view environment);
void set_project(std::string_view project);  // the current project of the query panels
void set_project_value(std::string_view project, std::string_view key, std::string_view value);
void set_projects(std::vector<std::string> projects);
void set_environments(std::string_view project, std::vector<std::string> environments);
void set_databases(std::vector<std::pair<std::string, std::string>> databases);
void set_master_table(std::string_view environment, std::string_view table);
void set_lookup(std::string_view key, std::string_view first, std::string_view second, std::string_view third);
// The object identifier (8 bytes) that dmklpj gives for a key.
void set_object(std::string_view key, std::string_view id);
// The libraries the model-link service knows, in its order (none at start; reset clears them).
void set_libraries(std::vector<std::string> libraries);

// The current entry (trailing blanks dropped), the names registered in order, the depth of the
// declarations in force.
std::string current();
std::vector<std::string> registered();
int declarations();

}  // namespace host::dmdict
