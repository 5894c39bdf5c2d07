#pragma once
// The named work areas of the form tools: what a running command keeps between two dialogue
// steps. Fields are 32-bit big-endian words at 1-based positions (the radius is a 64-bit real
// over words 4 and 5); every access reads or rewrites whole fields through the host's giarea and
// giamod, and fails as they do (true, with the host error in ier and left pending).
#include <cstdint>
#include <span>

namespace skinf::area {

// Names, 8 characters blank-padded.
inline constexpr char kSettings[] = "SKMBDF  ";   // permanent settings
inline constexpr char kSelection[] = "SKMBDS  ";  // selection state of the running command
inline constexpr char kStacks[] = "SKMBDC  ";     // host stacks and display standards
inline constexpr char kContext[] = "CONTEXTO";    // 1 while the module is started

inline constexpr int kSettingsWords = 10, kSelectionWords = 14, kStacksWords = 26, kContextWords = 1;

// "SKMBDF"
namespace settings {
inline constexpr int kConcatMode = 1, kResultMode = 2, kCommandCode = 3, kRadius = 4;
inline constexpr int kPropagationMode = 6, kExtrapolMode = 8, kExtremityMode = 9, kNonAdjacentMode = 10;
}  // namespace settings

// "SKMBDS"
namespace selection {
inline constexpr int kNsel = 1, kElem1 = 2, kElem2 = 3, kHow1 = 4, kHow2 = 5, kSide1 = 6, kSide2 = 7;
inline constexpr int kVec1 = 8, kVec2 = 9, kType2 = 10, kCurve2 = 11, kPick1 = 12, kPick2 = 13, kSrcSurf = 14;
}  // namespace selection

// "SKMBDC": stack handles and display standards.
namespace stacks {
inline constexpr int kMnpFaces = 1, kResultStack = 2, kOrderStack = 3, kSymbolStack = 4, kExtrapDone = 5;
inline constexpr int kExtrapStack = 6, kRadiusStack = 7, kTemp = 8, kLastPiece = 9, kWord10 = 10;
inline constexpr int kColStand = 11, kLayStand = 12, kShoStand = 13;
inline constexpr int kEdges = 14, kDesig = 15, kRadPts = 16, kCleanup = 17, kCurSkins = 18, kEndPts = 19;
inline constexpr int kRadShown = 20, kSelFaces = 21, kEdgesKept = 22;
inline constexpr int kCreCurve = 23, kShoCurve = 24, kColCurve = 25, kLayCurve = 26;
}  // namespace stacks

// Record sizes of the stacks, in bytes.
inline constexpr int kRadiusPointBytes = 32, kEdgeRecordBytes = 20, kEndPointBytes = 8;

// One field (word) of an area.
int read(const char* name, int word, std::int32_t& value, int* ier);
int write(const char* name, int word, std::int32_t value, int* ier);
// Consecutive fields from a word (the 12- and 16-byte blocks of the standards).
int read(const char* name, int word, std::span<std::int32_t> values, int* ier);
// The 64-bit real over two words.
int read_real(const char* name, int word, double& value, int* ier);
int write_real(const char* name, int word, double value, int* ier);

}  // namespace skinf::area
