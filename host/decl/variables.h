#pragma once
// Runtime declaration variables of the host declaration service (HM040): values that a program
// sets while it runs, kept by root and key for the process, beside the declarations read from
// files; and the look-up of a variable of the process environment written "$NAME".
#include <cstddef>

extern "C" {

// A variable holds a stack of values; reads see the top one.
// Writes (or replaces) the top value of root.key with len bytes of value. err 0, 1 for a negative len.
int dclvwr(const char* root, const char* key, const void* value, const int* len, int* err, std::size_t root_len,
           std::size_t key_len);
// Pushes a value on root.key. err 0, 1 for a negative len.
int dclvpu(const char* root, const char* key, const void* value, const int* len, int* err, std::size_t root_len,
           std::size_t key_len);
// Reads the top value of the variable root.key into value (at most cap bytes; the rest of value is left as it was);
// len receives the bytes given. err 0, 1 when the variable does not exist.
int dclvre(const char* root, const char* key, void* value, const int* cap, int* len, int* err,
           std::size_t root_len, std::size_t key_len);
// Pops the top value of root.key (the variable goes with its last). err 0, 1 when it did not exist.
int dclvde(const char* root, const char* key, int* err, std::size_t root_len, std::size_t key_len);
// The value of "$NAME" (NAME of the process environment) into value, blank-padded to its size;
// len receives the value's length (0 when the variable is not set), at most the size of value.
int dclvar(const char* name, char* value, int* len, std::size_t name_len, std::size_t value_len);

}  // extern "C"
