// Space maps: a model's map stored with its box, and a part's map merged from its models' maps.
#include <cmath>
#include <cstring>
#include <iostream>

#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/spacereq/spacereq.h"
#include "spaceops/spaceops.h"
#include "spaceops/volume_update.h"

namespace spaceops::volumes {
namespace {

constexpr long long kMapLimit = 32700;
const std::string kLabelSpaceMaps = fixed("CSBUBB", 18);

bool active(const Body& b, const char* mark) {
    const bool on = declared_true("VLKQLMA.CSB_SPACEMAP_ACTIVE");
    if (b.verbose) std::cout << "CSBUBB " << mark << "VOL_VAL_MAP = " << (on ? 'T' : 'F') << " IER = 0\n";
    return on;
}

// Binds the result buffer as the one long field of dmcfda.
int bind_map() {
    Buffers& u = buffers();
    qdb::Sqlda* da = sqlda(areas().dmcfda);
    set_head(da, 1);
    std::memset(u.indicator, 0, sizeof u.indicator);
    set_entry(da, 0, qdb::kLongVarchar + 1, 32766, u.result, u.indicator, "$DATA");
    return int(qdb::sqlda_size(1));
}

}  // namespace

long long map_estimate(const double* box, double cell) {
    const double n = (std::fabs(box[1] - box[0]) / cell + 1.0) * (std::fabs(box[3] - box[2]) / cell + 1.0) *
                     (std::fabs(box[5] - box[4]) / cell + 1.0) * 0.125;
    // Far beyond the limit is all the caller needs to know.
    if (!(n < 1e15)) return kMapLimit * 1000;
    return static_cast<long long>(n) + 45;
}

void size_report(const std::string& routine, const std::string& identifier_line) {
    std::cout << " *****************************************\n"
              << " *** csbubb :" << routine << " ,spacemap size >32700\n"
              << identifier_line << "\n"
              << " *****************************************" << std::endl;
}

double cell_size(const Body& b) {
    const Declared d = declared("VLKQLMA.CSB_VOXEL_SIZE", 64);
    double v = 20.0;
    if (d.len > 0) {
        const std::string t(host::trim(d.text));
        char* end = nullptr;
        const double x = std::strtod(t.c_str(), &end);
        if (end != t.c_str()) v = x;
    }
    if (b.verbose) std::cout << "CSBUBB -461-VOX_SIZE = " << v << " IER = 0\n";
    return v;
}

int model_map(Body& b) {
    if (!active(b, "-368-")) return 0;
    const std::string qualified = b.env + "." + fixed("BOUNDING_BOX", 18);
    const std::string where = " WHERE $COID=" + b.coid_hex + " AND $COMPID=" + b.compid_hex + " ;";
    if (b.box_status != 0) {
        // A model without a box keeps no map: the one stored before is cleared.
        const std::string s = "UPDATE " + qualified + " SET VALID = 'V', $DATA = NULL" + where;
        put(areas().dmcord, kStatementLen, s);
        if (dmexc(areas().dmcord, &statement_pair(), kStatementLen)) return b.statement_fail();
        return 0;
    }
    int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0, own = 0;
    gircur(&b.model, &ws, &master, &draft, &vref, &view, &layer, &own);
    const double cell = cell_size(b);
    Buffers& u = buffers();
    const std::string ids = " ***        ,HCOID " + b.coid_hex + " ,HCOMPID " + b.compid_hex;
    if (cell <= 0 || map_estimate(b.box, cell) >= kMapLimit) {
        size_report("dmdmap", ids);
        host::store_be16(u.result, 0);
    } else {
        int e = 0;
        const int words = kMapWords;
        dm3dmp(&b.model, &ws, u.result, &e, &words);
        if (e != 0) {
            size_report("dm3dmp", ids);
            host::store_be16(u.result, 0);
        } else if (b.trace->level() >= 4) {
            const int head = int(host::load_be32(u.result));
            dmtwi4(&head, "DM3DMP :I2DMAP", 14);
        }
    }
    const auto run = [&](const std::string& s) {
        put(areas().dmcord, kStatementLen, s);
        return dmexc(areas().dmcord, &statement_pair(), kStatementLen) != 0;
    };
    if (run("PREPARE CSBUBB FROM UPDATE " + qualified + " SET VALID = 'V', $DATA = ?" + where))
        return b.statement_fail();
    const int len = bind_map();
    if (dmlabw(" ", kLabelSpaceMaps.data(), areas().dmcfda, &len, &statement_pair(), 1, kLabelSpaceMaps.size(), std::size_t(len)))
        return b.statement_fail();
    if (run("EXECUTE CSBUBB USING DESCRIPTOR :" + kLabelSpaceMaps + " ;")) return b.statement_fail();
    if (dmlabd(kLabelSpaceMaps.data(), &statement_pair(), kLabelSpaceMaps.size())) return b.statement_fail();
    if (run("PURGE CSBUBB ;")) return b.statement_fail();
    return 0;
}

int part_map(Body& b, const double* reference) {
    if (!active(b, "-752-") || !reference) return 0;
    const std::string cond =
        fixed("WHERE $COID = " + b.coid_hex + " AND TYPE IS NOT NULL AND TYPE <> 'P' AND VALID = 'V'", 256);
    const std::string table = fixed("BOUNDING_BOX", 30), column = fixed("$DATA", 18);
    const int mode = 0, one = 1, len = 86, spare = 0, max = kAllRows;
    int rows = 0, values = 0, indicators = 0;
    if (csbtsel(&mode, b.env.data(), table.data(), column.data(), &one, cond.data(), &len, &spare, &max, &rows, &values,
                &indicators, b.ier, 8, table.size(), 18, cond.size()) ||
        *b.ier != 0)
        return b.fail();
    if (rows == 0) return 0;
    Buffers& u = buffers();
    host::store_be16(u.result, 0);
    int own = 0;
    for (int j = 1; j <= rows; ++j) {
        int ind = 0;
        read_indicator(indicators, j, &ind, &own);
        if (ind != 0) continue;
        read_element(values, j, u.read, &own);
        if (host::load_be16(u.read) != 0 && host::load_be16(u.result) == 0) {
            read_element(values, j, u.result, &own);
            host::store_be16(u.read, 0);
        }
        if (host::load_be16(u.read) == 0 || host::load_be16(u.result) == 0) continue;
        const double cell = cell_size(b);
        const std::string ids = " ***        ,P_HCOID " + b.coid_hex;
        int e = 0;
        const int words = kMapWords;
        if (cell <= 0 || map_estimate(reference, cell) >= kMapLimit ||
            (dmdmun(u.result, u.read, &e, &words, &words), e != 0)) {
            size_report("dmdmun", ids);
            host::store_be16(u.result, 0);
            break;
        }
    }
    const std::string qualified = b.env + "." + fixed("BOUNDING_BOX", 18);
    b.run_short("PREPARE CSBUBB FROM UPDATE " + qualified + " SET VALID = 'V', TYPE = 'P', $DATA = ? WHERE $COID=" +
                b.coid_hex + " AND $COMPID=" + hex(kPartRow.data()) + " ;");
    const int da_len = bind_map();
    dmlabw(" ", kLabelSpaceMaps.data(), areas().dmcfda, &da_len, &buffers().pair, 1, kLabelSpaceMaps.size(), std::size_t(da_len));
    b.run_short("EXECUTE CSBUBB USING DESCRIPTOR :" + kLabelSpaceMaps + " ;");
    dmlabd(kLabelSpaceMaps.data(), &buffers().pair.secondary, kLabelSpaceMaps.size());
    b.run_short("PURGE CSBUBB ;");
    free_stacks(&values, 1, &own);
    free_stacks(&indicators, 1, &own);
    return 0;
}

}  // namespace spaceops::volumes
