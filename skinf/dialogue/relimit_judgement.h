#pragma once
// How the relimit and break computation judges one relimiting element from its two verdicts (how
// it meets the first and the second element): the orders it gives, the rejections it counts, or
// the pair it cannot judge. Pure, so that the table is seen apart from the kernels.
#include <array>
#include <vector>

namespace skinf::dialogue {

inline constexpr int kRelimitUnusable = 20031;

struct RelimitJudgement {
    std::vector<std::array<int, 3>> orders;  // (record, code for the first element, for the second)
    int rejections = 0;                      // codes 20031 pushed
    bool unexpected = false;                 // a pair no row judges: the final verdicts below
    std::array<int, 2> verdicts{};
};

// Judges result record i of a command (11 RELIMIT TRIM ALL, 12 TRIM EL1, 21 BREAK).
RelimitJudgement judge_relimit(int v1, int v2, int i, int command);

}  // namespace skinf::dialogue
