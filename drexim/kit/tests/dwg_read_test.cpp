// DWG files of releases 13, 14 and 2000 read by the kit itself: a file the kit writes reads as
// the drawing its DXF file of the same drawing gives, entity by entity and entry by entry; real
// files read as LibreDWG reads them; damage is named, and a file damaged past reading is refused
// with the reason.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "kit/bitwriter.h"
#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/dwg.h"
#include "kit/dwgread.h"
#include "kit/tags.h"
#include "../fuzz/drawing_from_bytes.h"
#include "kit_dump.h"
#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace dwg_read {

// Puts a whole DXF file around the parts. Tables and objects come as complete sections with their
// own SECTION and ENDSEC, while blocks and entities come bare, since their section frames are
// added here. Each part must be empty or end in a newline, or the next group code would run into
// its last value.
std::string dxf(const std::string& tables, const std::string& blocks, const std::string& entities,
                const std::string& objects = "") {
    // The header sets a few variables to telling values: the three coordinates of $INSBASE differ,
    // so a swapped axis shows, and $LTSCALE is 2.5, neither 0 nor 1.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$CELWEIGHT\n370\n50\n9\n$LTSCALE\n40\n2.5\n"
           "9\n$INSBASE\n10\n1\n20\n2\n30\n3\n0\nENDSEC\n" + tables +
           "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n" + objects + "0\nEOF\n";
}

// Drawings of every kind the kit writes to DWG, as DXF groups.
struct Case {
    // Shown in failure messages; the release 12 test also makes its file names of it, so it must
    // hold nothing a file name cannot.
    const char* name;
    std::string text;
};
// The order matters to other tests: the CRC test takes the first case, and the damage, deletion
// and map tests take the second by index, with byte offsets that rest on its first entity being a
// LINE. Add new cases after these two.
const std::vector<Case>& cases() {
    // One set of tables for the two cases that name its entries: layer Hidden draws with DASHED, a
    // TEXT and an MTEXT use style ARCH, and a dimension and a leader use TIGHT. Negative colours
    // are layers turned off, and the layers' flags 4, 1 and 2 differ so that mixed-up bits show.
    const std::string tables =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed __ __\n72\n65\n73\n2\n"
        "40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nLAYER\n70\n3\n0\nLAYER\n2\nHidden\n70\n4\n62\n-5\n6\nDASHED\n"
        "0\nLAYER\n2\nWalls\n70\n1\n62\n3\n6\nCONTINUOUS\n0\nLAYER\n2\nDoors\n70\n2\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n"
        "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nARCH\n70\n4\n40\n0\n41\n0.8\n50\n15\n71\n2\n42\n0.2\n"
        "3\nromans.shx\n4\nbig.shx\n0\nENDTAB\n"
        "0\nTABLE\n2\nVIEW\n70\n1\n0\nVIEW\n2\nFRONT\n70\n0\n40\n12\n10\n3\n20\n4\n41\n16\n11\n0\n21\n-1\n31\n0\n"
        "12\n1\n22\n2\n32\n3\n42\n35\n43\n0\n44\n0\n50\n10\n71\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nUCS\n70\n1\n0\nUCS\n2\nTILTED\n70\n0\n10\n1\n20\n2\n30\n3\n11\n0\n21\n1\n31\n0\n"
        "12\n-1\n22\n0\n32\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0\n20\n0\n11\n1\n21\n1\n12\n50\n22\n40\n"
        "13\n0\n23\n0\n14\n0.5\n24\n0.5\n15\n10\n25\n10\n16\n0\n26\n0\n36\n1\n17\n0\n27\n0\n37\n0\n"
        "40\n80\n41\n1.5\n42\n50\n43\n0\n44\n0\n50\n0\n51\n0\n71\n0\n72\n1000\n73\n1\n74\n3\n75\n1\n76\n1\n"
        "77\n0\n78\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nVLK\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n2\nTIGHT\n70\n0\n40\n2\n41\n0.25\n140\n0.3\n77\n1\n"
        "271\n3\n0\nENDTAB\n0\nENDSEC\n";
    // B1 has a base point off the origin and an attribute definition, which the INSERT with an
    // ATTRIB fills. *D1 is an anonymous block, flag 1, and holds the picture of the first
    // DIMENSION, which names it in group 2.
    const std::string block =
        "0\nBLOCK\n8\n0\n2\nB1\n70\n2\n10\n1.5\n20\n-2.25\n30\n0\n3\nB1\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
        "0\nATTDEF\n8\n0\n10\n0\n20\n-1.5\n30\n0\n40\n0.25\n1\nX\n3\nTag?\n2\nTAG\n70\n0\n0\nENDBLK\n8\n0\n"
        "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n3\n*D1\n"
        "0\nLINE\n8\n0\n62\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n";
    // Built on the first call and shared by later ones, so callers get a const reference; a test
    // that wants more cases copies the list.
    static const std::vector<Case> all = {
        {"empty", dxf("", "", "")},
        {"lines and tables", dxf(tables, "",
             "0\nLINE\n8\nWalls\n10\n1.125\n20\n2.5\n30\n0\n11\n-3.75\n21\n4.1\n31\n0\n"
             "0\nLINE\n8\nHidden\n6\nDASHED\n62\n3\n48\n2.5\n370\n35\n60\n1\n10\n1\n20\n2\n30\n3.3\n11\n4\n21\n5\n31\n-6.6\n"
             "0\nLINE\n8\nDoors\n6\nBYBLOCK\n39\n2\n210\n0\n220\n-0.6\n230\n0.8\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
             "0\nTEXT\n8\n0\n7\nARCH\n10\n0\n20\n0\n30\n1.5\n40\n0.2\n1\nStyled\n50\n30\n41\n0.9\n51\n12\n71\n2\n72\n4\n"
             "11\n3\n21\n0.5\n31\n1.5\n73\n2\n"
             "1001\nVLK\n1000\nItem 12\n1002\n{\n1070\n-5\n1070\n5\n1071\n70000\n1040\n2.5\n1010\n1\n1020\n2\n1030\n3\n"
             "1002\n}\n1005\n1F\n1003\nWalls\n")},
        {"curves", dxf("", "",
             "0\nARC\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2.5\n50\n30\n51\n200\n"
             "0\nCIRCLE\n8\n0\n10\n-1.1\n20\n2.2\n30\n0.5\n40\n0.75\n39\n2\n210\n0\n220\n0\n230\n-1\n"
             "0\nELLIPSE\n8\n0\n10\n5\n20\n6\n30\n0\n11\n3\n21\n1\n31\n0\n40\n0.4\n41\n0.1\n42\n4.5\n"
             "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n74\n0\n"
             "40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
             "10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n30\n0\n10\n3\n20\n2.5\n30\n0\n10\n4\n20\n0.1\n30\n0\n"
             "0\nSPLINE\n8\n0\n70\n12\n71\n2\n72\n6\n73\n3\n74\n0\n"
             "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n41\n1\n41\n0.7071067811865476\n41\n1\n"
             "10\n1\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n0\n20\n1\n30\n0\n"
             "0\nSPLINE\n8\n0\n70\n0\n71\n3\n72\n0\n73\n0\n74\n3\n44\n0.0000000001\n"
             "12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
             "11\n0\n21\n0\n31\n0\n11\n2\n21\n3\n31\n0\n11\n5\n21\n1\n31\n0\n"
             "0\nRAY\n8\n0\n10\n1\n20\n1\n30\n0\n11\n0.6\n21\n0.8\n31\n0\n"
             "0\nXLINE\n8\n0\n10\n-1\n20\n1\n30\n0\n11\n0\n21\n1\n31\n0\n"
             "0\nPOINT\n8\n0\n10\n1\n20\n2\n30\n3\n50\n45\n")},
        {"polylines", dxf("", "",
             "0\nLWPOLYLINE\n8\nP\n90\n3\n70\n1\n10\n0\n20\n0\n42\n0.5\n10\n4\n20\n0\n10\n4\n20\n3.25\n"
             "0\nLWPOLYLINE\n8\nP\n90\n2\n70\n128\n43\n0.2\n38\n1.5\n39\n0.5\n10\n1\n20\n1\n10\n2\n20\n2\n"
             "0\nLWPOLYLINE\n8\nP\n90\n2\n70\n0\n10\n1\n20\n1\n40\n0.1\n41\n0.2\n10\n2\n20\n2\n40\n0.3\n41\n0\n"
             "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n2\n70\n1\n40\n0.5\n41\n0.5\n"
             "0\nVERTEX\n8\nP\n10\n1\n20\n2\n30\n2\n42\n0.25\n40\n0.1\n41\n0.2\n0\nVERTEX\n8\nP\n10\n3\n20\n4\n30\n2\n0\nSEQEND\n8\nP\n"
             "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n"
             "0\nVERTEX\n8\nP\n10\n1\n20\n2\n30\n3\n70\n32\n0\nVERTEX\n8\nP\n10\n4\n20\n5\n30\n6\n70\n32\n0\nSEQEND\n8\nP\n"
             "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n16\n71\n2\n72\n2\n"
             "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n64\n0\nVERTEX\n8\nP\n10\n1\n20\n0\n30\n1\n70\n64\n"
             "0\nVERTEX\n8\nP\n10\n0\n20\n1\n30\n2\n70\n64\n0\nVERTEX\n8\nP\n10\n1\n20\n1\n30\n3\n70\n64\n0\nSEQEND\n8\nP\n"
             "0\nPOLYLINE\n8\nP\n66\n1\n10\n0\n20\n0\n30\n0\n70\n64\n71\n3\n72\n1\n"
             "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n8\nP\n10\n2\n20\n0\n30\n0\n70\n192\n"
             "0\nVERTEX\n8\nP\n10\n0\n20\n2\n30\n1\n70\n192\n"
             "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n-3\n0\nSEQEND\n8\nP\n")},
        {"texts, dimensions, leaders", dxf(tables, block,
             "0\nMTEXT\n8\nT\n10\n3\n20\n4\n30\n0\n40\n0.5\n41\n10\n71\n1\n72\n5\n1\nLine one\\PLine two\n"
             "11\n0\n21\n1\n31\n0\n7\nARCH\n"
             "0\nMTEXT\n8\nT\n10\n3\n20\n4\n30\n0\n40\n0.5\n41\n10\n71\n1\n3\n" + std::string(250, 'a') +
             "\n1\n" + std::string(40, 'b') + "\n"
             "0\nDIMENSION\n8\nD\n2\n*D1\n10\n10\n20\n5\n30\n0\n11\n5\n21\n5.5\n31\n0\n70\n32\n3\nTIGHT\n"
             "13\n0\n23\n0\n33\n0\n14\n10\n24\n0\n34\n0\n50\n30\n"
             "0\nDIMENSION\n8\nD\n10\n10\n20\n5\n30\n0\n11\n5\n21\n5.5\n31\n0\n70\n129\n1\n<> mm\n"
             "13\n0\n23\n0\n33\n0\n14\n10\n24\n3\n34\n0\n52\n15\n53\n10\n"
             "0\nDIMENSION\n8\nD\n10\n5\n20\n5\n30\n0\n11\n3\n21\n3\n31\n0\n70\n2\n13\n0\n23\n0\n33\n0\n14\n4\n24\n0\n34\n0\n"
             "15\n0\n25\n0\n35\n0\n16\n3\n26\n3\n36\n0\n"
             "0\nDIMENSION\n8\nD\n10\n-2\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n70\n3\n15\n2\n25\n0\n35\n0\n40\n1\n"
             "0\nDIMENSION\n8\nD\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n70\n4\n15\n2\n25\n0\n35\n0\n40\n0.5\n"
             "0\nDIMENSION\n8\nD\n10\n4\n20\n4\n30\n0\n11\n3\n21\n3\n31\n0\n70\n5\n13\n1\n23\n0\n33\n0\n14\n0\n24\n1\n34\n0\n"
             "15\n0\n25\n0\n35\n0\n"
             "0\nDIMENSION\n8\nD\n10\n0\n20\n0\n30\n0\n11\n2\n21\n5\n31\n0\n12\n1\n22\n1\n70\n70\n"
             "13\n2\n23\n1\n33\n0\n14\n2\n24\n5\n34\n0\n"
             "0\nLEADER\n8\n0\n3\nTIGHT\n71\n1\n72\n1\n73\n3\n74\n1\n40\n0.5\n41\n2\n76\n3\n"
             "10\n0\n20\n0\n30\n0\n10\n2\n20\n2\n30\n0\n10\n4\n20\n2\n30\n0\n211\n0\n221\n1\n231\n0\n"
             "0\nTOLERANCE\n8\n0\n3\nSTANDARD\n10\n1\n20\n1\n30\n0\n1\n{\\Fgdt;j}%%v0.1\n11\n1\n21\n0\n31\n0\n"
             "0\nINSERT\n8\nI\n66\n1\n2\nB1\n10\n3\n20\n4\n30\n0\n41\n2\n42\n2\n43\n2\n50\n45\n"
             "0\nATTRIB\n8\nI\n10\n3\n20\n1\n30\n0\n40\n0.5\n1\nValue\n2\nTAG\n70\n8\n74\n1\n0\nSEQEND\n8\nI\n"
             "0\nINSERT\n8\nI\n2\nB1\n10\n-3\n20\n4\n30\n0\n41\n1.5\n42\n0.5\n43\n1\n"
             "0\nINSERT\n8\nI\n2\nB1\n10\n9\n20\n9\n30\n0\n41\n3\n42\n3\n43\n3\n70\n2\n71\n3\n44\n5\n45\n6\n")},
        {"hatches, faces, solids, multilines", dxf("", "",
             "0\nHATCH\n8\nH\n10\n0\n20\n0\n30\n0.5\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n1\n73\n1\n93\n3\n"
             "10\n0\n20\n0\n42\n0\n10\n4\n20\n0\n42\n0.5\n10\n4\n20\n3\n42\n0\n97\n0\n75\n0\n76\n1\n98\n1\n10\n1\n20\n1\n"
             "0\nHATCH\n8\nH\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n1\n93\n4\n"
             "72\n1\n10\n0\n20\n0\n11\n5\n21\n0\n"
             "72\n2\n10\n5\n20\n2\n40\n2\n50\n270\n51\n90\n73\n1\n"
             "72\n3\n10\n2.5\n20\n4\n11\n2.5\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n0\n"
             "72\n4\n94\n3\n73\n1\n74\n0\n95\n8\n96\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
             "10\n0\n20\n0\n42\n1\n10\n1\n20\n1\n42\n0.5\n10\n2\n20\n1\n42\n0.5\n10\n3\n20\n0\n42\n1\n97\n0\n"
             "75\n1\n76\n1\n52\n15\n41\n2\n77\n1\n78\n2\n53\n45\n43\n0\n44\n0\n45\n-0.0883883476483184\n"
             "46\n0.0883883476483184\n79\n2\n49\n0.125\n49\n-0.0625\n53\n135\n43\n1\n44\n0\n45\n0\n46\n0.25\n79\n0\n"
             "98\n2\n10\n1\n20\n1\n10\n2\n20\n2\n"
             "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0.5\n12\n1\n22\n1\n32\n1\n13\n0\n23\n1\n33\n1\n70\n2\n"
             "0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n1\n11\n1\n21\n0\n31\n1\n12\n1\n22\n1\n32\n1\n13\n1\n23\n1\n33\n1\n"
             "0\nSOLID\n8\nS\n10\n0\n20\n0\n30\n2\n11\n1\n21\n0\n31\n2\n12\n0\n22\n1\n32\n2\n13\n1\n23\n1\n33\n2\n39\n0.5\n"
             "0\nTRACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n0.5\n32\n0\n13\n1\n23\n0.5\n33\n0\n"
             "0\nSHAPE\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2\n50\n30\n41\n0.5\n51\n10\n"
             "0\nMLINE\n8\n0\n2\nSTANDARD\n40\n1\n70\n0\n71\n1\n72\n2\n73\n2\n10\n0\n20\n0\n30\n0\n"
             "11\n0\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
             "74\n2\n41\n0.5\n41\n0\n75\n0\n74\n2\n41\n-0.5\n41\n0\n75\n1\n42\n0.25\n"
             "11\n5\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
             "74\n2\n41\n0.5\n41\n0\n75\n0\n74\n2\n41\n-0.5\n41\n0\n75\n0\n")},
        {"paper space", dxf("", "",
             "0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n297\n21\n210\n31\n0\n"
             "0\nVIEWPORT\n67\n1\n8\nVP\n10\n148.5\n20\n105\n30\n0\n40\n200\n41\n150\n68\n2\n69\n2\n"
             "12\n5\n22\n5\n13\n0\n23\n0\n14\n1\n24\n1\n15\n1\n25\n1\n16\n0\n26\n0\n36\n1\n17\n0\n27\n0\n37\n0\n"
             "42\n50\n43\n0\n44\n0\n45\n20\n50\n0\n51\n0\n72\n100\n90\n32864\n"
             "0\nLINE\n8\n0\n10\n1\n20\n1\n30\n0\n11\n2\n21\n2\n31\n0\n")},
        // Drawn in an order other than their handles': the file's links give the order.
        {"out of handle order", dxf("", "",
             "0\nLINE\n5\nA0\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
             "0\nCIRCLE\n5\n90\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
             "0\nPOINT\n5\nB0\n8\n0\n10\n2\n20\n2\n30\n0\n"
             "0\nARC\n5\n80\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n50\n0\n51\n90\n")},
    };
    return all;
}

