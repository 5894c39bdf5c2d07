#pragma once
// The links of a stored object as the host's link reader gives them (HM099): dmbrex counts the
// links of one kind and keeps them, dmlrex gives the fields of one, dmdtex ends the traversal.
// The links themselves are what the session knows of the stored object; tests set them. Each
// routine enters the host journal under its own name.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

int dmbrex(const char* coid, const char* compid, const char* table, const char* kind, int* count, void* dbca,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t table_len, std::size_t kind_len);
// Link number (1 to the count dmbrex gave): six 8-byte fields, two 27-character names, an
// INTEGER, a 16-bit INTEGER, a 256-character text and 96 bytes. ier 1 for a number out of range.
int dmlrex(const int* count, const int* number, char* f1, char* f2, char* f3, char* f4, char* f5, char* f6,
           char* name1, char* name2, int* value, short* value16, char* text, char* bytes96, int* ier,
           std::size_t f1_len, std::size_t f2_len, std::size_t f3_len, std::size_t f4_len, std::size_t f5_len,
           std::size_t f6_len, std::size_t name1_len, std::size_t name2_len, std::size_t text_len,
           std::size_t bytes_len);
int dmdtex();
// Prepares the links block (words) before it is stored; value receives what the host reports of
// it, 0 for nothing (tests set it).
int dmv142(void* links, const int* words, int* value, int* ier);

}  // extern "C"

namespace host::dmlinks {

struct Link {
    std::array<std::string, 6> fields;  // 8 bytes each
    std::string name1, name2;           // 27 each
    int value = 0;
    short value16 = 0;
    std::string text;   // 256
    std::string bytes;  // 96
};
// The links of a kind (8) of the stored object (coid, compid) in a table (18).
void set_links(std::string_view coid, std::string_view compid, std::string_view table, std::string_view kind,
               std::vector<Link> links);
void reset();
// What dmv142 reports of the next links blocks (reset: 0).
void set_links_value(int value);
// Whether a traversal begun by dmbrex is still open.
bool traversal_open();

}  // namespace host::dmlinks
