#pragma once
// The constant option table of the command language.
#include <string>
#include <utility>
#include <vector>

namespace qdb::cmd {

struct Triple {
    std::string proc, option, value;  // 8, 36 and 14 characters; empty slots are empty strings
};

struct OptionTable {
    std::vector<Triple> triples;                                  // 135 slots
    std::vector<std::pair<std::string, std::string>> defaults;    // option 36, value 14
    std::vector<std::pair<std::string, std::string>> applicable;  // procedure 8, option 36
    std::vector<std::string> lists;                               // the two list options
};

const OptionTable& option_table();

}  // namespace qdb::cmd
