// The refusal of a command's proposal.
#include "host/model/command_refusal.h"

#include "host/journal/journal.h"

extern "C" int refus() { return host::journal::enter("REFUS") ? 1 : 0; }
