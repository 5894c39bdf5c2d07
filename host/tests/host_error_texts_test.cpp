#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/state.h"
#include "host/tests/host_fixture.h"
#include "vlk_test_paths.h"

namespace {

namespace fs = std::filesystem;

// The numbers the modules and the host raise that can reach the user through the host's error
// report are each to read as a sentence, never as "Host error N". They are read from the sources:
// every `ier = N` (or a named constant, or one of two in `c ? A : B`), every number posted, and
// every call of a helper that takes ier and the number (found by its definition).
//
// Left out, as they never reach that report (one place for all):
// - the database front end's statuses: its routines end well, with the status in ier or its
//   communication area, and its own command session prints them;
constexpr std::string_view kStatusModules[] = {"QDBFRONT"};
// - numbers a module tolerates and clears, or turns into one of its own before it fails;
constexpr int kTolerated[] = {3556, 3993, 4803, 12567, 12655};
// - the host services' small return codes (below 10): each service gives them a meaning of its
//   own, so no text can stand for all; they show with their parameters, and a module that passes
//   one on words it as its own;
constexpr int kHostServiceCodes = 10;
// - the ship services' pile value 20002: the ship-structure modules word it as their own, and
//   modules other than those give the number meanings of their own;
constexpr int kWordedByTheModules[] = {20002};
// - statuses of routines that always end well, which their callers turn into numbers of their own
//   (the model-link writes' 9998 and 9999 become 16188);
const std::pair<std::string_view, int> kStatuses[] = {{"PDHOSTIF", 9998}, {"PDHOSTIF", 9999}};
// - the drafting-view module's closing messages (host::closing_message), that say a step is done;
// - the detail space's numbered and host messages, shown as messages of their own: they are raised
//   through its message routines, which the scan does not read.
//
// Raised where no pattern sees the number; listed by hand:
struct Raised {
    std::string module;
    int code;
    std::string where;
};
const Raised kByHand[] = {
    // the multi-model part files: a failure of the part program, mapped in a local lambda
    {"MULTIMDL", 1040, "multimdl/part_access.cpp"},
    {"MULTIMDL", 256, "multimdl/part_access.cpp"},
    {"MULTIMDL", 14, "multimdl/part_access.cpp"},
    // the stored model's pieces not of their size, taken from a table of the three numbers
    {"PDMODSTO", 16161, "pdmodsto/stored_file.cpp"},
    {"PDMODSTO", 16162, "pdmodsto/stored_file.cpp"},
    {"PDMODSTO", 16163, "pdmodsto/stored_file.cpp"},
    // the view switch's numbers, taken from the table of its two routines
    {"HULFPDLG", 20001, "hulfpdlg/views/view_switching.cpp"},
    {"HULFPDLG", 20002, "hulfpdlg/views/view_switching.cpp"},
    {"HULFPDLG", 20004, "hulfpdlg/views/view_switching.cpp"},
    {"HULFPDLG", 20006, "hulfpdlg/views/view_switching.cpp"},
};

const std::string kToken = R"((-?\d+|(?:\w+::)*k[A-Z]\w*))";
// An ier set as the routine ends well is a status, not a number raised.
const std::string kNotAStatus = R"((?!\s*,\s*(?:0|false|(?:host::)?kOk)\s*;))";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> code_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t c = line.find("//");
        lines.push_back(c == std::string::npos ? line : line.substr(0, c));
    }
    return lines;
}

struct Source {
    std::string module;
    std::string path;  // from the source root
    std::vector<std::string> lines;
    std::map<std::string, int> constants;
};

bool source_file(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

// The module sources (never their tests, samples or fuzzers), the host's, and of the exchange
// only its entries, through which its numbers reach the host.
std::vector<Source> sources() {
    const fs::path root(kSourceRoot);
    std::vector<Source> out;
    for (const auto& dir : fs::directory_iterator(root)) {
        const std::string name = dir.path().filename().string();
        if (!dir.is_directory() || !fs::exists(dir.path() / "CMakeLists.txt") || name == "bench" ||
            name == "build")
            continue;
        const fs::path top = name == "drexim" ? dir.path() / "src" / "entry" : dir.path();
        for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
            const std::string leaf = it->path().filename().string();
            if (it->is_directory() && (leaf == "tests" || leaf == "fuzz" || leaf == "samples")) {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file() || !source_file(it->path())) continue;
            Source s;
            s.path = fs::relative(it->path(), root).string();
            // The host's report engine, its text library and logon serve the reporter alone.
            s.module = s.path.rfind("host/report/", 0) == 0 ? "proprprt" : name;
            for (char& c : s.module) c = char(std::toupper(static_cast<unsigned char>(c)));
            s.lines = code_lines(read_file(it->path()));
            out.push_back(std::move(s));
        }
    }
    return out;
}

