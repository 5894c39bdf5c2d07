#pragma once
// The module header that every load module carries at the start of its data, and the module
// definition (.def) from which the build writes it.
//
// Byte layout (all words 32-bit big-endian, offsets from the start of the header):
//    0  12 zero bytes
//   12  build stamp "yyyy.dddhh.mm.ss"
//   28  word 0x02000000
//   32  pointer to the keyword chain (36)
//   36  keyword records "BINDER  ", "TIMSTAMP", "LOGINAME", "MDFNAME ", "LOADNAME", each
//       {next pointer, 8-character key, body length, body padded with zeros to 8 bytes}
//       then one 64-byte descriptor per routine of another module that the module calls.
//
// Platform choice for Linux x86-64: the image keeps the 32-bit big-endian words of the original
// workstation and stores every pointer word as 0, as a module file does before relocation. The
// binder never follows those pointers: it walks the chain by lengths and takes routine addresses
// from the loaded shared object by name (the entry name in lower case is the routine's symbol).
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"

namespace host::frame {

// The four kinds of header, by the binder word of the same value.
enum class Kind : std::uint32_t {
    Entries = 0x20000000,   // an entry table
    Dialogue = 0x10000000,  // a dialogue entry table ("MTQDX"), with or without an entry table
    Start = 0x40000000,     // a single start routine, no tables
    Batch = 0x08000000,     // the single start routine of a batch program
};
std::string_view kind_name(Kind k) noexcept;

// One routine of another module (a host module or another deliverable) that a module calls.
struct ExternalRoutine {
    Name8 routine;
    Name8 link;  // the routine's link name in the host's binder lists
    Name8 module;
    bool operator==(const ExternalRoutine&) const = default;
};

// A routine that a module's definition names, with the number of integer arguments it takes (ier
// included), or kAnyArgs when the definition does not say or it takes texts, reals or areas.
// A definition may instead give the kinds of its arguments before ier, one word each: "i" a 4-byte
// integer, "r" an 8-byte real, "cN" a text of N characters, "lN" a list handle whose entries are
// texts of N characters; "*K" after i, r or c makes it an array with room for K values, and
// "/N" after that says that argument N, an integer, counts the values the routine reads or writes
// there (a call that gives a count beyond the room is refused).
inline constexpr int kAnyArgs = -1;
inline constexpr int kMaxArgs = 64;
inline constexpr std::size_t kMaxSignature = 255;  // characters of the kinds, blank-separated
inline constexpr std::size_t kMaxCallWords = 32;   // a call's words: arguments, ier, texts' lengths
struct NamedRoutine {
    Name8 name;
    int args = kAnyArgs;
    std::string signature;  // the kinds as the definition gives them, "" when it gives none
    bool operator==(const NamedRoutine&) const = default;
};
// Whether a word is one argument kind of a signature.
bool signature_word(std::string_view word);
// The kinds of a signature, split at each blank (two blanks give an empty kind between them).
std::vector<std::string> signature_kinds(std::string_view signature);
// What is wrong with a signature ("" when nothing): a word that is no kind, an array counted by an
// argument that is not a plain integer, or more than kMaxCallWords words to a call.
std::string signature_fault(std::string_view signature);

// What the build knows of a module: the contents of its .def file plus the build time.
struct ModuleSpec {
    Name8 name;
    Name8 login;  // the name the module is logged under; normally its name
    Kind kind = Kind::Entries;
    std::vector<Name8> entries;    // entry table, in the module's own order
    std::vector<Name8> dialogue;   // dialogue entry table
    std::string start;             // symbol of the single start routine (Start and Batch kinds)
    // Every routine named by an entry, dialogue or routine line, in order. For the start kinds the
    // routine lines are the routines called by name; without them, any routine of the module.
    std::vector<NamedRoutine> routines;
    std::vector<ExternalRoutine> externals;
    std::time_t built = 0;         // build time, seconds since the epoch (UTC)
};

// The header as the binder reads it back.
struct ModuleHeader {
    std::string stamp;                // "yyyy.dddhh.mm.ss"
    std::string timstamp;             // "dd/mm/yy hh.mm.ss"
    std::vector<std::string> keys;    // keyword chain, in order
    std::vector<std::size_t> record_offsets;
    Kind kind = Kind::Entries;
    std::uint32_t binder_length = 0;  // body length stored in the BINDER record
    Name8 login, mdfname, loadname;
    std::vector<Name8> entries;
    std::vector<Name8> dialogue;
    std::vector<ExternalRoutine> externals;
    std::size_t descriptors_offset = 0;
    std::size_t size = 0;             // bytes of the whole image
};

// Builds the header image of a module.
std::vector<std::uint8_t> build_header(const ModuleSpec& spec);

// Reads a header image; on failure gives nothing and says why in `error`.
std::optional<ModuleHeader> read_header(std::span<const std::uint8_t> image, std::string* error);

// The table of the routines a definition names, which the build writes beside the header (the
// header itself has no room for argument counts): a count word, then per routine its name (8
// bytes) and its argument count (a word, 0xFFFFFFFF when not given), all 32-bit big-endian. When
// any routine has a signature, the signatures follow the records in their order, each a length
// word and its characters.
std::vector<std::uint8_t> build_routine_table(const ModuleSpec& spec);
std::optional<std::vector<NamedRoutine>> read_routine_table(std::span<const std::uint8_t> image,
                                                            std::string* error);

// Reads a module definition:
//   module   NAME              the module's name (8 characters at most)
//   kind     entries | dialogue | start | batch
//   login    NAME              optional; defaults to the module's name
//   entry    NAME [ARGS]       one per entry routine (symbol: the name in lower case); ARGS is
//                              the number of arguments it takes, ier included, each an integer
//                              word: a routine taking texts, reals or areas gives none (the host
//                              program calls by name only routines that give it)
//   dialogue NAME [ARGS]       one per dialogue entry
//   routine  NAME [ARGS]       start and batch kinds: a routine called by name; when there are
//                              such lines, only these (and the start routine) are bound
//   start    symbol            the single start routine (start and batch kinds)
//   extern   MODULE ROUTINE [LINK]
// '#' starts a comment. On failure gives nothing and says why (with the line number) in `error`.
std::optional<ModuleSpec> parse_definition(std::string_view text, std::string* error);

// The two time texts of the header, from seconds since the epoch (UTC).
std::string build_stamp(std::time_t t);      // "2009.20320.16.03"
std::string timstamp_text(std::time_t t);    // "22/07/09 20.16.01"

// The build time: SOURCE_DATE_EPOCH when it is set (reproducible builds), else now.
std::time_t build_time();

}  // namespace host::frame
