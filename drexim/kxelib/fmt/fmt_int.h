#pragma once
// Formatting directive internals.
#include "kxelib/fmt/fmt.h"

extern const char* const fmt___Text[];
extern const KXX_MESSAGE fmt___Message[];

// The wildcard type or form, printed as "*".
inline constexpr int kFmtWildcard = 16001;

// Appends ELAPSEDTIME for a number of seconds.
void fmt__AppendElapsed(MPM_CONVERSION* conv, long seconds);
// The calendar time's fixed-width text ("Wed Apr  4 18:42:38 2001\n").
void fmt__TimeText(char (&text)[32]);
void fmt__AppendTF(MPM_CONVERSION* conv, std::uint32_t tf, const char* const* dictionary);
