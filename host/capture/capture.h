#pragma once
// Capture-file record manager of the host stand-in, and the file services used on capture files.
//
// A capture file holds named records (80-character names), each a set of typed groups kept in
// write order. The file is reached through an 8-character dd name assigned to a path. Every group
// is appended to the file as one frame before the call returns, so a session that dies leaves a
// file readable up to its last complete group; a frame cut short at the end is ignored on opening.
//
// Codes: 1 dd name not assigned or the file cannot be read or written; 2 a record to create exists
// or a record to read is missing; 3 the group asked for is not in the record; 4 a damaged group;
// 7 the file is full; 16 no further interaction; 189 an interaction longer than the caller's room;
// 406 the record is not open; 702 not a capture file; 703 the file is not open; 704 no record name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::capture {

inline constexpr std::size_t kRecordNameLen = 80;
inline constexpr std::size_t kCommentLen = 80;
inline constexpr std::size_t kCellBytes = 8;
inline constexpr int kMaxCells = 125000;
inline constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t{1} << 30;

inline constexpr int kUnusable = 1;
inline constexpr int kExistsOrMissing = 2;
inline constexpr int kNoGroup = 3;
inline constexpr int kDamaged = 4;
inline constexpr int kFull = 7;
inline constexpr int kNoMore = 16;
inline constexpr int kTooLong = 189;
inline constexpr int kNotOpenRecord = 406;
inline constexpr int kNotCaptureFile = 702;
inline constexpr int kNotOpenFile = 703;
inline constexpr int kNoName = 704;

// Assigns a dd name to a file (created on first opening); max_bytes bounds what the file may grow
// to (code 7 beyond). Data-set name and disposition are what gifdsn answers.
void assign(std::string_view dd, std::string path, std::uint64_t max_bytes = kDefaultMaxBytes,
            std::string_view dsname = {});
// The path a dd name is assigned to; empty when it is not.
std::string path_of(std::string_view dd);
// The data-set name and disposition ("OLD" or "NEW") of an assigned dd name; false when it is not.
bool describe(std::string_view dd, char* dsname, std::size_t dsname_len, char* disposition,
              std::size_t disposition_len);
// Forgets every assignment and closes every file (tests).
void reset();

// What a record holds in its file now, read afresh (tests and the recorder harness).
struct ProcessGroup {
    int op = 0;
    std::vector<std::string> lines;
    std::vector<int> ints;
};
bool record_exists(std::string_view dd, std::string_view record);
std::string record_comment(std::string_view dd, std::string_view record);
// Every REPORT line, in write order; the last EXTREF group's lines; the PROCESS groups.
std::vector<std::string> report_lines(std::string_view dd, std::string_view record);
std::vector<std::string> reference_lines(std::string_view dd, std::string_view record);
std::vector<ProcessGroup> process_groups(std::string_view dd, std::string_view record);
// The INTERACTION groups held; -1 when the record is not there.
int interaction_count(std::string_view dd, std::string_view record);

}  // namespace host::capture

extern "C" {
int rdmope(const char* dd, int* ier, std::size_t dd_len);
int rdmrea(const char* dd, const char* rec, const int* mode, const int* zero, int* ier,
           std::size_t dd_len, std::size_t rec_len);
int rdmcom(const char* dd, const int* op, const char* rec, char* comment, int* ier,
           std::size_t dd_len, std::size_t rec_len, std::size_t comment_len);
// CONFIG: operation 0 writes the three integers, 1 rewrites the interaction count (ints[0]).
int rdmwcd(const char* dd, const char* rec, const int* op, const int* ints, const char* version,
           const char* level, const char* product, const char* save, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t version_len, std::size_t level_len,
           std::size_t product_len, std::size_t save_len);
int rdmr2f(const char* dd, const char* rec, int* ints, char* version, char* level, char* product,
           char* save, int* ier, std::size_t dd_len, std::size_t rec_len, std::size_t version_len,
           std::size_t level_len, std::size_t product_len, std::size_t save_len);
// HWSW: lines of 20 characters. On reading, count gives the room and gets the lines held.
int rdmwhs(const char* dd, const char* rec, const int* op, const int* count, const char* lines,
           int* ier, std::size_t dd_len, std::size_t rec_len, std::size_t line_len);
int rdmh22(const char* dd, const char* rec, int* count, char* lines, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t line_len);
// EXTREF: lines of 80 characters.
int rdmwer(const char* dd, const char* rec, const int* op, const int* count, const char* lines,
           int* ier, std::size_t dd_len, std::size_t rec_len, std::size_t line_len);
int rdmwex(const char* dd, const char* rec, const int* count, const char* lines, int* ier,
           std::size_t dd_len, std::size_t rec_len, std::size_t line_len);
int rdmref(const char* dd, const char* rec, int* count, char* lines, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t line_len);
// PARAMETERS, under the result record; a blank result name answers 704.
int rdmwfd(const char* dd, const char* rec, const char* session, const int* op, const char* version,
           const char* level, const char* product, const int* count, const int* ints,
           const char* project, const char* save, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t session_len, std::size_t version_len,
           std::size_t level_len, std::size_t product_len, std::size_t project_len,
           std::size_t save_len);
int rdmwpd(const char* dd, const char* rec, const char* session, const int* op, const int* nlines,
           const char* lines, const int* nints, const int* ints, const int* flag, int* ier,
           std::size_t dd_len, std::size_t rec_len, std::size_t session_len,
           std::size_t line_len);
// REPORT, kept under the target record, or under the source while the target is not open.
int rdmwrr(const char* dd, const char* source, const char* target, const int* nlines,
           const char* lines, const int* flag, int* ier, std::size_t dd_len,
           std::size_t source_len, std::size_t target_len, std::size_t line_len);
// INTERACTION: `len` cells of 8 bytes.
int rdmwid2(const char* dd, const char* rec, const int* len, const void* buf, int* ier,
            std::size_t dd_len, std::size_t rec_len);
int rdmrid(const char* dd, const char* rec, const int* max, int* len, int* len2, void* buf,
           int* ier, std::size_t dd_len, std::size_t rec_len);
int rdmrid2(const char* dd, const char* rec, const int* max, int* len, void* buf, int* ier,
            std::size_t dd_len, std::size_t rec_len);
int rdmwri(const char* dd, const char* rec, const int* status, int* ier, std::size_t dd_len,
           std::size_t rec_len);
int rdmclo(const char* dd, int* ier, std::size_t dd_len);

// File services on capture files.
int gifdel(const char* dd, const char* rec, int* ier, std::size_t dd_len, std::size_t rec_len);
int itmcom(const char* dd, const char* rec, const char* comment, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t comment_len);
int gifdsn(const char* kind, const char* dd, char* dsname, char* disposition, int* ier,
           std::size_t kind_len, std::size_t dd_len, std::size_t dsname_len,
           std::size_t disposition_len);
}
