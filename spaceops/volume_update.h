#pragma once
// The work of the volume-update body that its steps share: the object of the call, the switches,
// the session model, the buffers and the ends the body leaves by.
#include <string>

#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"

namespace spaceops::volumes {

inline constexpr std::size_t kShortLen = 512;
inline constexpr int kMapWords = 16385;
inline constexpr std::size_t kMapBytes = 2 * kMapWords;
inline const std::string kPartRow = "CSB ENC ";
// Every row of a part's components, instances and maps is taken, however many there are: a cut
// after 999 rows would leave volumes wrong and instances out of date.
inline constexpr int kAllRows = 0x7FFFFFFF;

// Buffers the SQL layer is handed the addresses of.
struct Buffers {
    char statement[kShortLen];
    Pair pair;                 // the body's own pair, for what it runs through QDBFRONT
    unsigned char box[6][8];   // the values bound to a descriptor, big-endian
    unsigned char indicator[2];
    unsigned char result[kMapBytes];
    unsigned char read[kMapBytes];
};
Buffers& buffers();

struct Body {
    pdsql::Trace* trace = nullptr;
    bool given_model = false, want_file = false, verbose = false;
    int model = 0;
    std::string coid, compid, env, table;  // 8, 8, 8, 18
    std::string coid_hex, compid_hex;
    int box_status = 0;
    double box[6] = {};
    int bb_values = 0, bb_indicators = 0;  // the BOUNDING_BOX select of the model case
    int env_list = 0;
    int* ier = nullptr;

    // The ends: commit and 0, or roll back and 1 (after dmbver with the statement pair, or after
    // the host's error report).
    int succeed();
    int fail();
    int statement_fail();
    int host_fail();

    // Runs the text of the short buffer through QDBFRONT with the body's pair (dbexc when inside).
    int run_short(const std::string& text, bool inside = true);
    int primary_code() const { return code(buffers().pair.primary); }
    int verbose_line(const std::string& s) const;
};

// The statement pair of PDSQLCOR calls.
Pair& statement_pair();

// The steps.
int model_case(Body& b, char* file, std::size_t file_len);
int reference_volume(Body& b);  // the model's box into its row and its BOUNDING_BOX row
int model_map(Body& b);         // the model's space map
int part_case(Body& b);
int part_map(Body& b, const double* reference);
int instance_volumes(Body& b, const double* assembly, bool null);

// The propagation log: a line of the routine "CSBUBB", the text and a code.
void log(const std::string& text, int code);
void log_volume(const Body& b, const std::string& text, const double* v);

// A cell-size estimate in bytes of the space map of a box.
long long map_estimate(const double* box, double cell);
// The size report of a map too large, with the identifier line.
void size_report(const std::string& routine, const std::string& identifier_line);
double cell_size(const Body& b);

}  // namespace spaceops::volumes
