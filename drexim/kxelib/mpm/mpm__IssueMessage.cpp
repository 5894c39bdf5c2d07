#include <algorithm>
#include <cstring>
#include <memory>

#include "kxelib/mpm/mpm_int.h"

namespace {

// Pads one line by the justification and hands it over, in pieces of the buffer's size. The
// pieces are put together on the stack: a message about memory running out must not need any.
void mpm__PutLine(int options, std::FILE* stream, const char* segment, std::size_t length,
                  bool newline, bool last, int width) {
    int pad = mpm__LeftMargin;
    const int room = width - static_cast<int>(length);
    if (mpm__Justify == 2) pad += std::max(room, 0);
    if (mpm__Justify == 3) pad += std::max(room, 0) / 2;
    const auto spaces = static_cast<std::size_t>(std::max(pad, 0));
    const std::size_t total = spaces + length + (newline ? 1 : 0);
    mpm__Count = static_cast<int>(total);
    char piece[kMpmBufferSize + 1];
    for (std::size_t at = 0; at < total; at += kMpmBufferSize) {
        const std::size_t end = std::min(total, at + kMpmBufferSize);
        for (std::size_t i = at; i < end; ++i)
            piece[i - at] = i < spaces ? ' ' : i < spaces + length ? segment[i - spaces] : '\n';
        piece[end - at] = '\0';
        mpm__LastLine = last && end == total ? 1 : 0;
        mpm__PutString(options, piece, stream);
    }
    mpm__LastLine = 0;
}

}  // namespace

// Wraps the text at the usable width: at a newline, at a blank just beyond the width, at the last
// blank within it, or hard after exactly the width.
KXX_CODE mpm__IssueMessage(int options, std::FILE* stream, char* text) {
    std::unique_ptr<char, MPM__FREE> owned(text);
    options |= mpm__Option;
    mpm__LastLine = 0;
    if (!text) return 0;
    const int width = std::max(1, mpm__LineWidth - mpm__LeftMargin - mpm__RightMargin);
    const std::size_t n = std::strlen(text);
    const bool no_newline = (options & MPM_NONEWLINE) != 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = pos;
        while (end < n && text[end] != '\n' && end - pos < static_cast<std::size_t>(width)) ++end;
        if (end == n) break;
        std::size_t next = end + 1;  // the newline or blank at the break is consumed
        if (text[end] != '\n' && text[end] != ' ') {
            std::size_t blank = end;
            while (blank > pos && text[blank - 1] != ' ') --blank;
            if (blank > pos) {
                end = blank - 1;
                next = blank;
            } else {
                next = end;  // hard cut
            }
        }
        mpm__PutLine(options, stream, text + pos, end - pos, true,
                     no_newline && next == n && next == end + 1, width);
        pos = next;
    }
    const std::size_t rest = n - pos;
    if (rest > 0 || !no_newline)
        mpm__PutLine(options, stream, text + pos, rest, !no_newline, true, width);
    return 0;
}
