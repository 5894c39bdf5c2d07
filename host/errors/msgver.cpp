/*
 * Enters the trimmed text in the journal, then prints the line and returns 0 whatever the journal
 * answers.
 */
#include "host/errors/msgver.h"

#include <cstdio>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"

extern "C" {

int msgver(const char* routine, const char* text, const int* value, const int* number, std::size_t routine_len,
           std::size_t text_len) {
    const std::string t(host::rtrim(std::string_view(text, text_len)));
    host::journal::enter("MSGVER", t);
    // The precision bounds routine by its length, so it needs no terminating zero.
    std::printf("%.*s: %s %d %d\n", int(routine_len), routine, t.c_str(), *value, *number);
    std::fflush(stdout);
    return 0;
}

}  // extern "C"
