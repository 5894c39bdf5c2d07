#pragma once
// Statement texts assembled piece by piece as length-prefixed texts, and the checks that keep a
// caller's names and values from changing the statement they are put into.
#include <cstddef>
#include <string>
#include <string_view>

namespace pdqry {

// A name (of len characters) the host's name test accepts; else false with 16410, the name and
// the test's code.
bool name_ok(const char* name, int* ier, std::size_t len = 18);
// A value text that may go into a statement as it is: one literal, a date, time or timestamp
// literal, NULL, USER or a current date, time or timestamp.
bool statement_value(std::string_view v);
// A value of 512 characters that is one literal, NULL, USER or a current date, time or
// timestamp; else false with 16410 and the value.
bool value_ok(const char* value, int* ier);
// A table name that goes into a statement as it is: name characters, then blanks only.
bool plain_table(std::string_view s);
// A text inside quotes of the statement: its quotes doubled, so that it cannot end the literal.
std::string quoted(std::string_view s);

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
