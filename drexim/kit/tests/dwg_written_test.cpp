// DWG files the kit writes, read back by LibreDWG (the converter the kit reads DWG with): no
// error in its reading, and what it reads the same, entity by entity, as the kit's own DXF file
// of the same drawing: kinds, layers, handles and geometry.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/bitwriter.h"
#include "kit/drawing.h"
#include "kit/tags.h"
#include "../fuzz/drawing_from_bytes.h"
#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace dwg_written {

// Drawings as the DXF groups of their entities and blocks; each is loaded by the kit first.
std::string dxf(const std::string& blocks, const std::string& entities, const std::string& tables = "",
                const std::string& header = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header + "0\nENDSEC\n" + tables +
           "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
std::string block(const std::string& name, const std::string& body) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n1.5\n20\n-2.25\n30\n0\n3\n" + name + "\n" +
           body + "0\nENDBLK\n8\n0\n";
}

const std::string kLine = "0\nLINE\n8\nWalls\n10\n1.125\n20\n2.5\n30\n0\n11\n-3.75\n21\n4.1\n31\n0\n";
const std::string kLine3d = "0\nLINE\n8\nWalls\n62\n3\n10\n1\n20\n2\n30\n3.3\n11\n4\n21\n5\n31\n-6.6\n";

struct Case {
    const char* name;
    std::string blocks, entities;
    std::string tables = {};  // a TABLES section, where the drawing has one
    std::string header = {};  // header variables
};

// Header variables of every kind away from their defaults, and named views, coordinate systems,
// a viewport and a dimension style with values of their own.
const std::string kHeader =
    "9\n$INSBASE\n10\n1\n20\n2\n30\n3\n9\n$EXTMIN\n10\n-10\n20\n-5\n30\n0\n9\n$EXTMAX\n10\n100\n20\n50\n30\n2\n"
    "9\n$LIMMIN\n10\n-5\n20\n-5\n9\n$LIMMAX\n10\n200\n20\n100\n9\n$ORTHOMODE\n70\n1\n9\n$FILLMODE\n70\n0\n"
    "9\n$LTSCALE\n40\n2.5\n9\n$TEXTSIZE\n40\n0.35\n9\n$TRACEWID\n40\n0.125\n9\n$CLAYER\n8\nWalls\n"
    "9\n$TEXTSTYLE\n7\nARCH\n9\n$CELTYPE\n6\nDASHED\n9\n$CECOLOR\n62\n3\n9\n$DIMSCALE\n40\n2\n"
    "9\n$DIMASZ\n40\n0.25\n9\n$DIMTXT\n40\n0.3\n9\n$DIMTAD\n70\n1\n9\n$DIMZIN\n70\n8\n9\n$DIMPOST\n1\n<> mm\n"
    "9\n$DIMCLRD\n70\n5\n9\n$DIMGAP\n40\n0.05\n9\n$DIMDEC\n70\n2\n9\n$LUNITS\n70\n4\n9\n$LUPREC\n70\n6\n"
    "9\n$AUNITS\n70\n1\n9\n$AUPREC\n70\n3\n9\n$MENU\n1\nvlkmenu\n9\n$ELEVATION\n40\n1.5\n9\n$THICKNESS\n40\n0.75\n"
    "9\n$PDMODE\n70\n35\n9\n$PDSIZE\n40\n0.1\n9\n$PLINEWID\n40\n0.05\n9\n$SPLINESEGS\n70\n12\n"
    "9\n$SURFU\n70\n9\n9\n$USERI1\n70\n7\n9\n$USERR1\n40\n3.5\n9\n$ANGBASE\n50\n15\n9\n$ANGDIR\n70\n1\n"
    "9\n$CHAMFERA\n40\n0.75\n9\n$CELTSCALE\n40\n1.5\n9\n$MAXACTVP\n70\n48\n9\n$ISOLINES\n70\n8\n"
    "9\n$TDCREATE\n40\n2459000.25\n9\n$UCSORG\n10\n1\n20\n1\n30\n0\n9\n$UCSXDIR\n10\n0\n20\n1\n30\n0\n"
    "9\n$UCSYDIR\n10\n-1\n20\n0\n30\n0\n9\n$PLIMMAX\n10\n420\n20\n297\n9\n$PINSBASE\n10\n5\n20\n6\n30\n0\n"
    "9\n$INSUNITS\n70\n4\n9\n$PSVPSCALE\n40\n0.5\n9\n$MEASUREMENT\n70\n1\n"
    "9\n$FINGERPRINTGUID\n2\n{0C5D2A2E-61B4-4B4B-9E45-3D4A28F0E1C7}\n"
    "9\n$VERSIONGUID\n2\n{7D3B1F52-2E0A-4C1B-8F8E-6A1C9B0D4E21}\n";
