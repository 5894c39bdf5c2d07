#pragma once
// The entry routines of the exchange module: export and import of a host model, their batch
// variants, the unit and window entries, the pre-processing of a model before an export and the
// post-processing after an import.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

extern "C" {
int wg1wri(const int* model, const int* overwrite, const int* length, char* name, int* ier,
           std::size_t name_len);
int wg2rea(const int* model, const int* length, const char* name, int* ier, std::size_t name_len);
int wg1job();
int wg2job();
int dxfuni(const char* name, const int* length, double* factor, std::size_t name_len);
int dxfwdw(const int* model, int* ier);
int wg3det(const int* model, const double* scale, int* ier);
int wg3prp(const int* model, double* symbol_scale, int* ier);
int wg4pop(const int* model, int* ier);
}

// The scale of the current view of a host model, its master workspace made current first; 1.0
// outside the drawing state (and the view's origin into `origin` when asked, left as it is
// outside). 1 on a failing host call, with its error in ier.
int entry_ViewScale(int model, double* scale, int* ier, double* origin = nullptr);
// The error block of the pre- and post-processing on standard output: a blank line, the header
// and the detail line when given, the error number and a blank line, each with one leading
// blank. The number stands a blank further on under the header of texts and dimensions.
inline constexpr char kEntryProcessorError[] = "ERROR IN PROCESSOR TO DXF";
void entry_ErrorBlock(const char* header, const char* detail, int ier);

// The parameters of a text or dimension by name. A failing host call throws EntryFailed.
int entry_IntParameter(int model, int elem, const char* name);
double entry_RealParameter(int model, int elem, const char* name);
void entry_SetRealParameter(int model, int elem, const char* name, double value);
// Runs `body` inside the edit of one text or dimension, closed on every path. A failing host call
// prints the block of texts and dimensions with `detail` and gives 1, its error in ier.
int entry_Edit(int model, int elem, int* ier, const char* detail,
               const std::function<void()>& body);
// A text whose "SECHVU" is 1 scaled by a factor: the characters of each string of each line, and
// the spacing of its lines when it has more than one.
void entry_ScaleText(int model, int text, double factor);
// The sizes of string `item` of line `line` of a text or dimension: height, character width,
// slant and spacing.
void entry_StringSizes(int model, int elem, int line, int item, double* sizes);
// A dimension's value definition with its scale times `factor` (unless its annotation type keeps
// it) and its text's height times `height_factor`.
void entry_ScaleValue(int model, int dim, double factor, double height_factor = 1.0);
// The texts and dimensions of a background plane, each handed once to `treat` (`text` for a
// text): a dimension may be listed by more than one set, and a set listed by a set is walked on
// its plane, not as a member. `done` holds those treated already; a failure throws EntryFailed.
void entry_EachAnnotation(int model, int bplane, std::unordered_set<int>& done,
                          const std::function<int(int element, bool text, int* ier)>& treat);

// The translator status as the export entry's host error number.
int entry_ExportError(int status);
// The translator status as the import entry's host error number.
int entry_ImportError(int status);

// A translator argument word: 1024 characters, blank padded.
inline constexpr std::size_t kEntryWord = 1024;
void entry_Put(char* word, std::string_view text);
// The exchange declarations of the root "VLKDXF" loaded, and the text value of one key (at most
// max characters; empty when it has none).
void entry_LoadDeclarations();
std::string entry_Declaration(const char* key, std::size_t max = kEntryWord);

// Batch-request fields of the batch variants. A failing host call throws EntryFailed with its
// error, which the variant reports before it returns.
struct EntryFailed {
    int ier;
};
// ier is read once the call has run: an argument read beside the call may be read before it.
void entry_Check(int result, const int& ier);
// The text of a keyword's value as written (its real value into *real when asked).
std::string entry_Field(const char* key, double* real = nullptr);
std::string entry_Lower(const std::string& text);
// The non-blank part of a text.
std::string entry_Significant(const std::string& text);
// Runs `run` with the text of each value of the list keyword "MEMBER", in order.
void entry_ForEachMember(const std::function<void(const std::string&)>& run);
// Runs a batch variant's body; the first failing host call is reported before the variant returns.
void entry_Batch(const std::function<void()>& body);
// One translation of `count` words (each kEntryWord characters) into a scratch host model; its
// status is not examined.
void entry_TranslateScratch(int count, const char* words);

// Whether the translator would take a name apart (at a blank) or expand it (at a "$").
bool entry_NeedsLink(std::string_view name);
// A name the translator would take apart reaches it through a link named without blanks. The
// link lives in a directory made for this run alone, so that no other user can place or replace
// anything under the name the translator opens; both go with the object, however the run ends.
class EntryLink {
  public:
    // The link to `target` named after `base` (its blanks, "$" and "/" made underscores); an
    // empty name() when it could not be made.
    EntryLink(const std::string& target, std::string base);
    ~EntryLink();
    EntryLink(const EntryLink&) = delete;
    EntryLink& operator=(const EntryLink&) = delete;
    const std::string& name() const { return name_; }

  private:
    std::string dir_, name_;
};
