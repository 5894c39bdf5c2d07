#pragma once
// Statement texts assembled piece by piece as length-prefixed texts; the checks of the names and
// values put into them are in statement_values.h.
#include <cstddef>
#include <string_view>

namespace pdqry {

// The assembly of a text of a given room; every step false with ier set when it fails.
class Text {
public:
    Text(char* var, std::size_t room, int* ier) : var_(var), room_(room), ier_(ier) {}
    // The opening words: a fixed text, trailing blanks dropped.
    bool open(const char* fixed, std::size_t n);
    // A constant piece, as its stored literal of "0 " and the text.
    bool constant(std::string_view text);
    // A name, value or identifier literal of at most 518 characters: a text of its own first,
    // its trailing blanks dropped.
    bool piece(const char* fixed, std::size_t n);
    // Another length-prefixed text appended.
    bool append(const char* var, std::size_t room);
    // The text as the blank-padded fixed text of 4096 characters.
    bool close(char* fixed);

private:
    char* var_;
    std::size_t room_;
    int* ier_;
};

}  // namespace pdqry