const std::string kNamedTables =
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0\n20\n0\n11\n1\n21\n1\n12\n50\n22\n25\n"
    "13\n0.5\n23\n0.25\n14\n2\n24\n2\n15\n5\n25\n5\n16\n0\n26\n0\n36\n1\n17\n1\n27\n2\n37\n3\n40\n80\n41\n1.6\n"
    "42\n35\n43\n0\n44\n0\n50\n0\n51\n0\n71\n0\n72\n500\n73\n1\n74\n3\n75\n1\n76\n1\n77\n0\n78\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed __ __\n72\n65\n73\n2\n"
    "40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nWalls\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n"
    "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nARCH\n70\n0\n40\n0\n41\n0.8\n50\n15\n71\n0\n42\n0.2\n"
    "3\nromans.shx\n4\n\n0\nENDTAB\n"
    "0\nTABLE\n2\nVIEW\n70\n1\n0\nVIEW\n2\nNORTH\n70\n0\n40\n30\n10\n12\n20\n8\n41\n45\n11\n0.6\n21\n0\n31\n0.8\n"
    "12\n1\n22\n2\n32\n3\n42\n70\n43\n0.5\n44\n-0.5\n50\n10\n71\n1\n0\nENDTAB\n"
    "0\nTABLE\n2\nUCS\n70\n1\n0\nUCS\n2\nTILTED\n70\n0\n10\n1\n20\n2\n30\n3\n11\n0\n21\n1\n31\n0\n"
    "12\n-1\n22\n0\n32\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nPLANS\n70\n0\n3\n<> mm\n40\n2\n41\n0.25\n42\n0.1\n43\n0.5\n"
    "44\n0.2\n140\n0.3\n141\n0.15\n147\n0.05\n77\n1\n78\n8\n176\n5\n177\n3\n178\n2\n271\n2\n0\nENDTAB\n"
    "0\nENDSEC\n";

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"empty", "", "", ""},
        {"tables", "",
         kLine + "0\nLINE\n8\nHidden\n6\nDASHED\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
         "0\nTEXT\n8\n0\n7\nARCH\n10\n0\n20\n0\n30\n0\n40\n0.2\n1\nStyled\n",
         "0\nSECTION\n2\nTABLES\n"
         "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed __ __\n72\n65\n73\n2\n"
         "40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n0\nENDTAB\n"
         "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nHidden\n70\n4\n62\n-5\n6\nDASHED\n"
         "0\nLAYER\n2\nWalls\n70\n1\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n"
         "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nARCH\n70\n0\n40\n0\n41\n0.8\n50\n15\n71\n0\n42\n0.2\n"
         "3\nromans.shx\n4\n\n0\nENDTAB\n"
         "0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nVLK\n70\n0\n0\nENDTAB\n"
         "0\nENDSEC\n"},
        {"lines", "", kLine + kLine3d},
        {"extended data", "",
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
         "1001\nVLK\n1000\nPart 12\n1002\n{\n1070\n5\n1071\n70000\n1040\n2.5\n1010\n1\n1020\n2\n1030\n3\n"
         "1002\n}\n1005\n1F\n",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nVLK\n70\n0\n0\nENDTAB\n0\nENDSEC\n"},
        {"arcs and circles", "",
         "0\nARC\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2.5\n50\n30\n51\n200\n"
         "0\nCIRCLE\n8\nC\n10\n-1.1\n20\n2.2\n30\n0.5\n40\n0.75\n39\n2\n"},
        {"ellipses", "",
         "0\nELLIPSE\n8\n0\n10\n5\n20\n6\n30\n0\n11\n3\n21\n1\n31\n0\n40\n0.4\n41\n0.1\n42\n4.5\n"},
        {"splines", "",
         "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n74\n0\n"
         "40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
         "10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n30\n0\n10\n3\n20\n2.5\n30\n0\n10\n4\n20\n0.1\n30\n0\n"
         "0\nSPLINE\n8\n0\n70\n12\n71\n2\n72\n6\n73\n3\n74\n0\n"
         "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n41\n1\n41\n0.7071067811865476\n41\n1\n"
         "10\n1\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n0\n20\n1\n30\n0\n"
         "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n0\n73\n0\n74\n3\n44\n0.0000000001\n"
         "11\n0\n21\n0\n31\n0\n11\n2\n21\n3\n31\n0\n11\n5\n21\n1\n31\n0\n"},
        {"polylines", "",
         "0\nLWPOLYLINE\n8\nP\n90\n3\n70\n1\n10\n0\n20\n0\n42\n0.5\n10\n4\n20\n0\n10\n4\n20\n3.25\n"
         "0\nLWPOLYLINE\n8\nP\n90\n2\n70\n0\n43\n0.2\n38\n1.5\n10\n1\n20\n1\n10\n2\n20\n2\n"
         "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n"
         "0\nVERTEX\n8\nP\n10\n1\n20\n2\n30\n0\n42\n0.25\n0\nVERTEX\n8\nP\n10\n3\n20\n4\n30\n0\n0\nSEQEND\n8\nP\n"
         "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n"
         "0\nVERTEX\n8\nP\n10\n1\n20\n2\n30\n3\n70\n32\n0\nVERTEX\n8\nP\n10\n4\n20\n5\n30\n6\n70\n32\n0\nSEQEND\n8\nP\n"
         "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n16\n71\n2\n72\n2\n"
         "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n64\n0\nVERTEX\n8\nP\n10\n1\n20\n0\n30\n1\n70\n64\n"
         "0\nVERTEX\n8\nP\n10\n0\n20\n1\n30\n2\n70\n64\n0\nVERTEX\n8\nP\n10\n1\n20\n1\n30\n3\n70\n64\n0\nSEQEND\n8\nP\n"
         "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n64\n71\n3\n72\n1\n"
         "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n8\nP\n10\n2\n20\n0\n30\n0\n70\n192\n"
         "0\nVERTEX\n8\nP\n10\n0\n20\n2\n30\n1\n70\n192\n"
         "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n-3\n0\nSEQEND\n8\nP\n"},
        {"texts", "",
         "0\nTEXT\n8\nT\n10\n1\n20\n2\n30\n0\n40\n0.35\n1\nHello\n50\n30\n72\n1\n11\n2\n21\n2\n31\n0\n"
         "0\nMTEXT\n8\nT\n10\n3\n20\n4\n30\n0\n40\n0.5\n41\n10\n71\n1\n1\nLine one\\PLine two\n"},
        {"dimensions",
         block("*D1", "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"),
         "0\nDIMENSION\n8\nD\n2\n*D1\n10\n10\n20\n5\n30\n0\n11\n5\n21\n5.5\n31\n0\n70\n32\n3\nSTANDARD\n"
         "13\n0\n23\n0\n33\n0\n14\n10\n24\n0\n34\n0\n50\n0\n"
         "0\nDIMENSION\n8\nD\n10\n10\n20\n5\n30\n0\n11\n5\n21\n5.5\n31\n0\n70\n1\n13\n0\n23\n0\n33\n0\n14\n10\n24\n3\n34\n0\n"
         "0\nDIMENSION\n8\nD\n10\n5\n20\n5\n30\n0\n11\n3\n21\n3\n31\n0\n70\n2\n13\n0\n23\n0\n33\n0\n14\n4\n24\n0\n34\n0\n"
         "15\n0\n25\n0\n35\n0\n16\n3\n26\n3\n36\n0\n"
         "0\nDIMENSION\n8\nD\n10\n-2\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n70\n3\n15\n2\n25\n0\n35\n0\n40\n1\n"
         "0\nDIMENSION\n8\nD\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n70\n4\n15\n2\n25\n0\n35\n0\n40\n0.5\n"
         "0\nDIMENSION\n8\nD\n10\n4\n20\n4\n30\n0\n11\n3\n21\n3\n31\n0\n70\n5\n13\n1\n23\n0\n33\n0\n14\n0\n24\n1\n34\n0\n"
         "15\n0\n25\n0\n35\n0\n"
         "0\nDIMENSION\n8\nD\n10\n0\n20\n0\n30\n0\n11\n2\n21\n5\n31\n0\n70\n70\n13\n2\n23\n1\n33\n0\n14\n2\n24\n5\n34\n0\n"},
        {"leaders and tolerances", "",
         "0\nLEADER\n8\n0\n3\nSTANDARD\n71\n1\n72\n0\n73\n3\n76\n3\n"
         "10\n0\n20\n0\n30\n0\n10\n2\n20\n2\n30\n0\n10\n4\n20\n2\n30\n0\n"
         "0\nTOLERANCE\n8\n0\n3\nSTANDARD\n10\n1\n20\n1\n30\n0\n1\n{\\Fgdt;j}%%v0.1\n11\n1\n21\n0\n31\n0\n"},
        {"hatches", "",
         "0\nHATCH\n8\nH\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n1\n73\n1\n93\n3\n"
         "10\n0\n20\n0\n42\n0\n10\n4\n20\n0\n42\n0.5\n10\n4\n20\n3\n42\n0\n97\n0\n75\n0\n76\n1\n98\n1\n10\n1\n20\n1\n"
         "0\nHATCH\n8\nH\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n1\n93\n3\n"
         "72\n1\n10\n0\n20\n0\n11\n5\n21\n0\n"
         "72\n2\n10\n5\n20\n2\n40\n2\n50\n270\n51\n90\n73\n1\n"
         "72\n3\n10\n2.5\n20\n4\n11\n2.5\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n97\n0\n"
         "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-0.0883883476483184\n"
         "46\n0.0883883476483184\n79\n0\n98\n0\n"},
        {"inserts with attributes",
         block("B1", "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
                     "0\nATTDEF\n8\n0\n10\n0\n20\n-1.5\n30\n0\n40\n0.25\n1\nX\n3\nTag?\n2\nTAG\n70\n0\n"),
         "0\nINSERT\n8\nI\n66\n1\n2\nB1\n10\n3\n20\n4\n30\n0\n41\n2\n42\n2\n43\n2\n50\n45\n"
         "0\nATTRIB\n8\nI\n10\n3\n20\n1\n30\n0\n40\n0.5\n1\nValue\n2\nTAG\n70\n0\n0\nSEQEND\n8\nI\n"
         "0\nINSERT\n8\nI\n2\nB1\n10\n-3\n20\n4\n30\n0\n41\n1.5\n42\n0.5\n43\n1\n"
         "0\nINSERT\n8\nI\n2\nB1\n10\n9\n20\n9\n30\n0\n70\n2\n71\n3\n44\n5\n45\n6\n"},
        {"3D faces and solids", "",
         "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0.5\n12\n1\n22\n1\n32\n1\n13\n0\n23\n1\n33\n1\n70\n2\n"
         "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n1\n11\n1\n21\n0\n31\n1\n12\n1\n22\n1\n32\n1\n13\n1\n23\n1\n33\n1\n"
         "0\nSOLID\n8\nS\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"},
        {"points, rays, traces and multilines", "",
         "0\nPOINT\n8\n0\n10\n1\n20\n2\n30\n3\n"
         "0\nRAY\n8\n0\n10\n1\n20\n1\n30\n0\n11\n0.6\n21\n0.8\n31\n0\n"
         "0\nXLINE\n8\n0\n10\n-1\n20\n1\n30\n0\n11\n0\n21\n1\n31\n0\n"
         "0\nTRACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n0.5\n32\n0\n13\n1\n23\n0.5\n33\n0\n"
         "0\nMLINE\n8\n0\n2\nSTANDARD\n40\n1\n70\n0\n71\n1\n72\n2\n73\n2\n10\n0\n20\n0\n30\n0\n"
         "11\n0\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
         "74\n2\n41\n0.5\n41\n0\n75\n0\n74\n2\n41\n-0.5\n41\n0\n75\n0\n"
         "11\n5\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
         "74\n2\n41\n0.5\n41\n0\n75\n0\n74\n2\n41\n-0.5\n41\n0\n75\n0\n"},
        {"header and named tables", "",
         "0\nLINE\n8\nWalls\n6\nDASHED\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
         "0\nDIMENSION\n8\n0\n3\nPLANS\n10\n10\n20\n5\n30\n0\n11\n5\n21\n5.5\n31\n0\n70\n32\n"
         "13\n0\n23\n0\n33\n0\n14\n10\n24\n0\n34\n0\n",
         kNamedTables, kHeader},
        {"mirrored and tilted",
         block("M1", "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"),
         "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n210\n0\n220\n0\n230\n-1\n"
         "0\nPOINT\n8\n0\n10\n1\n20\n2\n30\n3\n210\n0.6\n220\n0\n230\n0.8\n"
         "0\nCIRCLE\n8\n0\n10\n-1\n20\n2\n30\n0\n40\n0.5\n210\n0\n220\n0\n230\n-1\n"
         "0\nARC\n8\n0\n10\n1\n20\n2\n30\n0.25\n40\n2.5\n50\n30\n51\n200\n210\n0.6\n220\n0\n230\n0.8\n"
         "0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n0.35\n1\nBack\n210\n0\n220\n0\n230\n-1\n"
         "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"
         "210\n0\n220\n0\n230\n-1\n"
         "0\nINSERT\n8\n0\n2\nM1\n10\n3\n20\n4\n30\n0\n210\n0\n220\n0\n230\n-1\n"
         "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n210\n0\n220\n0\n230\n-1\n"
         "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n210\n0\n220\n0.6\n230\n0.8\n"
         "0\nVERTEX\n8\n0\n10\n1\n20\n2\n30\n0\n0\nVERTEX\n8\n0\n10\n3\n20\n4\n30\n0\n0\nSEQEND\n8\n0\n"
         "0\nMTEXT\n8\n0\n10\n3\n20\n4\n30\n0\n40\n0.5\n41\n10\n71\n1\n1\nMirrored\n210\n0\n220\n0\n230\n-1\n"},
        {"paper-space layouts and viewports", "",
         "0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n297\n21\n210\n31\n0\n"
         "0\nVIEWPORT\n67\n1\n8\nVP\n10\n148.5\n20\n105\n30\n0\n40\n200\n41\n150\n68\n2\n69\n2\n"
         "12\n5\n22\n5\n13\n0\n23\n0\n14\n1\n24\n1\n15\n1\n25\n1\n16\n0\n26\n0\n36\n1\n17\n0\n27\n0\n37\n0\n"
         "42\n50\n43\n0\n44\n0\n45\n20\n50\n0\n51\n0\n72\n100\n90\n32864\n" + kLine},
    };
    return all;
}

