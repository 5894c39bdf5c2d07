#pragma once
// The model area: one host dynamic table in which a model read hands a stored model to the
// catalogue writer. Offsets are bytes from its first byte; INTEGERs are 32-bit big-endian.
#include <cstddef>

namespace pdmodsto::area {

inline constexpr std::size_t kHeader = 0;      // s0, s1, s2: the stored file's header
inline constexpr std::size_t kRecordLen = 12;  // R, the catalogue record's length (model path)
inline constexpr std::size_t kLinksLen = 16;   // L, the links block's length
inline constexpr std::size_t kNickname = 20;   // 80 characters
inline constexpr std::size_t kDate = 100;      // 14 characters, the host's date form
inline constexpr std::size_t kCodeLengths = 114;  // 3 INTEGERs: 4, or -2 for a null code
inline constexpr std::size_t kCodes = 126;        // PAGE_CODE, FLOAT_CODE, ENDIANS_CODE
inline constexpr std::size_t kCodeError = 138;    // the error number of the codes' read
inline constexpr std::size_t kPieces = 200;       // pieces 1, 2 and 3, then the record and the links
inline constexpr std::size_t kNicknameLen = 80, kDateLen = 14;

// The links block: a 32-byte head, then 520 bytes per link.
inline constexpr std::size_t kLinksHead = 32, kLinkRecord = 520;
namespace link {
inline constexpr std::size_t kNumber = 0, kField1 = 8, kField2 = 16, kName1 = 24, kName2 = 64, kField3 = 96,
                             kField4 = 104, kField5 = 112, kField6 = 120, kValue = 128, kValue16 = 136,
                             kText = 144, kBytes = 400;
}
static_assert(kCodeLengths + 12 == kCodes && kCodes + 12 == kCodeError && kCodeError + 4 <= kPieces);
static_assert(link::kBytes + 96 <= kLinkRecord);

}  // namespace pdmodsto::area
