#pragma once
// HULPARTS, the structure object model and part-data records of the ship-structure modules: its
// entry routines in the host calling convention (true on failure, ier last, character lengths
// appended). A failing routine adds its name to the ship-structure error stack.
#include <cstddef>

extern "C" {

// ---- structure object model
// The reference kind code of an element (0 when it has none): from the class of its structure
// object, or from its host type when it carries none.
int sh2icod(const int* model, const int* element, int* kind, int* ier);

// ---- part-data field dictionary
// The type letter of a field (1 to 266): "A" text, "N" integer, "F" real; 100010 for another.
int j70xft(const int* field, char* type, int* ier, std::size_t type_len);
// The whole descriptor of a field with the text of its title label; the format is 16 characters.
int j70xff(const int* field, char* label, char* type, int* length, char* flag1, char* flag2, char* flag3,
           char* format, int* ier, std::size_t label_len, std::size_t type_len, std::size_t flag1_len,
           std::size_t flag2_len, std::size_t flag3_len, std::size_t format_len);
// The text of label 1 to 350 and its length (0, the text left as it was, for a blank label), from
// the settings area "J70PBLD " when the host holds one, else from the label table; 20003 for
// another number.
int j70xlt(const int* number, char* text, int* length, int* ier, std::size_t text_len);
// The same from a buffer of 350 labels of 80 characters.
int j70xlt2(const int* number, const char* buffer, char* text, int* length, int* ier, std::size_t buffer_len,
            std::size_t text_len);
// Fills a buffer of 350 labels of 80 characters from the label table.
int j70xnls(char* buffer, int* ier, std::size_t buffer_len);
// The label number of the value text (48) of a choice field, -1 when it is none of the field's;
// ier 20003 without failing for a field that is no choice field.
int j70rmod(const int* field, const char* text, int* label, int* ier, std::size_t text_len);

// ---- part-data record storage
// Records are the user data of an element under "J7ASMPV " (read also under "KEEL2   "), one
// block per record kind 1 to 57; a value pile is a host stack of 52-byte field entries, a record
// set two stacks of 4-byte words (kinds, piles). Whoever receives a pile or stack frees it.
// One record into a new pile (0 when the element has none of the kind); a damaged record sets
// 20004 without failing.
int j70xru(const int* model, const int* element, const int* kind, int* pile, int* ier);
// Writes a pile as the element's record of a kind.
int j70xwu(const int* model, const int* element, const int* kind, const int* pile, int* ier);
// Writes a record set, stopping at the first failure.
int j70xwus(const int* model, const int* element, const int* kinds, const int* piles, int* ier);
// The first record found on the element, with its kind.
int j70xrut(const int* model, const int* element, int* kind, int* pile, int* ier);
// Every record of an element, in kind order; with a reference stack the element is a sub-element
// whose placeholders are restored from the referenced elements.
int j70xrua(const int* model, const int* element, const int* references, int* count, int* kinds, int* piles,
            int* ier);
// 1 when a field holds a reference name, else 0.
int j70xikk(const int* field);
// A copy of a pile with its placeholders replaced by the identifiers of the referenced elements.
int j70xtie(const int* model, const int* pile, const int* references, int* restored, int* ier);
// The master workspace of a model.
int j70xmas(const int* model, int* master, int* ier);

}  // extern "C"
