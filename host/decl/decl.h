#pragma once
// Host declaration service (HM040): declarations by root and key, read from text files.
//
// Format (one file per root or one for several; later files override earlier ones):
//
//   # comment
//   [QLMNLS]                                   root of the declarations that follow
//   QLMNLS.DBCA_ERROR_NO   STRING  "FEHLER"    key, type, one or more values
//   VLKQLM.SIZECACHE       INTEGER 100
//
// Types STRING, INTEGER, REAL, LOGICAL (.TRUE./.FALSE.). A string value is written in double
// quotes (a doubled quote inside stands for one) or as one word. The files are named by the setting
// VELKA_DECL (paths separated by ':') and read on the first query. Without the setting the file
// shipped with the host (decl/vlkdxf/vlkdxf.decl: the exchange's declarations) is read, and the
// setting VLKDXF_DATA, when unset, is set to its folder, where its tables and start drawing are.
// VLKDXF_LOG, the folder of the exchange's run logs, is set to the current folder when unset.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Typed query of one key of a root. kind 97 text, 96 integer, 92 logical. The value is written
// into value (text: blank padded to its declared size; integer: 32-bit; logical: 32-bit 0/1) and
// len receives the text's length (1 for numbers). rc 0 when the key is declared under the root,
// 1 when it is not, 2 for a value that does not convert to the kind.
int dclquv(const char* root, const char* key, const int* keylen, const int* kind, void* value,
           int* len, int* rc, std::size_t root_len, std::size_t key_len, std::size_t value_len);

}  // extern "C"

namespace host::decl {

struct Declaration {
    std::string root;
    std::string key;
    std::string type;
    std::vector<std::string> values;
    std::size_t order = 0;  // position in the files; a later declaration of a key keeps it
};

// The values of a line: words or double-quoted texts ("" inside stands for one quote), up to a
// '#' outside quotes. False for an unterminated quote.
bool parse_values(std::string_view s, std::vector<std::string>& out);
// Adds the declarations of a text in the format above (later ones override). Gives false, with a
// message naming the line, when the text has a line that is not a declaration.
bool load_text(std::string_view text, std::string* error = nullptr);
// Reads the files of VELKA_DECL now (it is done on the first query otherwise).
bool load_files(std::string* error = nullptr);
// Forgets every declaration and every pool loaded; the files are read again on the next query.
void reset();
// Whether dcload loaded the pool of a root since the last reset, and its mark.
bool pool_loaded(std::string_view root);
void mark_pool_loaded(std::string_view root);
// The declaration of a key under a root (names compared exactly, trailing blanks ignored).
std::optional<Declaration> find(std::string_view root, std::string_view key);
// Whether a root has a section in the files read (an empty section counts).
bool has_root(std::string_view root);
// The reason the files could not all be read, "" when they could.
std::string load_error();
// The declarations of a root whose key matches a pattern, in file order: a pattern ending in
// ".*" matches every key that begins with what comes before the "*"; any other pattern matches
// its key only. Keys compared exactly, trailing blanks ignored.
std::vector<Declaration> match(std::string_view root, std::string_view pattern);
// The file read when VELKA_DECL is not set.
std::string default_file();

}  // namespace host::decl
