/*
 * Fetches a message's raw text, marker included, as an allocated string for the caller to free; an
 * open table takes precedence over the catalogue.
 */
#include <cstring>

#include "kxelib/mpm/mpm_int.h"

char* mpm__GetText(int options, int module, int number) {
    options |= mpm__Option;
    if (module < 0 || module >= kKxxTableSize) return nullptr;
    const KXX_MODULE& catalogue = kxx__Table[module];
    if (number < 1 || number > catalogue.count || !catalogue.records || !catalogue.texts) {
        return nullptr;
    }
    long index = catalogue.records[number - 1].text;
    // A text number of -5 becomes 4 with MPM_TEXTINDEX and 5 without it.
    if (index < 0) index = (options & MPM_TEXTINDEX) ? -(index + 1) : -index;
    if (mpm__Table != nullptr) {
        bool failed = false;
        if (char* text = mpm__TableText(module, index, &failed)) return text;
        // Only a text that is absent without a failure falls back to the catalogue.
        if (failed) return nullptr;
    }
    char* copy = strdup(catalogue.texts[index]);
    if (!copy) mpm__NoMemory();
    return copy;
}
