#pragma once
// What the writers of list and data streams share: opening and closing the stream through the
// front end, the memory stream cut back to its trailer, and the lines of a failed write.
#include <string_view>

namespace pdstream {

// The stream opened for writing (append 0 new, 1 at its end); a front-end failure as
// front_end_error gives it.
int open_for_writing(const char* stream, int append, int* ier, std::string_view routine);
// The stream closed, with the length written when asked; a front-end failure as front_end_error
// gives it.
int close_stream(const char* stream, int* ier, std::string_view routine, int* written = nullptr);
// The stream closed (one closed when last written is not open: that answer is no failure; with
// judge_close off no answer is), then opened to be appended to. A memory stream cut to its trailer has no room left for the next
// record: its label grows first and is cut back when the write ends.
int open_appending(const char* stream, bool judge_close, int* ier, std::string_view routine);
// A stream whose name begins with ":" has its label cut to 20 bytes past the first trailer text;
// a stream without one keeps its length. The trailer at the end of what the close wrote is taken
// first, for a row may hold the trailer's text.
int cut_to_trailer(const char* stream, int written, int* ier);
// With the exit switch on, the stream and ier traced as the end of a failed write; gives 1.
int write_failed(const char* stream, const int* ier);

}  // namespace pdstream
