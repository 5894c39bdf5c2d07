// The reference box of a model: into the six volume columns of its row and into its BOUNDING_BOX
// row, which is inserted the first time.
#include <cstring>
#include <iostream>

#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "spaceops/spaceops.h"
#include "spaceops/volume_update.h"

namespace spaceops::volumes {
namespace {

// Six names of 18 characters each run together into 108, in the same order as the six values of
// the box; the calls below pass 18 as the length of one name.
const std::string kModelColumns = fixed("C_XMIN", 18) + fixed("C_XMAX", 18) + fixed("C_YMIN", 18) +
                                  fixed("C_YMAX", 18) + fixed("C_ZMIN", 18) + fixed("C_ZMAX", 18);
const std::string kLabelModelVolume = fixed("CSBUBB", 18);

}  // namespace

// Binds the six box values (big-endian, as the layer reads them) to dmcfda under the label.
void bind_box(const double* box, const char* ref_names[6]) {
    // The descriptor entries point into the shared buffers and not at box, so the values must stay
    // there until EXECUTE has read them; the next call overwrites them. One cleared indicator
    // serves all six entries, so none of them counts as null.
    Buffers& u = buffers();
    qdb::Sqlda* da = sqlda(areas().dmcfda);
    set_head(da, 6);
    std::memset(u.indicator, 0, sizeof u.indicator);
    for (int i = 0; i < 6; ++i) {
        host::store_be_f64(u.box[i], box[i]);
        set_entry(da, i, qdb::kFloat + 1, 8, u.box[i], u.indicator, ref_names[i]);
    }
}

int reference_volume(Body& b) {
    if (csbrefv(&b.model, &b.box_status, b.box, b.ier)) return b.fail();
    char* s = areas().dmcord;
    int end = 0, own = 0;
    // Only the zero status hands the box to the statement builder; any other status takes the
    // builder that gets the column names without values. Both leave their statement in s, and its
    // length in end.
    if (b.box_status != 0) {
        std::cout << "VLKCSBAmpMain ap VLKCSBGeo ::csbubb ,ier 6310" << std::endl;
        csbbvnc(b.coid.data(), b.compid.data(), b.env.data(), b.table.data(), kModelColumns.data(), " ", s, &end, &own,
                8, 8, 8, 18, 18, 1, kStatementLen);
    } else {
        if (csbbvuc(b.coid.data(), b.compid.data(), b.env.data(), b.table.data(), kModelColumns.data(), b.box, s, &end,
                    &own, 8, 8, 8, 18, 18, kStatementLen))
            return *b.ier = own, b.fail();
    }
    // The length is held at zero or above, because a negative one cast to size_t would become
    // huge.
    if (b.trace->level() >= 4) {
        const int n = end;
        dmtwch(&n, s, "ORDRE MAJ VOLUME", std::size_t(std::max(end, 0)), 16);
    }
    // The builder's own "EXECUTE IMMEDIATE " prefix is left to the executor.
    if (dmexc(s + 18, &statement_pair(), kStatementLen - 18)) return b.statement_fail();

    const std::string cond = fixed("WHERE $COID=" + b.coid_hex + " AND $COMPID=" + b.compid_hex, 256);
    const std::string table = fixed("BOUNDING_BOX", 30), column = fixed("$COMPID", 18);
    // The 63 counts the condition without its padding: 12 characters for "WHERE $COID=", 13 for "
    // AND $COMPID=", which leaves 19 for each of the two hex literals.
    const int mode = 0, one = 1, len = 63, spare = 0;
    int rows = 0;
    if (csbtsel(&mode, b.env.data(), table.data(), column.data(), &one, cond.data(), &len, &spare, &one, &rows,
                &b.bb_values, &b.bb_indicators, b.ier, 8, table.size(), 18, cond.size()) ||
        *b.ier != 0)
        return b.fail();
    const std::string qualified = b.env + "." + fixed("BOUNDING_BOX", 18);
    // The row count just read chooses between INSERT and UPDATE. Both texts keep their six markers
    // in the order XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX, so one bind_box call serves either; a
    // change of order must be made in both texts and in names.
    if (rows == 0)
        b.run_short("PREPARE CSBUBB FROM INSERT INTO " + qualified +
                    " ( $COID, $COMPID, TYPE, REF_XMIN, REF_XMAX, REF_YMIN, REF_YMAX, REF_ZMIN, REF_ZMAX )"
                    " VALUES ( " + b.coid_hex + ", " + b.compid_hex + ",'M' ,? ,? ,? ,? ,? ,? ) ;");
    else
        b.run_short("PREPARE CSBUBB FROM UPDATE " + qualified +
                    " SET REF_XMIN = ?, REF_XMAX = ?, REF_YMIN = ?, REF_YMAX = ?, REF_ZMIN = ?, REF_ZMAX = ?"
                    " WHERE $COID=" + b.coid_hex + " AND $COMPID=" + b.compid_hex + " ;");
    static const char* names[6] = {"REF_XMIN", "REF_XMAX", "REF_YMIN", "REF_YMAX", "REF_ZMIN", "REF_ZMAX"};
    bind_box(b.box, names);
    const int da_len = int(qdb::sqlda_size(6));
    // The label has to be written before the EXECUTE that names it, and is dropped only after
    // that.
    dmlabw(" ", kLabelModelVolume.data(), areas().dmcfda, &da_len, &buffers().pair, 1, kLabelModelVolume.size(), std::size_t(da_len));
    b.run_short("EXECUTE CSBUBB USING DESCRIPTOR :" + kLabelModelVolume + " ;");
    dmlabd(kLabelModelVolume.data(), &buffers().pair.secondary, kLabelModelVolume.size());
    b.run_short("PURGE CSBUBB ;");
    return 0;
}

}  // namespace spaceops::volumes
