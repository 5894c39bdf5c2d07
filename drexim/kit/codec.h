#pragma once
// Conversions shared by the DXF reader and writer.
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "kit/drawing.h"

namespace kit {

// The release code of a $ACADVER value; -1 when unknown.
int releaseOf(std::string_view acadver);
std::string_view acadverOf(int release);
int tableOf(std::string_view name);  // -1 when not a table name
std::string_view tableName(int table);
// The table a reference letter of a kind layout means.
int tableOfRef(char ref);

// Angles: files hold degrees where the kit holds radians.
inline constexpr double kPi = 3.14159265358979323846;
// Past the largest angles the plain products overflow; the factor taken first keeps them finite.
inline double toRadians(double deg) {
    const double rad = deg * kPi / 180;
    return std::isfinite(rad) ? rad : deg * (kPi / 180);
}
inline double toDegrees(double rad) {
    const double deg = rad * 180 / kPi;
    return std::isfinite(deg) ? deg : rad * (180 / kPi);
}
// The angles of table entries (VPORT snap and twist, VIEW twist, STYLE obliquing, LTYPE element
// rotation) and of MLINESTYLE objects (start and end).
bool tableAngle(int table, int code);
inline bool mlinestyleAngle(int code) {
    return code == 51 || code == 52;
}
// DIMSTYLE entries: groups that files of release 2000 use in place of the kit's (DIMLUNIT 277 for
// DIMUNIT 270, DIMATFIT 289 for DIMFIT 287), and the arrow blocks that older files name in
// groups 5, 6 and 7 and the kit holds as block handles in 342, 343 and 344.
int dimstyleCodeIn(int fileCode, int release);
int dimstyleCodeOut(int kitCode, int release);
// A VIEWPORT's frozen layers (kept in its first blob).
inline constexpr short kViewportFrozen = 331;
inline constexpr short kDimBlockName[3] = {5, 6, 7};
inline constexpr short kDimBlockHandle[3] = {342, 343, 344};

// Code pages in the numbering of the DXF layer: -1 for a name not known.
inline constexpr int kAnsi1252 = 30;
int codePageNumber(std::string_view name);
std::string codePageName(int number);  // upper case, as files carry it

// The header variables. Releases are counted as header levels: 9 to 12 for R9 to R12 (R11 and
// R12 share a release code), 13, 14 and 15 for R13, R14 and R2000; 0 marks a variable that the
// kit holds and no file carries.
enum class HType : std::uint8_t { Text, Real, Int, Pt2, Pt3, Date, Ref, Seed, CodePage };
inline constexpr int kRefMlinestyle = -2;  // a current entry that is an MLINESTYLE object
struct HeaderRow {
    std::string_view name;
    HType type = HType::Int;
    short code = 70;
    std::int8_t first = 9, last = 15;
    AdPoint dflt;            // Real, Int, points
    std::string_view text;   // Text, and the name of a Ref's default entry
    short dimcode = 0;       // the variable's group in a DIMSTYLE entry
    int ref = -1;            // the table of a Ref, or kRefMlinestyle
    bool named = false;      // a Ref whose kit record keeps the name beside the handle
    bool alias = false;      // held in the slot of an earlier variable (AdHeader::slotOf)
    bool noDefault = false;  // held only when a file gave it
};
std::span<const HeaderRow> headerRows();
const HeaderRow* headerRow(std::string_view name);
int headerLevel(int version, bool r12header);
// Every variable the header lacks takes the kit's default.
void headerDefaults(AdHeader& h);
// Current entries named in the header get the handles of the entries of those names.
void resolveHeaderRefs(Drawing& d);
// Dates: a file's Julian day becomes day number (40) and milliseconds (41), and back.
void splitDate(AdProps& v);
double joinDate(const AdProps& v);
std::string_view mlinestyleName(Drawing& d, AdHandle h);
AdHandle mlinestyleByName(Drawing& d, std::string_view name);
std::string_view refName(Drawing& d, int ref, AdHandle h);
AdHandle refByName(Drawing& d, int ref, std::string_view name);

// The cipher of ACIS text lines in DXF.
std::string acisDecode(std::string_view s);
std::string acisEncode(std::string_view s);

// Class details of the kinds with class numbers.
AdClass builtinClass(std::string_view dxfname);

}  // namespace kit
