#pragma once
// Stable interface: byte routines, environment, temporary file names and small utilities.
#include <cstdint>

#include "kxelib/kxx/kxx.h"

inline constexpr KXX_CODE UGN_MALLOC_ERR = 0xa0001;
inline constexpr KXX_CODE UGN_ENV_VAR_TOO_LONG = 0xa0002;
inline constexpr KXX_CODE UGN_ENVALIAS_ERR = 0xa0003;
inline constexpr KXX_CODE UGN_OPTS_REPEATED_OPTION = 0xa0004;
inline constexpr KXX_CODE UGN_OPTS_VALUE_MISSING = 0xa0005;
inline constexpr KXX_CODE UGN_OPTS_ILLEGAL_TYPE = 0xa0006;
inline constexpr KXX_CODE UGN_OPTS_UNKNOWN_OPTION = 0xa0007;
inline constexpr KXX_CODE UGN_OPTS_INVALID_TF = 0xa0008;
inline constexpr KXX_CODE UGN_OPTS_INVALID_NAME = 0xa0009;
inline constexpr KXX_CODE UGN_OPTS_INVALID_TYPE = 0xa000a;
inline constexpr KXX_CODE UGN_OPTS_INVALID_GROUP = 0xa000b;
inline constexpr KXX_CODE UGN_OPTS_CONFLICT = 0xa000c;
inline constexpr KXX_CODE UGN_OPTS_REQUIRED_IN_GROUP = 0xa000d;
inline constexpr KXX_CODE UGN_OPTS_REQUIRED_NOT_FOUND = 0xa000e;
inline constexpr KXX_CODE UGN_MAXEXP_ERR = 0xa000f;
inline constexpr KXX_CODE UGN_MINEXP_ERR = 0xa0010;
inline constexpr KXX_CODE UGN_BAD_FLOAT = 0xa0011;

// Byte routines. A negative count moves from the last byte to the first (for a destination
// above an overlapping source).
void ugn_MoveByte(long count, const void* source, void* destination);
void ugn_ZeroByte(long count, void* destination);
long ugn_FillByte(long count, int value, void* destination);
void ugn_SwapInt(long count, std::int32_t* a, std::int32_t* b);
void ugn_SwapDouble(long count, double* a, double* b);
int ugn_DoubleCompare(const void* a, const void* b);

KXX_CODE ugn_Initialize();
KXX_CODE ugn_Terminate();
// A name under "KXELIB_TMP", valid until the next call; the caller must not free it.
const char* ugn_TempFile();
// The value belongs to the environment or the alias table; none when unset.
KXX_CODE ugn_GetEnv(int options, const char* name, const char** value);
int ugn_FileExist(int options, const char* name);
int ugn_GetPID();
void ugn_GetLower(char* text);
void ugn_GetUpper(char* text);

extern const KXX_MODULE ugn;
