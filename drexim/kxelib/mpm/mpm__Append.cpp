/*
 * Builds heap texts for the other methods: mpm__Append grows an existing one, the print methods
 * format into a new one. Running out of memory is raised as an exception through mpm__NoMemory.
 */
#include <cstdio>
#include <cstring>

#include "kxelib/mpm/mpm_int.h"

bool mpm__Append(char** text, const char* part, std::size_t length) {
    const std::size_t old = *text ? std::strlen(*text) : 0;
    auto* grown = static_cast<char*>(std::realloc(*text, old + length + 1));
    // A failed realloc leaves the old block intact, and *text still points to it.
    if (!grown) {
        mpm__NoMemory();
        return false;
    }
    std::memcpy(grown + old, part, length);
    grown[old + length] = '\0';
    *text = grown;
    return true;
}

bool mpm__Append(char** text, const char* part) {
    return mpm__Append(text, part ? part : "", part ? std::strlen(part) : 0);
}

void mpm__NoMemory() {
    mpm__RaiseException(0, KXX_EXC_MEMORY, 0);
}

char* mpm__VSprintf(const char* format, va_list* args) {
    // The arguments are walked twice, to measure and then to write, each time on a copy, so the
    // caller's list does not advance.
    va_list measure;
    va_copy(measure, *args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An empty result or a formatting error gives an empty string, not null.
    auto* text = static_cast<char*>(std::malloc(length > 0 ? std::size_t(length) + 1 : 1));
    if (!text) {
        mpm__NoMemory();
        return nullptr;
    }
    text[0] = '\0';
    if (length > 0) {
        va_list write;
        va_copy(write, *args);
        std::vsnprintf(text, std::size_t(length) + 1, format, write);
        va_end(write);
    }
    return text;
}

char* mpm__Sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = mpm__VSprintf(format, &args);
    va_end(args);
    return text;
}