// The tolerance scales with the first argument and has a floor of 1e-9: for a = 297 it is 2.97e-7,
// for a = 0 it is 1e-9. A NaN on either side compares false. An infinite a makes the tolerance
// infinite too, so a finite b would pass; callers that may meet one test for it first.
bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}
// Each axis has its own tolerance, so a large x does not loosen the test of a small z.
bool near(const AdPoint& a, const AdPoint& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}
// A null blob and a blob of no bytes both give an empty vector, so the comparisons treat them as
// the same thing.
std::vector<unsigned char> bytesOf(AdBlob b) {
    return b ? b->bytes : std::vector<unsigned char>{};
}
// A blob of doubles and small integers, compared double by double to 1e-9 where both read as
// doubles, byte for byte otherwise.
void sameBlob(AdBlob a, AdBlob b, const std::string& what) {
    const auto x = bytesOf(a), y = bytesOf(b);
    // The sizes must agree before the loop, which reads y at offsets taken from x. The assertion
    // leaves this function alone; the caller goes on to its next blob.
    ASSERT_EQ(y.size(), x.size()) << what;
    if (x == y) return;
    for (std::size_t i = 0; i + 8 <= x.size(); i += 8) {
        double p, q;
        // Copied out rather than cast, as the bytes of a vector are not doubles to the language
        // and the copy avoids any question of aliasing.
        std::memcpy(&p, x.data() + i, 8);
        std::memcpy(&q, y.data() + i, 8);
        // Equal bytes pass whatever they stand for, integers included, so the test of doubles
        // below is left for words that differ.
        if (std::memcmp(x.data() + i, y.data() + i, 8) == 0) continue;
        // The finite test comes first because near() would take an infinite p as close to a finite
        // q.
        EXPECT_TRUE(std::isfinite(p) && near(p, q)) << what << " at byte " << i << ": " << p << " for " << q;
    }
}

