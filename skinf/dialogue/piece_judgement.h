#pragma once
// How the fillet computation judges one piece from the verdicts of its two skins: the orders it
// gives, the codes it reports, its note, or the pair it cannot judge. Pure, so that the table is
// seen apart from the kernels that give the verdicts and the end analyses.
#include <array>
#include <functional>
#include <vector>

namespace skinf::dialogue {

inline constexpr int kUnexpectedPair = 20011, kEndRejected = 20016, kParallelEnds = 20017,
                     kEndsOnBoundary = 20018, kEndsDiffer = 20019, kAnalysisFailed = 20030;

struct PieceJudgement {
    std::vector<std::array<int, 3>> orders;  // (piece, code for skin 1, code for skin 2)
    std::vector<int> codes;                  // for the error-code list, in order
    std::array<int, 2> note{};               // words 8 and 9 of the piece
    bool unexpected = false;                 // a pair no row judges: the final verdicts below
    std::array<int, 2> verdicts{};
};

// The fillet-end code of an end (1, 2) of the piece; true on failure.
using EndAnalysis = std::function<int(int end, int& code)>;

// Judges piece i of a command by the verdicts v1 and v2; true when an analysis failed, with what
// was judged until then.
int judge_piece(int v1, int v2, int i, int command, const EndAnalysis& analyse, PieceJudgement& out);

}  // namespace skinf::dialogue
