#pragma once
// What the report engine and the logon keep between calls (one run at a time).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host::report {

struct Property {
    std::int32_t number = 0;  // 0 the element identifier, positive an element attribute
    std::string name;
    std::int32_t level = 0;   // 0: not used
    std::int32_t brk = 0;
    std::int32_t column = 1;
    std::int32_t value_type = 2;
};

struct Definition {
    std::string name, text;
    std::int32_t width = 132, length = 60, separator = 1, language = 1;
    std::vector<Property> properties;
};

// One element handed over, with its extracted values (one per property).
struct Row {
    std::int32_t model = 0, elem = 0;
    std::vector<std::int64_t> values;
};

struct Data {
    std::vector<Row> rows;
    std::size_t extracted = 0;     // rows whose values are read
    std::vector<std::size_t> order;
    std::vector<char> starts;      // per row of the order: a group starts before it
    int stage = 0;                 // 1 sorted, 2 ordered, 3 grouped, 4 dressed
};

struct State {
    bool logged_on = false;
    std::map<std::string, std::string> libraries;  // "KIND.NAME" -> folder
    bool initialised = false;
    std::map<std::string, Definition> definitions;  // by report name
    std::map<std::string, bool> programs;           // report programs loaded
    std::map<std::string, Data> data;               // by data name
    std::map<std::string, Data> finished;           // data the element pass is done with
    std::vector<int> context_tables;                // tables rptcha made in a context
    std::vector<std::int32_t> selected;             // the multi-selection under way
    std::map<std::uint64_t, std::int64_t> projects; // project record by model serial
    std::size_t next_selected = 0;
};

State& state();

// The definition a report name was loaded under, or nullptr.
const Definition* definition(std::string_view report);
// The name of an element attribute by its property number, "" for none.
std::string_view attribute_name(std::int32_t number);
// The elements handed over under a report name and their values, or nullptr.
const Data* report_data(std::string_view report);
// The folder a data-set name of the logged-on project stands for, "" when none.
std::string dataset_folder(std::string_view dsn);

}  // namespace host::report
