#pragma once
// Trace lines checked in the order they were written.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "qdbfront/runtime/internal.h"

namespace qdbtest {

// The lines written while `action` runs under the global trace level `level`.
template <class Action>
std::vector<std::string> lines_written(int level, Action&& action) {
    std::vector<std::string> got;
    auto prev = qdb::set_output_sink([&](int, std::string_view l) {
        got.emplace_back(l);
        return true;
    });
    qdb::areas().dbtrac.level = level;
    action();
    qdb::areas().dbtrac.level = 0;
    qdb::set_output_sink(std::move(prev));
    return got;
}

// Each wanted line is looked for after the one found before it; a wanted line ending in '*' is a
// prefix.
inline void expect_in_order(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::size_t at = 0;
    for (const std::string& w : want) {
        const bool prefix = !w.empty() && w.back() == '*';
        const std::string text = prefix ? w.substr(0, w.size() - 1) : w;
        while (at < got.size() && !(prefix ? got[at].rfind(text, 0) == 0 : got[at] == text)) ++at;
        EXPECT_LT(at, got.size()) << "no line \"" << w << "\"";
        if (at < got.size()) ++at;
    }
}

}  // namespace qdbtest