// The name of a kind, from the built-in entities first and then from the drawing's own list of
// kinds. Kinds are looked up per drawing, so two drawings are compared by these names and each
// number is resolved in the drawing it came from.
std::string kindName(AdDrawing d, int kind) {
    std::string_view n = kit::entityName(kind);
    if (!n.empty()) return std::string(n);
    const kit::KindName* k = d->kind(kind);
    // A number known to neither list gives "?", so a message can still be made.
    return k ? k->cls.dxfname : "?";
}

// A dimension style's value left out is the header's default of its group.
double dimDefault(int code) {
    // The header rows carry the dimension style group that each variable answers to, so the
    // default is found by that group and not by the variable's name. A group without a row gives
    // 0.
    for (const auto& r : kit::headerRows())
        if (r.dimcode == code) return r.dflt.x;
    return 0;
}

// Text for failure messages, and the form in which sameDrawing compares header values that are
// neither reals nor points.
std::string shown(const AdProp& p) {
    switch (p.type) {
        case AdProp::Real:
        case AdProp::Point:
        {
            // Seventeen digits tell any two doubles apart, so two values that print alike are
            // alike. Three numbers of at most 24 characters, two commas and the closing zero take
            // 75 bytes of the 96.
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.17g,%.17g,%.17g", p.p.x, p.p.y, p.p.z);
            return buf;
        }
        case AdProp::Text:
            return "\"" + p.s + "\"";
        // Integers and handles both keep their value in i, so a handle prints in decimal.
        default:
            return std::to_string(p.i);
    }
}

// Values a DWG file always holds where the DXF file may leave the group out, and groups a
// DWG file has no room for before a release: the item (an entity kind, or "table N"), the
// group, the first release that holds it (99: none, the reader derives it), and the value:
// any, a number, a point, the name of the entry a handle leads to, or the value of another
// group of the item.
struct SameAs {
    // A group of the same item, looked up in the properties of the side that holds the value; an
    // ATTRIB's point 11 may so equal its point 10.
    int code;
};
struct FirstEntry {  // the first entry of a table, or its STANDARD one
    int table;
};
// One row of the list that isFileDefault and sameProps consult.
struct FileDefault {
    // Matched exactly: an entity's DXF name, or "table " and the table's index in decimal.
    const char* item;
    int code;
    // A release below this number accepts any value. So 0 has the value tested at every release, 7
    // has it tested from release 2000 on, and 99 lies above every release, so that the value is
    // not tested at all.
    int from;
    // The alternative picks the test: a long is compared exactly with the integer, a double with
    // the first coordinate through near(), an empty one accepts anything. That is why the rows
    // write 1L and 50.0. Names must stand in capitals, since they are compared with names put in
    // capitals.
    std::variant<std::monostate, long, double, AdPoint, const char*, SameAs, FirstEntry> value;
};
// The search takes the first row for an item and a group, so a second row for the same pair would
// have no effect. The table rows spell the index as a number and hold while the kTbl constants
// keep their values.
const std::vector<FileDefault>& fileDefaults() {
    static const std::vector<FileDefault> all = {
        {"table 1", 290, 7, 1L},  // plotted
        {"table 1", 370, 7, -3L},
        {"table 1", 390, 7, {}},  // the plot style "Normal"
        {"table 6", 14, 0, AdPoint{1, 1, 0}},
        {"table 6", 42, 0, 50.0},
        {"table 6", 72, 0, 100L},
        {"table 6", 73, 0, 1L},
        {"table 6", 74, 0, 3L},
        {"table 6", 111, 7, AdPoint{1, 0, 0}},
        {"table 6", 112, 7, AdPoint{0, 1, 0}},
        {"table 8", 340, 0, FirstEntry{kTblStyle}},
        {"VIEWPORT", 68, 99, {}},
        {"VIEWPORT", 69, 99, {}},
        {"VIEWPORT", 111, 7, AdPoint{1, 0, 0}},
        {"VIEWPORT", 112, 7, AdPoint{0, 1, 0}},
        {"DIMENSION", 3, 0, "STANDARD"},
        {"DIMENSION", 71, 7, 5L},  // attachment: middle centre
        {"DIMENSION", 72, 7, 1L},
        {"LEADER", 3, 0, "STANDARD"},
        {"LEADER", 71, 0, 1L},  // with an arrowhead
        {"MTEXT", 11, 0, AdPoint{1, 0, 0}},
        {"MTEXT", 72, 0, 1L},
        {"MTEXT", 73, 7, 1L},
        {"ATTRIB", 11, 0, SameAs{10}},
        {"SPLINE", 42, 0, 1e-10},
        {"SPLINE", 43, 0, 1e-10},
        {"SPLINE", 44, 0, 1e-10},
        // The writer takes the direction for a point, which the DXF reader makes three reals.
        {"LEADER", 211, 99, {}},
        {"LEADER", 221, 99, {}},
        {"LEADER", 231, 99, {}},
    };
    return all;
}

// The side that holds the group in question. A handle means something in its own drawing alone, so
// the drawing travels with the properties.
struct Side {
    AdDrawing d;
    // A reference: the properties must outlive the Side, which here lives for one call.
    const AdProps& props;
};

// The name, in capitals, of the table entry with this handle. The caller need not know which
// table: all are searched in order of their index. A handle that leads to no entry gives an empty
// string, which matches no default name.
std::string entryName(AdDrawing d, std::int64_t h) {
    for (int t = 0; t < kTblCount; ++t)
        if (const AdTableRec* r = d->table(t).find(AdHandle::of(std::uint64_t(h)))) return kit::upperName(r->name);
    return {};
}

// Null when the list has no row; otherwise a pointer into the static list, valid for the whole
// run.
const FileDefault* fileDefault(std::string_view item, int code) {
    for (const FileDefault& f : fileDefaults())
        if (item == f.item && code == f.code) return &f;
    return nullptr;
}

// Whether a group only one side holds is the other's default.
bool isFileDefault(std::string_view item, const AdProp& p, int release, const Side& side) {
    const FileDefault* f = fileDefault(item, p.code);
    // No row means no special default here; the general rules in sameProps may still let the group
    // pass.
    if (!f) return false;
    // For example, a DIMENSION's group 71 has its row from 7 on: at release 6 any value may be
    // missing, at 7 it must be 5.
    if (release < f->from) return true;  // the release has no room for it
    // The variant's type is known at compile time in each branch, so each value gets the
    // comparison that fits it.
    return std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return true;
            else if constexpr (std::is_same_v<V, long>) return p.i == v;
            else if constexpr (std::is_same_v<V, double>) return near(p.p.x, v);
            else if constexpr (std::is_same_v<V, AdPoint>) return near(p.p, v);
            else if constexpr (std::is_same_v<V, SameAs>) return near(p.p, side.props.point(v.code));
            else if constexpr (std::is_same_v<V, FirstEntry>) {
                // Either answer will do: the handle leads to an entry named STANDARD, or to the
                // first entry of the table. The empty test guards front() in a table without
                // entries.
                const auto& recs = side.d->table(v.table).recs;
                return entryName(side.d, p.i) == "STANDARD" || (!recs.empty() && recs.front().handle.value() == std::uint64_t(p.i));
            }
            else return (p.type == AdProp::Handle ? entryName(side.d, p.i) : kit::upperName(p.s)) == v;
        },
        f->value);
}

// Properties as a map by code and occurrence; defaults of leaving out stand for the value.
void sameProps(AdDrawing da, const AdProps& a, AdDrawing db, const AdProps& b, const std::string& what,
               std::string_view item, bool dimstyle = false, bool byConverter = false, bool byName = false) {
    // Both drawings come from files of one release, so the release of the first serves for the
    // defaults of both sides.
    const int release = da->release;
    // Keyed by group code and by how many times that code came before. The linetype's groups 49,
    // 74, 49, 74 become (49,0), (74,0), (49,1), (74,1). So the order among different codes is
    // free, while repeated values of one code must keep their order. The maps point into a and b
    // and copy nothing.
    std::map<std::pair<int, int>, const AdProp*> x, y;
    std::map<int, int> n;
    for (const AdProp& p : a.items) x[{p.code, n[p.code]++}] = &p;
    // The counts start afresh for the second side; carried over, its first group 49 would get the
    // key of a third and match nothing.
    n.clear();
    for (const AdProp& p : b.items) y[{p.code, n[p.code]++}] = &p;
    // Decides whether a group may stand on one side alone. The rules go from the particular to the
    // general: the list of file defaults, then STANDARD by name, then the dimension style
    // defaults, then the plain empty values.
    auto isDefault = [&](const AdProp& p, const Side& side) {
        if (isFileDefault(item, p, release, side)) return true;
        // Without handles in the file, a reference to the STANDARD entry may be given on one side
        // and left out on the other.
        if (byName && p.type == AdProp::Handle && entryName(side.d, p.i) == "STANDARD") return true;
        // In a dimension style a missing number means the header's default, which need not be 0,
        // so the plain rule below must not be reached for numbers. Texts and handles do fall
        // through to it.
        if (dimstyle && (p.type == AdProp::Real || p.type == AdProp::Int))
            return (p.type == AdProp::Real ? p.p.x : double(p.i)) == dimDefault(p.code);
        // The plain defaults: 0, or 1 for reals because scale factors default to it; the origin,
        // or the Z axis that an extrusion defaults to; integer 0, an empty text and a null handle.
        return (p.type == AdProp::Real && (p.p.x == 0 || p.p.x == 1)) ||
               (p.type == AdProp::Point && (p.p == AdPoint{} || p.p == AdPoint{0, 0, 1})) ||
               (p.type == AdProp::Int && p.i == 0) || (p.type == AdProp::Text && p.s.empty()) ||
               (p.type == AdProp::Handle && p.i == 0);
    };
    // First pass, over the groups of a: each is either matched and compared or must be a default.
    // Groups that b alone holds are left to the second pass.
    for (const auto& [key, p] : x) {
        auto it = y.find(key);
        if (it == y.end()) {
            // The side given is a, because a is where the group and any handle in it come from.
            EXPECT_TRUE(isDefault(*p, Side{da, a})) << what << ": group " << key.first << " = " << shown(*p) << " not read";
            continue;
        }
        const AdProp& q = *it->second;
        // Both sides hold the group, but the reader works its value out for itself, so the two
        // need not agree. The row is looked up by code, so this covers each occurrence of the
        // group.
        if (const FileDefault* f = fileDefault(item, key.first); f && f->from == 99) continue;  // derived
        if (byConverter && item == "table 6" && key.first == 71) continue;  // LibreDWG gives no view mode
        if (p->type == AdProp::Real || p->type == AdProp::Point) {
            EXPECT_TRUE(near(p->p, q.p)) << what << ": group " << key.first << ": " << shown(q) << " for " << shown(*p);
        } else if (item == "SPLINE" && key.first == 70) {
            // Bit 8 is cleared on both sides before comparing: the rational curve's flags of 12
            // compare as 4, so that closed, periodic and rational must still agree.
            EXPECT_EQ(q.i & ~8, p->i & ~8) << what << ": flags";  // a file holds no "planar"
        } else if (byName && (p->type == AdProp::Handle || q.type == AdProp::Handle)) {
            // A name where the entry was not in the file, its handle where it was.
            auto name = [](AdDrawing d, const AdProp& x) {
                return x.type == AdProp::Handle ? entryName(d, x.i) : kit::upperName(x.s);
            };
            EXPECT_EQ(name(db, q), name(da, *p)) << what << ": group " << key.first;
        } else if (p->type == AdProp::Int || p->type == AdProp::Handle) {
            // Handles are compared as numbers here, which holds when both files carry the same
            // handles; release 12 comparisons take the branch by name above.
            EXPECT_EQ(q.i, p->i) << what << ": group " << key.first;
        } else {
            EXPECT_EQ(q.s, p->s) << what << ": group " << key.first;
        }
    }
    // Second pass, for groups that b read and a does not have. Shared groups were compared above
    // and are not reported twice.
    for (const auto& [key, q] : y) {
        if (!x.count(key)) {
            EXPECT_TRUE(isDefault(*q, Side{db, b})) << what << ": group " << key.first << " = " << shown(*q) << " read in addition";
        }
    }
}

