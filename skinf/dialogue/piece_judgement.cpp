// The verdict table of the fillet computation.
#include "skinf/dialogue/piece_judgement.h"

namespace skinf::dialogue {

namespace {

// Only these two commands are tested by the table; another one takes the else branch of a row, for
// example a single order {i, 1, 1} for the pair (3, 10).
constexpr int kJudgeTrimAll = 31, kJudgeNoTrim = 33;

// The code an end analysis gives: none (0) for 6 and 14.
int code_of_analysis(int a) {
    // Every code not listed counts as a failed analysis, 0 included: here 0 does not mean
    // accepted, as it does in judge_piece.
    if (a == 6 || a == 14) return 0;
    if (a == 4) return kParallelEnds;
    if (a == 8) return kEndsOnBoundary;
    return kAnalysisFailed;
}

}  // namespace

int judge_piece(int v1, int v2, int i, int command, const EndAnalysis& analyse, PieceJudgement& out) {
    out = PieceJudgement{};
    bool failed = false;
    // After a failure the analysis is not called again and the returned code means nothing, so
    // callers must look at failed before using it.
    const auto code_at = [&](int end) {
        int code = 0;
        if (!failed && analyse(end, code)) failed = true;
        return code;
    };
    // An end is accepted when its analysis gives 0 or 8.
    const auto accepted = [&](int end) {
        // False also covers a failed analysis; the row then continues and the test at the head of
        // the loop returns 1.
        const int a = code_at(end);
        return !failed && (a == 0 || a == 8);
    };
    // Every row that judges again moves a verdict from 3 to 1 or 2, or from there to 10: the loop
    // ends.
    for (;;) {
        if (failed) return 1;
        const auto rejected = [&](int& verdict, int to) {
            verdict = to;
            out.codes.push_back(kEndRejected);
        };
        if (v1 == 1 && v2 == 1) {
            // For skin 1, verdict 1 stands on end 1; for skin 2 it stands on end 2. If end 1 is
            // refused, (1, 1) becomes (10, 1), end 2 is analysed in that row, and the order is {i,
            // 0, 2}.
            if (!accepted(1)) { rejected(v1, 10); continue; }
            if (!accepted(2)) { rejected(v2, 10); continue; }
            if (command == kJudgeTrimAll) out.orders = {{i, 1, 2}};
            else out.orders = {{i, 1, 0}, {i, 0, 2}};
        } else if (v1 == 2 && v2 == 2) {
            // Verdict 2 swaps the ends: skin 1 stands on end 2 and skin 2 on end 1.
            if (!accepted(2)) { rejected(v1, 10); continue; }
            if (!accepted(1)) { rejected(v2, 10); continue; }
            if (command == kJudgeTrimAll) out.orders = {{i, 2, 1}};
            else out.orders = {{i, 0, 1}, {i, 2, 0}};
        } else if (v1 == 3 && v2 == 10) {
            // Verdict 3 needs both ends, so losing one leaves the verdict of the other: with end 1
            // refused, (3, 10) becomes (2, 10), and an accepted end 2 then gives {i, 0, 1}.
            if (!accepted(1)) { rejected(v1, 2); continue; }
            if (!accepted(2)) { rejected(v1, 1); continue; }
            if (command == kJudgeNoTrim) out.orders = {{i, 1, 0}, {i, 0, 1}};
            else out.orders = {{i, 1, 1}};
        } else if (v1 == 10 && v2 == 3) {
            // Mirrored for skin 2, whose verdict 1 stands on end 2: losing end 1 leaves 1, not 2.
            if (!accepted(1)) { rejected(v2, 1); continue; }
            if (!accepted(2)) { rejected(v2, 2); continue; }
            if (command == kJudgeTrimAll) out.orders = {{i, 2, 2}};
            else out.orders = {{i, 2, 0}, {i, 0, 2}};
        } else if ((v1 == 1 || v1 == 2) && v2 == 10) {
            if (!accepted(v1)) { rejected(v1, 10); continue; }
            out.orders = {{i, v1 == 1 ? 1 : 0, v1 == 1 ? 0 : 1}};
        } else if (v1 == 10 && (v2 == 1 || v2 == 2)) {
            // 3 - v2 turns the verdict of skin 2 into its end: 1 gives end 2, 2 gives end 1.
            if (!accepted(3 - v2)) { rejected(v2, 10); continue; }
            out.orders = {{i, v2 == 1 ? 0 : 2, v2 == 1 ? 2 : 0}};
        } else if (v1 == 10 && v2 == 10) {
        } else if (v1 == 11 || v2 == 11) {
            // The second word is the number of the skin whose verdict is not 11, the first its
            // verdict: (11, 3) gives {3, 2}. When both are 11 the note is {11, 0}.
            out.note = v1 == 11 && v2 == 11 ? std::array{11, 0} : v1 == 11 ? std::array{v2, 2} : std::array{v1, 1};
        } else if ((v1 == 1 && v2 == 2) || (v1 == 2 && v2 == 1)) {
            // Both verdicts stand on the same end here, end v1, so one analysis is enough. No
            // order is given.
            const int code = code_of_analysis(code_at(v1));
            if (failed) return 1;
            if (code) out.codes.push_back(code);
        } else if (v1 == 3 && v2 == 3) {
            const int a1 = code_at(1), a2 = code_at(2);
            if (failed) return 1;
            const auto quiet = [](int a) { return a == 6 || a == 14; };
            // The default holds unless both ends agree on a known code or differ with neither at
            // 0: (4, 8) gives kEndsDiffer, while (0, 4) and (5, 5) keep kAnalysisFailed.
            int code = kAnalysisFailed;
            if (quiet(a1) && quiet(a2)) code = 0;
            else if (a1 == 4 && a2 == 4) code = kParallelEnds;
            else if (a1 == 8 && a2 == 8) code = kEndsOnBoundary;
            else if (a1 != 0 && a2 != 0 && a1 != a2) code = kEndsDiffer;
            if (code) out.codes.push_back(code);
        } else if ((v1 == 3 && v2 == 1) || (v1 == 2 && v2 == 3) || (v1 == 3 && v2 == 2) || (v1 == 1 && v2 == 3)) {
            // The end analysed is the one on which the verdict other than 3 stands: end 2 for (3,
            // 1) and (2, 3), end 1 for the other two pairs.
            const bool second = (v1 == 3 && v2 == 1) || (v1 == 2 && v2 == 3);
            const int code = code_of_analysis(code_at(second ? 2 : 1));
            if (failed) return 1;
            // The code goes on the list even when the analysis gives none.
            out.codes.push_back(code);
            // The verdict other than 3 moves to the skin that had 3, and its old place gets 10.
            // (3, 1) becomes (1, 10), so the next pass judges skin 1 at end 1. The old value must
            // be copied before 10 overwrites it.
            if (v1 == 3) v1 = v2, v2 = 10;
            else v2 = v1, v1 = 10;
            continue;
        } else {
            out.unexpected = true;
        }
        // These are the verdicts after all rewriting, not the ones passed in.
        out.verdicts = {v1, v2};
        return 0;
    }
}

}  // namespace skinf::dialogue
