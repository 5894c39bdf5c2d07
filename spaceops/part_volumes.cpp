// The reference and assembly volumes of a part, recomputed from its models and its component
// instances; a changed assembly volume goes on into the instances that place the part.
#include <cmath>
#include <cstring>
#include <iostream>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/spacereq.h"
#include "spaceops/spaceops.h"
#include "spaceops/volume_update.h"

namespace spaceops::volumes {
namespace {

constexpr double kTolerance = 0.1;

std::string columns(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += fixed(n, 18);
    return s;
}
const std::string kPartItems =
    columns({"MIN(C_XMIN)", "MAX(C_XMAX)", "MIN(C_YMIN)", "MAX(C_YMAX)", "MIN(C_ZMIN)", "MAX(C_ZMAX)"});
const std::string kRefColumns = columns({"REF_XMIN", "REF_XMAX", "REF_YMIN", "REF_YMAX", "REF_ZMIN", "REF_ZMAX"});
const std::string kAssColumns = columns({"ASS_XMIN", "ASS_XMAX", "ASS_YMIN", "ASS_YMAX", "ASS_ZMIN", "ASS_ZMAX"});
const std::string kLimitsPartVolumes = columns({"XMIN", "XMAX", "YMIN", "YMAX", "ZMIN", "ZMAX"});

bool differ(const double* a, const double* b) {
    for (int k = 0; k < 6; ++k)
        if (std::fabs(a[k] - b[k]) > kTolerance) return true;
    return false;
}

// The engineering clause: kept from the last call that found one.
std::string& engineering_clause() {
    static std::string clause;
    return clause;
}

// Writes the six columns of the part's own BOUNDING_BOX row, or sets them to null. False with ier
// set when a value cannot be written.
bool write_part_row(Body& b, const std::string& cols, const double* v, bool null) {
    Buffers& u = buffers();
    int end = 0, own = 0;
    const std::string table = fixed("BOUNDING_BOX", 18);
    if (null)
        csbbvnc(b.coid.data(), kPartRow.data(), b.env.data(), table.data(), cols.data(), " ", u.statement, &end, &own,
                8, 8, 8, 18, 18, 1, kShortLen);
    else if (csbbvuc(b.coid.data(), kPartRow.data(), b.env.data(), table.data(), cols.data(), v, u.statement, &end,
                     &own, 8, 8, 8, 18, 18, kShortLen))
        return *b.ier = own, false;
    u.pair = Pair{};
    dbexc(u.statement, &u.pair.secondary, &u.pair.primary, kShortLen);
    log(std::string(u.statement, std::size_t(std::clamp(end, 0, int(kShortLen)))), b.primary_code());
    return true;
}

// The start of the part case: switches, the log, the engineering clause, the environment list and
// the placement source. False with ier set when a host service failed.
bool start(Body& b) {
    areas().dmcxec = 0;
    b.verbose = b.trace->level() >= 4;
    const int eight = 8;
    if (gusini(&eight, &b.env_list, b.ier)) return false;
    const Declared trace = declared("VLKQLMA.CSB.VOLUME.TRACE", 128);
    if (trace.len > 0 && host::rtrim(trace.text) == "YES") {
        b.verbose = true;
        std::cout << "CSBUBB -346-====\nCSBUBB\n:STARTED======\n";
    }
    static const std::string path = "/tmp/MultiLevelCSB.error_log";
    {
        const int len = int(path.size()), name_len = 8;
        int answer = 98765;
        csbelog("INFO_LOG", path.data(), &answer, &name_len, &len, 8, path.size());
        if (answer != 0 && b.verbose)
            std::cout << "CSBUBB -358- ERROR LOG: " << path.substr(0, std::size_t(std::clamp(answer, 0, len))) << '\n';
        *b.ier = 0;
    }
    const Declared eng = declared("VLKQLMA.CSB.VOLUME.ENGINEERING_REP", 128);
    if (eng.len > 0 && !host::trim(eng.text).empty()) {
        engineering_clause() = "AND " + eng.text.substr(0, std::min<std::size_t>(eng.text.size(), 124));
        if (b.verbose) std::cout << "CSBUBB -376- WHERE_CLAUSE: " << engineering_clause() << '\n';
    }
    const auto only_call_env = [&]() {
        int pos = 0;
        return gusemp(&b.env_list, b.ier) == 0 && guspus(&b.env_list, b.env.data(), &pos, b.ier) == 0;
    };
    const Declared envs = declared("VLKQLMA.CSB.VOLUME.ENVIRONMENTS", 128);
    int count = 0;
    if (envs.len <= 0) {
        if (!only_call_env()) return false;
    } else {
        const std::string text = fixed(envs.text, 128);
        const int len = std::min(envs.len, 128);
        int e = 0;
        if (csbrenv(text.data(), &len, &b.env_list, &count, &e, text.size())) {
            *b.ier = e;
            return false;
        }
        if (e != 0) {
            log("CHANGING ENVIRONMENTS TO " + envs.text.substr(0, std::min<std::size_t>(envs.text.size(), 55)) + "<",
                e);
            if (!only_call_env()) return false;
        } else if (count == 0 && !only_call_env()) {
            return false;
        }
    }
    if (b.verbose) {
        int size = 0, n = 0, own = 0;
        gusinf(&b.env_list, &size, &n, &own);
        std::cout << "CSBUBB -403-   ENVIRONMENTS TO SCAN FOR INSTANCIATED PARTS:\n";
        for (int k = 1; k <= n; ++k) {
            char name[8];
            read_element(b.env_list, k, name, &own);
            std::cout << "CSBUBB -406-CSB_ENV(" << k << ")=" << std::string(name, 8) << "<\n";
        }
    }
    return true;
}

}  // namespace

int part_case(Body& b) {
    if (!start(b)) return b.host_fail();
    if (b.verbose)
        std::cout << "CSBUBB -430--------------------\nCSBUBB -431-INITIATING PART MODIFICATION PROPAGATION\n"
                     "CSBUBB -433--------------------\nCSBUBB -434-COMPUTE VOLUME OF MODEL...\n";
    // Reference volume: the part's models against what its own row holds.
    double computed[6] = {}, stored[6] = {};
    int computed_null = 1, stored_null = 1, own = 0;
    const int mode = 0;
    const std::string clause = fixed(engineering_clause(), 128);
    const int clause_len = engineering_clause().empty() ? 0 : int(std::min<std::size_t>(engineering_clause().size(), 128));
    const std::string models = fixed("VELKA_MODEL", 30), boxes = fixed("BOUNDING_BOX", 30);
    csbcref(&mode, b.coid.data(), b.env.data(), models.data(), kPartItems.data(), clause.data(), &clause_len, computed,
            &computed_null, &own, 8, 8, 30, 18, clause.size());
    log("READING FROM " + b.env + "." + "VELKA_MODEL", own);
    if (!computed_null) log_volume(b, "COMPUTED PART REFERENCE VOLUME:", computed);
    own = 0;
    csbgetv(&mode, b.coid.data(), kPartRow.data(), b.env.data(), boxes.data(), kRefColumns.data(), stored,
            &stored_null, &own, 8, 8, 8, 18, 18);
    log("READING FROM " + b.env + "." + "BOUNDING_BOX", own);
    log_volume(b, "PART REFERENCE VOLUME READ:", stored);
    bool forced = declared_true("VLKQLMA.CSB_FORCED_ENCOMBRANCE_PROPAGATION");
    if (b.verbose) std::cout << "CSBUBB -758-FORCED_PROPAG =" << (forced ? 'T' : 'F') << " IER =" << *b.ier << '\n';
    const bool changed = differ(computed, stored);
    if ((!computed_null && changed) || (!computed_null && stored_null) || (computed_null && !stored_null) || forced) {
        if (computed_null) {
            stored_null = 1;
            b.verbose_line("CSBUBB -572 SET ENC_REF TO NULL");
            if (!write_part_row(b, kRefColumns, stored, true)) return b.fail();
        } else {
            std::copy(computed, computed + 6, stored);
            stored_null = 0;
            log_volume(b, "PART REFERENCE VOLUME TO WRITE:", stored);
            if (!write_part_row(b, kRefColumns, stored, false)) return b.fail();
        }
        b.verbose_line("CSBUBB -497- ... SUCCESSFULL ! \nCSBUBB -498--------------------");
    } else {
        b.verbose_line("CSBUBB -503--------------------\nCSBUBB -504-NO NEED TO UPDATE PART REFERENCE VOLUME");
    }
    if (part_map(b, computed_null ? nullptr : stored)) return 1;

    // Assembly volume: the reference widened by the placed volumes of the part's components.
    double candidate[6] = {};
    bool have = false;
    if (!stored_null) {
        std::copy(stored, stored + 6, candidate);
        have = true;
        b.verbose_line("CSBUBB -521- ENC_REF IS NOT NULL\nCSBUBB -522- ENC_ASS_CAND = ENC_REF");
    }
    const std::string ext = fixed("$EXT", 30);
    const std::string cond = fixed("WHERE $COID=" + b.coid_hex + " AND $TYPE='VLKASS'", 256);
    const int six = 6, len = 50, spare = 0, max = kAllRows;
    int rows = 0, values[6] = {}, indicators[6] = {};
    if (csbtsel(&mode, b.env.data(), ext.data(), kLimitsPartVolumes.data(), &six, cond.data(), &len, &spare, &max, &rows, values,
                indicators, b.ier, 8, ext.size(), 18, cond.size()) ||
        *b.ier != 0)
        return b.fail();
    log("READING FROM " + b.env + "." + "$EXT", *b.ier);
    if (rows == 0) {
        b.verbose_line("CSBUBB -574- NO COMPONENTS FOUND");
    } else {
        b.verbose_line("CSBUBB -540-" + std::to_string(rows) + " COMPONENTS FOUND");
        for (int j = 1; j <= rows; ++j) {
            double v[6];
            bool null = false;
            for (int k = 0; k < 6; ++k) {
                int ind = 0;
                if (!read_double(values[k], j, &v[k], b.ier) || !read_indicator(indicators[k], j, &ind, b.ier)) {
                    free_stacks(values, 6, &own);
                    free_stacks(indicators, 6, &own);
                    return b.host_fail();
                }
                if (ind == -1) null = true;
            }
            if (null) continue;
            if (!have) {
                std::copy(v, v + 6, candidate);
                have = true;
                b.verbose_line("CSBUBB -556-ENC_INS IS NOT NULL\nCSBUBB - ENC_ASS_CAND = ENC_INS");
            } else {
                csbu2v(candidate, v, candidate, &own);
                b.verbose_line("CSBUBB -563- UNION WITH ENC_INS");
            }
        }
        if (!free_stacks(values, 6, b.ier) || !free_stacks(indicators, 6, b.ier)) return b.host_fail();
    }
    double assembly[6] = {};
    int assembly_null = 1;
    own = 0;
    csbgetv(&mode, b.coid.data(), kPartRow.data(), b.env.data(), boxes.data(), kAssColumns.data(), assembly,
            &assembly_null, &own, 8, 8, 8, 18, 18);
    log("READING FROM " + b.env + "." + "BOUNDING_BOX", own);
    log_volume(b, "PART ASSEMBLY VOLUME READ:", assembly);
    const bool assembly_changed = differ(candidate, assembly);
    forced = declared_true("VLKQLMA.CSB_FORCED_ENCOMBRANCE_PROPAGATION");
    if (b.verbose) std::cout << "CSBUBB -1089-FORCED_PROPAG =" << (forced ? 'T' : 'F') << " IER =" << *b.ier << '\n';
    if (!((have && assembly_changed) || (have && assembly_null) || (!have && !assembly_null) || forced))
        return b.succeed();
    if (!have) {
        assembly_null = 1;
        b.verbose_line("CSBUBB -572 SET ENC_ASS TO NULL");
    } else {
        std::copy(candidate, candidate + 6, assembly);
        assembly_null = 0;
        log_volume(b, "PART ASSEMBLY VOLUME TO WRITE:", assembly);
    }
    b.verbose_line("CSBUBB -626--------------------\nCSBUBB -627-UPDATE PART ASSEMBLY VOLUME ...");
    if (!write_part_row(b, kAssColumns, assembly, assembly_null != 0)) return b.fail();
    if (b.primary_code() == 0) b.verbose_line("CSBUBB -631- ... SUCCESSFULL ! \nCSBUBB -632--------------------");
    return instance_volumes(b, assembly, assembly_null != 0);
}

}  // namespace spaceops::volumes
