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

extern const char* const zfmt___Text[];
extern const KXX_MESSAGE zfmt___Message[];

// Registers directives by name in the message manager's table.
struct FMT_DIRECTIVE_ENTRY {
    const char* name;
    MPM_DIRECTIVE directive;
};
void fmt__Register(const FMT_DIRECTIVE_ENTRY* entries, int count);

// The entity counts of the current model, with the texts of one catalogue.
struct FMT_MODEL_LIST_TEXTS {
    KXX_CODE nomodel;
    KXX_CODE header;
    KXX_CODE count;
    KXX_CODE total;
    bool header_before_first;  // the header only before the first kind that has entities
    bool by_description;       // kinds shown by their description, else by their name
};
void fmt__AppendModelList(MPM_CONVERSION* conv, const FMT_MODEL_LIST_TEXTS& texts);
// The current model when one is in use, else 0.
int fmt__CurrentModel();
