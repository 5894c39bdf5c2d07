#pragma once
// File, memory and paging services that the drawing toolkit binds by name. Thin layers over the C
// library's buffered streams and heap; a paged address is an ordinary heap address.
#include <cstddef>
#include <cstdio>

extern "C" {
// Output files (the toolkit also reads back and repositions within a file it is writing).
std::FILE* odiow_fopen(const char* name, const char* mode);
int odiow_fclose(std::FILE* stream);
int odiow_fputs(const char* text, std::FILE* stream);
std::size_t odiow_fread(void* buf, std::size_t size, std::size_t count, std::FILE* stream);
std::size_t odiow_fwrite(const void* buf, std::size_t size, std::size_t count, std::FILE* stream);
int odiow_fseek(std::FILE* stream, long offset, int origin);
long odiow_ftell(std::FILE* stream);

// Input files, always opened for binary reading.
std::FILE* odior_fopen(const char* name);
int odior_fclose(std::FILE* stream);
int odior_feof(std::FILE* stream);
int odior_fgetc(std::FILE* stream);
char* odior_fgetdxfline(char* buf, int n, std::FILE* stream);
long odior_flength(std::FILE* stream);
std::size_t odior_fread(void* buf, std::size_t size, std::size_t count, std::FILE* stream);
int odior_fseek(std::FILE* stream, long offset, int origin);
long odior_ftell(std::FILE* stream);

// Memory.
void* odmem_malloc(std::size_t size);
void odmem_free(void* block);

// Paging, served from plain memory.
int odvm_init(void);
int odvm_term(void);
void* odvm_malloc(std::size_t size);
int odvm_free(void* addr);
int odvm_readbytes(void* buf, const void* addr, unsigned long count);
int odvm_writebytes(void* addr, const void* buf, unsigned long count);
}

namespace odio {
// Streams get a full buffer of this size.
inline constexpr std::size_t kStreamBuffer = 8192;
}  // namespace odio
