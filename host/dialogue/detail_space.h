#pragma once
// The old menu-and-prompt cycle of the detail space: the host areas `comint` and `travai` at the
// byte positions both sides read, the menus, the prompt lines and messages, and the queue of
// interactions that `oper` takes its next one from. A script (detail-space verbs, read by
// play_interactions in script.cpp) or a test fills the queue; menus and messages go to the run's
// output. When the queue is empty, `oper` ends the run by throwing QueueEnd, which the runner
// catches: the function itself has no exit of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::detail_space {

// Byte positions of `comint` (the host interaction area).
namespace ci {
inline constexpr std::size_t kKeyedType = 0;    // 1 identifier, 2 numbers, 3 like a pick, 4 empty, 5 a multi-selection
inline constexpr std::size_t kKeyedCount = 8;
inline constexpr std::size_t kKeyedValues = 72;  // 64-bit reals, 8 bytes apart
inline constexpr std::size_t kMaxKeyedValues = 12;
inline constexpr std::size_t kPicked = 168;      // picked element
inline constexpr std::size_t kKind = 172;        // interaction-kind word
inline constexpr std::size_t kClass = 316;       // interaction class 1 to 8
inline constexpr std::size_t kMenu = 320;        // picked menu
inline constexpr std::size_t kItem = 324;        // picked item
inline constexpr std::size_t kTextLength = 388;
inline constexpr std::size_t kText = 392;
inline constexpr std::size_t kMaxText = 80;
}  // namespace ci

// Interaction classes.
namespace cls {
inline constexpr int kPick = 1, kOtherPick = 2, kKeyed = 3, kYes = 4, kNo = 5, kMenu = 6, kExit = 8;
}

// Byte positions of `travai` (the detail space's state words).
namespace tw {
inline constexpr std::size_t kCopyTransformation = 0;  // 12 reals
inline constexpr std::size_t kMainItem = 96;
inline constexpr std::size_t kSub1 = 100, kSub2 = 104, kSub3 = 108;
inline constexpr std::size_t kMenuSizeBase = 108;      // + 4 * menu
inline constexpr std::size_t kMenuTotal = 192;
inline constexpr std::size_t kMainMenu = 196;
inline constexpr std::size_t kManageMenu = 200;
inline constexpr std::size_t kPreviousSpace = 288;
inline constexpr std::size_t kCopyWord = 292, kCopiedDetail = 296;
inline constexpr std::size_t kCopyTable = 320, kCopyOffset = 324, kCopyBase = 332;
inline constexpr std::size_t kCurrentDitto = 328;
inline constexpr std::size_t kInsideDetail = 336, kPendingDitto = 337, kPendingCopy = 338;
inline constexpr std::size_t kReducedMenu = 339, kTransformation = 340, kStartAnswer = 341;
inline constexpr std::size_t kAnalysis = 344;      // words 86 on: ANALYZE's table, 1500 rows of 6 words
inline constexpr std::size_t kAnalysisRows = 1500;
inline constexpr std::size_t kSize = 4 * (89 + 6 * kAnalysisRows);
}  // namespace tw

// One scripted interaction, as `oper` writes it into `comint`.
struct Interaction {
    int cls = 0;
    int element = 0;           // class 1 and 2
    int menu = 0, item = 0;    // class 6
    int keyed_type = 0;        // class 3
    std::vector<double> values;
    std::string text;
    int line = 0;              // of the script, for the messages
};

// Words of the areas (native byte order, as the host keeps them).
int comint_int(std::size_t byte) noexcept;
void set_comint_int(std::size_t byte, int v) noexcept;
double comint_real(std::size_t byte) noexcept;
int travai_int(std::size_t byte) noexcept;
void set_travai_int(std::size_t byte, int v) noexcept;
bool travai_flag(std::size_t byte) noexcept;
void set_travai_flag(std::size_t byte, bool v) noexcept;
double travai_real(std::size_t byte) noexcept;
void set_travai_real(std::size_t byte, double v) noexcept;

// The queue: interactions appended at its end; what is left of it.
void push(Interaction i);
std::size_t pending() noexcept;
// Thrown by `oper` when the queue is empty: the run is over.
struct QueueEnd {};

// The run's output: a line per menu shown or erased, prompt, message and refused interaction.
void write_line(std::string line);
const std::vector<std::string>& output() noexcept;

// The words and items of a defined menu, and the menus shown (in the order shown).
struct Menu {
    std::vector<std::string> words;
    std::vector<int> items;
};
const Menu* menu(int number) noexcept;
const std::vector<int>& shown() noexcept;
// The elements shown highlighted (mdogen), until resvis.
const std::vector<int>& highlighted() noexcept;

// A fresh run: queue, menus, output, the areas and the accepted state of the current model.
void reset();

// Reads detail-space verbs into the queue (script.cpp). Gives 0, or 1 with ier set and the
// error naming the line.
int play_interactions(std::string_view script, std::string_view name, int* ier);

// A fresh run of the function at its entry over the script's interactions (the current model is
// the one it works on); a change left without its answer when the script ends is refused.
int run(void (*entry)(), std::string_view script, std::string_view name, int* ier);

}  // namespace host::detail_space

extern "C" {

extern int comint[128];
extern int travai[host::detail_space::tw::kSize / 4];

// Menus: definition (member first; words, count times 8 characters, in one field), show, erase,
// highlight. nlsmni takes the 16-bit item numbers of the words.
int nlsmnu(const char* member, const int* menu, const int* count, const char* words, std::size_t member_len,
           std::size_t words_len);
int nlsmni(const char* member, const int* menu, const int* count, const char* words, const std::int16_t* items,
           std::size_t member_len, std::size_t words_len);
int mnuaff(const int* menu);
int mnueff(const int* menu);
int mnuslg(const int* menu, const int* item);

// Prompt lines 2 and 3: the member's text for the key, here always the default text.
int nlsl2(const char* member, const char* key, const char* text, const char* fallback, std::size_t member_len,
          std::size_t key_len, std::size_t text_len, std::size_t fallback_len);
int nlsl3(const char* member, const char* key, const char* text, const char* fallback, std::size_t member_len,
          std::size_t key_len, std::size_t text_len, std::size_t fallback_len);
// Numbered messages of the member: without data, and with counts and values of integer, real and
// text data (texts of tlen characters each, in one field).
int nlser0(const char* member, const int* cls, const int* number, std::size_t member_len);
int nlserf(const char* member, const int* cls, const int* number, const int* ni, const int* iv, const int* nr,
           const double* rv, const int* nt, const int* tlen, const char* tv, std::size_t member_len,
           std::size_t tv_len);

// The prompt cycle: accepted classes, one interaction, its classification (1: prompt again).
int intaut(const int* count, const int* classes);
int oper();
int selcla();
int selcle();
int selcl1();

// Messages and refreshes (msgaff, visnet and wspnam are the session recorder's, capture/recorder.h).
int msgnet();
int msgcla(const int* mode);
int msgerr(const int* number);
int msgid();
int msgkey(const int* mode);
int bip();

// Display updates and highlighting (nothing is drawn: the calls are journalled).
int visuin();
int visreg();
int visrol();
int resvis();
int detrvp();
int mbusel(const int* elem);
int mbures(const int* elem);
int mdosel(const int* elem);
int mdogen();

// Model changes: akkept makes the changes since the last akkept or refus final, refus undoes them.
int akkept();
int refus();

}  // extern "C"
