#pragma once
// Texts of the export: host font characters rewritten for the drawing file, the text component
// record of an annotation, and the DXF TEXTs made from it.
#include <string>

#include "kxelib/kxx/kxx.h"

// A converted text holds at most this many bytes (the text field of the record less its NUL).
inline constexpr std::size_t AOMP_TEXT_MAX = 1023;

// The text of a host font (code without trailing blanks) in the file's character set; Japanese
// fonts give multibyte escapes. 0, or nothing reported at all: every byte has an output.
KXX_CODE aomp__ProcessVELKAText(const char* text, std::string* result, const char* font);
// One routine per font family, as the dispatcher chooses them.
KXX_CODE aomp__ProcessDefaultText(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFDT(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFFC(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFHB(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFIT(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFSD(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFUK(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFUS(const char* text, std::string* result);
KXX_CODE aomp__ProcessTolerances(const char* text, std::string* result);
KXX_CODE aomp__ProcessI850(const char* text, std::string* result);
KXX_CODE aomp__ProcessISO1(const char* text, std::string* result);
KXX_CODE aomp__ProcessQFJP(const char* text, std::string* result);
KXX_CODE aomp__ProcessKANK(const char* text, std::string* result);
// The substitutions every host font shares (degree, plus-minus, diameter ...): writes the
// substitute at output[*position] and answers 1, or writes nothing and answers 0.
int aomp__ProcessCommonChars(unsigned char byte, char* output, const int* position);
