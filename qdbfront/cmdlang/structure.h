#pragma once
// The component structure's row length and the structure cache.
#include <cstddef>

namespace qdb::cmd {

inline constexpr std::size_t kRowLen = 357;

// The structure cache: the component type whose structure is loaded and the last load's answer.
struct Gscvet {
    int words[2] = {0, 0};
    char key[8] = {};
    char select_flags[2] = {' ', ' '};
    char delete_status[2] = {' ', ' '};
    char result = ' ';
    char view_check[2] = {' ', ' '};
};

Gscvet& cache() noexcept;

}  // namespace qdb::cmd