// A dictionary's entries by name; none for other objects.
std::map<std::string, std::uint64_t> entries(const kit::ObjItem& o) {
    // Dictionaries are compared through this map so that the order of their entries does not count
    // and single entries can be judged.
    std::map<std::string, std::uint64_t> out;
    // Tested before the blob is read, because other objects may keep different data in the same
    // blob. A dictionary without a blob counts as empty.
    if (o.hdr.objtype != kObjDictionary || !o.obj.blob[0]) return out;
    std::size_t pos = 0;
    kit::BlobIn in(o.obj.blob[0]->bytes, pos);
    std::string name;
    std::uint64_t h = 0;
    while (in.str(name) && in.handle(h)) out[name] = h;
    return out;
}

// The drawing read from DWG (b) against the one read from DXF (a).
void sameDrawing(AdDrawing a, AdDrawing b, bool byConverter = false) {
    // Header variables, each the DXF file holds, by the value it holds; but those a DWG file of
    // these releases has no place for ($ACADMAINTVER, the UTC dates) and those the DWG writer
    // gives values of its own ($HANDSEED one on, $PSTYLEMODE 0, no GUIDs, no named UCS, an entry
    // for a $DIMSTYLE that names none). A release 13 DXF file has no $MEASUREMENT, which its DWG
    // file holds.
    static const std::set<std::string, std::less<>> kNotCompared = {
        "$ACADMAINTVER", "$TDUCREATE", "$TDUUPDATE", "$HANDSEED", "$PSTYLEMODE", "$FINGERPRINTGUID",
        "$VERSIONGUID", "$DIMSTYLE", "$UCSNAME"};
    // The loop goes over the variables a holds, so one that b alone holds is not reported. A
    // drawing that came through the converter skips the header altogether.
    if (!byConverter)
        for (const AdHeaderVar& v : a->header.vars) {
            // The release is a's, where below 6 means release 13.
            if (kNotCompared.count(v.name) || (v.name == "$MEASUREMENT" && a->release < 6)) continue;
            const AdProps* q = b->header.var(v.name);
            if (!q) {
                ADD_FAILURE() << "header " << v.name << " not read";
                continue;
            }
            // A different number of values ends the whole comparison of the two drawings, since
            // the assertion returns from this function. It also keeps the index below within both
            // lists.
            ASSERT_EQ(q->items.size(), v.vals.items.size()) << "header " << v.name;
            for (std::size_t i = 0; i < q->items.size(); ++i) {
                // Values are paired by position, not by group code, so their order within a
                // variable must agree.
                const AdProp &x = v.vals.items[i], &y = q->items[i];
                if (x.type == AdProp::Real || x.type == AdProp::Point)
                    EXPECT_TRUE(near(x.p, y.p)) << "header " << v.name << ": " << shown(y) << " for " << shown(x);
                else
                    EXPECT_EQ(shown(y), shown(x)) << "header " << v.name;
            }
        }
    // Tables, entry by entry under their handles.
    for (int t = 0; t < kTblCount; ++t) {
        // Each entry of a must be found in b by its handle. Together with the equal counts tested
        // after the loop, this leaves no room for an extra entry in b, without a second pass.
        for (const AdTableRec& r : a->table(t).recs) {
            const std::string what = "table " + std::to_string(t) + " entry " + r.name;
            const AdTableRec* q = b->table(t).find(r.handle);
            // An assertion and not an expectation, as q is dereferenced right below.
            ASSERT_NE(q, nullptr) << what << " not read";
            EXPECT_EQ(kit::upperName(q->name), kit::upperName(r.name)) << what;
            // The low five flag bits are compared; the bits from 32 up, among them DXF's 64 for an
            // entry that is referenced, are left aside.
            EXPECT_EQ(q->flags & 0x1F, r.flags & 0x1F) << what;
            EXPECT_EQ(q->owner, r.owner) << what;
            // Blocks are compared by their entities further on, and for application names the
            // name, flags and owner tested above suffice.
            if (t == kTblBlock || t == kTblAppid) continue;
            // The item text must have the form of the rows in fileDefaults, or their defaults
            // would not be found.
            sameProps(a, r.props, b, q->props, what, "table " + std::to_string(t), t == kTblDimstyle, byConverter);
        }
        EXPECT_EQ(b->table(t).recs.size(), a->table(t).recs.size()) << "table " << t;
    }
    // Entities, block by block, in order.
    for (const AdTableRec& blk : a->table(kTblBlock).recs) {
        // Both lists are fetched with a's handle, which works because the DWG file keeps the
        // handles of the drawing.
        kit::EntityList* la = a->listOf(blk.handle);
        kit::EntityList* lb = b->listOf(blk.handle);
        ASSERT_NE(lb, nullptr) << blk.name;
        // Checked before the loop, which walks both lists with one index.
        ASSERT_EQ(lb->size(), la->size()) << "entities of " << blk.name;
        // Entities are paired by their place. In the case "out of handle order" the handles run
        // A0, 90, B0, 80, so a reader that sorted by handle would put 80 first and fail here.
        for (std::size_t i = 0; i < la->size(); ++i) {
            // Fresh items for each pair, so that nothing of the entity before can remain in a
            // field.
            kit::EntItem x, y;
            la->entityAt(i, x.hdr, x.ent);
            lb->entityAt(i, y.hdr, y.ent);
            const std::string what = blk.name + " #" + std::to_string(i) + " " + kindName(a, x.hdr.enttype) +
                                     " " + kit::handleText(x.hdr.handle.value());
            // Entities of different kinds have nothing further to compare, so this one stops the
            // comparison. The names are used because a class's number may differ between the
            // drawings.
            ASSERT_EQ(kindName(b, y.hdr.enttype), kindName(a, x.hdr.enttype)) << what;
            EXPECT_EQ(y.hdr.handle, x.hdr.handle) << what;
            // Layer and linetype compare as plain handles, as the table entries were matched by
            // handle above.
            EXPECT_EQ(y.hdr.layer, x.hdr.layer) << what;
            EXPECT_EQ(y.hdr.ltype, x.hdr.ltype) << what;
            EXPECT_EQ(y.hdr.color, x.hdr.color) << what;
            // A file gives a paper-space block's BLOCK and ENDBLK to paper space, which DXF
            // files may not.
            const bool bounds = x.hdr.enttype == kEntBlock || x.hdr.enttype == kEntEndblk;
            // The mask drops the paper-space bit for the two bounds of the paper-space block
            // alone. For other entities it is ~0 and each flag counts. The null test covers a
            // drawing without paper space.
            const int mask = bounds && b->paperSpace() && blk.handle == b->paperSpace()->block ? ~kEntPaperSpace : ~0;
            EXPECT_EQ(y.hdr.flags & mask, x.hdr.flags & mask) << what;
            EXPECT_TRUE(near(y.hdr.thickness, x.hdr.thickness)) << what;
            EXPECT_TRUE(near(y.hdr.ltscale, x.hdr.ltscale)) << what;
            EXPECT_TRUE(near(y.hdr.extrusion, x.hdr.extrusion)) << what;
            // Lineweights came with release 2000, so an older file has no place to keep them.
            if (a->release >= 7) {
                EXPECT_EQ(y.hdr.lineweight, x.hdr.lineweight) << what;
            }
            // Extended data must agree byte for byte, without the tolerance for doubles that the
            // entity's own blobs get.
            EXPECT_EQ(bytesOf(y.hdr.xdata), bytesOf(x.hdr.xdata)) << what;
            EXPECT_EQ(y.ent.kitflags, x.ent.kitflags) << what;
            EXPECT_EQ(y.ent.count, x.ent.count) << what;
            sameProps(a, x.ent.props, b, y.ent.props, what, kindName(a, x.hdr.enttype), false, byConverter);
            // Goes through each blob slot, filled or not: a null on both sides compares as two
            // empty blobs, and a null on one side fails by its size.
            for (std::size_t k = 0; k < x.ent.blob.size(); ++k)
                sameBlob(x.ent.blob[k], y.ent.blob[k], what + " blob " + std::to_string(k));
        }
    }
    EXPECT_EQ(b->table(kTblBlock).recs.size(), a->table(kTblBlock).recs.size());
    // Objects the file holds, under their handles.
    // What a DWG file holds: dictionaries, multiline styles and groups, and from release 2000
    // on layouts and the plot styles; before it, no dictionary of layouts or plot styles.
    std::set<std::uint64_t> noRoom;
    // The first object is taken as the root dictionary, whose entries lead to the two dictionaries
    // by name. Their handles are what the test below needs, since the objects themselves do not
    // carry these names. The empty test guards front().
    if (a->release < 7 && !a->objects.empty())
        for (const auto& [name, h] : entries(a->objects.front()))
            if (name == "ACAD_LAYOUT" || name == "ACAD_PLOTSTYLENAME") noRoom.insert(h);
    // Says whether the DWG file must hold the object. False means that it may be missing; if it
    // was read all the same, it is compared like the others.
    auto held = [&](const kit::ObjItem& o) {
        const int t = o.hdr.objtype;
        if (t == kObjDictionary || t == kObjMlinestyle || t == kObjGroup) return !noRoom.count(o.hdr.handle.value());
        const std::string k = kindName(a, t);
        // These kinds have no fixed number, so they are told by the class name of a's own list.
        return a->release >= 7 && (k == "ACDBDICTIONARYWDFLT" || k == "ACDBPLACEHOLDER" || k == "LAYOUT");
    };
    // Goes over a's objects, so an object that b alone holds is not reported here, apart from the
    // dictionary entries that would lead to it.
    for (const kit::ObjItem& o : a->objects) {
        const kit::ObjItem* p = b->object(o.hdr.handle);
        const std::string what = "object " + kit::handleText(o.hdr.handle.value());
        if (!p) {
            EXPECT_FALSE(held(o)) << what << " of kind " << kindName(a, o.hdr.objtype) << " not read";
            continue;
        }
        EXPECT_EQ(p->hdr.owner, o.hdr.owner) << what;
        const auto ea = entries(o), eb = entries(*p);
        // True if either side has entries. Two empty dictionaries fall through to the comparison
        // of count and bytes, as do objects of other kinds.
        if (!ea.empty() || !eb.empty()) {
            // Entries the writer leaves out lead to items it does not write.
            for (const auto& [name, h] : ea) {
                // An entry may be missing from b only if b has no object under its handle. If the
                // object was read but its entry was lost, that is a failure.
                auto it = eb.find(name);
                if (it != eb.end())
                    EXPECT_EQ(it->second, h) << what << " entry " << name;
                else
                    EXPECT_FALSE(b->object(AdHandle::of(h))) << what << " entry " << name << " not read";
            }
            for (const auto& [name, h] : eb) EXPECT_TRUE(ea.count(name)) << what << " entry " << name << " read in addition";
            // Count and bytes are not compared for a dictionary with entries, because entries
            // rightly left out would change both.
            continue;
        }
        EXPECT_EQ(p->obj.count, o.obj.count) << what;
        EXPECT_EQ(bytesOf(p->obj.blob[0]), bytesOf(o.obj.blob[0])) << what;
    }
}

