// The dimension variables of a dimension style entry with their groups: both directions of the
// DIMSTYLE table go by them.
#include "dxf/dnfp.h"

using E = dxf_dimension_style_table_data;

// Each row ties a member of the entry to its group, so a loop over the rows can serve every real
// variable: the row with 140 reaches dimtxt through entry.*member. A variable left out here is
// missed by both directions.
const DNFP_DIM_REAL dnfp__DimReals[] = {
    {&E::dimscale, 40}, {&E::dimasz, 41},     {&E::dimexo, 42},  {&E::dimdli, 43},
    {&E::dimexe, 44},   {&E::dimrnd, 45},     {&E::dimdle, 46},  {&E::dimtp, 47},
    {&E::dimtm, 48},    {&E::dimtxt, 140},    {&E::dimcen, 141}, {&E::dimtsz, 142},
    {&E::dimaltf, 143}, {&E::dimlfac, 144},   {&E::dimtvp, 145}, {&E::dimtfac, 146},
    {&E::dimgap, 147},  {&E::dimaltrnd, 148},
};
// Integers have a table of their own because a pointer to member fixes the type of the field. The
// groups have gaps (79 is followed by 170, 276 by 278), so a group has to come from its row and
// cannot be worked out from the index.
const DNFP_DIM_INT dnfp__DimInts[] = {
    {&E::dimtol, 71},    {&E::dimlim, 72},   {&E::dimtih, 73},    {&E::dimtoh, 74},
    {&E::dimse1, 75},    {&E::dimse2, 76},   {&E::dimtad, 77},    {&E::dimzin, 78},
    {&E::dimazin, 79},   {&E::dimalt, 170},  {&E::dimaltd, 171},  {&E::dimtofl, 172},
    {&E::dimsah, 173},   {&E::dimtix, 174},  {&E::dimsoxd, 175},  {&E::dimclrd, 176},
    {&E::dimclre, 177},  {&E::dimclrt, 178}, {&E::dimadec, 179},  {&E::dimunit, 270},
    {&E::dimdec, 271},   {&E::dimtdec, 272}, {&E::dimaltu, 273},  {&E::dimalttd, 274},
    {&E::dimaunit, 275}, {&E::dimfrac, 276}, {&E::dimdsep, 278},  {&E::dimtmove, 279},
    {&E::dimjust, 280},  {&E::dimsd1, 281},  {&E::dimsd2, 282},   {&E::dimtolj, 283},
    {&E::dimtzin, 284},  {&E::dimaltz, 285}, {&E::dimalttz, 286}, {&E::dimfit, 287},
    {&E::dimupt, 288},   {&E::dimlwd, 371},  {&E::dimlwe, 372},
};
// Taken from the array's size, so a new row is counted without a change here; 18 rows now.
const int dnfp__DimRealCount = sizeof dnfp__DimReals / sizeof *dnfp__DimReals;
const int dnfp__DimIntCount = sizeof dnfp__DimInts / sizeof *dnfp__DimInts;
