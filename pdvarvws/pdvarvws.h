#pragma once
// PDVARVWS, database variables and view names: its entry routines in the host calling convention.
// Pool kinds: 2 the pool that is "GLOBAL" at the call, 0 the pool "%%VELKA", -1 "%" and the name
// of the "GLOBAL" pool. Names and values are length-prefixed unless said otherwise.
#include <cstddef>

extern "C" {

int dmparw(const int* kind, const char* name, const char* value, int* ier, std::size_t name_len,
           std::size_t value_len);
int dmparr(const int* kind, const char* name, char* value, int* ier, std::size_t name_len, std::size_t value_len);
int dmparr2(const int* kind, const char* name, char* value, int* length, int* ier, std::size_t name_len,
            std::size_t value_len);
int dmparf(const int* kind, char* name, int* name_length, char* value, int* value_length, int* ier,
           std::size_t name_len, std::size_t value_len);
int dmparb(const int* kind, int* ier);
int dmpard(const int* kind, const char* name, int* ier, std::size_t name_len);
int dmpdpo(const char* name, int* ier, std::size_t name_len);
int dmparc(const int* kind, char* pool, char* global, int* ier, std::size_t pool_len, std::size_t global_len);

}  // extern "C"
