#pragma once
#include <array>
#include <initializer_list>
#include <utility>
// The host's code page 850 and the drawing file's ISO 8859-1, in both directions.

// The ISO 8859-1 byte of a code-page-850 byte, or -1 for a character that ISO 8859-1 lacks (the
// box-drawing and block characters, the florin, the dotless i, the double low line). Bytes below
// 128 are their own image.
int axtx__Cp850ToLatin1(unsigned char byte);
// The code-page-850 byte of an ISO 8859-1 byte; every character from 160 on has one, bytes below
// 128 are their own image and 128 to 159 (no characters) -1.
int axtx__Latin1ToCp850(unsigned char byte);

// A table over the 256 byte values, -1 where a byte has no entry, made from its (byte, image)
// pairs; the font character maps of both directions are such tables.
using axtx__ByteMap = std::array<short, 256>;
constexpr axtx__ByteMap axtx__MakeByteMap(std::initializer_list<std::pair<int, int>> entries) {
    axtx__ByteMap map{};
    for (auto& v : map) v = -1;
    for (const auto& [from, to] : entries) map[from] = static_cast<short>(to);
    return map;
}