// Loads files and compares a drawing's DWG with its DXF. The loads leave their notice in notice_,
// so a test must read it before the next load.
class DwgRead : public KitTest {
  protected:
    AdDrawing load(const std::string& file) {
        // Clears what an earlier call left, so that an error found after the load belongs to this
        // load.
        adErrorClear();
        AdDrawing d = adLoadFile(file.c_str(), 1, 0);
        // A load can succeed and still set an error, the notice of a file read in part. A load
        // that fails leaves notice_ as it was; the reason is then still in adError(), which the
        // callers print.
        if (d) notice_ = adError() ? adErrorStr(adError()) : "";
        return d;
    }
    // The drawing saved as DWG of each release and as exact DXF: the DWG reads as the DXF.
    void check(AdDrawing d, const std::string& name) {
        // The numbers 5, 6 and 7 are releases 13, 14 and 2000.
        for (int version : {5, 6, 7}) {
            SCOPED_TRACE(name + " at release " + std::to_string(version));
            // The same two paths serve each release, so each turn writes both files anew before it
            // loads either.
            const std::string dwg = path(name + ".dwg"), ref = path(name + ".dxf");
            // The reference is saved at the same release as the DWG and from the same drawing.
            // Comparing with d itself would report what the older release cannot hold; against
            // this file, that is missing on both sides.
            ASSERT_TRUE(adSaveFile(d, ref.c_str(), 2, version, 0, 0, 1, 1)) << adErrorStr(adError());
            ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
            AdDrawing a = load(ref);
            ASSERT_NE(a, nullptr) << adErrorStr(adError());
            // Loaded after the reference, so that the notice tested next is the one of the DWG
            // file.
            AdDrawing b = load(dwg);
            ASSERT_NE(b, nullptr) << adErrorStr(adError());
            EXPECT_EQ(notice_, "");
            EXPECT_EQ(adFileTypeLoaded(b), 0);
            EXPECT_EQ(adFileVersionLoaded(b), version);
            // An assertion that fails in there returns to this place, so both drawings are still
            // closed.
            sameDrawing(a, b);
            adCloseFile(a);
            adCloseFile(b);
        }
    }
    // The notice of the last load that gave a drawing; empty when it had nothing to say.
    std::string notice_;
};

// The source is a release 2000 DXF text, loaded once per case and then saved at each release by
// check(). An assertion inside check() ends that case alone, and the loop goes on to the next.
TEST_F(DwgRead, EveryKindReadsAsItsDxfAtEveryRelease) {
    for (const Case& c : cases()) {
        const std::string src = path("src.dxf");
        spit(src, c.text);
        AdDrawing d = load(src);
        ASSERT_NE(d, nullptr) << c.name << ": " << adErrorStr(adError());
        check(d, "case");
        adCloseFile(d);
    }
}

TEST_F(DwgRead, DrawingsOfOtherProgramsReadAsTheirDxf) {
    // The fixtures are DXF files; the DWG files tested are still written by the kit from them, at
    // each of the three releases, whatever release the fixture itself is of.
    for (const char* name : {"r2000.dxf", "solid_r2000.dxf", "tables_r2000.dxf", "viewports_r2000.dxf",
                             "owners_r2000.dxf", "r12.dxf", "tables_r12.dxf"}) {
        SCOPED_TRACE(name);
        AdDrawing d = load(fixture(name));
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        check(d, "other");
        adCloseFile(d);
    }
}

// Real files of releases 13 to 2000 read as LibreDWG reads them, through the converter.
TEST_F(DwgRead, RealFilesReadAsTheConverterReadsThem) {
    // The environment variable wins over the path set at build time. An empty value counts as not
    // set.
    const char* package = std::getenv("VLK_DWG_PACKAGE");
    const std::string pkg = package && *package ? package : VLK_TEST_DWG_PACKAGE;
    if (!fs::exists(pkg + "/package.json")) GTEST_SKIP() << "LibreDWG is not installed (scripts/deps)";
    std::vector<std::string> files;
    for (const char* dir : {"/usr/share/z88", "/work/shared/repro/exchange/dwg_input"}) {
        // With an error code, a directory that does not exist gives an empty loop rather than an
        // exception, so each machine tests the files it has.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            // The first six bytes of a DWG file name its version, such as AC1015. dwgReadHere
            // decides by them whether the kit reads the file itself; others are not collected.
            const std::string head = slurp(e.path().string()).substr(0, 6);
            if (e.path().extension() == ".dwg" && kit::dwgReadHere(head)) files.push_back(e.path().string());
        }
    }
    // Skipped rather than passed, so that a run without files does not look like a run that tested
    // them.
    if (files.empty()) GTEST_SKIP() << "no real DWG file of release 13 to 2000 here";
    // Directory order is not defined; sorting makes the order of runs and failures the same each
    // time.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const std::string bytes = slurp(f);
        std::string text, note;
        ASSERT_TRUE(kit::convertDwg(f, bytes, text, note, 1u << 30)) << note;
        spit(path("conv.dxf"), text);
        // The converter's DXF goes through the kit's DXF reader and serves as the reference, while
        // the second load reads the DWG file directly.
        AdDrawing a = load(path("conv.dxf"));
        ASSERT_NE(a, nullptr) << adErrorStr(adError());
        AdDrawing b = load(f);
        ASSERT_NE(b, nullptr) << adErrorStr(adError());
        // The flag leaves out the header and the view mode of table 6, which the converter's file
        // does not give in a comparable form.
        sameDrawing(a, b, true);
        adCloseFile(a);
        adCloseFile(b);
    }
}

