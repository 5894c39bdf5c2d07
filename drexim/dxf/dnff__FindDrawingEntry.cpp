/*
 * Walks a table of the drawing through the caller's start, count and get functions and returns the
 * handle of the first entry of that name.
 */
#include <cctype>
#include <string>

#include "dxf/dnff.h"

// `lower` must already be lower case, as only the table's names are folded.
AdHandle dnff__FindDrawingEntry(void (*start)(AdDrawing), long (*count)(AdDrawing),
                                int (*get)(AdDrawing, AdTableRec*), const char* lower) {
    AdTableRec rec;
    start(dnff_g.dwg);
    const long n = count(dnff_g.dwg);
    AdHandle found;
    for (long i = 0; i < n && get(dnff_g.dwg, &rec); ++i) {
        std::string name = rec.name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == lower) {
            found = rec.handle;
            break;
        }
    }
    dnfp__CheckKit();
    return found;
}
