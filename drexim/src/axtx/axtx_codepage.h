#pragma once
// The host's code page 850 and the drawing file's ISO 8859-1, in both directions.

// The ISO 8859-1 byte of a code-page-850 byte, or -1 for a character that ISO 8859-1 lacks (the
// box-drawing and block characters, the florin, the dotless i, the double low line). Bytes below
// 128 are their own image.
int axtx__Cp850ToLatin1(unsigned char byte);
// The code-page-850 byte of an ISO 8859-1 byte; every character from 160 on has one, bytes below
// 128 are their own image and 128 to 159 (no characters) -1.
int axtx__Latin1ToCp850(unsigned char byte);
