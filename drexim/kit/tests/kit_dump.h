#pragma once
// A canonical text dump of a drawing, made through the kit routines only. The peer script
// ezdump.py prints the same form from its own reading of a file.
#include <string>

#include "kit/ad.h"

std::string kitDump(AdDrawing dwg);
