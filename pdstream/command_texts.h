#pragma once
// Pieces of the command streams that extract, insert and delete whole objects: the option texts,
// the fixed-width lines, the checks that keep a name or a stream from changing the command, and
// the host copy of a text the front end runs.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/arena/arena.h"

namespace pdstream {

// An option's two choices: a caller's code 1 takes the first, 2 the second.
struct OptionTexts {
    std::string_view choice[2];
    std::string_view by(int code) const { return choice[code - 1]; }
};
inline constexpr OptionTexts kCursorOption{
    {" SET CUROUTSTREAM_CURSOR (NEW   ) ; ", " SET CUROUTSTREAM_CURSOR (APPEND) ; "}};
inline constexpr OptionTexts kExtractOption{
    {" SET EXTRACT_COMPONENTS (YES) ; ", " SET EXTRACT_COMPONENTS (NO ) ; "}};
inline constexpr OptionTexts kForceListOption{{" SET FORCE_LIST (COMP) ; ", " SET FORCE_LIST (COI ) ; "}};
inline constexpr OptionTexts kNewIdOption{{" SET GEN_NEW_COID (YES) ; ", " SET GEN_NEW_COID (NO ) ; "}};
inline constexpr OptionTexts kProcessOption{
    {" SET PROCESS_COMPONENTS (SELECTED) ; ", " SET PROCESS_COMPONENTS (ALL     ) ; "}};
inline constexpr OptionTexts kLongFieldsOption{
    {" SET PROCESS_LONG_FIELDS (NO ) ; ", " SET PROCESS_LONG_FIELDS (YES) ; "}};
inline constexpr std::string_view kSelectFailsNext = " SET IF_SELECT_FAILS (NEXT_COMM) ; ";
inline constexpr std::string_view kInsertFailsNext = " SET IF_INSERT_FAILS (NEXT_COMM) ; ";
inline constexpr std::string_view kDeleteFailsNext = " SET IF_DELETE_FAILS (NEXT_COMM) ; ";
inline constexpr std::string_view kNoStructureNext = " SET IF_STRUCTURE_NOT_FOUND (NEXT_COMM) ; ";

inline constexpr std::size_t kQualified = 27, kStreamLine = 80;
inline constexpr int kMaxTables = 100, kBadCode = 16450;

inline std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// "SET TRACE ( 9 ) ;" with the dump switch on, else one blank.
std::string trace_prefix(int dump);
// " ASSIGN '<table>' TO \"<variable><table>\" ; " padded to width: the table read or written
// through itself.
std::string view_line(std::string_view variable, std::string_view table, std::size_t width);

// A table name goes into the text bare and between quotes: only characters that end neither.
bool plain_name(std::string_view name);
// A stream name goes between quotes: no quote of its own.
bool quoted_name(std::string_view name);

// ier = code with the integer value and the name as its parameters; gives 1.
int fail_with_code(int code, int value, const char* name, std::size_t name_len, int* ier);
// The two lines a failing stream command traces with the output switch on.
void trace_problem(int out, const char* stream, const int* ier);

// The text the front end runs, addressed by it in host storage.
class HostText {
  public:
    explicit HostText(const std::string& s);
    ~HostText();
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;
    bool held() const { return at_ != 0; }
    const char* chars() const { return static_cast<const char*>(host::ptr(at_)); }

  private:
    host::A32 at_;
};

}  // namespace pdstream
