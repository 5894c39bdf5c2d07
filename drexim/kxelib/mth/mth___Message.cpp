// The MTH message catalogue.
#include "kxelib/mth/mth_int.h"

const char* const mth___Text[] = {
    " All the plane points are collinear - plane matrix can not be defined\n",
    " No more memory available\n",
    " Point to add to list is the same as a point already in the list\n",
    " Intersection lines are parallel\n",
    " A singular system of equations occurred.\n",
    " The given range is either negative or zero\n",
    " The option is not valid\n",
    " The minimum value is not smaller than the maximum value\n",
    " The singular matrix found.\n",
    " The point is at the origin or on an axis.\n",
    " A self-intersecting loop found.\n",
    " A curve crossing the origin.\n",
    "+The line (%<PFID>) is degenerate.\n",
};

const KXX_MESSAGE mth___Message[] = {
    {"COLINEARPLANEPNTS", KXX_EXC_NONE, 0},   {"NOMEMORY", KXX_EXC_MEMORY, 1},
    {"SAMEPOINT", KXX_EXC_NONE, 2},           {"PARALLELLINES", KXX_EXC_NONE, 3},
    {"SINGULAREQS", KXX_EXC_NONE, 4},         {"INVALID_RANGE", KXX_EXC_NONE, 5},
    {"INVALID_OPT", KXX_EXC_NONE, 6},         {"MINMAX", KXX_EXC_NONE, 7},
    {"SINGULAR_MATRIX", KXX_EXC_NONE, 8},     {"ORIGIN_POINT", KXX_EXC_NONE, 9},
    {"SELFINTERSECT_LOOP", KXX_EXC_NONE, 10}, {"ORIGIN_CROSSING", KXX_EXC_NONE, 11},
    {"DEGENERATE_LINE", KXX_EXC_NONE, 12},
};

extern const KXX_MODULE mth = kxx_Catalogue(MTH_ID, "MTH", mth___Text, mth___Message);
