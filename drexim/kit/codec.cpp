/*
 * Translates between the names and group codes that files carry and the numbers the kit works
 * with, by fixed tables and switches, and applies the cipher of ACIS text. Nothing here keeps
 * state between calls. Most conversions come in pairs, one for each direction, but not all are
 * exact inverses: several file values may share one kit number, and going back gives a single
 * choice. Unknown names give -1, while unknown release and code page numbers fall back to a
 * default.
 */
#include "kit/codec.h"

#include <array>

namespace kit {

// Only an exact match counts. AC1012 and AC1013 share code 5, so acadverOf gives AC1012 for both.
int releaseOf(std::string_view v) {
    struct R {
        std::string_view ver;
        int code;
    };
    static constexpr std::array<R, 9> k{{{"AC1002", 0},
                                         {"AC1003", 1},
                                         {"AC1004", 2},
                                         {"AC1006", 3},
                                         {"AC1009", 4},
                                         {"AC1012", 5},
                                         {"AC1013", 5},
                                         {"AC1014", 6},
                                         {"AC1015", 7}}};
    for (const auto& r : k)
        if (r.ver == v) return r.code;
    return -1;
}

std::string_view acadverOf(int release) {
    switch (release) {
        case 0:
        case 1:
        case 2:
            // The three oldest codes are all named AC1004: a version read as AC1002 gets code 0
            // and comes back as AC1004.
            return "AC1004";
        case 3:
            return "AC1006";
        case 4:
            return "AC1009";
        case 5:
            return "AC1012";
        case 6:
            return "AC1014";
        // Takes in 7 and every code outside the list, including the -1 of releaseOf.
        default:
            return "AC1015";
    }
}

namespace {
// A name's position is its table number, so the order must agree with the kTbl constants.
constexpr std::array<std::string_view, kTblCount> kTableNames{
    "BLOCK_RECORD", "LAYER", "STYLE", "LTYPE", "VIEW", "UCS", "VPORT", "APPID", "DIMSTYLE"};
}

int tableOf(std::string_view name) {
    for (std::size_t i = 0; i < kTableNames.size(); ++i)
        if (kTableNames[i] == name) return int(i);
    return -1;
}

std::string_view tableName(int table) {
    // Not range-checked: the -1 of tableOf or tableOfRef must be sorted out before calling.
    return kTableNames[std::size_t(table)];
}

int tableOfRef(char ref) {
    switch (ref) {
        case 'B':
            return kTblBlock;
        case 'S':
            return kTblStyle;
        case 'D':
            return kTblDimstyle;
        case 'L':
            return kTblLtype;
        default:
            return -1;
    }
}

namespace {
// The position is the code page number, so entries can't be moved: "ansi_1252" has to stay at 30,
// the value of kAnsi1252. Slot 0 only fills the place of a number that names no page.
constexpr std::string_view kCodePages[] = {
    "",          "ascii",     "8859_1",    "8859_2",   "8859_3",    "8859_4",    "8859_5",
    "8859_6",    "8859_7",    "8859_8",    "8859_9",   "dos437",    "dos850",    "dos852",
    "dos855",    "dos857",    "dos860",    "dos861",   "dos863",    "dos864",    "dos865",
    "dos869",    "dos932",    "mac_roman", "big5",     "ksc5601",   "johab",     "dos866",
    "ansi_1250", "ansi_1251", "ansi_1252", "gb2312",   "ansi_1253", "ansi_1254", "ansi_1255",
    "ansi_1256", "ansi_1257", "ansi_874",  "ansi_932", "ansi_936",  "ansi_949",  "ansi_950",
    "ansi_1361", "ansi_1200", "ansi_1258"};
}  // namespace

int codePageNumber(std::string_view name) {
    std::string n(name);
    for (char& c : n)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    // Starts at 1, so an empty name gives -1 and does not match slot 0.
    for (std::size_t i = 1; i < std::size(kCodePages); ++i)
        if (kCodePages[i] == n) return int(i);
    return -1;
}

std::string codePageName(int number) {
    // Zero, negative and too large numbers all become ANSI_1252, so the result is never empty.
    if (number <= 0 || std::size_t(number) >= std::size(kCodePages)) number = kAnsi1252;
    std::string s(kCodePages[std::size_t(number)]);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// Every character but the blank becomes 159 - c; an encoded '^' is followed by a blank.
std::string acisDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ') {
            out.push_back(' ');
        } else if (c == '^' && i + 1 < s.size() && s[i + 1] == ' ') {
            // '^' is 94, and 159 - 94 = 65 is 'A'. The blank after it belongs to the pair and is
            // skipped; otherwise it would come out as a blank of the text.
            out.push_back('A');
            ++i;
        } else {
            out.push_back(char(159 - c));
        }
    }
    return out;
}

std::string acisEncode(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out.push_back(' ');
        } else {
            // The same subtraction undoes itself: 'B' (66) becomes ']' (93) and 159 - 93 is 66
            // again. Bytes above 159 wrap around and return the same way.
            char e = char(159 - c);
            out.push_back(e);
            if (e == '^') out.push_back(' ');
        }
    }
    return out;
}

// Code 51 is an angle in a VPORT only; code 50 is one in all four tables listed.
bool tableAngle(int table, int code) {
    switch (table) {
        case kTblVport:
            return code == 50 || code == 51;
        case kTblView:
        case kTblStyle:
        case kTblLtype:
            return code == 50;
        default:
            return false;
    }
}

int dimstyleCodeIn(int code, int release) {
    if (release < 7) return code;
    // From release 7 on, 277 becomes 270 and 289 becomes 287; dimstyleCodeOut reverses this, so a
    // new pair must be added to both.
    return code == 277 ? 270 : code == 289 ? 287 : code;
}

int dimstyleCodeOut(int code, int release) {
    if (release < 7) return code;
    return code == 270 ? 277 : code == 287 ? 289 : code;
}

// A name not listed still gives a record, with its dxfname and the common appname but no cppname
// set here.
AdClass builtinClass(std::string_view name) {
    AdClass c;
    c.dxfname = name;
    c.appname = "ObjectDBX Classes";
    if (name == "LWPOLYLINE")
        c.cppname = "AcDbPolyline", c.isentity = 1;
    else if (name == "HATCH")
        c.cppname = "AcDbHatch", c.isentity = 1;
    else if (name == "ARCALIGNEDTEXT")
        c.cppname = "AcDbArcAlignedText", c.isentity = 1, c.appname = "ATEXT";
    else if (name == "RTEXT")
        c.cppname = "RText", c.isentity = 1, c.appname = "RTEXT";
    else if (name == "ACDBDICTIONARYWDFLT")
        c.cppname = "AcDbDictionaryWithDefault";
    else if (name == "LAYOUT")
        c.cppname = "AcDbLayout";
    else if (name == "ACDBPLACEHOLDER")
        c.cppname = "AcDbPlaceHolder";
    return c;
}

}  // namespace kit
