// The file names of a set-up directory shown in a panel list: every file, or the numbered files
// of the current catalogue; and an array of lines shown from a list.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// Collects the file names of a directory into fixed 80-character lines and shows them in a panel
// list. The directory comes from a setup query, its files from csfdir, and the chosen names go
// into one block of lines that the list routine reads. Mode 10 shows just the numbers of the
// current catalogue's files; any other mode shows whole names and also creates the fields for a
// value and a choice. pcllst is the general step from a list to an array of lines and then to the
// panel, and reports failure through ier alone.
constexpr std::size_t kFileNameLen = 80;
constexpr int kStaticNames = 100;

// The names taken: the routine's own 100 lines, or more lines allocated for a larger directory.
class FileNames {
  public:
    // Up to 100 names use the static block, and 101 names allocate 8080 characters. The static
    // block is shared by later calls and is blanked here, so lines from an earlier, longer list do
    // not remain.
    explicit FileNames(int count) {
        if (count > kStaticNames) {
            allocated_.assign(std::size_t(count) * kFileNameLen, ' ');
            data_ = allocated_.data();
        } else {
            static std::array<char, kStaticNames * kFileNameLen> kept;
            kept.fill(' ');
            data_ = kept.data();
        }
    }
    // Lines count from 0, and i must stay below the larger of 100 and the count given at
    // construction.
    char* line(int i) { return data_ + std::size_t(i) * kFileNameLen; }
    char* data() { return data_; }
    bool allocated() const { return !allocated_.empty(); }

  private:
    std::vector<char> allocated_;
    // Points into the member above or the static block. A copied object would still point at the
    // lines of the first one, so objects of this class should not be copied.
    char* data_ = nullptr;
};

// Tells how the latest list was stored; a call that fails before its names are taken leaves the
// earlier answer.
bool last_allocated = false;

// A catalogue file: the catalogue's five-character prefix and a number 1 to 999 after it.
int catalogue_number(std::string_view file, std::string_view prefix, bool* listed, int* ier) {
    *listed = false;
    // With prefix ABCDE, ABCDE012 is listed as number 12. ABCDE000 is not, being below 1, nor is
    // ABCDE12 followed by a blank, because all three places must be digits. Characters after the
    // eighth are not looked at.
    if (file.size() < 8 || file.substr(0, 5) != prefix.substr(0, 5)) return host::kOk;
    const std::string_view digits = file.substr(5, 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return host::kOk;
    const int three = 3;
    int number = 0;
    if (pu6c2i(digits.data(), &three, &number, ier, digits.size())) return host::kFailed;
    *listed = number >= 1 && number <= 999;
    return host::kOk;
}

int fill_list(const int* mode, const int* panel, const int* list, const int* number, std::string_view application,
              const char* kind, std::size_t kind_len, int* ier) {
    const host::Fixed<8> setup("SETUP"), blank;
    pipspc::OwnedList directories, areas, third, files;
    const bool element = host::equal(application, "ELC");
    const host::Fixed<8> asked(element ? std::string_view("ARW") : application);
    // Both queries take the same arguments, so ELC differs just in the query called and in asking
    // for ARW instead of its own name.
    const auto ask = element ? gj0fra : gj0frd;
    if (ask(asked.data(), setup.data(), kind, blank.data(), directories.out(), areas.out(), third.out(), ier, 8, 8,
            kind_len, 8))
        return host::kFailed;
    if (third.free(ier)) return host::kFailed;
    host::Fixed<kFileNameLen> directory;
    // Only the first directory of the answer is used.
    if (pipspc::read_entry(directories.get(), 1, directory.data(), directory.size(), ier)) return host::kFailed;
    const int length = int(directory.text().size());
    if (csfdir(directory.data(), &length, files.out(), ier, directory.size())) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(files.get(), &count, ier)) return host::kFailed;

    host::Fixed<8> prefix;
    if (*mode == 10) {
        const int catalogue = 0;
        char names[7 * 8];
        // The buffer has room for seven names of 8 characters, of which the first supplies the
        // prefix.
        if (pu3cnam(&catalogue, names, ier, 8)) return host::kFailed;
        prefix = host::Fixed<8>(std::string_view(names, 8));
    }
    // Sized for the whole directory, so the lines suffice however many files the filter below
    // keeps.
    FileNames taken(count);
    last_allocated = taken.allocated();
    int shown = 0;
    for (int i = 1; i <= count; ++i) {
        host::Fixed<kFileNameLen> file;
        if (pipspc::read_entry(files.get(), i, file.data(), file.size(), ier)) return host::kFailed;
        if (*mode == 10) {
            bool listed = false;
            if (catalogue_number(file.raw(), prefix.raw(), &listed, ier)) return host::kFailed;
            if (!listed) continue;
            host::copy_out(file.raw().substr(5, 3), taken.line(shown++), kFileNameLen);
        } else {
            host::copy_out(file.raw(), taken.line(shown++), kFileNameLen);
        }
    }
    // With nothing to show, the panel is left as it was and the call still succeeds.
    if (shown == 0) return host::kOk;
    const host::Fixed<8> session("P01_SESN");
    const int start = 0, height = 10, columns = -1, width = int(kFileNameLen);
    if (*mode == 10) {
        const int show = 2;
        return pu9lsrc(&show, session.data(), panel, list, &start, number, &height, &shown, &columns, &width,
                       taken.data(), ier, session.size(), std::size_t(shown) * kFileNameLen);
    }
    const int show = 1, offset = 0;
    pipspc::OwnedList lines;
    if (pipspc::new_list(int(kFileNameLen), lines.out(), ier)) return host::kFailed;
    // The lines go into a list because pcllst takes its entries from one; it then writes them back
    // to the same places in the array.
    for (int i = 0; i < shown; ++i)
        if (pipspc::append_entry(lines.get(), taken.line(i), kFileNameLen, ier)) return host::kFailed;
    pcllst(&show, session.data(), panel, list, &columns, &shown, &width, &start, &height, number, taken.data(),
           &offset, lines.ptr(), ier, session.size(), kFileNameLen);
    // pcllst returns kOk even after a failure, so the code in ier is what has to be tested.
    if (*ier) return host::kFailed;
    // The panel's value field and its choice, under the prefix of the list's panel.
    char items[5 * 8];
    if (pu9nxl(panel, list, items, ier, sizeof items)) return host::kFailed;
    // The third of the five names returned is the panel that the new fields belong to.
    const std::string_view title(items + 2 * 8, 8);
    // Four characters of the panel name and four fixed ones fill an 8-character name: a panel
    // starting with PABC gets PABCV001.
    const std::string p(title.substr(0, 4));
    const host::Fixed<8> value(p + "V001"), command(p + "C1PR"), choice(p + "C101");
    const host::Fixed<8> value_class("VALUE"), command_class("COMMAND"), choice_class("CHOICE");
    // The choice is created under the command, so the command has to exist first.
    if (hmkcre(title.data(), value_class.data(), value.data(), ier, 8, 8, 8) ||
        hmkcre(title.data(), command_class.data(), command.data(), ier, 8, 8, 8) ||
        hmkcre(command.data(), choice_class.data(), choice.data(), ier, 8, 8, 8))
        return host::kFailed;
    const int one = 1, four = 4, twenty = 20, eight = 8;
    const host::Fixed<20> blanks;
    if (pu9uvc(panel, &one, &four, &twenty, blanks.data(), ier, blanks.size())) return host::kFailed;
    int id = 0;
    if (gmiqid(&eight, value.data(), &id, ier, 8) || gmomdr(&id, ier)) return host::kFailed;
    return host::kOk;
}

}  // namespace

