#pragma once
// DXF group tags: value types by group code, and the text and binary tokenizers and writers.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kit/records.h"

namespace kit {

// The first bytes of a binary DXF file.
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

enum class VType : std::uint8_t { Text, Real, Int16, Int32, Int64, Bool, Bytes, Handle };
VType valueType(int code) noexcept;
bool isPointCode(int code) noexcept;  // x of a point: y and z follow at code + 10 and + 20
bool isHandleCode(int code) noexcept;
bool validCode(int code) noexcept;

struct Tag {
    int code = 0;
    VType type = VType::Text;
    double r = 0;
    std::int64_t i = 0;
    std::string_view s;  // text, or raw bytes of a binary chunk (hex text in a text file)
    std::size_t line = 0;
};

// Reads the tags of a DXF file held in memory. Errors set the kit error and stop the reading.
class TagReader {
  public:
    TagReader(std::string_view data, bool binary);
    // False at the end or on an error (see failed()). Taken in line: it is called for every tag,
    // and the usual tag of a text file is read by quickText alone.
    bool next(Tag& t) {
        if (has_held_) {
            has_held_ = false;
            t = held_;
            return true;
        }
        if (failed_) return false;
        if (!(binary_ ? nextBinary(t) : quickText(t) || nextText(t))) return false;
        if (utf8_ && t.type == VType::Text) fromUtf8(t);
        if (t.code == 0) {
            item_ = t.s;
            itemHandle_ = {};
        } else if ((t.code == 5 || t.code == 105) && itemHandle_.empty()) {
            itemHandle_ = t.s;
        }
        return true;
    }
    void pushBack(const Tag& t) {
        held_ = t;
        has_held_ = true;
    }
    bool failed() const { return failed_; }
    bool binary() const { return binary_; }
    // Reals that could not be read ("-NAN", "1.#IND") were taken as 0 and the reading went on:
    // how many, and the item, handle and line of the first.
    std::size_t unreadReals() const { return unread_; }
    const std::string& firstUnread() const { return firstUnread_; }
    // The group of the first real below the extended data not read since markItem, or 0, and
    // its text.
    void markItem() { itemUnreadCode_ = 0; }
    // Texts of files of release 2007 on are UTF-8: from then on each is read as the drawing
    // holds texts, a character beyond ISO 8859-1 as its escape \U+XXXX.
    void setUtf8(bool on) { utf8_ = on; }
    int itemUnreadCode() const { return itemUnreadCode_; }
    const std::string& itemUnreadText() const { return itemUnreadText_; }

  private:
    bool quickText(Tag& t);
    bool nextText(Tag& t);  // any text tag, once quickText has left it
    bool nextBinary(Tag& t);
    bool line(std::string_view& out);
    bool fail(int err, std::string_view what);
    void unreadReal(Tag& t, std::string_view text);
    void fromUtf8(Tag& t);
    bool utf8_ = false;
    std::string utf8Text_;
    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    bool binary_;
    bool twoByteCodes_ = true;
    bool failed_ = false;
    bool quiet_ = false;  // a fault sets no kit error
    bool has_held_ = false;
    Tag held_;
    std::string scratch_;
    std::string_view item_, itemHandle_;  // the item being read: its group 0 and 5 (or 105)
    std::size_t unread_ = 0;
    std::string firstUnread_;
    int itemUnreadCode_ = 0;
    std::string itemUnreadText_;
};

// A finite real of at most 1e15 either way with `decimals` (1 to 9) decimals, rounded half to even
// from its exact value, as std::to_chars writes it in fixed form; the end of the text comes back.
// `at` has room for 32 characters.
char* fixedReal(char* at, double v, int decimals);
// The same less the trailing zeros of the decimals, one decimal kept.
char* fixedRealTrimmed(char* at, double v, int decimals);

// Writes tags to a growing buffer, text or binary.
class TagWriter {
  public:
    // decimals: reals of text files (0 = shortest exact form); zeroz: z written when it is 0;
    // negzero: -0 written with its sign.
    TagWriter(bool binary, bool twoByteCodes, int decimals, bool zeroz = true,
              bool negzero = false);
    void text(int code, std::string_view v);
    // text(code, v) for a tag written alike for every item: in a text file its lines are kept in
    // `made` at the first call and copied whole at the next.
    void sameText(int code, std::string_view v, std::string& made);
    void real(int code, double v);
    void point(int code, const AdPoint& p, bool withZ = true);
    void integer(int code, std::int64_t v);
    void handle(int code, std::uint64_t h);
    void bytes(int code, std::string_view raw);
    void prop(const AdProp& p);
    // Everything written so far (since the last stretch handed on, see handTo).
    std::string& out() {
        flush();
        return out_;
    }
    // From now on the output is handed to `sink` a stretch at a time as it is made, and out()
    // keeps only what was not handed on yet: a file is written as the drawing is, from a buffer
    // that stays in the cache.
    using Sink = void (*)(void* ctx, std::string_view bytes);
    void handTo(Sink sink, void* ctx) {
        sink_ = sink;
        sinkCtx_ = ctx;
    }
    // The group of the first real that was not finite and so not written; -1 when none.
    int nonFinite() const { return nonFinite_; }

  private:
    void code(int c);
    // Lines are gathered a stretch at a time before they join the output: an addition to the
    // output is a call of its own, a few for each tag.
    void put(const char* p, std::size_t n) {
        if (staged_ + n > stage_.size()) flush();
        if (n > stage_.size()) {
            out_.append(p, n);
            return;
        }
        std::memcpy(stage_.data() + staged_, p, n);
        staged_ += n;
    }
    // Room for a line of at most n bytes made in place, then taken with its end.
    char* room(std::size_t n) {
        if (staged_ + n > stage_.size()) flush();
        return stage_.data() + staged_;
    }
    void taken(const char* end) { staged_ = std::size_t(end - stage_.data()); }
    void flush() {
        if (staged_ != 0) {
            out_.append(stage_.data(), staged_);
            staged_ = 0;
        }
        if (sink_ && out_.size() >= kStretch) handOn();
    }
    void handOn() {
        sink_(sinkCtx_, out_);
        out_.clear();
    }
    // What is handed on at once: a little under what the output reserves, so that the stretch
    // is rarely grown.
    static constexpr std::size_t kStretch = (std::size_t(1) << 20) - (std::size_t(64) << 10);
    std::string& direct() {
        flush();
        return out_;
    }
    bool binary_;
    bool two_;
    int decimals_;
    bool zeroz_;
    bool negzero_;
    int nonFinite_ = -1;
    std::string out_;
    Sink sink_ = nullptr;
    void* sinkCtx_ = nullptr;
    std::array<char, 8192> stage_;
    std::size_t staged_ = 0;
};

// A handle's upper-case hex digits, no leading zeros, at `at` (room for 16); gives the end.
char* handleDigits(char* at, std::uint64_t h) noexcept;
std::string handleText(std::uint64_t h);
bool parseHandle(std::string_view s, std::uint64_t& h);

}  // namespace kit
