#pragma once
// The report context record: 2616 bytes that the report engine and the reporter both read and
// write by byte offset. Integers are 4-byte big-endian; tables are addressed by their offset
// from the record's own first byte (host::table_at with the record as base), so the record lives
// in host storage.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/endian.h"

namespace host::report {

inline constexpr std::size_t kContextSize = 2616;

namespace ctx {
inline constexpr std::size_t kLoaderByte = 1;
inline constexpr std::size_t kLoadFlag = 2;
inline constexpr std::size_t kStandalone = 4;
inline constexpr std::size_t kLineTable = 72, kLineStatus = 76;
inline constexpr std::size_t kBreakTable = 84, kPropertyTable = 88, kDefinedNames = 120;
inline constexpr std::size_t kRecordStatus = 128, kRecordBuffer = 132;
inline constexpr std::size_t kInitWord = 176, kUnusedLevel = 180, kPile = 184;
inline constexpr std::size_t kElements = 192, kColumns = 196, kProperties = 200, kBreakEntries = 204;
inline constexpr std::size_t kWorkName = 224, kMaxLevel = 228, kWidth = 232, kWidthFixed = 236;
inline constexpr std::size_t kLines = 240;
inline constexpr std::size_t kReporterLibrary = 316, kReporterName = 324, kProperty = 492;
inline constexpr std::size_t kUserDataKind = 644, kText = 868, kLanguage = 1008;
inline constexpr std::size_t kSeparator = 1040, kPageLength = 1044, kPageWidth = 1048;
inline constexpr std::size_t kTextLibrary = 2580, kEnvironment = 2588;
inline constexpr std::size_t kReporterNameLen = 80, kTextLen = 70;
}  // namespace ctx

// A property record of the property table: 152 bytes.
inline constexpr std::size_t kPropertyRecord = 152;
namespace prop {
inline constexpr std::size_t kNumber = 0, kName = 94, kLevel = 116, kColumnType = 120, kValueType = 148;
inline constexpr std::size_t kNameLen = 16;
inline constexpr std::int32_t kNoProperty = -32000;  // an entry without property
inline constexpr std::int32_t kIdentifier = 0;       // the element identifier
}  // namespace prop

// Report lines are 1000 characters.
inline constexpr std::size_t kLineLen = 1000;

inline std::int32_t get_i32(const unsigned char* rec, std::size_t off) noexcept {
    return static_cast<std::int32_t>(load_be32(rec + off));
}
inline void set_i32(unsigned char* rec, std::size_t off, std::int32_t v) noexcept {
    store_be32(rec + off, static_cast<std::uint32_t>(v));
}
inline std::string_view get_text(const unsigned char* rec, std::size_t off, std::size_t len) noexcept {
    return {reinterpret_cast<const char*>(rec + off), len};
}

}  // namespace host::report