// A written file with damage: a byte of an object changed is read and named by its CRC; a file
// cut short, or with a section past its end, is refused with the reason.
TEST_F(DwgRead, DamageIsNamedAndAFileDamagedPastReadingIsRefusedWithTheReason) {
    const std::string src = path("src.dxf");
    spit(src, cases()[1].text);
    AdDrawing d = load(src);
    ASSERT_NE(d, nullptr);
    for (int version : {5, 6, 7}) {
        SCOPED_TRACE(version);
        const std::string dwg = path("d.dwg");
        ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
        // Kept unchanged: each kind of damage starts from a copy of it, so no test sees the damage
        // of another.
        const std::string good = slurp(dwg);
        const std::string prefix = "The DWG file cannot be read. \"" + dwg + "\": ";

        // A byte amid the objects, which lie between the classes and the object map (the
        // section locators at 0x15: number, address, size).
        std::string bad = good;
        // Reads four bytes with the lowest first: the loop starts at the last one, so 34 12 00 00
        // gives 0x1234.
        auto le32 = [&](std::size_t i) {
            std::uint32_t v = 0;
            for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(good[i + std::size_t(k)]);
            return std::size_t(v);
        };
        // Locator records are nine bytes each and start at 0x19: a number, then the address at 1
        // and the size at 5. Record 1 is the classes and record 2 the map, in the order the kit
        // writes them. Address plus size gives the end of the classes.
        const std::size_t classesEnd = le32(0x19 + 9 + 1) + le32(0x19 + 9 + 5), map = le32(0x19 + 18 + 1);
        ASSERT_LT(classesEnd, map);
        // The middle of the stretch lies among objects as long as the drawing has some; with no
        // gap at all, the assertion above stops the test.
        const std::size_t at = (classesEnd + map) / 2;
        bad[at] = char(bad[at] ^ 0x20);
        spit(dwg, bad);
        AdDrawing b = load(dwg);
        // Damage to one object must not cost the drawing, so a load that gives nothing is a
        // failure here.
        ASSERT_NE(b, nullptr) << adErrorStr(adError());
        // Searched for and not compared whole, as the rest of the notice depends on which object
        // the middle byte falls in.
        EXPECT_NE(notice_.find("DWG file read in part or past damage: \"" + dwg + "\": "), std::string::npos) << notice_;
        EXPECT_NE(notice_.find("not match its CRC"), std::string::npos) << notice_;
        adCloseFile(b);

        struct Cut {
            const char* what;
            std::string bytes;
            const char* reason;
        };
        // Twenty bytes end before the locator count at 0x15, which is byte 21. Half a file keeps
        // its locators, which now point past the end.
        const Cut cuts[] = {
            {"header only", good.substr(0, 20), "the file ends inside its header"},
            {"cut in half", good.substr(0, good.size() / 2), "past the end of the file"},
        };
        for (const Cut& c : cuts) {
            SCOPED_TRACE(c.what);
            spit(dwg, c.bytes);
            adErrorClear();
            // Called without load(), as no drawing and no notice is expected, and the error must
            // still be there for the tests that follow.
            EXPECT_EQ(adLoadFile(dwg.c_str(), 1, 0), nullptr);
            EXPECT_EQ(adError(), kit::kErrDwgRead);
            const std::string text = adErrorStr(adError());
            // Searching backwards from position 0 can match at the start alone, so this tests that
            // the message begins with the prefix.
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
    adCloseFile(d);
}

// ---- release 12

// A file of release 12 holds no handles: the drawing read from DWG (b) against the one read from
// DXF (a), entries by name and entities by their block's name and their place in it. What the
// release's DWG form has no room for is left aside: shapes and viewports, hidden entities, a font
// file's extension, handles; and the DWG file holds the entries every drawing of the release has.
void sameDrawing12(AdDrawing a, AdDrawing b) {
    // The two drawings number their entries differently, so references are compared by name, each
    // resolved in its own drawing. A handle without an entry gives an empty name.
    auto layerName = [](AdDrawing d, AdHandle h) {
        const AdTableRec* r = d->table(kTblLayer).find(h);
        return r ? kit::upperName(r->name) : std::string();
    };
    auto ltypeName = [](AdDrawing d, AdHandle h) {
        // A null linetype handle is not looked up and gives an empty name, so that an entity
        // without one must have none on the other side either.
        const AdTableRec* r = h.null() ? nullptr : d->table(kTblLtype).find(h);
        return r ? kit::upperName(r->name) : std::string();
    };
    // Takes the properties by value, so the cut falls on a copy and the drawing stays as it was.
    // "romans.shx" becomes "romans"; the ending is recognised in either case, and other names are
    // kept.
    auto font = [](AdProps p) {
        for (AdProp& q : p.items)
            if ((q.code == 3 || q.code == 4) && q.type == AdProp::Text && kit::upperName(q.s).ends_with(".SHX"))
                q.s.resize(q.s.size() - 4);
        return p;
    };
    // Names that b may hold although a does not. Names that begin with BY, such as BYLAYER, are
    // let through by the test that uses this set.
    static const std::set<std::string> kStandard = {"0", "STANDARD", "CONTINUOUS", "*ACTIVE", "ACAD", "DEFPOINTS"};
    for (int t = 0; t < kTblCount; ++t) {
        for (const AdTableRec& r : a->table(t).recs) {
            const std::string what = "table " + std::to_string(t) + " entry " + r.name;
            // Found by name, since the handles were given anew by each load.
            const AdTableRec* q = b->table(t).find(r.name);
            ASSERT_NE(q, nullptr) << what << " not read";
            EXPECT_EQ(q->flags & 0x1F, r.flags & 0x1F) << what;
            if (t == kTblBlock || t == kTblAppid) continue;
            // Copies, because the lines below change them. The extension is cut from a's side
            // alone, as the DWG side has none to cut.
            AdProps x = t == kTblStyle ? font(r.props) : r.props, y = q->props;
            // The description of CONTINUOUS is taken over from b, which leaves it out of the
            // comparison; its other groups are still compared.
            if (t == kTblLtype && kit::upperName(r.name) == "CONTINUOUS") x.setText(3, std::string(y.text(3)));
            if (t == kTblLtype) x.remove(72), y.remove(72);  // always 'A'; the kit adds it to some
            // The last flag has handles compared by the names they lead to.
            sameProps(a, x, b, y, what, "table " + std::to_string(t), t == kTblDimstyle, false, true);
        }
        // The counts cannot be compared here, so a second loop looks for entries of b that are
        // neither in a nor among the standard ones.
        for (const AdTableRec& r : b->table(t).recs) {
            EXPECT_TRUE(a->table(t).find(r.name) || kStandard.count(kit::upperName(r.name)) ||
                        kit::upperName(r.name).starts_with("BY"))
                << "table " << t << " entry " << r.name << " read in addition";
        }
    }
    for (const AdTableRec& blk : a->table(kTblBlock).recs) {
        kit::EntityList* la = a->listOf(blk.handle);
        // The block is found by name, and its own handle then gives the list in b.
        const AdTableRec* other = b->table(kTblBlock).find(blk.name);
        ASSERT_NE(other, nullptr) << blk.name;
        kit::EntityList* lb = b->listOf(other->handle);
        ASSERT_NE(lb, nullptr) << blk.name;
        // The places in a of the entities the file can hold. If a has LINE, VIEWPORT, LINE, this
        // is {0, 2}, and b's second entity is compared with a's third. Comparing equal indexes
        // would put all that follow a left-out entity out of step.
        std::vector<std::size_t> held;
        for (std::size_t i = 0; i < la->size(); ++i)
            if (la->kindAt(i) != kEntShape && la->kindAt(i) != kEntViewport) held.push_back(i);
        ASSERT_EQ(lb->size(), held.size()) << "entities of " << blk.name;
        for (std::size_t j = 0; j < held.size(); ++j) {
            kit::EntItem x, y;
            la->entityAt(held[j], x.hdr, x.ent);
            lb->entityAt(j, y.hdr, y.ent);
            const std::string kind = kindName(a, x.hdr.enttype);
            const std::string what = blk.name + " #" + std::to_string(j) + " " + kind;
            ASSERT_EQ(kindName(b, y.hdr.enttype), kind) << what;
            EXPECT_EQ(layerName(b, y.hdr.layer), layerName(a, x.hdr.layer)) << what;
            EXPECT_EQ(ltypeName(b, y.hdr.ltype), ltypeName(a, x.hdr.ltype)) << what;
            EXPECT_EQ(y.hdr.color, x.hdr.color) << what;
            // The invisible bit is masked on both sides, as hidden entities are among what the
            // release cannot express.
            EXPECT_EQ(y.hdr.flags & ~kEntInvisible, x.hdr.flags & ~kEntInvisible) << what;
            // The writer gives the parts of a polyline made of an LWPOLYLINE its thickness.
            if (kind != "VERTEX" && kind != "SEQEND") {
                EXPECT_TRUE(near(y.hdr.thickness, x.hdr.thickness)) << what;
            }
            EXPECT_TRUE(near(y.hdr.extrusion, x.hdr.extrusion)) << what;
            EXPECT_EQ(y.ent.kitflags, x.ent.kitflags) << what;
            EXPECT_EQ(y.ent.count, x.ent.count) << what;
            // A copy, so that the block name the writer put in can be taken out again without
            // touching b.
            AdProps yp = y.ent.props;
            // The writer names a dimension without a block of its own by the first block.
            if (kind == "DIMENSION" && !x.ent.props.has(2)) {
                yp.remove(2);
                yp.setInt(70, yp.integer(70) & ~32);
            }
            sameProps(a, x.ent.props, b, yp, what, kind, false, false, true);
            for (std::size_t k = 0; k < x.ent.blob.size(); ++k)
                sameBlob(x.ent.blob[k], y.ent.blob[k], what + " blob " + std::to_string(k));
        }
    }
    // Variables that b does not hold are passed over without a failure, since the release knows
    // fewer of them. The two about handles are left out, as the handles of the two drawings have
    // nothing to do with each other.
    for (const AdHeaderVar& v : a->header.vars) {
        const AdProps* w = b->header.var(v.name);
        if (!w || v.name == "$HANDLING" || v.name == "$HANDSEED") continue;
        // The item "header" has no rows in fileDefaults, so the plain defaults apply. Comparing by
        // name lets a variable that refers to a layer or style match across the drawings.
        sameProps(a, v.vals, b, *w, "header " + v.name, "header", false, false, true);
    }
}

// What the later releases' drawings leave out: a block whose attribute definitions an insert of
// it fills, rotated, scaled and mirrored; blocks inserted in blocks; an off layer; a text of
// every alignment and a second style.
const std::string kAttributes = dxf(
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nOFF\n70\n0\n62\n-4\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nFROZEN\n70\n1\n62\n2\n6\nCONTINUOUS\n0\nENDTAB\n"
    "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nNARROW\n70\n0\n40\n0\n41\n0.7\n50\n10\n71\n0\n42\n0.3\n"
    "3\nromans.shx\n4\n\n0\nENDTAB\n0\nENDSEC\n",
    "0\nBLOCK\n8\n0\n2\nTAGGED\n70\n2\n10\n1\n20\n2\n30\n0\n3\nTAGGED\n"
    "0\nLINE\n8\n0\n62\n0\n6\nBYBLOCK\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n1\n30\n0\n40\n0.25\n1\nX\n3\nWhich?\n2\nTAG\n70\n8\n50\n30\n7\nNARROW\n72\n2\n"
    "11\n0.5\n21\n1\n31\n0\n74\n1\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n2\n30\n0\n40\n0.5\n1\n\n3\n\n2\nHIDDEN\n70\n1\n"
    "0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nOUTER\n70\n0\n10\n0\n20\n0\n30\n0\n3\nOUTER\n"
    "0\nINSERT\n8\n0\n2\nTAGGED\n10\n2\n20\n2\n30\n0\n0\nCIRCLE\n8\nOFF\n10\n0\n20\n0\n30\n0\n40\n3\n"
    "0\nENDBLK\n8\n0\n",
    "0\nINSERT\n8\n0\n66\n1\n2\nTAGGED\n10\n5\n20\n6\n30\n0\n41\n-2\n42\n2\n43\n2\n50\n90\n"
    "210\n0\n220\n0\n230\n-1\n"
    "0\nATTRIB\n8\n0\n10\n5\n20\n8\n30\n0\n40\n0.5\n1\nValue\n2\nTAG\n70\n8\n50\n120\n7\nNARROW\n72\n2\n"
    "11\n4\n21\n8\n31\n0\n74\n1\n210\n0\n220\n0\n230\n-1\n"
    "0\nATTRIB\n8\n0\n10\n3\n20\n6\n30\n0\n40\n1\n1\nsecret\n2\nHIDDEN\n70\n1\n0\nSEQEND\n8\n0\n"
    "0\nINSERT\n8\nFROZEN\n2\nOUTER\n10\n-5\n20\n-6\n30\n0.5\n50\n45\n"
    "0\nTEXT\n8\nOFF\n62\n5\n10\n1\n20\n2\n30\n0\n40\n0.35\n1\nFit\n72\n5\n11\n4\n21\n2\n31\n0\n"
    "0\nTEXT\n8\n0\n7\nNARROW\n10\n1\n20\n2\n30\n0\n40\n0.35\n1\nTop\n72\n1\n73\n3\n11\n2\n21\n2\n31\n0\n"
    "0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n0.35\n1\nUpside down\n71\n6\n41\n1.5\n51\n15\n");

// The same steps as DwgRead for the one release 12, with the comparison by name in place of the
// one by handle.
class DwgRead12 : public KitTest {
  protected:
    AdDrawing load(const std::string& file) {
        adErrorClear();
        AdDrawing d = adLoadFile(file.c_str(), 1, 0);
        // Here a failed load empties notice_, so no notice of an earlier file can remain.
        notice_ = d && adError() ? adErrorStr(adError()) : "";
        return d;
    }
    // The drawing saved as release 12 DWG and DXF: the DWG reads as the DXF.
    void check(AdDrawing d, const std::string& name) {
        // The case's name becomes the file name, so the files of different cases do not overwrite
        // each other.
        const std::string dwg = path(name + ".dwg"), ref = path(name + ".dxf");
        // Version 4 is release 12. The DXF of the same release serves as the reference, as in the
        // tests of the later releases.
        ASSERT_TRUE(adSaveFile(d, ref.c_str(), 2, 4, 0, 0, 1, 1)) << adErrorStr(adError());
        ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
        AdDrawing a = load(ref);
        ASSERT_NE(a, nullptr) << adErrorStr(adError());
        AdDrawing b = load(dwg);
        ASSERT_NE(b, nullptr) << adErrorStr(adError());
        // Tests the DWG file's notice, because that file was loaded last.
        EXPECT_EQ(notice_, "");
        EXPECT_EQ(adFileTypeLoaded(b), 0);
        EXPECT_EQ(adFileVersionLoaded(b), 4);
        sameDrawing12(a, b);
        adCloseFile(a);
        adCloseFile(b);
    }
    std::string notice_;
};

TEST_F(DwgRead12, EveryKindReadsAsItsDxf) {
    // A copy, since the shared list is const and must not grow for the other tests.
    std::vector<Case> all = cases();
    all.push_back({"attributes", kAttributes});
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        const std::string src = path("src.dxf");
        spit(src, c.text);
        AdDrawing d = load(src);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        check(d, c.name);
        adCloseFile(d);
    }
}


// A written file with damage: a changed byte of the header or of an entity is read and named by
// its CRC, a record whose size runs past its section is named; a file cut short, or with a table
// past its end, is refused with the reason.
TEST_F(DwgRead12, DamageIsNamedAndAFileDamagedPastReadingIsRefusedWithTheReason) {
    const std::string src = path("src.dxf");
    spit(src, cases()[1].text);
    AdDrawing d = load(src);
    ASSERT_NE(d, nullptr);
    const std::string dwg = path("d.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    // The drawing can be closed at once; the rest of the test works on the bytes of the written
    // file.
    adCloseFile(d);
    const std::string good = slurp(dwg);
    // A fixed place, which depends on the length of what the kit writes before the entities. If
    // that changes, this number and the one in the test of deleted entities must follow.
    const std::size_t entities = 0x6CF;  // the first entity record
    // Writes 16 bits with the low byte first: 0x7FFF becomes FF 7F.
    auto setRs = [](std::string& s, std::size_t at, unsigned v) {
        s[at] = char(v & 0xFF);
        s[at + 1] = char(v >> 8);
    };
    struct Named {
        const char* what;
        std::size_t at;
        const char* says;
    };
    // The first two are changes of one bit that leave the record readable, so its CRC is what
    // tells of them. The third is told apart by its offset below and gets a whole new size.
    for (const Named& c : {Named{"a header variable", 0x132, "its header does not match its CRC"},
                           Named{"an entity's point", entities + 12, "1 record does not match its CRC"},
                           Named{"an entity's size", entities + 2, "runs past its section"}}) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        // The largest size 16 bits can hold, so that the record surely reaches past its section;
        // one flipped bit might not.
        if (c.at == entities + 2)
            setRs(bad, c.at, 0xFFFF);
        else
            bad[c.at] = char(bad[c.at] ^ 0x20);
        spit(dwg, bad);
        AdDrawing b = load(dwg);
        // In all three cases a drawing must still come out; the damage is told in the notice.
        ASSERT_NE(b, nullptr) << adErrorStr(adError());
        EXPECT_NE(notice_.find("DWG file read in part or past damage: \"" + dwg + "\": "), std::string::npos) << notice_;
        EXPECT_NE(notice_.find(c.says), std::string::npos) << notice_;
        adCloseFile(b);
    }
    struct Cut {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each change is made to a copy of its own, so that the reason given can be traced to one
    // wrong field.
    std::string counted = good;
    // Table entries in the header are ten bytes apart, LAYER at 0x36 and STYLE at 0x40. Each
    // starts with the record size, and the count follows two bytes on. 32767 layers cannot fit in
    // this file.
    setRs(counted, 0x36 + 2, 0x7FFF);  // the LAYER table's count
    std::string small = good;
    // The reason must quote this size, 20 bytes, which is too small for a STYLE record.
    setRs(small, 0x40, 20);  // the STYLE table's record size
    const Cut cuts[] = {
        {"header only", good.substr(0, 20), "the file ends inside its header"},
        {"cut in half", good.substr(0, good.size() / 2), "past the end of the file"},
        {"a table counted past the end", counted, "its LAYER table lies past the end of the file"},
        {"records too small", small, "its STYLE records are of 20 bytes"},
    };
    const std::string prefix = "The DWG file cannot be read. \"" + dwg + "\": ";
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        spit(dwg, c.bytes);
        adErrorClear();
        EXPECT_EQ(adLoadFile(dwg.c_str(), 1, 0), nullptr);
        // Other failures would also give no drawing, so the code and the text are tested to show
        // that the file was refused for the reason meant.
        EXPECT_EQ(adError(), kit::kErrDwgRead);
        const std::string text = adErrorStr(adError());
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
}


// Files keep deleted entities, their type with its high bit set: they are passed over.
TEST_F(DwgRead12, DeletedEntitiesArePassedOver) {
    const std::string src = path("src.dxf");
    spit(src, cases()[1].text);
    AdDrawing d = load(src);
    ASSERT_NE(d, nullptr);
    const std::string dwg = path("d.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    adCloseFile(d);
    std::string bytes = slurp(dwg);
    // Loaded before the file is overwritten, to give the list that the shorter one is compared
    // with.
    AdDrawing whole = load(dwg);
    ASSERT_NE(whole, nullptr);
    const std::size_t first = 0x6CF;  // the first entity record: a LINE
    // The record's whole length, from its bytes 2 and 3 with the low byte first. It includes the
    // two bytes of CRC at the end.
    const std::size_t size = std::uint8_t(bytes[first + 2]) | std::uint8_t(bytes[first + 3]) << 8;
    // Makes sure that the offset still meets a LINE, type 1. If the kit's layout moved, the test
    // stops here rather than change some other byte.
    ASSERT_EQ(bytes[first], 1);
    // Type 1 with the high bit set: 0x01 | 0x80.
    bytes[first] = char(0x81);
    // The CRC covers the record without its own two bytes and must be made anew after the type has
    // changed. With the old one, the load would report damage and the empty notice expected below
    // would fail.
    const std::uint16_t crc = kit::crc16(std::span(reinterpret_cast<const unsigned char*>(bytes.data()) + first, size - 2));
    bytes[first + size - 2] = char(crc & 0xFF);
    bytes[first + size - 1] = char(crc >> 8);
    spit(dwg, bytes);
    AdDrawing b = load(dwg);
    ASSERT_NE(b, nullptr) << adErrorStr(adError());
    EXPECT_EQ(notice_, "");
    AdHandle ma, mb;
    ASSERT_TRUE(adGetBlockHandle(whole, &ma, 1));
    ASSERT_TRUE(adGetBlockHandle(b, &mb, 1));
    kit::EntityList* la = whole->listOf(ma);
    kit::EntityList* lb = b->listOf(mb);
    // Just the first entity is gone. The loop then matches each remaining one with its neighbour
    // one place on, which shows that reading resumed at the right byte after the deleted record.
    ASSERT_EQ(lb->size() + 1, la->size());
    for (std::size_t i = 0; i < lb->size(); ++i) EXPECT_EQ(lb->kindAt(i), la->kindAt(i + 1)) << i;
    adCloseFile(whole);
    adCloseFile(b);
}

// A CRC of each part of the frame turned wrong: the file still reads, and the notice names the
// part whose CRC it was.
TEST_F(DwgRead, AWrongCrcIsNamedByItsPart) {
    const std::string src = path("src.dxf");
    // The drawing without entities is enough, because the damage is to the frame and not to an
    // object.
    spit(src, cases()[0].text);
    AdDrawing d = load(src);
    ASSERT_NE(d, nullptr);
    for (int version : {5, 7}) {
        SCOPED_TRACE(version);
        const std::string dwg = path("d.dwg");
        ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
        const std::string good = slurp(dwg);
        auto u = [&](std::size_t i) { return std::size_t(static_cast<unsigned char>(good[i])); };
        // The bytes are widened to size_t by u() before they are shifted, so the highest one
        // cannot run into a sign bit.
        auto le32 = [&](std::size_t i) {
            return u(i) | u(i + 1) << 8 | u(i + 2) << 16 | u(i + 3) << 24;
        };
        const std::size_t locators = le32(0x15);
        // The address of the section with this number, found by its number and not by its place
        // among the records. A number that is not there gives 0.
        auto section = [&](unsigned number) {
            for (std::size_t i = 0; i < locators; ++i)
                if (u(0x19 + 9 * i) == number) return le32(0x19 + 9 * i + 1);
            return std::size_t(0);
        };
        // A framed section's CRC follows its sentinel, its size and its data.
        auto framedCrc = [&](unsigned number) {
            // The sentinel takes 16 bytes and the size 4, so the data start at 20. With a size of
            // 100, the CRC stands 120 bytes after the section's address.
            return section(number) + 20 + le32(section(number) + 16);
        };
        // The map has no sentinel and is made of pages, each with a CRC, so its place is worked
        // out apart from the framed sections.
        const std::size_t map = section(2);
        // The file header's CRC follows the last locator record; with three records it is at 0x34.
        // A page of the map starts with its size, high byte first, which counts the two size bytes
        // but not the CRC, so address plus size is where the first page's CRC stands.
        const struct {
            std::size_t at;
            const char* named;
        } flips[] = {
            {0x19 + 9 * locators, "the file header's CRC does not match"},
            {framedCrc(0), "the CRC of the header section does not match"},
            {framedCrc(1), "the CRC of the classes section does not match"},
            {map + (u(map) << 8 | u(map + 1)),
             "the object map is damaged (a page's CRC or size does not match)"},
        };
        for (const auto& f : flips) {
            SCOPED_TRACE(f.named);
            std::string bad = good;
            // The stored CRC is changed and the data are left whole, so nothing of the drawing is
            // lost and one part alone can be named.
            bad[f.at] = char(bad[f.at] ^ 0x01);
            spit(dwg, bad);
            AdDrawing b = load(dwg);
            ASSERT_NE(b, nullptr) << adErrorStr(adError());
            // Compared whole, so that a notice naming a second part as well would fail.
            EXPECT_EQ(notice_,
                      "DWG file read in part or past damage: \"" + dwg + "\": " + f.named + ".");
            adCloseFile(b);
        }
    }
    adCloseFile(d);
}

// The object map given a second time, under other handles or the same ones: each object's bytes
// belong to one handle, so the copies are left out and named, and the drawing reads as it was
// written.
TEST_F(DwgRead, MapEntriesThatShareAnObjectsBytesAreLeftOut) {
    const std::string src = path("src.dxf");
    spit(src, cases()[1].text);
    AdDrawing d = load(src);
    ASSERT_NE(d, nullptr);
    const std::string dwg = path("d.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 7, 0, 6, 1, 1)) << adErrorStr(adError());
    adCloseFile(d);
    AdDrawing a = load(dwg);
    ASSERT_NE(a, nullptr) << adErrorStr(adError());
    // The dump of the drawing as read from the unharmed DWG file. Both damaged files must give the
    // same text.
    const std::string want = kitDump(a);
    adCloseFile(a);
    const std::string good = slurp(dwg);

    // The number added to the handles of the copied pages: 0x10000 gives new handles for the same
    // bytes, 0 gives the old handles a second time.
    const struct {
        std::uint64_t moved;
        const char* named;
    } copyKinds[] = {
        {0x10000, "objects of the map share their bytes with another and are left out"},
        {0, "handles stand twice in the object map"},
    };
    for (const auto& c : copyKinds) {
        SCOPED_TRACE(c.named);
        std::string f = good;
        auto u = [&](std::size_t i) { return static_cast<unsigned char>(f[i]); };
        const std::size_t locators = u(0x15);
        // Finds the locator record of the map, number 2. Its own place is kept, because its
        // address and size are rewritten below; 0 means it was not found.
        std::size_t rec = 0;
        for (std::size_t i = 0; i < locators; ++i)
            if (u(0x19 + 9 * i) == 2) rec = 0x19 + 9 * i;
        ASSERT_NE(rec, 0u);
        std::size_t map = 0;
        for (int k = 3; k >= 0; --k) map = map << 8 | u(rec + 1 + std::size_t(k));
        // Every page again, the first entry of each (absolute) moved on by the case's handles.
        std::string pages, copies;
        // Walks the old map page by page. The size n counts its own two bytes and not the CRC, so
        // a page takes n + 2 bytes. A page of size 2 holds no entries and ends the map; it is left
        // out here and written once after the copies.
        for (std::size_t at = map;;) {
            const std::size_t n = std::size_t(u(at)) << 8 | u(at + 1);
            if (n == 2) break;
            pages += f.substr(at, n + 2);
            std::size_t q = at + 2;
            std::uint64_t h = 0;
            // A handle is stored in groups of seven bits, lowest first, with the high bit set on
            // each byte but the last. The bytes 0x85 0x01 give 5 + 128 = 133.
            for (int shift = 0;; shift += 7) {
                h |= std::uint64_t(u(q) & 0x7F) << shift;
                if (!(u(q++) & 0x80)) break;
            }
            h += c.moved;
            // Two bytes hold the place of the size, which is known once the page is complete.
            std::string page = "..";
            // The reverse of the reading above: 133 is written as 0x85 0x01. A moved handle may
            // take more bytes than before, so the page can grow.
            for (; h >= 0x80; h >>= 7) page += char(0x80 | (h & 0x7F));
            page += char(h);
            // The rest is copied as it is. Later entries give steps from the one before, so moving
            // the first moves them all, and their addresses still lead to the same objects.
            page += f.substr(q, at + n - q);
            // The size has its high byte first, unlike the header's numbers, and is set before the
            // CRC is taken, which covers it.
            page[0] = char(page.size() >> 8), page[1] = char(page.size() & 0xFF);
            const std::uint16_t crc = kit::crc16(
                std::span(reinterpret_cast<const unsigned char*>(page.data()), page.size()));
            copies += page + char(crc >> 8) + char(crc & 0xFF);
            at += n + 2;
        }
        // The length is given because the text starts with a zero byte, at which a plain literal
        // would end. The originals stand before the copies, so each copy meets bytes that already
        // have a handle.
        const std::string newMap = pages + copies + std::string("\x00\x02\x01\xD0", 4);
        const std::size_t newAt = f.size();
        // The new map goes to the end of the file, so that no address of an object or section
        // changes. The old map stays where it is, with nothing in the locators leading to it.
        f += newMap;
        // The locator gets the new address at 1 and the new size at 5, both with the low byte
        // first.
        for (int k = 0; k < 4; ++k) {
            f[rec + 1 + std::size_t(k)] = char(newAt >> (8 * k));
            f[rec + 5 + std::size_t(k)] = char(newMap.size() >> (8 * k));
        }
        // The CRC of the file header covers everything up to the end of the locator records, one
        // of which has just changed. Without a new one the notice would name the header as well.
        const std::size_t headerEnd = 0x19 + 9 * locators;
        const std::uint16_t headerCrc =
            kit::crc16(std::span(reinterpret_cast<const unsigned char*>(f.data()), headerEnd));
        f[headerEnd] = char(headerCrc & 0xFF), f[headerEnd + 1] = char(headerCrc >> 8);
        spit(dwg, f);
        AdDrawing b = load(dwg);
        ASSERT_NE(b, nullptr) << adErrorStr(adError());
        // An equal dump shows that the copies added no entity or entry and displaced none of the
        // originals.
        EXPECT_EQ(kitDump(b), want);
        // Searched for within the notice, as a count of the copies may stand before these words.
        EXPECT_NE(notice_.find(c.named), std::string::npos) << notice_;
        adCloseFile(b);
    }
}

}  // namespace dwg_read