std::string packageDir() {
    const char* p = std::getenv("VLK_DWG_PACKAGE");
    return p && *p ? p : VLK_TEST_DWG_PACKAGE;
}
bool converterPresent() {
    return fs::exists(packageDir() + "/package.json");
}

// LibreDWG's reading of a DWG file as DXF: what it said (the release line, with what the read met,
// or why it refused the file) and whether it converted the file at all.
struct Reading {
    bool converted = false;
    std::string said;
};
Reading convert(const std::string& dwg, const std::string& out) {
    const std::string cmd = "node '" VLK_TEST_DWG_SCRIPT "' '" + packageDir() + "' '" + dwg + "' '" +
                            out + "' 2>&1; echo \"[exit $?]\"";
    Reading r;
    fs::remove(out);
    r.said = run(cmd);
    const std::size_t at = r.said.rfind("[exit ");
    r.converted = at != std::string::npos && r.said.compare(at, 8, "[exit 0]") == 0 && fs::exists(out);
    if (at != std::string::npos) r.said.erase(at);
    return r;
}
// Converted, and read clean: the release line alone (anything after it is what the read met).
void expectClean(const Reading& r) {
    EXPECT_TRUE(r.converted) << r.said;
    EXPECT_EQ(r.said.find(';'), std::string::npos) << r.said;
    EXPECT_EQ(r.said.rfind("LibreDWG ", 0), 0u) << r.said;
}

struct Ent {
    std::string kind, layer, owner;
    AdEntHdr hdr;
    AdEnt ent;
};

std::string kindName(AdDrawing d, int kind) {
    std::string_view n = kit::entityName(kind);
    if (!n.empty()) return std::string(n);
    const kit::KindName* k = d->kind(kind);
    return k ? k->cls.dxfname : "?";
}

// Every entity of the drawing by handle, with its kind, layer and block by name.
std::map<std::uint64_t, Ent> entities(AdDrawing d) {
    std::map<std::uint64_t, Ent> out;
    AdTableRec rec;
    adStartBlockheaderGet(d);
    std::vector<AdTableRec> blocks;
    while (adGetBlockheader(d, &rec)) blocks.push_back(rec);
    for (const AdTableRec& b : blocks) {
        AdEntityList l = adEntityList(d, &b.handle);
        if (!l) continue;
        adStartEntityGet(l);
        Ent e;
        while (adGetEntity(l, &e.hdr, &e.ent)) {
            e.kind = kindName(d, e.hdr.enttype);
            AdTableRec layer;
            e.layer = adSeekLayer(d, &e.hdr.layer, &layer) ? kit::upperName(layer.name) : "?";
            adErrorClear();
            e.owner = kit::upperName(b.name);
            out[e.hdr.handle.value()] = e;
        }
    }
    return out;
}