// Named constants: `constexpr int kA = 16116, kB = 16154;` and the like, in any declaration.
void read_constants(Source& s) {
    static const std::regex decl(R"(\b(?:constexpr|const)\s+(?:int|long)\s+([^;{}()]*))");
    static const std::regex item(R"(\b(k[A-Z]\w*)\s*=\s*(-?\d+)\b)");
    for (const std::string& line : s.lines) {
        if (line.find("const") == std::string::npos || line.find('=') == std::string::npos ||
            (line.find("int") == std::string::npos && line.find("long") == std::string::npos))
            continue;
        for (std::sregex_iterator d(line.begin(), line.end(), decl), e; d != e; ++d) {
            const std::string list = (*d)[1];
            for (std::sregex_iterator i(list.begin(), list.end(), item); i != e; ++i)
                s.constants[(*i)[1]] = std::stoi((*i)[2]);
        }
    }
}

// Helpers that take ier and then the number: `int f(int* ier, int code …` and
// `int f(Reader& r, int* ier, int code …`, by the position of ier; and the reporting helpers `int report(int code, int* ier)` (named so:
// another helper's first int is a kind, a key or a parameter).
std::array<std::set<std::string>, 3> helpers(const std::vector<Source>& all) {
    static const std::regex sig(R"(\b(\w+)\s*\(\s*([^,()]+,\s*)?int\s*\*\s*ier\w*\s*,\s*int\s+\w+)");
    static const std::regex code_first(R"(\b(\w*(?:report|message|warn)\w*)\s*\(\s*int\s+\w+\s*,\s*int\s*\*\s*ier\w*\s*[,)])");
    static const std::regex takes_ier(R"(\bint\s*\*\s*ier)");
    std::array<std::set<std::string>, 3> out;
    for (const Source& s : all) {
        // Only around a line that takes ier (a signature may run over the lines next to it): the
        // regexes are too slow for whole files in the sanitizer build.
        for (std::size_t n = 0; n < s.lines.size(); ++n) {
            if (s.lines[n].find("ier") == std::string::npos || !std::regex_search(s.lines[n], takes_ier)) continue;
            std::string text;
            for (std::size_t k = n == 0 ? 0 : n - 1; k <= n + 1 && k < s.lines.size(); ++k) text += s.lines[k] + '\n';
            for (std::sregex_iterator m(text.begin(), text.end(), sig), e; m != e; ++m)
                out[(*m)[2].matched ? 1 : 0].insert((*m)[1]);
            for (std::sregex_iterator m(text.begin(), text.end(), code_first), e; m != e; ++m)
                out[2].insert((*m)[1]);
        }
    }
    return out;
}

// Whether some ier in the line (ier, ierr, ier()) is followed by one of the characters.
bool ier_then(const std::string& line, std::string_view chars) {
    for (std::size_t at = line.find("ier"); at != std::string::npos; at = line.find("ier", at + 1)) {
        std::size_t k = at + 3;
        while (k < line.size() && (std::isalnum(static_cast<unsigned char>(line[k])) || line[k] == '_')) ++k;
        if (line.compare(k, 2, "()") == 0) k += 2;
        while (k < line.size() && std::isspace(static_cast<unsigned char>(line[k]))) ++k;
        if (k < line.size() && chars.find(line[k]) != std::string_view::npos) return true;
    }
    return false;
}

