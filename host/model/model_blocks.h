#pragma once
// Data blocks of a model as a whole (HM045, HM137, HM132): numbered blocks of words kept with the
// model of a slot, beside its elements (the catalogue record 140 and the links 142 of a model
// read from the database), and the values recorded in its workspace. The directory argument
// names the current model's own directory (0). Each routine enters the host journal under its
// own name; adres1 (routines.h) finds a block.
#include <cstddef>
#include <optional>
#include <vector>

#include "host/model/layout.h"

extern "C" {

// answer 1 when the current model's directory takes blocks (there is a current model); index and
// size 0.
int lecila(const int* directory, int* answer, int* index, int* size);
// Adds block number of words (8 bytes each) from data; kBadValue when it exists already. A
// positive directory is an element of the current model: the words are added at the end of its
// block of kind number.
int ajodat(const int* directory, const int* number, const int* words, const void* data, int* ier);
// Replaces block number; kBadValue when it does not exist. A positive directory is an element
// of the current model, whose block of kind number (set_element_block in model.h) is replaced.
int moddat(const int* directory, const int* number, const int* words, const void* data, int* ier);
// Deletes block number; kBadValue when it does not exist.
int supdat(const int* directory, const int* number, int* ier);
// Records a value in the current model's workspace.
int ajolng(const int* directory, const int* value, int* ier);

}  // extern "C"

namespace host::model {

// A block of the model in a slot, or nothing; the values ajolng recorded for it.
std::optional<std::vector<Word>> model_block(int slot, int number);
std::vector<int> workspace_values(int slot);
// Block number of the model in a slot set to the words given, or removed (a load that failed
// puts back what it found).
void put_model_block(int slot, int number, const std::optional<std::vector<Word>>& block);
void reset_model_blocks();

}  // namespace host::model
