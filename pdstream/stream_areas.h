#pragma once
// Reading a stream area (a 16-byte head, then a data stream of DESC, DBDA and data records)
// through the host's memory-stream reader, with every field taken only from within its record.
#include <cstdint>
#include <string>
#include <string_view>

namespace pdstream {

inline constexpr int kStreamFailed = 16156;
inline constexpr int kNotFound = 16157;
inline constexpr int kSplitFailed = 16410;
inline constexpr int kNoPoint = 16125;
// The reader's answers; kDamaged also stands for a record whose fields lie outside it.
inline constexpr int kRead = 0, kEnd = 4, kDamaged = 8;
inline constexpr int kDbdaEntry = 44;

struct Record {
    const unsigned char* bytes = nullptr;
    int len = 0;
    char type = ' ';
};

// One DBDA entry, its fields as the record holds them.
struct Entry {
    int type = 0, length = 0, data = 0, indicator = 0;
    std::string name;  // cut to its name length, at most 30 characters
};

class StreamArea {
public:
    // area(start) is the first byte of the stream area, length its length in bytes, head included.
    StreamArea(const unsigned char* area, int start, int length) : area_(area), start_(start), length_(length) {}
    StreamArea(const StreamArea&) = delete;
    StreamArea& operator=(const StreamArea&) = delete;
    ~StreamArea() { close(); }

    int open();
    // The reader's code: kRead with the record, kEnd, or a failure.
    int next(int mode, Record& r);
    int close();

private:
    const unsigned char* area_;
    int start_, length_;
    int handle_ = 0;
};

// The qualified table name of a DESC record (27 characters); false when the record is too short.
bool desc_table(const Record& r, std::string& qualified);
// The entry count of a DBDA record; kNotDbda when the record is none (tag, type letter),
// kDamagedDbda when its entries run past it.
inline constexpr int kNotDbda = -1, kDamagedDbda = -2;
int dbda_count(const Record& r);
// Entry i (0-based) of a DBDA record whose count was checked.
Entry dbda_entry(const Record& r, int i);
// n bytes at a 1-based position of a data record; false when they do not lie in it.
bool data_bytes(const Record& r, int pos, int n, const unsigned char*& at);
// The 2-byte integer at a 1-based position of a data record; 0 when it does not lie in it.
std::int16_t data_int2(const Record& r, int pos);

}  // namespace pdstream