std::vector<Raised> scan() {
    std::vector<Source> all = sources();
    // A name is looked up in its file, then in its folder (the headers beside it), its module, the host.
    std::map<std::string, std::map<std::string, int>> by_module, by_folder;
    for (Source& s : all) {
        read_constants(s);
        for (const auto& [n, v] : s.constants) {
            by_module[s.module].emplace(n, v);
            by_folder[fs::path(s.path).parent_path().string()].emplace(n, v);
        }
    }
    std::map<std::string, int> host_errors;
    for (const Source& s : all)
        if (s.path == "host/errors/host_errors.h") host_errors = s.constants;
    const auto calls = helpers(all);
    const struct {
        std::regex pattern;
        // 0, 1: the position of ier in the helper's arguments; 2: a helper taking the number first;
        // 3: a variable the file reports; -1 none; -2 the exchange's mapping
        int helper;
        // a word every line the pattern can match holds, and what comes after an ier in it: the
        // regexes run on those lines only (they are slow in the sanitizer build)
        std::string_view needs;
        std::string_view after_ier = {};
    } patterns[] = {
        {std::regex(R"(\bier\w*(?:\(\))?\s*=(?!=)\s*)" + kToken + kNotAStatus + R"(\s*[,;)])"), -1, "ier", "="},
        {std::regex(R"(\bier\w*(?:\(\))?\s*=(?!=)[^;?]*\?\s*)" + kToken + R"(\s*:\s*)" + kToken + R"(\s*[,;)])"), -1, "?", "="},
        {std::regex(R"(\bpost_error\(\s*)" + kToken + R"(\s*[,)])"), -1, "post_error("},
        {std::regex(R"(\b(?:fail|error)\(\s*)" + kToken + R"(\s*[,)])"), -1, "("},
        {std::regex(R"(\b(\w+)\s*\(\s*[*&]?ier\w*\s*,\s*)" + kToken + R"(\s*[,)])"), 0, "ier", ","},
        {std::regex(R"(\b(\w+)\s*\(\s*[^,()]+,\s*[*&]?ier\w*\s*,\s*)" + kToken + R"(\s*[,)])"), 1, "ier", ","},
        // helpers that take the number, then ier: report(kX, ier)
        {std::regex(R"(\b(\w+)\s*\(\s*)" + kToken + R"(\s*,\s*[*&]?ier\w*\s*[,)])"), 2, "ier", ",)"},
        // a number set aside to be reported: int code = kX; … gueror(&code)
        {std::regex(R"(\bint\s+(\w+)\s*=\s*)" + kToken + R"(\s*;)"), 3, "int"},
        // the exchange's statuses mapped to its numbers (of the exchange only: other modules map
        // host codes to indices the same way)
        {std::regex(R"(\bcase\s+\d+:\s*return\s+(\d+)\s*;)"), -2, "case"},
    };
    std::vector<Raised> out;
    for (const Source& s : all) {
        const auto value = [&](const std::string& token) -> std::optional<int> {
            if (token[0] == '-' || std::isdigit(static_cast<unsigned char>(token[0]))) return std::stoi(token);
            const std::size_t colon = token.rfind(':');
            const std::string name = token.substr(colon == std::string::npos ? 0 : colon + 1);
            const std::string scope = token.substr(0, colon == std::string::npos ? 0 : colon + 1);
            using Constants = const std::map<std::string, int>*;
            std::vector<Constants> where{&s.constants, &by_folder[fs::path(s.path).parent_path().string()],
                                         &by_module[s.module], &by_module["HOST"]};
            // A name of the host's is the host's, its own error numbers above all.
            if (scope == "host::err::" || (scope == "err::" && s.module == "HOST"))
                where = {&host_errors};
            else if (scope.rfind("host::", 0) == 0)  // host::ship::kX: the host's ship folder first
                where = {&by_folder["host/" + scope.substr(6, scope.find(':', 6) - 6)], &by_module["HOST"]};
            for (Constants c : where)
                if (const auto it = c->find(name); it != c->end()) return it->second;
            return std::nullopt;  // a variable
        };
        // The variables of the file whose number is reported: gueror(&code).
        std::set<std::string> reported;
        static const std::regex reporting(R"(\bgueror\(\s*&(\w+)\s*\))");
        for (const std::string& line : s.lines)
            for (std::sregex_iterator m(line.begin(), line.end(), reporting), e; m != e; ++m) reported.insert((*m)[1]);
        for (std::size_t n = 0; n < s.lines.size(); ++n) {
            const std::string& line = s.lines[n];
            if (line.find("ier") == std::string::npos && line.find("error") == std::string::npos &&
                line.find("fail") == std::string::npos && line.find("return") == std::string::npos)
                continue;
            for (const auto& p : patterns) {
                if (line.find(p.needs) == std::string::npos || (p.helper == -2 && s.module != "DREXIM") ||
                    (p.helper == 3 && reported.empty()))
                    continue;
                if (!p.after_ier.empty() && !ier_then(line, p.after_ier)) continue;
                if (p.needs == "(" && line.find("fail(") == std::string::npos &&
                    line.find("error(") == std::string::npos)
                    continue;
                for (std::sregex_iterator m(line.begin(), line.end(), p.pattern), e; m != e; ++m) {
                    std::size_t first = 1;
                    if (p.helper == -2 && s.module != "DREXIM") continue;
                    if (p.helper == 3) {
                        if (!reported.count((*m)[1])) continue;
                        first = 2;
                    } else if (p.helper >= 0) {
                        if (!calls[std::size_t(p.helper)].count((*m)[1])) continue;
                        first = 2;
                    }
                    for (std::size_t g = first; g < m->size(); ++g) {
                        if (!(*m)[g].matched) continue;
                        const std::optional<int> code = value((*m)[g]);
                        if (code && *code > 0)
                            out.push_back({s.module, *code, s.path + ":" + std::to_string(n + 1)});
                    }
                }
            }
        }
    }
    out.insert(out.end(), std::begin(kByHand), std::end(kByHand));
    return out;
}