// The real values of a blob read as doubles (the kinds whose data are doubles only).
std::vector<double> doubles(AdBlob b) {
    std::vector<double> v;
    if (!b) return v;
    for (std::size_t i = 0; i + 8 <= b->bytes.size(); i += 8) {
        double x;
        std::memcpy(&x, b->bytes.data() + i, 8);
        v.push_back(x);
    }
    return v;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// Groups a file leaves out of a dimension style: the two of the DXF layer alone (its handle and
// flags), and those that name arrow blocks as text before release 2000.
const std::vector<int> kNone, kDimstyleNotInFile = {105, 70, 5, 6, 7};
// Header variables a DWG file of these releases does not hold as such: those of the DXF layer
// alone, and those the file derives (its release, handle seed, universal times and the time spent
// in the drawing). The plot style mode is the file's flag word's, not yet kept.
const std::string_view kHeaderNotInFile[] = {"$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE", "$HANDSEED",
                                             "$HANDLING", "$TDINDWG", "$TDUCREATE", "$TDUUPDATE",
                                             "$PSTYLEMODE"};

// Each value of a's properties (reals, points, integers, texts, references by handle) in b under
// its group, in order; a value at its default may be left out of b.
void sameValues(const AdProps& a, const AdProps& b, const std::vector<int>& skip) {
    std::map<int, int> seen;
    for (const AdProp& p : a.items) {
        if (std::find(skip.begin(), skip.end(), p.code) != skip.end()) continue;
        const int nth = seen[p.code]++;
        const AdProp* q = nullptr;
        int k = 0;
        for (const AdProp& x : b.items)
            if (x.code == p.code && x.type == p.type && k++ == nth) q = &x;
        if (!q) {
            const bool dflt = (p.type == AdProp::Int && p.i == 0) || (p.type == AdProp::Text && p.s.empty()) ||
                              (p.type == AdProp::Real && p.p.x == 0) || (p.type == AdProp::Point && p.p == AdPoint{}) ||
                              (p.type == AdProp::Handle && p.i == 0);
            EXPECT_TRUE(dflt) << "group " << p.code << " missing";
            continue;
        }
        switch (p.type) {
            case AdProp::Real:
            case AdProp::Point:
                EXPECT_TRUE(near(q->p.x, p.p.x) && near(q->p.y, p.p.y) && near(q->p.z, p.p.z))
                    << "group " << p.code << ": " << q->p.x << "," << q->p.y << "," << q->p.z << " for "
                    << p.p.x << "," << p.p.y << "," << p.p.z;
                break;
            case AdProp::Int:
            case AdProp::Handle:
                EXPECT_EQ(q->i, p.i) << "group " << p.code;
                break;
            default:
                EXPECT_EQ(q->s, p.s) << "group " << p.code;
                break;
        }
    }
}

// What LibreDWG read of the DWG file against the kit's DXF file of the same drawing.
// Named-entry and header values are compared where the drawing was made by the kit; other
// programs' drawings hold values the converter gives back in forms of its own (angles of a
// viewport, arrow blocks by name), left to the entity comparison.
void compare(AdDrawing ours, AdDrawing theirs, int version, bool values = true) {
    using namespace kit;
    const auto a = entities(ours), b = entities(theirs);
    for (const auto& [h, e] : a) {
        SCOPED_TRACE(e.kind + " " + kit::handleText(h));
        auto it = b.find(h);
        // Block markers of the spaces are kept apart from their lists.
        if (it == b.end() && (e.kind == "BLOCK" || e.kind == "ENDBLK")) continue;
        ASSERT_NE(it, b.end()) << "not read back";
        const Ent& f = it->second;
        EXPECT_EQ(f.kind, e.kind);
        EXPECT_EQ(f.layer, e.layer);
        // What a sequence holds belongs to its head, whose space is checked: the converter's DXF
        // file marks only the head as paper space.
        const bool part = e.kind == "ATTRIB" || e.kind == "VERTEX" || e.kind == "SEQEND";
        if (!part) {
            EXPECT_EQ(f.owner, e.owner);
        }
        EXPECT_EQ(f.hdr.color, e.hdr.color);
        EXPECT_TRUE(near(f.hdr.thickness, e.hdr.thickness));
        const AdPoint& fx = f.hdr.extrusion;
        const AdPoint& ex = e.hdr.extrusion;
        EXPECT_TRUE(near(fx.x, ex.x) && near(fx.y, ex.y) && near(fx.z, ex.z))
            << "extrusion " << fx.x << "," << fx.y << "," << fx.z << " for " << ex.x << "," << ex.y << "," << ex.z;
        std::map<int, int> seen;
        // The converter labels the two points of an angular dimension by two lines the other way
        // round (the file's 2D point is group 16, as files of other programs show).
        const bool twoLines = e.kind == "DIMENSION" && (e.ent.props.integer(70) & 15) == 2;
        for (const AdProp& p : e.ent.props.items) {
            const int nth = seen[p.code]++;
            const int code = twoLines && p.code == 10 ? 16 : twoLines && p.code == 16 ? 10 : p.code;
            const AdProp* q = nullptr;
            int k = 0;
            for (const AdProp& x : f.ent.props.items)
                if (x.code == code && k++ == nth) q = &x;
            if (p.type == AdProp::Handle) {
                // References to blocks, styles and dimension styles keep their handles.
                if (p.code == 2 || p.code == 3 || p.code == 7) {
                    ASSERT_NE(q, nullptr) << "group " << p.code;
                    EXPECT_EQ(q->i, p.i) << "group " << p.code;
                }
                continue;
            }
            if (p.type != AdProp::Real && p.type != AdProp::Point) continue;
            // A value left at its default may be left out of the converter's file.
            // Its DXF file leaves out the bulge of a 2D vertex, which its reading holds.
            if (!q && e.kind == "VERTEX" && p.code == 42) continue;
            if (!q) {
                EXPECT_TRUE(p.p == AdPoint{} || (p.type == AdProp::Real && p.p.x == 1))
                    << "group " << p.code << " missing";
                continue;
            }
            EXPECT_TRUE(near(q->p.x, p.p.x) && near(q->p.y, p.p.y) && near(q->p.z, p.p.z))
                << "group " << p.code << ": " << q->p.x << "," << q->p.y << "," << q->p.z
                << " for " << p.p.x << "," << p.p.y << "," << p.p.z;
        }
        // Extended data: every item of every application, in order.
        {
            auto items = [](AdDrawing dd, AdBlob b) {
                std::vector<std::string> out;
                if (!b) return out;
                std::size_t pos = 0;
                kit::BlobIn in(b->bytes, pos);
                AdXdata x;
                while (kit::getXdata(in, x)) {
                    std::string v = std::to_string(x.code) + " ";
                    if (x.code == 1001) {
                        AdTableRec app;
                        const AdHandle h = AdHandle::of(std::uint64_t(x.i));
                        v += adSeekRegapp(dd, &h, &app) ? app.name : "?";
                        adErrorClear();
                    } else if (x.code == 1000) {
                        v += x.s;
                    } else if (x.code >= 1010 && x.code <= 1059) {
                        v += std::to_string(x.p.x) + "," + std::to_string(x.p.y) + "," + std::to_string(x.p.z);
                    } else {
                        v += std::to_string(x.i);
                    }
                    out.push_back(v);
                }
                return out;
            };
            EXPECT_EQ(items(theirs, f.hdr.xdata), items(ours, e.hdr.xdata));
        }
        const bool lw = e.kind == "LWPOLYLINE";
        if (lw || e.kind == "SPLINE" || e.kind == "LEADER") {
            if (lw) {
                EXPECT_EQ(f.ent.count, e.ent.count);
                EXPECT_EQ(f.ent.kitflags & ~kLwplConstWidth, e.ent.kitflags & ~kLwplConstWidth);
            }
            const auto x = doubles(e.ent.blob[0]), y = doubles(f.ent.blob[0]);
            ASSERT_EQ(y.size(), x.size());
            for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(near(y[i], x[i])) << i;
        }
        if (e.kind == "3DSOLID" || e.kind == "REGION" || e.kind == "BODY") {
            // The modeler data, line by line.
            auto lines = [](AdBlob b) {
                std::vector<std::string> out;
                if (!b) return out;
                std::size_t pos = 0;
                kit::BlobIn in(b->bytes, pos);
                std::string line;
                while (in.str(line)) out.push_back(line);
                return out;
            };
            EXPECT_EQ(lines(f.ent.blob[0]), lines(e.ent.blob[0]));
        }
        if (e.kind == "HATCH") {
            for (int i = 0; i < 4; ++i) {
                const std::size_t ea = e.ent.blob[i] ? e.ent.blob[i]->bytes.size() : 0;
                const std::size_t fa = f.ent.blob[i] ? f.ent.blob[i]->bytes.size() : 0;
                EXPECT_EQ(fa, ea) << "hatch blob " << i;
            }
        }
    }
    // The tables: every entry under its handle and name, with the values entities rely on.
    for (int t = 0; t < kTblCount; ++t)
        for (const AdTableRec& r : ours->table(t).recs) {
            SCOPED_TRACE("table " + std::to_string(t) + " entry " + r.name);
            const AdTableRec* q = theirs->table(t).find(r.handle);
            ASSERT_NE(q, nullptr) << "not read back";
            EXPECT_EQ(kit::upperName(q->name), kit::upperName(r.name));
            if (t == kTblLayer) {
                EXPECT_EQ(q->props.integer(62), r.props.integer(62));
                EXPECT_EQ(q->props.handle(6), r.props.handle(6));
                EXPECT_EQ(q->flags & 7, r.flags & 7);
            } else if (t == kTblLtype) {
                EXPECT_TRUE(near(q->props.real(40), r.props.real(40)));
                EXPECT_EQ(q->props.integer(73), r.props.integer(73));
                std::vector<double> a, b;
                for (const AdProp& x : r.props.items)
                    if (x.code == 49) a.push_back(x.p.x);
                for (const AdProp& x : q->props.items)
                    if (x.code == 49) b.push_back(x.p.x);
                ASSERT_EQ(b.size(), a.size());
                for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(near(b[i], a[i]));
            } else if (t == kTblStyle) {
                EXPECT_EQ(q->props.text(3), r.props.text(3));
                EXPECT_TRUE(near(q->props.real(41, 1), r.props.real(41, 1)));
                EXPECT_TRUE(near(q->props.real(40), r.props.real(40)));
            } else if (values && (t == kTblView || t == kTblUcs || t == kTblVport || t == kTblDimstyle)) {
                EXPECT_EQ(q->flags & 1, r.flags & 1);
                sameValues(r.props, q->props, t == kTblDimstyle ? kDimstyleNotInFile : kNone);
            }
        }
    // The header: every variable the file holds, as the kit's DXF file gives it (the converter's
    // DXF file of release 13 or 14 has no paper space base).
    for (const AdHeaderVar& v : values ? ours->header.vars : std::vector<AdHeaderVar>{}) {
        if (std::find(std::begin(kHeaderNotInFile), std::end(kHeaderNotInFile), v.name) !=
                std::end(kHeaderNotInFile) ||
            (v.name == "$PINSBASE" && version < 7))
            continue;
        SCOPED_TRACE("header variable " + v.name);
        const AdProps* q = theirs->header.var(v.name);
        ASSERT_NE(q, nullptr) << "not read back";
        if (v.name.starts_with("$TD") && v.vals.find(41) && q->find(41)) {
            // The converter's DXF file gives a date as its day, a point and its milliseconds
            // over 10^8 of a day, which the kit reads as a fraction of the day.
            EXPECT_EQ(q->integer(40), v.vals.integer(40));
            EXPECT_NEAR(double(q->integer(41)), double(v.vals.integer(41)) * 0.864, 1.0);
            continue;
        }
        sameValues(v.vals, *q, kNone);
    }
    (void)version;
}

// The pages of the object map, each with its CRC (readers of release 14 do not check them).
void checkMapPages(const std::string& file) {
    ASSERT_GT(file.size(), 0x19u + 45);
    auto rl = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(file[at])) | std::uint32_t(std::uint8_t(file[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(file[at + 2])) << 16 | std::uint32_t(std::uint8_t(file[at + 3])) << 24;
    };
    const std::size_t rec = 0x19 + 2 * 9;
    ASSERT_EQ(file[rec], 2);
    std::size_t at = rl(rec + 1);
    const std::size_t end = at + rl(rec + 5);
    ASSERT_LE(end, file.size());
    bool last = false;
    while (!last) {
        ASSERT_LT(at + 2, end);
        const std::size_t size = std::size_t(std::uint8_t(file[at])) << 8 | std::uint8_t(file[at + 1]);
        ASSERT_LE(size, 2032u);
        ASSERT_LE(at + size + 2, end);
        const std::uint16_t crc = kit::crc16(
            {reinterpret_cast<const unsigned char*>(file.data()) + at, size});
        EXPECT_EQ((std::size_t(std::uint8_t(file[at + size])) << 8 | std::uint8_t(file[at + size + 1])), crc);
        last = size == 2;
        at += size + 2;
    }
    EXPECT_EQ(at, end);
}

// The object map's entries, handle and address, in its order.
std::vector<std::pair<std::uint64_t, std::int64_t>> mapEntries(const std::string& file) {
    auto byte = [&](std::size_t at) { return std::uint8_t(file[at]); };
    const std::size_t rec = 0x19 + 2 * 9;
    std::size_t at = 0;
    for (int k = 3; k >= 0; --k) at = at << 8 | byte(rec + 1 + std::size_t(k));
    std::vector<std::pair<std::uint64_t, std::int64_t>> out;
    for (std::size_t size; at + 2 <= file.size() && (size = std::size_t(byte(at)) << 8 | byte(at + 1)) > 2;
         at += size + 2) {
        std::uint64_t h = 0;
        std::int64_t a = 0;
        for (std::size_t q = at + 2; q < at + size;) {
            auto modular = [&](bool sign) {
                std::int64_t v = 0;
                int shift = 0;
                for (;; shift += 7) {
                    const std::uint8_t c = byte(q++);
                    if (c & 0x80) {
                        v |= std::int64_t(c & 0x7F) << shift;
                        continue;
                    }
                    if (!sign) return v | std::int64_t(c) << shift;
                    v |= std::int64_t(c & 0x3F) << shift;
                    return c & 0x40 ? -v : v;
                }
            };
            h += std::uint64_t(modular(false));
            a += modular(true);
            out.emplace_back(h, a);
        }
    }
    return out;
}
std::vector<std::uint64_t> mapHandles(const std::string& file) {
    std::vector<std::uint64_t> out;
    for (const auto& e : mapEntries(file)) out.push_back(e.first);
    return out;
}

// A bit reader over the file, for what the tests check byte by byte.
struct Bits {
    const std::string& file;
    std::size_t bit;
    std::uint64_t bits(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i, ++bit) v = v << 1 | ((std::uint8_t(file[bit >> 3]) >> (7 - (bit & 7))) & 1);
        return v;
    }
    unsigned rc() { return unsigned(bits(8)); }
    unsigned rs() { const unsigned lo = rc(); return lo | rc() << 8; }
    std::uint32_t rl() { const std::uint32_t lo = rs(); return lo | std::uint32_t(rs()) << 16; }
    unsigned bs() {
        switch (bits(2)) {
            case 0: return rs();
            case 1: return rc();
            case 2: return 0;
            default: return 256;
        }
    }
    std::uint32_t bl() {
        switch (bits(2)) {
            case 0: return rl();
            case 1: return rc();
            default: return 0;
        }
    }
    void h() { bits(8 * int(rc() & 15)); }
    std::string tv() {
        std::string s(bs(), ' ');
        for (char& c : s) c = char(rc());
        return s;
    }
};

