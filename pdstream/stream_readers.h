#pragma once
// Records of a data stream read one after the other through the front end's stream reader.
#include <string_view>

#include "host/dbdriver/dbca.h"

namespace pdstream {

class StreamReader {
  public:
    StreamReader(const char* stream, std::string_view routine)
        : stream_(stream), routine_(routine) {}
    // Closes the stream and opens it again for reading from its start.
    int reopen(int* ier);
    // The next record (only description records when asked); at the stream's end ended() is set.
    int next(bool descriptions_only, int* ier);
    // Reads on to the descriptor record (data false) or the data record of the next row of the
    // table with those identifiers.
    int find_row(std::string_view table, std::string_view coid, std::string_view compid, bool data,
                 int* ier);
    bool ended() const { return ended_; }
    std::string_view record() const { return record_; }
    const char* stream() const { return stream_; }

  private:
    // A stream code: the local area dumped, the code in ier, the stream closed.
    int failed(int* ier);
    const char* stream_;
    std::string_view routine_;
    qdb::Dbca ca_{};
    std::string_view record_;
    char type_ = ' ';
    bool ended_ = false;
};

}  // namespace pdstream
