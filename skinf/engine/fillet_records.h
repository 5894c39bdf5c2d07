#pragma once
// Fillet results and the records the computation stacks about them: the mesh records of a
// result, and the result, order and extrapolation records of "SKMBDC".
#include <utility>
#include <vector>

namespace skinf::engine {

// A mesh record of a fillet result as the kernel lists it, with its sub-list items.
struct MeshRecord {
    int element = 0, orientation = 0;
    std::vector<std::pair<int, int>> items;  // (element, value)
};
// The mesh records of a result, the kernel's list released; true on failure (ier).
int mesh_records(int result, std::vector<MeshRecord>& out, int* ier);

// The 4-byte items of a host list; true on failure.
int list_items(int list, std::vector<int>& out, int* ier);
// Records of a stack as 32-bit words (record size words each); true on failure.
int stack_records(int stack, int words, std::vector<std::vector<int>>& out, int* ier);

bool in(const std::vector<int>& v, int e);

// The record sizes, in 32-bit words.
inline constexpr int kResultWords = 9, kOrderWords = 3, kSymbolWords = 4, kExtrapWords = 4;

// Adds to a group of results those tied to it through the order and extrapolation records; skip
// is set for a group of one result that only an extrapolation made. True on failure.
int link_extrapolations(std::vector<int>& group, bool& skip, int* ier);

}  // namespace skinf::engine
