#pragma once
// Debugging dumps of the current dictionary's field records, on standard output.
#include "kxelib/ddf/ddf.h"

KXX_CODE ddf_DbgDumpField(int options, const DDF_FIELD* field);
// Every field record of a kind of the current dictionary.
KXX_CODE ddf_DbgDumpEntityFields(int options, MDA_TF tf);