bool left_out(const Raised& r) {
    return (r.module == "HOST" && r.code < kHostServiceCodes) ||
           (r.module == "HOST" && std::find(std::begin(kWordedByTheModules), std::end(kWordedByTheModules), r.code) !=
                                      std::end(kWordedByTheModules)) ||
           std::find(std::begin(kStatusModules), std::end(kStatusModules), r.module) != std::end(kStatusModules) ||
           std::find(std::begin(kTolerated), std::end(kTolerated), r.code) != std::end(kTolerated) ||
           std::find(std::begin(kStatuses), std::end(kStatuses), std::pair<std::string_view, int>(r.module, r.code)) !=
               std::end(kStatuses) ||
           host::closing_message(r.module, r.code);
}

TEST(HostErrorTexts, EveryNumberTheSourcesRaiseReadsAsASentence) {
    const std::vector<Raised> raised = scan();
    // The scan reads what it should: numbers of each kind of raising.
    const auto seen = [&](std::string_view module, int code) {
        return std::any_of(raised.begin(), raised.end(),
                           [&](const Raised& r) { return r.module == module && r.code == code; });
    };
    EXPECT_TRUE(seen("PDMODSTO", 16154));   // a constant declared beside others
    EXPECT_TRUE(seen("PROPRPRT", 802));     // its report helper
    EXPECT_TRUE(seen("SESSRPLY", 602));     // ier = N
    EXPECT_TRUE(seen("DREXIM", 19902));     // the exchange's status mapped
    EXPECT_TRUE(seen("DREXIM", 19905));     // posted through the host
    EXPECT_TRUE(seen("HOST", 9705));        // the host's own
    std::set<std::pair<std::string, int>> reported;
    for (const Raised& r : raised) {
        if (left_out(r) || !reported.emplace(r.module, r.code).second) continue;
        // The host's numbers are raised inside any module's call: they need a text for all.
        const std::string_view text = host::message_text(r.code, r.module == "HOST" ? "" : r.module);
        EXPECT_FALSE(text.empty()) << r.module << " " << r.code << " at " << r.where;
    }
}

// One number, a meaning for each module that gives it one; no module named, no guess.
TEST(HostErrorTexts, ANumberOfSeveralMeaningsIsWordedByItsModule) {
    EXPECT_EQ(host::message_text(20002, "SKINF"), "The skin is not continuous within the model tolerance, or a direction is shorter than the model tolerance");
    EXPECT_EQ(host::message_text(20002, "hulparts"),
              "A name, title or record is not found, or a field is of the wrong type");
    EXPECT_EQ(host::message_text(20301, "SPACEOPS"), "No model of the session can be made active");
    // No module named, or one that gives the number no meaning: no guess.
    EXPECT_EQ(host::message_text(20002, ""), "");
    EXPECT_EQ(host::message_text(20002, "VIEWGEN"), "");
    // The reporter's numbers are worded by its own table.
    EXPECT_EQ(host::message_text(802, "PROPRPRT"), "A LINE IS NEITHER A KEYWORD NOR AN ALLOWED VALUE");
    EXPECT_EQ(host::message_text(802, ""), "");
    // A number with one meaning is worded so whoever raises it.
    EXPECT_EQ(host::message_text(16554, "SPACEOPS"), host::message_text(16554, ""));
}