// Each layer of the file by name: frozen, off and colour as its record holds them.
struct LayerState {
    bool frozen, off;
    int colour;
};
std::map<std::string, LayerState> layerStates(const std::string& file) {
    const bool r2000 = file.compare(0, 6, "AC1015") == 0;
    std::map<std::string, LayerState> out;
    for (const auto& [h, at] : mapEntries(file)) {
        std::size_t q = std::size_t(at);
        while (std::uint8_t(file[q + 1]) & 0x80) q += 2;  // the size, a modular short
        Bits b{file, (q + 2) * 8};
        if (b.bs() != 51) continue;
        if (r2000) b.rl();
        b.h();
        for (unsigned n; (n = b.bs()) != 0;) b.h(), b.bits(0), b.bit += 8 * n;
        if (!r2000) b.rl();
        b.bl();
        const std::string name = b.tv();
        b.bits(1), b.bs(), b.bits(1);
        LayerState s{};
        if (r2000) {
            const unsigned flags = b.bs();
            s.frozen = flags & 1, s.off = flags & 2;
        } else {
            s.frozen = b.bits(1), s.off = b.bits(1);
            b.bits(2);
        }
        s.colour = std::int16_t(b.bs());
        out[name] = s;
    }
    return out;
}

// The type of the object of that handle, as the file holds it; -1 when the map has none.
int typeAt(const std::string& file, std::uint64_t handle) {
    for (const auto& [h, at] : mapEntries(file)) {
        if (h != handle) continue;
        std::size_t q = std::size_t(at);
        while (std::uint8_t(file[q + 1]) & 0x80) q += 2;  // the size, a modular short
        Bits b{file, (q + 2) * 8};
        return int(b.bs());
    }
    return -1;
}

