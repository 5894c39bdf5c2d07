#pragma once
// One input of the configuration parser's fuzz target, shared with the regression tests that
// replay the inputs it found: up to the first zero byte the first text, after it the second
// text; the first byte chooses the line terminator (none, line feed, or carriage return and line
// feed), the length's parity the dictionary.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kxelib/cfg/cfg_int.h"
#include "kxelib/cfg/tests/config_dictionary.h"

// Parses the input into a configuration model and frees it again. Counts are bounded by the
// text's size, so any number may be tried.
inline void cfg__ParseInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool counted = size % 2 != 0;
    const std::size_t split = input.find('\0');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? "" : input.substr(split + 1);
    const char terminators[] = {'\0', '\n', '\r'};
    const int pick = size > 0 ? data[0] % 3 : 0;
    cfg__Eol = terminators[pick];
    cfg__EolLength = pick;
    std::int32_t model = 0;
    cfg_ParseFile(CFG_TEXT, counted ? &cfgt::kDict : &cfgt::kSingle, first.c_str(),
                  split == std::string::npos ? nullptr : second.c_str(), &model);
    cfg_Terminate();
    mpm_ClearStack(0);
}
