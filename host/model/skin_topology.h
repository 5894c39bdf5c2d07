#pragma once
// The topology of the skins a form tool works on, as the host's topology builder hands it over:
// the global block `skmtop` (ten 32-bit words) and its tables in the host area `data` of the
// current model. A table's position p is 1-based in 8-byte words; its i-th integer is the 32-bit
// big-endian word at integer index 2 * (p - 1) + i of `data`, so two integers share a word.
#include <array>
#include <cstdint>
#include <span>

namespace host::skin_topology {

// Words of `skmtop`, 1-based.
namespace word {
inline constexpr int kTopology = 1;    // host topology object, 0 for none
inline constexpr int kSkins = 2;       // number of skins
inline constexpr int kFaces = 3;       // number of faces of those skins
inline constexpr int kFaceCount = 4;   // position of the per-skin face counts
inline constexpr int kFaceElem = 5;    // position of the per-face host elements
inline constexpr int kFaceSense = 6;   // position of the per-face senses (+1, -1)
inline constexpr int kFaceId = 7;      // position of the per-face signed topological numbers
inline constexpr int kClosed = 8;      // position of the per-skin closed flags
inline constexpr int kFaceRecords = 9; // number of 40-byte entries of the face table
inline constexpr int kTable = 10;      // host dynamic table of the topology, 0 for none
inline constexpr int kWords = 10;
}  // namespace word

// The block itself (shared by the steps and the engine of the module that fills it).
std::array<std::int32_t, word::kWords>& skmtop() noexcept;
inline std::int32_t get(int w) noexcept { return skmtop()[std::size_t(w) - 1]; }
inline void set(int w, std::int32_t v) noexcept { skmtop()[std::size_t(w) - 1] = v; }
inline void clear() noexcept { skmtop().fill(0); }

// The i-th integer (1-based) of the table at position p; false (value 0) when it lies outside the
// current model's data area.
bool table_int(int p, int i, std::int32_t& value) noexcept;
// Rewrites the i-th integer of the table at position p; false when it lies outside the area.
bool set_table_int(int p, int i, std::int32_t value) noexcept;
// Places a table of integers at the end of the current model's data area and gives its position,
// 0 when there is no current model.
int put_table(std::span<const std::int32_t> ints);

}  // namespace host::skin_topology

extern "C" {
// Deletes a topology object that the topology builder made (HM100).
int istdel(const int* topology, int* ier);
}
