#pragma once
// The releases a sweep fails when failing every one of a long call would take too long: the
// first and the last `ends` of them, where a call sets up and cleans up, and every `every`-th
// between, so that each stage of the call still fails at least once.
#include <algorithm>
#include <vector>

#include "kxelib/gdx/tests/failing_release.h"

// The releases `call` makes when none fails.
template <class F>
int ReleasesOf(F call) {
    {
        FailingRelease none(0);
        call();
    }
    return gdx_test_releases;
}

inline std::vector<int> ReleasesToFail(int total, int ends, int every) {
    std::vector<int> steps;
    for (int n = 1; n <= total; ++n)
        if (n <= ends || n > total - ends || n % every == 0) steps.push_back(n);
    return steps;
}