// The second header, which LibreDWG does not read: its frame and CRC, where it says it is, the
// locators as the file header has them, and in each of its slots the handle of its object (of
// its type in the file, and the one LibreDWG's reading gives the same place).
void checkSecondHeader(const std::string& file, AdDrawing theirs) {
    static const unsigned char begin[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                            0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
    const std::size_t at = file.find(std::string(reinterpret_cast<const char*>(begin), 16));
    ASSERT_NE(at, std::string::npos);
    const auto* u = reinterpret_cast<const unsigned char*>(file.data());
    std::size_t bit = (at + 16) * 8;
    auto bits = [&](int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i, ++bit) v = v << 1 | ((u[bit >> 3] >> (7 - (bit & 7))) & 1);
        return v;
    };
    auto rc = [&] { return unsigned(bits(8)); };
    auto rs = [&] { const unsigned lo = rc(); return lo | rc() << 8; };
    auto rl = [&] { const std::uint32_t lo = rs(); return lo | std::uint32_t(rs()) << 16; };
    auto bs = [&]() -> unsigned {
        switch (bits(2)) {
            case 0: return rs();
            case 1: return rc();
            case 2: return 0;
            default: return 256;
        }
    };
    auto bl = [&]() -> std::uint32_t {
        switch (bits(2)) {
            case 0: return rl();
            case 1: return rc();
            default: return 0;
        }
    };
    const std::uint32_t size = rl();
    const std::size_t trailer = file.compare(0, 6, "AC1012") == 0 ? 0 : 8;
    ASSERT_LE(at + 16 + size + 16, file.size());
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(u[at + 16 + size + i], std::uint8_t(~begin[i])) << i;
    const std::size_t crcAt = at + 16 + size - 2 - trailer;
    EXPECT_EQ(kit::crc16({u + at + 16, crcAt - at - 16}), u[crcAt] | u[crcAt + 1] << 8);
    EXPECT_EQ(bl(), at);
    std::string version;
    for (int i = 0; i < 11; ++i) version += char(rc());
    EXPECT_EQ(version, file.substr(0, 6) + std::string(5, '\0'));
    EXPECT_EQ(rc(), u[0x0B]);
    EXPECT_EQ(rc(), u[0x0C]);
    bs();
    EXPECT_EQ(rs(), unsigned(u[0x13] | u[0x14] << 8));
    const unsigned sections = bs();
    ASSERT_EQ(sections, u[0x15]);
    for (unsigned i = 0; i < sections; ++i) {
        const unsigned n = rc();
        const std::uint32_t a = bl(), sz = bl();
        const std::size_t rec = 0x19 + 9 * i;
        EXPECT_EQ(n, u[rec]);
        if (n < 3) {
            EXPECT_EQ(a, std::uint32_t(u[rec + 1] | u[rec + 2] << 8 | u[rec + 3] << 16 | u[rec + 4] << 24)) << n;
            EXPECT_EQ(sz, std::uint32_t(u[rec + 5] | u[rec + 6] << 8 | u[rec + 7] << 16 | u[rec + 8] << 24)) << n;
        }
    }
    const std::vector<std::uint64_t> handles = mapHandles(file);
    ASSERT_FALSE(handles.empty());
    ASSERT_EQ(bs(), 14u);
    // Block, layer, style, line type, view, UCS, viewport, application and dimension style
    // controls, the VX control, and three dictionaries.
    static constexpr int kTypes[14] = {0, 48, 50, 52, 56, 60, 62, 64, 66, 68, 70, 42, 42, 42};
    for (unsigned i = 0; i < 14; ++i) {
        const unsigned n = rc();
        EXPECT_EQ(rc(), i);
        std::uint64_t h = 0;
        for (unsigned k = 0; k < n; ++k) h = h << 8 | rc();
        if (i == 0) {
            EXPECT_GT(h, handles.back()) << "the handle seed";
            EXPECT_EQ(h, theirs->header.var("$HANDSEED")->handle(5).value()) << "the handle seed";
            continue;
        }
        EXPECT_EQ(typeAt(file, h), kTypes[i]) << "slot " << i << ": " << h;
        const std::uint64_t read = i <= 9    ? theirs->table(int(i) - 1).control.value()
                                   : i == 11 ? theirs->shadow[kShadowNamedObjects].value()
                                   : i == 12 ? theirs->shadow[kShadowMlinestyles].value()
                                   : i == 13 ? theirs->shadow[kShadowGroups].value()
                                             : h;
        EXPECT_EQ(h, read) << "slot " << i;
    }
    EXPECT_EQ((bit + 7) / 8, crcAt);
}

class DwgWritten : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        if (!converterPresent()) GTEST_SKIP() << "LibreDWG is not installed (scripts/deps)";
    }
    // Saves the drawing as DWG of each written release and as DXF; LibreDWG reads each back
    // clean and as the DXF file holds it.
    void check(AdDrawing d, const std::string& name, bool values = true) {
        for (int version : {5, 6, 7}) {
            SCOPED_TRACE(name + " at save version " + std::to_string(version));
            const std::string ours = path(name + std::to_string(version) + ".dxf");
            ASSERT_TRUE(adSaveFile(d, ours.c_str(), 1, version, 0, 0, 1, 1)) << adErrorStr(adError());
            const std::string dwg = path(name + std::to_string(version) + ".dwg");
            const std::string back = path(name + std::to_string(version) + ".back.dxf");
            ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
            expectClean(convert(dwg, back));
            checkMapPages(slurp(dwg));
            AdDrawing a = adLoadFile(ours.c_str(), 1, 0);
            AdDrawing b = adLoadFile(back.c_str(), 1, 0);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr) << adErrorStr(adError());
            checkSecondHeader(slurp(dwg), b);
            adErrorClear();
            compare(a, b, version, values);
            adCloseFile(a);
            adCloseFile(b);
        }
    }
};