TEST_F(HostTest, ModuleTextsAreFilledWithTheirParameters) {
    const struct {
        int code;
        std::initializer_list<std::string_view> texts;
        std::initializer_list<int> ints;
        const char* text;
    } cases[] = {
        {16410, {"ENV.PART_LIST"}, {41}, "A host string or name routine refused \"ENV.PART_LIST\" (code 41)"},
        {6331, {}, {12, 3}, "Model object 12 is not in visu object 3"},
        {16294, {"SMITH"}, {}, "The lock is held by SMITH, who is not the current database user"},
        {7971, {"PLATE-1", "PLATE-2"}, {}, "Parts PLATE-1 and PLATE-2 depend on each other in a cycle"},
        {16651, {"$ROWID"}, {}, "Column $ROWID is not the \"$COID\" or \"$COMPID\" column a long field needs"},
    };
    for (const auto& c : cases) {
        host::post_error(c.code, c.texts, c.ints);
        EXPECT_EQ(host::error_message(c.code), c.text);
        guerjo();
    }
}

// The report takes the module from the one running when the error was raised, after it has
// returned as well.
TEST_F(HostTest, TheReportWordsTheNumberAsTheRaisingModuleDoes) {
    int ier = 0;
    ASSERT_NE(host::binder::load("SKINF", &ier), nullptr) << ier;
    {
        host::binder::ModuleScope running(host::binder::block_of("SKINF"));
        ier = host::post_error(20002);
    }
    EXPECT_EQ(host::module_of(20002), "SKINF");
    EXPECT_EQ(gueror(&ier), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "*** Error 20002 - The skin is not continuous within the model tolerance, or a direction is shorter than the model tolerance");
    // Raised where no module runs, a number that only modules give a meaning has none.
    lines_.clear();
    ier = host::post_error(20003);
    EXPECT_EQ(gueror(&ier), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "*** Error 20003 - Host error 20003");
}

}  // namespace

namespace {

// A module that calls another: the number the inner module raised keeps its text after it has
// returned; one the outer module raises afterwards, the same number as well, is the outer one's.
TEST_F(HostTest, ANumberRaisedAfterAnInnerModuleReturnedIsTheOuterModules) {
    int ier = 0;
    ASSERT_NE(host::binder::load("SKINF", &ier), nullptr) << ier;
    ASSERT_NE(host::binder::load("VLKDEMO2", &ier), nullptr) << ier;
    host::binder::ModuleScope outer(host::binder::block_of("VLKDEMO2"));
    {
        host::binder::ModuleScope inner(host::binder::block_of("SKINF"));
        host::post_error(20002);
        host::post_error(20003);
    }
    EXPECT_EQ(host::module_of(20002), "SKINF");
    EXPECT_EQ(host::module_of(20003), "SKINF");
    host::post_error(20003);
    EXPECT_EQ(host::module_of(20003), "VLKDEMO2");
    EXPECT_EQ(host::error_message(20003), "Host error 20003");
    EXPECT_NE(host::error_message(20002).find("The skin is not continuous"), std::string::npos);
    // Raised by the outer module only, no record: the running module's.
    guerjo();
    EXPECT_EQ(host::module_of(20002), "VLKDEMO2");
    EXPECT_EQ(host::error_message(20002), "Host error 20002");
    host::binder::unload("VLKDEMO2");
}

// Parameters missing show as "?"; those beyond the text's are left out.
TEST_F(HostTest, ParametersMissingOrBeyondTheTextDoNotUpsetIt) {
    host::post_error(host::err::kAreaRange, {"WORK"});
    EXPECT_EQ(host::error_message(host::err::kAreaRange),
              "Offset ? and length ? reach outside work area WORK of ? bytes");
    guerjo();
    host::post_error(host::err::kAreaRange, {"WORK", "MORE", "AND", "MORE"}, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(host::error_message(host::err::kAreaRange),
              "Offset 1 and length 2 reach outside work area WORK of 3 bytes");
    guerjo();
}

}  // namespace

namespace {

// The plane picked, not perpendicular to the view, is named with the view.
TEST(HostErrorTexts, APlaneNotPerpendicularToTheViewNamesBoth) {
    EXPECT_EQ(host::message_text(20902, "VIEWGEN"), "Plane %T2 is not perpendicular to view %T1");
}

}  // namespace
