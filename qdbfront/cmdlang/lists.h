#pragma once
// The reference lists and the descriptor area of the current command.
#include <string>
#include <vector>

namespace qdb::cmd {

// Component description records of 83 characters, in stream form.
struct RefList {
    std::vector<char> entries;
    int count = 0;
    int capacity = 0;  // grows by 10
    int pos = 0;       // entry last read; 0 before the first read
    bool held = false;
};

struct Triple3 {
    char k1[8], k2[8], k3[8];
};

// Identifier triples grouped by their first key.
struct TripleList {
    std::vector<Triple3> entries;
    int count = 0;
    int capacity = 0;  // grows by 20
    int pos = 0;
    char cxnmid[8];    // component type of the instance being expanded
};

// One descriptor-area record: "DBDA", its length, two zero words, then an SQL descriptor.
struct DescriptorArea {
    std::string record;
    int columns = 0;
};

struct Lists {
    RefList ixf1;
    TripleList ilis;
    DescriptorArea dbda;
};

Lists& lists() noexcept;

}  // namespace qdb::cmd