namespace pipspc {
// Lets other code ask whether the latest list needed more than the 100 static lines.
bool file_list_allocated() { return last_allocated; }
}  // namespace pipspc

extern "C" {

int pfilel(const int* mode, const int* panel, const int* list, const int* number, const char* application,
           const char* kind, int* ier, std::size_t application_len, std::size_t kind_len) {
    *ier = 0;
    if (!fill_list(mode, panel, list, number, host::CharArg(application, application_len).text(), kind, kind_len,
                   ier))
        return host::kOk;
    // gueror is handed a copy, so the caller's ier keeps the code of the failure.
    int code = *ier;
    gueror(&code);
    return host::kFailed;
}

// Copies the entries of a list into the array from line *offset on, then shows the array from that
// line. With offset 5, entry 1 goes to the line at index 5, the sixth. The return value is kOk in
// any case, so callers must look at ier.
int pcllst(const int* mode, const char* owner, const int* panel, const int* list, const int* columns,
           const int* lines, const int* width, const int* start, const int* height, const int* extra, char* array,
           const int* offset, const int* source, int* ier, std::size_t owner_len, std::size_t array_len) {
    *ier = 0;
    int count = 0;
    if (pipspc::list_count(*source, &count, ier)) return host::kOk;
    // The list's own count drives the copy, not *lines, so the array must have room for offset
    // plus that many lines.
    for (int i = 1; i <= count; ++i)
        if (pipspc::read_entry(*source, i, array + std::size_t(*offset + i - 1) * array_len, array_len, ier))
            return host::kOk;
    // A negative line count is taken as 0 for the length, as it would otherwise turn into a huge
    // unsigned size.
    pu9lsrc(mode, owner, panel, list, start, extra, height, lines, columns, width, array + std::size_t(*offset) * array_len,
            ier, owner_len, std::size_t(std::max(*lines, 0)) * array_len);
    return host::kOk;
}

}  // extern "C"
