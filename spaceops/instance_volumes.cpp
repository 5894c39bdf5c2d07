// The placed volume of every instance of a part, in each environment of the list: the part's
// assembly volume moved by the instance's placement, each instance row committed on its own.
#include <cstring>
#include <iostream>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/spacereq.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"
#include "spaceops/volume_update.h"

namespace spaceops::volumes {
namespace {

// Recomputes the stored limits of each instance of a part, environment by environment, or sets
// them to null. For each environment csbtsel first reads all matching $EXT rows into host stacks,
// then the loop builds, executes and commits one update per row. Since that cursor is closed
// before the first update, the commits cannot disturb it. A failure stops the run but leaves the
// rows already committed as they are.
const std::string kLimits = fixed("XMIN", 18) + fixed("XMAX", 18) + fixed("YMIN", 18) + fixed("YMAX", 18) +
                            fixed("ZMIN", 18) + fixed("ZMAX", 18);

// The twelve doubles at the head of a row's $USER1, read at the width the column has; a column
// too narrow to hold them holds no placement.
bool user1_placement(int stack, int j, double* placement, int* ier) {
    int size = 0, count = 0;
    if (gusinf(&stack, &size, &count, ier)) return false;
    // Twelve 8-byte doubles need 96 bytes.
    if (size < 96) {
        *ier = kRefused;
        const int zero = 0, one = 1, len = 6;
        guepar(ier, &one, &size, &zero, nullptr, &one, &len, "$USER1", 6);
        return false;
    }
    // The buffer has the full width of the column because the stack read delivers a whole element,
    // even though only its first 96 bytes are decoded.
    std::vector<unsigned char> user(static_cast<std::size_t>(size));
    if (!read_element(stack, j, user.data(), ier)) return false;
    for (std::size_t m = 0; m < 12; ++m) placement[m] = host::load_be_f64(user.data() + 8 * m);
    return true;
}

// The order fixes the stack indexes used below: 0 and 1 are the identifiers, and the placement
// starts at 2. Together with the twelve matrix columns that makes 14, or 3 with $USER1; the count
// n must follow any change here.
std::string select_list(bool matrix) {
    std::string s = fixed("$COID", 18) + fixed("$COMPID", 18);
    if (!matrix) return s + fixed("$USER1", 18);
    for (int k = 1; k <= 12; ++k) s += fixed((k < 10 ? "C_MAT0" : "C_MAT") + std::to_string(k), 18);
    return s;
}

}  // namespace

int instance_volumes(Body& b, const double* assembly, bool null) {
    const bool matrix = placement_columns();
    const std::string list = select_list(matrix);
    const int n = matrix ? 14 : 3;
    // The instances that place the part's own table, named from the environment of the call.
    std::size_t l = b.env.find(' ');
    // Without a blank the name fills all 8 characters.
    if (l == std::string::npos) l = 8;
    const std::string call = b.env.substr(0, l);
    // The name is looked for both with the environment cut at its first blank and with it as
    // stored: for "PROD    " that is 'PROD.PART_LIST' and 'PROD    .PART_LIST'.
    const std::string where = "WHERE $COID_REF=" + b.coid_hex +
                              " AND $TYPE='VLKASS' AND C_VERSION>=0 AND $CONAME IN ('" + call + ".PART_LIST','" +
                              b.env + ".PART_LIST') ORDER BY $COID";
    const std::string cond = fixed(where, 256);
    if (b.verbose) std::cout << "CSBUBB -717- WHERCL=" << cond << "<\n";
    int size = 0, environments = 0, own = 0;
    if (gusinf(&b.env_list, &size, &environments, b.ier)) return b.host_fail();
    const std::string ext = fixed("$EXT", 30);
    for (int k = 1; k <= environments; ++k) {
        char name[8];
        if (!read_element(b.env_list, k, name, b.ier)) return b.host_fail();
        const std::string env(name, 8);
        if (b.verbose) std::cout << "CSBUBB -640-...IN ENVIRONMENT: " << env << '\n';
        if (refused(env, b.ier)) return b.fail();
        // With an 8-character environment and a 19-character literal the clause takes l + 137
        // characters, so l + 168 covers it plus some of the blanks that pad cond to 256. For l = 4
        // that is 141 of 172.
        const int mode = 0, len = int(l) + 168, spare = 0, max = kAllRows;
        int rows = 0, values[14] = {}, indicators[14] = {};
        if (csbtsel(&mode, env.data(), ext.data(), list.data(), &n, cond.data(), &len, &spare, &max, &rows, values,
                    indicators, b.ier, 8, ext.size(), 18, cond.size()) ||
            *b.ier != 0)
            return b.fail();
        log("READING FROM " + env + "." + "$EXT", *b.ier);
        if (b.verbose) std::cout << "CSBUBB -683-" << rows << " OCCURENCES FOUND\n";
        // Freeing reports into own, so the error already in b.ier survives. For the same reason
        // own must be saved before drop is called.
        const auto drop = [&]() {
            free_stacks(values, n, &own);
            free_stacks(indicators, n, &own);
        };
        for (int j = 1; j <= rows; ++j) {
            char holder[8], instance[8];
            if (!read_element(values[0], j, holder, b.ier) || !read_element(values[1], j, instance, b.ier))
                return drop(), b.host_fail();
            Buffers& u = buffers();
            int end = 0;
            const std::string table = fixed("$EXT", 18);
            // Both branches leave a finished statement in u.statement and its length in end, for
            // the shared execution below.
            if (null) {
                csbbvnc(holder, instance, env.data(), table.data(), kLimits.data(), " ", u.statement, &end, &own, 8, 8,
                        8, 18, 18, 1, kShortLen);
                b.verbose_line("CSBUBB -695-SET ENC_INS TO NULL");
            } else {
                double placement[12];
                if (matrix) {
                    for (int m = 0; m < 12; ++m)
                        if (!read_double(values[2 + m], j, &placement[m], b.ier)) return drop(), b.host_fail();
                } else if (!user1_placement(values[2], j, placement, b.ier)) {
                    return drop(), b.host_fail();
                }
                double low[3], high[3], new_low[3], new_high[3], placed[6];
                // The six limits are split into a low and a high corner, moved by the placement
                // and joined again. csbchkv then works on the result in place, before it is logged
                // and written.
                csbvtop(assembly, low, high, &own);
                if (csbtrvl(low, high, placement, new_low, new_high, b.ier)) return drop(), b.host_fail();
                csbptov(new_low, new_high, placed, &own);
                csbchkv(placed, placed);
                log_volume(b, "INSTANCIATED VOLUME:", placed);
                // The error is copied from own first, since drop overwrites own.
                if (csbbvuc(holder, instance, env.data(), table.data(), kLimits.data(), placed, u.statement, &end,
                            &own, 8, 8, 8, 18, 18, kShortLen))
                    return *b.ier = own, drop(), b.fail();
            }
            b.verbose_line("CSBUBB -729-   UPDATE DATABASE...");
            u.pair = Pair{};
            dbexec(u.statement, &u.pair.secondary, &u.pair.primary, kShortLen);
            // Only the primary code decides whether the update succeeded.
            if (b.primary_code() != 0) {
                *b.ier = b.primary_code();
                drop();
                return b.fail();
            }
            b.verbose_line("CSBUBB -734- ... SUCCESSFULL ! \nCSBUBB -735--------------------");
            log(std::string(u.statement, std::size_t(std::clamp(end, 0, int(kShortLen)))), b.primary_code());
            b.run_short("COMMIT WORK ;", false);
        }
        // With no rows csbtsel has already freed and cleared the stacks. Here, unlike in drop, a
        // failing free ends the call.
        if (rows > 0 && (!free_stacks(values, n, b.ier) || !free_stacks(indicators, n, b.ier))) return b.host_fail();
    }
    return b.succeed();
}

}  // namespace spaceops::volumes
