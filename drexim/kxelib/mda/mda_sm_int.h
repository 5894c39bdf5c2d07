#pragma once
// What the saved-model reader keeps beside the save and restore state, and shares with the walk.
#include <cstdint>
#include <cstdio>

// Takes the size of the file being restored; counts read from it are then measured against the
// bytes it has left.
void mda__SMStartInput(std::FILE* file);
// Reads the next line of the file into the line buffer and reads on from its start; false at
// the end of the file or on a read error.
bool mda__SMReadLine();
// Bytes of the file after the reading position.
std::uint64_t mda__SMBytesLeft();
// While the saved-model reader fills an entity: the most elements that a block sized from the
// entity's count fields may be given, the bytes of the file left (a value takes one at least).
// A larger block is not allocated and its field is read as saved empty, which is all that such
// a file can hold there. Null at other times.
extern std::uint64_t (*mda__WalkElementLimit)();
