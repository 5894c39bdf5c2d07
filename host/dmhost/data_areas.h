#pragma once
// The host's memory-stream reader (HM149) and the stored-object descriptor areas it keeps with
// the models of the session (HM051). Each routine enters the host journal under its own name.
//
// A data stream in memory is laid out as the front end writes it: a 42-byte head beginning
// "HIXF", then records each behind a 13-byte prefix beginning "A" (tag at byte 0 of the record,
// its big-endian length at byte 4), rows as a 4-byte length, "D" and four blanks and the bytes,
// and the closing record "TRAI". A descriptor area is 16 bytes of head (a version word and the
// database name) followed by such a stream of DESC, DBDA and data records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// ---- HM149: memory streams read in place.
// dmmope: opens the len bytes at stream; code 0 opened, 8 not a data stream (no head, too short),
// 12 no free handle.
int dmmope(const void* stream, const int* len, int* handle, int* code);
// dmmxxx: the next record; mode 1 skips to the next DESC record (the first read after opening
// gives the head), mode 0 takes the next record of any kind. pos is the 1-based position of the
// record's first byte counted from area, len its length; type 'A' for a tagged record, 'D' for a
// row, 'H' for the head; kind the first letter of the tag ('H' head, 'D' row). code 0 read, 4 end
// of stream, 8 a damaged or truncated stream, 12 an unknown handle.
int dmmxxx(const int* handle, const int* mode, const int* zero, const void* area, int* pos, int* len,
           char* kind, char* type, int* code, std::size_t kind_len, std::size_t type_len);
// dmmclo: code 0 closed, 12 an unknown handle.
int dmmclo(const int* handle, int* code);

// ---- HM051: stored-object descriptor areas, fetched size first (in 8-byte words), then copied
// into the caller's array of that many words. ier 16125 when the model (or its detail or
// session model of that number) has no area, 16126 when the array is smaller than the area. A
// model's own area is its catalogue record (model data block 140) once that block is written.
int dmgsda(const int* model, int* size, int* ier);
int dmgrda(const int* model, void* area, const int* size, int* ier);
int dmgsds(const int* model, const int* number, int* size, int* ier);
int dmgrds(const int* model, const int* number, void* area, const int* size, int* ier);
int dmgspa(const int* model, const int* number, int* size, int* ier);
int dmgrpa(const int* model, const int* number, void* area, const int* size, int* ier);

}  // extern "C"

namespace host::dmareas {

inline constexpr int kNoArea = 16125;
inline constexpr int kArrayTooSmall = 16126;

// Whose area: the model's own, one of its details, or a model of the multi-model session.
enum class Owner { model, detail, session_model };

// One column of a stored row: its SQL type code, its declared length and its bytes as the row
// holds them (see the helpers below), with its null indicator.
struct Column {
    std::string name;
    int type = 0;
    int length = 0;
    std::string bytes;
    int indicator = 0;
};
struct Row {
    std::string table;  // qualified: environment, ".", table
    std::string coid, compid;
    std::vector<Column> columns;
    std::string relation = "APPLICAT";  // the row's relation to the complex object (8 characters)
};

// Column bytes: a VARCHAR as its 2-byte length and the text, room for length characters; a CHAR
// blank-padded to its length; binary integers and reals big-endian.
std::string varchar(std::string_view text, int length);
std::string fixed(std::string_view text, int length);
std::string int2(int v);
std::string int4(std::int32_t v);
std::string real8(double v);

// The descriptor area of rows (each of at least one column), padded to whole 8-byte words.
std::vector<unsigned char> area_of(const std::vector<Row>& rows, std::string_view database = "");
// Puts (replaces) or removes the area of a model; number tells details and session models apart.
// The put enters the journal as "DMAREAS" (key "PUT"): a fault injected there keeps the area
// that was there and gives false.
bool put(Owner owner, int model, int number, std::vector<unsigned char> area);
void remove(Owner owner, int model, int number);
// Removes the areas of a model and of its details: the host gives the model's number to another.
void forget_model(int model);
void clear();

}  // namespace host::dmareas
