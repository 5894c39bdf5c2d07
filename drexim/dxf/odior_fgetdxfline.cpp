#include "dxf/odio.h"

// One DXF text line into buf of capacity n: at most n - 1 bytes, NUL-terminated. A line end read
// last stays in the buffer; CR, LF, CR LF and LF CR each count as one line end.
char* odior_fgetdxfline(char* buf, int n, std::FILE* stream) {
    if (n <= 0 || std::feof(stream)) return nullptr;
    int got = 0;
    int c = EOF;
    bool line_end = false;
    while (got < n) {
        c = std::fgetc(stream);
        if (c == EOF) break;
        buf[got++] = char(c);
        if (c == '\r' || c == '\n') {
            line_end = true;
            break;
        }
    }
    // A full buffer loses its last byte, so that the terminator fits.
    if (got == n) --got;
    buf[got] = '\0';
    if (line_end) {
        int partner = c == '\r' ? '\n' : '\r';
        int next = std::fgetc(stream);
        if (next != EOF && next != partner) std::ungetc(next, stream);
    }
    return buf;
}
