#pragma once
// The drawing's table of update records: one record of 96 characters for each draft of the model,
// each followed by one for each of its views. A record holds the element's number as a 4-byte word
// (characters 1 to 4, host order: the code the update list's lines carry), its type "D" or "V"
// (character 5) and, from character 28, the element's name (69 characters, blank-padded).

extern "C" {

// A new host table of the records (a table of kind -96, freed with DETES), the index of its first
// record from the table anchor (as ALTES gives it), and their count; handle 0 and count 0 for a
// model without drafts.
int a10rvd(const int* n, int* handle, int* index, int* count, int* ier);

}  // extern "C"
