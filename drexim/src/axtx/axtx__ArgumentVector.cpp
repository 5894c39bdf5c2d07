/*
 * Splits a text of known length at spaces into a program name followed by exactly count words.
 */
#include <string>
#include <vector>

#include "axtx/axtx.h"

std::vector<std::string> axtx__ArgumentVector(int count, const char* text, std::size_t length) {
    std::vector<std::string> argv{"vlkdxf"};
    std::size_t at = 0;
    // With count 3, "a  b" gives vlkdxf, a, b and an empty string. A null byte is not skipped, so
    // the words after it are empty.
    for (int i = 0; i < count; ++i) {
        while (at < length && text[at] == ' ') ++at;
        const std::size_t start = at;
        while (at < length && text[at] != ' ' && text[at] != '\0') ++at;
        // Fewer words than the count: the missing ones are empty.
        argv.emplace_back(text + start, at - start);
    }
    return argv;
}
