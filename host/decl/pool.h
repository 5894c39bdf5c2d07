#pragma once
// Declaration pools: loading a root's declarations and querying them by key or pattern, as the
// exchange's entries and translator do. Values come as text whatever their type (an INTEGER or
// REAL as written in the file); a value length of 0 means the declaration has no value.
#include <cstddef>

namespace host::decl {
inline constexpr int kNoRoot = 9720;     // T1 the root: no declarations of it were read
inline constexpr int kFileError = 9721;  // T1 the file and what is wrong with it
}  // namespace host::decl

extern "C" {

// Loads the declarations of a root (27). Fails with kFileError when a declaration file cannot be
// read, kNoRoot when no file has a section for the root (an empty section counts as loaded). The
// mode and the value are not used.
int g7alod(const int* mode, const char* root, int* value, int* ier, std::size_t root_len);

// Whether the pool of a root (27) has been loaded by dcload in this process: loaded 1 or 0.
int dclple(const char* root, int* loaded, int* ier, std::size_t root_len);
// Loads the pool of a root (27) as g7alod does and marks it loaded.
int dcload(const char* root, int* ier, std::size_t root_len);

// The declarations of a root whose key matches key (64; "ROOT.SECTION.*" matches the keys that
// begin with "ROOT.SECTION.") and whose type is type (64: STRING, INTEGER, REAL or LOGICAL), in
// file order, at most maxcount. count receives how many; for each, its key (an element of keys,
// keys_len characters) and key length, its first value cut to maxlen characters (an element of
// values, values_len characters) and that value's length. A key that is not declared gives count
// 0, not a failure; an unknown root fails with kNoRoot.
int g7aqry(const char* root, const char* key, const char* type, const int* one, const int* maxlen,
           const int* maxcount, int* count, char* keys, int* keylens, char* values, int* vallens,
           int* ier, std::size_t root_len, std::size_t key_len, std::size_t type_len,
           std::size_t keys_len, std::size_t values_len);

// The value of one key (its first keylen characters) of a root, as text, as the exchange and the
// long-field cache ask for it: root (27), key, key length, kind (97), count (1), a work word, the
// key and its length again, then the value's length and the value (up to 1024, blank padded, cut
// to the field), rc. rc 0 when the key is declared (length 0 when it has no value), 1 when it is
// not (value blank, length 0). The kind, the count and the work word are passed through unused;
// the second key must name the same key as the first (rc 2 and nothing read when it does not).
int dclxqr(const char* root, const char* key, const int* keylen, const int* kind, const int* count,
           int* work, const char* key2, const int* keylen2, int* vallen, char* value, int* rc,
           std::size_t root_len, std::size_t key_len, std::size_t key2_len, std::size_t value_len);

// The values of the declarations of a root (27) whose key matches the first keylen characters
// of key (as for g7aqry, "ROOT.SECTION.*" matches the keys that begin with "ROOT.SECTION."), in
// file order, each value of a declaration a result of its own, at most maxcount: its key (an
// element of keys, keys_len characters, blank padded) and key length, the value (an element of
// values, values_len characters, blank padded, cut to the field) and its length. kind is 97 (text).
// rc 0 with count (0 when nothing matches), 2 for another kind.
int dclqry(const char* root, const char* key, const int* keylen, const int* kind, const int* maxcount, int* count,
           char* keys, int* keylens, int* vallens, char* values, int* rc, std::size_t root_len, std::size_t key_len,
           std::size_t keys_len, std::size_t values_len);

}  // extern "C"
