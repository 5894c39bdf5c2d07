/*
 * Copies text into a blank-padded field of n characters, cutting longer text and adding no
 * terminator.
 */
#include <cstring>

#include "axtx/axtx_utils.h"

int axtx_CStringToFortran(const char* text, int n, char* field) {
    int i = 0;
    for (; i < n && text[i] != '\0'; ++i) field[i] = text[i];
    for (; i < n; ++i) field[i] = ' ';
    return 0;
}
