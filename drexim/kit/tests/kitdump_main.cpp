// kitdump FILE: prints the canonical dump of a drawing file.
#include <cstdio>

#include "kit_dump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kitdump FILE\n");
        return 2;
    }
    short status = 0;
    adInitAd2(nullptr, 1, &status);
    AdDrawing d = adLoadFile(argv[1], 1, 0);
    if (!d) {
        std::fprintf(stderr, "%s\n", adErrorStr(adError()));
        return 1;
    }
    std::fputs(kitDump(d).c_str(), stdout);
    adCloseFile(d);
    adCloseAd2();
    return 0;
}
