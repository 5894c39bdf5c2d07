#pragma once
// Conversions shared by the DXF reader and writer.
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
// The table of a header variable that names a current entry (-1 when none).
int headerRefTable(std::string_view var);

// Code pages in the numbering of the DXF layer: -1 for a name not known.
inline constexpr int kAnsi1252 = 30;
int codePageNumber(std::string_view name);
std::string codePageName(int number);  // upper case, as files carry it

// Header variables the kit gives every drawing that lacks them.
void headerDefaults(AdHeader& h);

// The cipher of ACIS text lines in DXF.
std::string acisDecode(std::string_view s);
std::string acisEncode(std::string_view s);

// Class details of the kinds with class numbers.
AdClass builtinClass(std::string_view dxfname);

}  // namespace kit
