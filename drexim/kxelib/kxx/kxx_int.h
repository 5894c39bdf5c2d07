#pragma once
// Library frame internals: the KXX catalogue arrays.
#include "kxelib/kxx/kxx.h"

extern const char* const kxx___Text[];
extern const KXX_MESSAGE kxx___Message[];

// Tokens of a file examined by kxx_GetFileType, read 160 bytes at a time.
inline constexpr int kKxxChunk = 160;
inline constexpr int kKxxToken = 120;  // a token holds at most 119 characters
struct KXX_TOKENIZER {
    int position;
    int end;
    char chunk[kKxxChunk];
    char pushed;  // 0 for none
    int fd;
    const char* name;
    KXX_CODE error;  // a read error met, posted
};
// The next token into `token` (at least kKxxToken characters): true, or false at the end of the
// data (a token cut off by the end of the file is not returned).
bool kxx__GetToken(KXX_TOKENIZER* t, char* token);
