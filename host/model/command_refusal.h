#pragma once
// The refusal of what a command showed as a proposal (HM044): here only its journal entry and
// fault injection, so that callers' failure paths can be reached.

extern "C" {
int refus();
}
