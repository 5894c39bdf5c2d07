#pragma once
// Free-part services of the host: the material mapping rows of a key and the two free-part words
// of a part. Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// The material mapping rows of a key: four new parallel lists of 16-character fields (0 when none
// is declared).
int f2rlst(const char* key, int* first, int* second, int* third, int* fourth, int* ier, std::size_t key_len);
// The two free-part words of a part (0 and 0 unless declared).
int sh2tfp(const int* model, const int* part, int* first, int* second, int* ier);

}  // extern "C"

namespace host::ship {

void set_material_rows(std::string_view key, std::vector<std::array<std::string, 4>> rows);
void set_free_values(int model, int part, int first, int second);
void reset_free_parts();

}  // namespace host::ship
