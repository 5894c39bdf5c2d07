// The reporter's error messages and their severities.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/callconv.h"
#include "host/report/report.h"

namespace host::report {
namespace {

// Turns a reporter error number into a printed line and a severity. reporter_text looks the number
// up in the table below and gives an empty view when it is not there; rpterr calls it, puts the
// routine name and the number in front of the text and writes the line to standard output. rptier
// grades the number without the table, so a new message that is to have severity 4 must be named
// there as well.
struct ReportMessage {
    int code;
    const char* text;
};
// The lookup goes from top to bottom and stops at the first match, so the order is free but a
// number entered twice would show its first text only.
constexpr ReportMessage kReportMessages[] = {
    {151, "THE REPORTER LIBRARY CANNOT BE LOOKED UP"},
    {170, "THE REPORTER LIBRARY CANNOT BE ALLOCATED"},
    {192, "THE REPORTER LIBRARY MAY NOT BE READ"},
    {204, "THE REPORT MEMBER CANNOT BE OPENED"},
    {205, "THE REPORT MEMBER CANNOT BE CLOSED"},
    {210, "A RECORD OF THE REPORT CANNOT BE WRITTEN"},
    {251, "THE TEXT LIBRARY CANNOT BE LOOKED UP"},
    {270, "THE TEXT LIBRARY CANNOT BE ALLOCATED FOR WRITING"},
    {280, "THE REPORT MEMBER EXISTS AND IS NOT REPLACED"},
    {281, "THE REPORT MEMBER IS REPLACED"},
    {285, "A RECORD OF THE REPORT IS REFUSED BY THE TEXT LIBRARY"},
    {301, "THE MULTI-SELECTION TEXT IS REFUSED"},
    {302, "NO ELEMENT WAS PROCESSED"},
    {310, "THE MULTI-SELECTION FAILED"},
    {351, "THE MODEL OR SESSION LIBRARY CANNOT BE LOOKED UP"},
    {370, "THE MODEL OR SESSION LIBRARY CANNOT BE ALLOCATED"},
    {402, "THE VALUE PILE CANNOT BE OPENED"},
    {403, "THE VALUE PILE CANNOT BE CLOSED"},
    {501, "STORAGE CANNOT BE OBTAINED"},
    {505, "THE REPORT ENGINE CANNOT BE INITIALISED"},
    {506, "THE REPORT CONTEXT TEMPLATE CANNOT BE PREPARED"},
    {507, "A VIEW OF THE PROGRAM WORK BLOCK CANNOT BE DECLARED"},
    {508, "THE OBJECT LAYER CANNOT BE PREPARED FOR THE REPORTER"},
    {511, "THE REPORTER DEFINITION CANNOT BE READ"},
    {512, "NO PROPERTY OF THE REPORTER DEFINITION IS A COLUMN"},
    {513, "THE REPORTER DEFINITION HAS NO PROPERTY"},
    {514, "THE REPORTER DEFINITION HOLDS A STATEMENT IT CANNOT TAKE"},
    {750, "THE USER-DATA NAME PGMUSR CANNOT BE LOOKED UP"},
    {770, "THE USER-DATA LIBRARY CANNOT BE ALLOCATED"},
    {802, "A LINE IS NEITHER A KEYWORD NOR AN ALLOWED VALUE"},
    {804, "NO OUTPUT IS REQUESTED (*PRT, *WRI OR *DAT)"},
    {820, "A REQUIRED COMMAND IS MISSING"},
    {821, "THE LIBRARY IS UNKNOWN IN THE PROJECT OR CANNOT BE READ"},
    // The engine's and the text library's, where the run passes them on.
    {8, "THE TEXT LIBRARY OR ITS MEMBER IS UNKNOWN"},
    {9, "THE TEXT LIBRARY MEMBER IS NOT OPEN"},
    {37, "THE TEXT LIBRARY MEMBER CANNOT BE WRITTEN"},
    {516, "A STEP OF THE REPORT ENGINE CAME BEFORE THE ONE IT FOLLOWS"},
    {1007, "THE SELECTION OF ELEMENTS IS REFUSED"},
};

}  // namespace

std::string_view reporter_text(int code) {
    const auto* m = std::find_if(std::begin(kReportMessages), std::end(kReportMessages),
                                 [&](const ReportMessage& x) { return x.code == code; });
    // The view outlives the call because the texts are string literals.
    return m != std::end(kReportMessages) ? m->text : std::string_view{};
}

}  // namespace host::report

extern "C" {

// With ier 204, routine ABC, kind 2 and code 12 the line reads " *** ABC ERROR 204 : THE REPORT
// MEMBER CANNOT BE OPENED (HOST CODE 12)". ier and kind must point to values; code is read for
// kind 2 alone, and text and text_len may be null.
int rpterr(const int* ier, const char* routine, const char*, const int* kind, const int* code, const char* text,
           const int* text_len, std::size_t routine_len, std::size_t text_size) {
    namespace rp = host::report;
    const std::string_view text_of = rp::reporter_text(*ier);
    std::string line = " *** " + std::string(host::CharArg(routine, routine_len).text()) + " ERROR " +
                       std::to_string(*ier) + " : " + std::string(text_of.empty() ? "REPORTER ERROR" : text_of);
    // A null or negative length counts as 0, and the caller's buffer size is the upper bound:
    // length 80 in a buffer of 40 gives 40.
    const std::size_t n = std::min<std::size_t>(text_len ? std::size_t(std::max(*text_len, 0)) : 0, text_size);
    if ((*kind == -1 || *kind == -2) && text && n > 0)
        line += " : " + std::string(host::rtrim(std::string_view(text, n)));
    else if (*kind == 2)
        line += " (HOST CODE " + std::to_string(*code) + ")";
    line += '\n';
    std::fputs(line.c_str(), stdout);
    return 0;
}

// The three numbers graded 4 are the existing member, the replaced member and the run without
// elements; any other value, 0 and unknown numbers included, gets 8.
int rptier(const int* ier, int* severity) {
    *severity = (*ier == 280 || *ier == 281 || *ier == 302) ? 4 : 8;
    return 0;
}

}  // extern "C"