TEST_F(DwgWritten, EveryKindReadsBackAsItsDxf) {
    for (const Case& c : cases()) {
        const std::string src = path("src.dxf");
        spit(src, dxf(c.blocks, c.entities, c.tables, c.header));
        AdDrawing d = adLoadFile(src.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << c.name << ": " << adErrorStr(adError());
        adErrorClear();
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        check(d, name);
        adCloseFile(d);
    }
}

// Drawings another program wrote as DXF, read by the kit first.
TEST_F(DwgWritten, DrawingsOfOtherProgramsReadBack) {
    for (const char* name : {"r2000.dxf", "solid_r2000.dxf", "tables_r2000.dxf", "viewports_r2000.dxf",
                             "owners_r2000.dxf"}) {
        AdDrawing d = adLoadFile(fixture(name).c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << name;
        adErrorClear();
        check(d, std::string(name).substr(0, std::string(name).find('.')), false);
        adCloseFile(d);
    }
}

TEST_F(DwgWritten, AHundredThousandLinesReadBack) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdEntityList l = modelSpace(d);
    AdEntHdr h;
    AdEnt e;
    for (int i = 0; i < 100000; ++i) {
        h.enttype = kEntLine;
        adSetEntityDefaults(d, &h, &e);
        h.color = std::int16_t(i % 7 + 1);
        e.props.setPoint(10, {i * 0.25, i * 0.5, 0});
        e.props.setPoint(11, {i * 0.25 + 10.125, i * 0.5 - 3.75, i % 3 == 0 ? 1.5 : 0.0});
        ASSERT_TRUE(adAddEntityToList(d, l, &h, &e));
    }
    check(d, "lines");
    adCloseFile(d);
}

// Drawings of the fuzz target's seeds, as it saves them.
TEST_F(DwgWritten, DrawingsOfTheFuzzTargetReadBack) {
    const fs::path corpus = fs::path(kKitTestDir) / ".." / "fuzz" / "corpus" / "dwg_write_fuzz";
    int seen = 0;
    for (const auto& f : fs::directory_iterator(corpus)) {
        const std::string bytes = slurp(f.path().string());
        AdDrawing d = kitfuzz::drawingFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                bytes.size());
        ASSERT_NE(d, nullptr);
        check(d, "fuzz_" + f.path().filename().string());
        adCloseFile(d);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

// Items whose handles no file of these releases holds (the handle seed must stay below 2^32) are
// numbered anew in the file, and what refers to them follows: extended data, an insert's
// attribute and its sequence end.
TEST_F(DwgWritten, HandlesAFileCannotHoldAreNumberedAnewWithTheirReferences) {
    const std::string src = path("src.dxf");
    spit(src, dxf(block("B1", "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0.25\n1\nX\n3\nTag?\n2\nTAG\n70\n0\n"),
                  "0\nLINE\n5\nFFFFFFFFFF\n8\n0\n10\n7\n20\n8\n30\n0\n11\n9\n21\n10\n31\n0\n"
                  "0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\nVLK\n1005\nFFFFFFFFFF\n"
                  "0\nINSERT\n5\n31\n8\n0\n66\n1\n2\nB1\n10\n3\n20\n4\n30\n0\n"
                  "0\nATTRIB\n5\nFFFFFFFFFFFF\n8\n0\n10\n3\n20\n1\n30\n0\n40\n0.5\n1\nValue\n2\nTAG\n70\n0\n"
                  "0\nSEQEND\n5\nFFFFFFFFFFFE\n8\n0\n",
                  "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nVLK\n70\n0\n0\nENDTAB\n0\nENDSEC\n"));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    for (int version : {5, 6, 7}) {
        SCOPED_TRACE(version);
        const std::string dwg = path("high" + std::to_string(version) + ".dwg");
        const std::string back = path("high" + std::to_string(version) + ".dxf");
        ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
        const std::vector<std::uint64_t> handles = mapHandles(slurp(dwg));
        ASSERT_FALSE(handles.empty());
        EXPECT_LT(handles.back(), 0xFFFFFFFFu);
        expectClean(convert(dwg, back));
        AdDrawing b = adLoadFile(back.c_str(), 1, 0);
        ASSERT_NE(b, nullptr) << adErrorStr(adError());
        const auto read = entities(b);
        std::uint64_t far = 0, pointer = 0, attrib = 0;
        for (const auto& [h, e] : read) {
            if (e.kind == "LINE" && e.ent.props.point(10) == AdPoint{7, 8, 0}) far = h;
            if (e.kind == "LINE" && h == 0x30 && e.hdr.xdata) {
                std::size_t pos = 0;
                kit::BlobIn in(e.hdr.xdata->bytes, pos);
                AdXdata x;
                while (kit::getXdata(in, x))
                    if (x.code == 1005) pointer = std::uint64_t(x.i);
            }
            if (e.kind == "ATTRIB" && e.ent.props.text(1) == "Value") attrib = h;
        }
        EXPECT_NE(far, 0u);
        EXPECT_LT(far, 0xFFFFFFFFu);
        EXPECT_EQ(pointer, far);
        EXPECT_NE(attrib, 0u);
        EXPECT_LT(attrib, 0xFFFFFFFFu);
        adCloseFile(b);
    }
    adCloseFile(d);
}

// A layer's on/off state is held in the file's record (its flag and its colour's sign), and the
// kit's reading of the file gives it so, with frozen and locked beside it.
TEST_F(DwgWritten, LayersReadInOnOrOffAsTheFileHoldsThem) {
    const Case& c = cases()[1];
    ASSERT_STREQ(c.name, "tables");
    const std::string src = path("src.dxf");
    spit(src, dxf(c.blocks, c.entities, c.tables));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    struct Want {
        const char* name;
        int colour, flags;
    };
    const Want wants[] = {{"0", 7, 0}, {"Hidden", -5, 4}, {"Walls", 3, 1}};
    for (int version : {5, 6, 7}) {
        SCOPED_TRACE("save version " + std::to_string(version));
        const std::string dwg = path("layers" + std::to_string(version) + ".dwg");
        ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
        const auto held = layerStates(slurp(dwg));
        for (const Want& w : wants) {
            ASSERT_TRUE(held.count(w.name)) << w.name;
            EXPECT_EQ(held.at(w.name).colour, w.colour) << w.name;
            EXPECT_EQ(held.at(w.name).off, w.colour < 0) << w.name;
            EXPECT_EQ(held.at(w.name).frozen, (w.flags & 1) != 0) << w.name;
        }
        adErrorClear();
        AdDrawing back = adLoadFile(dwg.c_str(), 1, 0);
        ASSERT_NE(back, nullptr) << adErrorStr(adError());
        for (const Want& w : wants) {
            AdHandle h;
            AdTableRec rec;
            ASSERT_TRUE(adFindLayerByName(back, w.name, &h)) << w.name;
            ASSERT_TRUE(adSeekLayer(back, &h, &rec)) << w.name;
            EXPECT_EQ(rec.props.integer(62), w.colour) << w.name;
            EXPECT_EQ(rec.flags & 7, w.flags) << w.name;
        }
        adCloseFile(back);
    }
    adCloseFile(d);
}

// Drawings at the edges of what a file holds: each is written so that LibreDWG reads it clean, or
// refused with the kit's error and no file left.
TEST_F(DwgWritten, DrawingsAtTheEdgesAreWrittenCleanOrRefused) {
    const std::string longText(70000, 'x');
    struct Edge {
        const char* name;
        std::string blocks, entities;
        bool refused = false;
    };
    const std::vector<Edge> edges = {
        {"huge coordinates", "", "0\nLINE\n8\n0\n10\n1e308\n20\n-1e308\n30\n0\n11\n-1.7976931348623157e308\n21\n0\n31\n5e-324\n"},
        {"empty strings", "", "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\n0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\n"},
        {"long mtext", "", "0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n3\n" + longText + "\n1\nend\n", true},
        {"long layer name", "", "0\nLINE\n8\n" + std::string(300, 'L') + "\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"},
        {"non-ASCII text", "", "0\nTEXT\n8\nSch\xc3\xa4\x64\x65l\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\xe2\x82\xac \xc3\x9f \xe6\x97\xa5\xf0\x9f\x98\x80\n"},
        {"huge handles", "", "0\nLINE\n5\nFFFFFFFFFF\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                             "0\nLINE\n5\nFFFFFFFFFFFFFF\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"},
        {"a polyline of no vertices", "", "0\nLWPOLYLINE\n8\n0\n90\n0\n70\n0\n", true},
        {"a polyline of zero length", "", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n1\n10\n1\n20\n1\n10\n1\n20\n1\n"},
        {"a 3D polyline of no vertices", "",
         "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n0\nSEQEND\n8\n0\n"},
        {"a 2D polyline of no vertices", "",
         "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n0\nSEQEND\n8\n0\n"},
        {"a block inserting itself", block("SELF", "0\nINSERT\n8\n0\n2\nSELF\n10\n1\n20\n1\n30\n0\n"),
         "0\nINSERT\n8\n0\n2\nSELF\n10\n0\n20\n0\n30\n0\n"},
        {"an insert of a missing block", "", "0\nINSERT\n8\n0\n2\nNOWHERE\n10\n0\n20\n0\n30\n0\n"},
    };
    auto savedOrRefused = [&](AdDrawing d, const std::string& name, bool refused) {
        for (int version : {5, 6, 7}) {
            SCOPED_TRACE(name + " at save version " + std::to_string(version));
            const std::string dwg = path(name + std::to_string(version) + ".dwg");
            adErrorClear();
            const bool saved = adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1);
            EXPECT_EQ(saved, !refused) << adErrorStr(adError());
            if (!saved) {
                EXPECT_EQ(adError(), kit::kErrBadArgument);
                EXPECT_FALSE(fs::exists(dwg));
                continue;
            }
            expectClean(convert(dwg, path("back.dxf")));
            checkMapPages(slurp(dwg));
        }
    };
    for (const Edge& c : edges) {
        const std::string src = path("src.dxf");
        spit(src, dxf(c.blocks, c.entities));
        AdDrawing d = adLoadFile(src.c_str(), 1, 0);
        if (!d) continue;  // refused on reading
        adErrorClear();
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        savedOrRefused(d, name, c.refused);
        adCloseFile(d);
    }
    // Values no DXF file gives: not-a-number and infinite coordinates.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        AdEntHdr h;
        AdEnt e;
        h.enttype = kEntLine;
        adSetEntityDefaults(d, &h, &e);
        e.props.setPoint(10, {bad, 0, 0});
        e.props.setPoint(11, {1, bad, 2});
        // The kit may refuse the entity itself; what it holds is written clean or refused.
        if (adAddEntityToList(d, modelSpace(d), &h, &e)) savedOrRefused(d, "not_finite", true);
        adCloseFile(d);
    }
}

// A string is written whole as far as its count can say, and a longer one is refused, never cut.
TEST_F(DwgWritten, LongTextsAreWrittenWholeOrRefused) {
    for (std::size_t n : {std::size_t(40000), std::size_t(65535), std::size_t(65536)}) {
        SCOPED_TRACE(n);
        std::string text(n, 'x');
        text.back() = 'y';
        const std::string src = path("src.dxf");
        spit(src, dxf("", "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + text + "\n"));
        AdDrawing d = adLoadFile(src.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        const std::string dwg = path("long.dwg");
        adErrorClear();
        const bool saved = adSaveFile(d, dwg.c_str(), 0, 7, 0, 6, 1, 1);
        adCloseFile(d);
        if (n > 65535) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(adError(), kit::kErrBadArgument);
            EXPECT_NE(std::string(adErrorStr(adError())).find("too long"), std::string::npos)
                << adErrorStr(adError());
            EXPECT_FALSE(fs::exists(dwg));
            continue;
        }
        ASSERT_TRUE(saved) << adErrorStr(adError());
        const std::string back = path("long.dxf");
        expectClean(convert(dwg, back));
        // The converter gives a long text in pieces of its own: what it holds is counted there.
        std::size_t held = 0;
        const std::string got = slurp(back);
        for (std::size_t at = got.find("\nx"); at != std::string::npos; at = got.find("\nx", at + 1))
            held += got.find_first_of("\r\n", at + 1) - at - 1;
        EXPECT_EQ(held, n);
        EXPECT_NE(got.find("xy\r\n"), std::string::npos);
        fs::remove(dwg);
    }
}

class DwgRefused : public KitTest {};

// A release the kit does not write as DWG is refused with its error naming those it writes, and
// the file of that name stays as it was, with nothing left beside it.
TEST_F(DwgRefused, AReleaseNotWrittenLeavesTheFileAlone) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    const std::string target = path("plan.dwg");
    spit(target, "old contents");
    for (int version : {2, 3}) {
        adErrorClear();
        EXPECT_EQ(adSaveFile(d, target.c_str(), 0, version, 0, 6, 1, 1), 0) << version;
        const std::string why = adErrorStr(adError());
        EXPECT_NE(why.find("12, 13, 14 and 2000"), std::string::npos) << why;
        EXPECT_EQ(slurp(target), "old contents");
    }
    // A release it writes replaces the file whole.
    ASSERT_TRUE(adSaveFile(d, target.c_str(), 0, 7, 0, 6, 1, 1)) << adErrorStr(adError());
    EXPECT_EQ(slurp(target).substr(0, 6), "AC1015");
    int files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
    adCloseFile(d);
}

// A drawing that no DWG file can hold in several places is refused for its objects first, then
// for its header, then for its classes, and leaves no file.
TEST_F(DwgRefused, TheObjectsAreReportedBeforeTheHeaderAndTheHeaderBeforeTheClasses) {
    const std::string huge(70000, 'x');
    auto drawing = [&](bool header, bool classes, bool objects) {
        std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n";
        if (header) s += "9\n$MENU\n1\n" + huge + "\n";
        s += "0\nENDSEC\n0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nLWPOLYLINE\n2\nAcDbPolyline\n3\n" +
             (classes ? huge : std::string("ObjectDBX Classes")) + "\n90\n0\n280\n0\n281\n1\n0\nENDSEC\n";
        s += "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n1\n20\n1\n";
        if (objects) s += "0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n3\n" + huge + "\n1\nend\n";
        return s + "0\nENDSEC\n0\nEOF\n";
    };
    const struct {
        bool header, classes, objects;
        const char* why;
    } cases[] = {
        {true, true, true, "a text of an object is too long"},
        {true, true, false, "a text of the header is too long"},
        {false, true, false, "a class name is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string src = path("src.dxf");
        spit(src, drawing(c.header, c.classes, c.objects));
        AdDrawing d = adLoadFile(src.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        const std::string dwg = path("refused.dwg");
        adErrorClear();
        EXPECT_FALSE(adSaveFile(d, dwg.c_str(), 0, 6, 0, 6, 1, 1));
        EXPECT_EQ(adError(), kit::kErrBadArgument);
        EXPECT_NE(std::string(adErrorStr(adError())).find(c.why), std::string::npos) << adErrorStr(adError());
        EXPECT_FALSE(fs::exists(dwg));
        adCloseFile(d);
    }
}

// A DWG file whose header no longer matches its CRC is read, and the reading says it is damaged.
TEST_F(DwgWritten, ADamagedInputIsReadAndSaidToBeDamaged) {
    const std::string src = path("src.dxf");
    spit(src, dxf("", kLine));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const std::string file = path("damaged.dwg");
    ASSERT_TRUE(adSaveFile(d, file.c_str(), 0, 7, 0, 6, 1, 1));
    adCloseFile(d);
    std::string bytes = slurp(file);
    // A byte of the first header variable's raw double: its value changes, nothing else.
    const std::size_t header = std::size_t(std::uint8_t(bytes[0x1A])) | std::size_t(std::uint8_t(bytes[0x1B])) << 8;
    bytes[header + 16 + 4 + 3] ^= 0x10;
    spit(file, bytes);
    adErrorClear();
    AdDrawing back = adLoadFile(file.c_str(), 1, 0);
    ASSERT_NE(back, nullptr) << adErrorStr(adError());
    const std::string told = adErrorStr(adError());
    EXPECT_NE(told.find("damaged"), std::string::npos) << told;
    adCloseFile(back);
}

// What a release 2000 DWG file cannot hold is named when the file is written: an entity and an
// object of kinds it has no form for, extended data beyond a string's 255 bytes, and the arrows
// of the header and of a dimension style named after no block of the drawing. The rest is written.
std::string lossyDrawing() {
    const std::string tables =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nVLK\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nARROWS\n70\n0\n6\n_OPEN\n0\nENDTAB\n0\nENDSEC\n";
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DIMBLK1\n1\n_CLOSED\n9\n$PSTYLEMODE\n290\n1\n"
           "0\nENDSEC\n" + tables +
           "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n5\n1A0\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\nVLK\n1000\n" +
           std::string(300, 'v') + "\n"
           "0\nWIPEOUT\n5\n1A1\n8\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n3\nVLK_DATA\n350\n1A2\n"
           "0\nXRECORD\n5\n1A2\n330\nC\n100\nAcDbXrecord\n1\nkept\n0\nENDSEC\n0\nEOF\n";
}

TEST_F(DwgRefused, WhatTheReleaseCannotHoldIsNamed) {
    const std::string src = path("src.dxf");
    spit(src, lossyDrawing());
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    adErrorClear();
    const std::string dwg = path("lossy.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 7, 0, 0, 1, 1)) << adErrorStr(adError());
    EXPECT_EQ(slurp(dwg).substr(0, 6), "AC1015");
    ASSERT_EQ(adError(), kit::kErrNotHeld);
    const std::string told = adErrorStr(adError());
    for (const char* named : {"WIPEOUT", "XRECORD 1A2", "extended data of 1 objects", "(1A0)",
                              "$DIMBLK1 \"_CLOSED\"", "DIMSTYLE ARROWS DIMBLK1 \"_OPEN\""})
        EXPECT_NE(told.find(named), std::string::npos) << named << " in: " << told;
    // Told once: the notice is not the error of the next call.
    EXPECT_EQ(adError(), kit::kErrNone);
    // A drawing the release holds whole is written without a word.
    AdDrawing plain = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_TRUE(adSaveFile(plain, dwg.c_str(), 0, 7, 0, 0, 1, 1));
    EXPECT_EQ(adError(), kit::kErrNone) << adErrorStr(adError());
    adCloseFile(plain);
    adCloseFile(d);
}

// Read back: the first 255 bytes of the long string, and the header's plot style mode as the
// drawing gives it (colour-dependent, 1).
TEST_F(DwgWritten, WhatTheReleaseHoldsReadsBack) {
    const std::string src = path("src.dxf");
    spit(src, lossyDrawing());
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    adErrorClear();
    const std::string dwg = path("lossy.dwg"), back = path("lossy.back.dxf");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 7, 0, 0, 1, 1));
    adCloseFile(d);
    adErrorClear();
    const Reading r = convert(dwg, back);
    ASSERT_TRUE(r.converted) << r.said;
    EXPECT_EQ(r.said.find(';'), std::string::npos) << r.said;
    const auto tags = tagsOf(slurp(back));
    bool mode = false;
    std::string text;  // LibreDWG gives a long string in pieces
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        if (tags[i].first == 9 && tags[i].second == "$PSTYLEMODE") {
            mode = true;
            EXPECT_EQ(std::stoi(tags[i + 1].second), 1);
        }
        if ((tags[i].first == 1000 || tags[i].first == 3) && tags[i].second.starts_with("vvv"))
            text += tags[i].second;
    }
    EXPECT_TRUE(mode);
    EXPECT_EQ(text, std::string(255, 'v'));
}

// A header arrow named after a block of the drawing is given by that block's handle: it reads
// back under its name, and is no loss.
TEST_F(DwgWritten, AHeaderArrowOfABlockReadsBack) {
    const std::string src = path("arrow.dxf");
    spit(src,
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DIMBLK\n1\n_OBLIQUE\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n_OBLIQUE\n70\n0\n10\n0\n20\n0\n30\n0\n3\n_OBLIQUE\n"
         "0\nLINE\n8\n0\n10\n-0.5\n20\n-0.5\n30\n0\n11\n0.5\n21\n0.5\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n");
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    adErrorClear();
    const std::string dwg = path("arrow.dwg"), back = path("arrow.back.dxf");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 7, 0, 0, 1, 1)) << adErrorStr(adError());
    const std::string told = adError() != 0 ? adErrorStr(adError()) : "";
    EXPECT_EQ(told.find("$DIMBLK "), std::string::npos) << told;
    adErrorClear();
    adCloseFile(d);
    const Reading r = convert(dwg, back);
    ASSERT_TRUE(r.converted) << r.said;
    EXPECT_EQ(r.said.find(';'), std::string::npos) << r.said;
    const auto tags = tagsOf(slurp(back));
    std::string arrow = "(none)";
    for (std::size_t i = 0; i + 1 < tags.size(); ++i)
        if (tags[i].first == 9 && tags[i].second == "$DIMBLK") arrow = tags[i + 1].second;
    EXPECT_EQ(arrow, "_OBLIQUE");
}

}  // namespace dwg_written
