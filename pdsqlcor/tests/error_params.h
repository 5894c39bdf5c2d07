#pragma once
// The parameters of the pending host error, as a test reads them back.
#include <string>
#include <vector>

#include "host/globals/globals.h"

namespace pdtest {

struct Params {
    std::vector<int> ints;
    std::vector<std::string> texts;  // each its significant length
};

inline Params error_params() {
    namespace gm = host::gm;
    const host::HostArea g = host::gmacer();
    Params p;
    for (int i = 0; i < g.int_at(gm::kIntCount); ++i) p.ints.push_back(g.int_at(gm::kInts + 4 * std::size_t(i)));
    for (int i = 0; i < g.int_at(gm::kTextCount); ++i)
        p.texts.emplace_back(g.text(gm::kTexts + gm::kTextLen * std::size_t(i),
                                    std::size_t(g.int_at(gm::kTextLens + 4 * std::size_t(i)))));
    return p;
}

}  // namespace pdtest
