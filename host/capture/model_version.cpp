// The version and timestamp texts of a model in a library, as capture and replay compare them.
#include <cstdio>
#include <string>

#include "host/callconv.h"
#include "host/capture/recorder.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"

extern "C" int gimver(const char* dd, const char* name, char* layout, char* date, char* time,
                      char* elements, char* words, int* ier, std::size_t dd_len,
                      std::size_t name_len, std::size_t layout_len, std::size_t date_len,
                      std::size_t time_len, std::size_t elements_len, std::size_t words_len) {
    if (int e = host::journal::enter("GIMVER", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    int n_elements = 0, n_words = 0, d = 0, t = 0;
    if (gimdat(dd, name, &n_elements, &n_words, &d, &t, ier, dd_len, name_len)) return host::kFailed;
    char buf[32];
    host::copy_out("VLKMDL01", layout, layout_len);
    std::snprintf(buf, sizeof buf, "%08d", d);
    host::copy_out(buf, date, date_len);
    std::snprintf(buf, sizeof buf, "%08d", t);
    host::copy_out(buf, time, time_len);
    std::snprintf(buf, sizeof buf, "%20d", n_elements);
    host::copy_out(buf, elements, elements_len);
    std::snprintf(buf, sizeof buf, "%20d", n_words);
    host::copy_out(buf, words, words_len);
    return host::succeed(ier);
}
