// Playing a dialogue script over a registered program.
//
// A script is a text file of steps, one per line; a line whose first non-blank character is '#'
// and a blank line are skipped. Words are separated by blanks; KEY is a dialogue item or
// variable of the running segments.
//
//   menu WORDS            choose a command word of the menu shown ("menu ACT VIEW"); a word that
//                         opens a menu shows it, one that starts a catalogue entry runs its
//                         sub-dialogue until the script leaves it
//   choose KEY            choose a command, choice or panel item (its event is raised)
//   set KEY VALUE ...     set a variable: one value per field, by the kinds it was declared
//                         with (a text or name takes the rest of the line)
//   pick KEY ELEMENT [W [WINDOW]]  select an element (and its second word) for a selection prompt,
//                         made in screen window WINDOW (1 to 4) when it is given
//   point KEY X Y         indicate a position for an indication prompt
//   add KEY ELEMENT       add a pick to a list of picks: a new row holding the element, the
//                         list's pointer on it
//   event KEY             raise an event
//   answer KEY VAR=VALUE ...
//                         a sub-dialogue ends: each VAR takes its VALUE (an integer, else a
//                         real, else a text), then KEY, its end event, is raised
//   leave                 leave the sub-dialogue running (at the menu: go back to the parent menu)
//   back                  back out of the latest alternative that names a back step (a program
//                         whose operation 2 names back steps): its back step is called and the
//                         dialogue awaits again the items of that alternative's stage
//   quit                  end the dialogue
//
// Each step answers the item that the running block awaits; the item's branch then runs, and the
// block waits for the next step. The script's end ends the dialogue. A step that names an item
// the program does not await here, a value that does not read as its field's kind, or a failing
// call of the program stops the script with an error that names its line. A segment that names
// an exit step (operation 3) has it called when its dialogue is left, and the global segment's
// end step (operation 4) is called when the dialogue ends; both also after a failure, whose error
// stays the one reported; so are the clean-up steps (17) that a segment's steps named, the latest
// named first, before its exit step. The session's panel presentation value (the work area "MOTIF_EN") is plain for
// the dialogue when the session has none. An alternative that goes on at a stage lower than its
// own (the highest its block's alternatives stay at) leaves that block for the enclosing one of
// that stage. An alternative's back step can be backed out of while its stage or a stage it opened
// is awaited; leaving a stage forgets the back steps named in it. In a program that tests its
// guards (test_guards), an alternative within the answer branch of a test step is awaited only
// while that step answers 0: the steps are called for each step that answers one of its items.
// In a program whose clean-ups belong to steps (step_cleanups), the clean-up steps named within an
// alternative are called, the latest named first, once that alternative's branch is done.
// Awaiting the end of a sub-dialogue call object (attribute 430) that names a dialogue of the
// module played ("MODULE.NAME(...)") runs that dialogue there, with the script's next steps, until
// it ends (18, "leave" or "quit"); its end event is then raised, and the panel objects are again
// those of before it ran. The monitor's built-ins (calls -1 to -9) succeed. A choice that the
// program or a step made unavailable (TGKAVL0, HMKAVL) is not taken.
//
// A script of the detail space's menu-and-prompt cycle (play_interactions) holds one interaction
// a line, queued for `oper` (detail_space.h) in the order given:
//
//   item MENU ITEM        a pick of the item of a menu (class 6)
//   element ELEMENT       an element pick (class 1)
//   key NUMBER ...        numbers keyed (class 3, type 2), twelve at most
//   name TEXT             an identifier keyed (class 3, type 1): the rest of the line, 80 at most
//   empty                 an empty keyed answer (class 3, type 4)
//   yes | no | exit       YES (class 4), NO (class 5), the exit accepted by every prompt (class 8)
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/dialogue/detail_space.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/errors/state.h"
#include "host/lists/lists.h"

namespace host::dialogue {

namespace {

// A script may be read from outside: its lines and words are bounded by its own size.
constexpr std::size_t kMaxScript = 1 << 20;
// Blocks and branches nested deeper than this are refused rather than followed down the stack.
constexpr int kMaxDepth = 256;

struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;
    std::string rest;  // what follows the key
};

std::vector<Step> parse(std::string_view text) {
    std::vector<Step> steps;
    int line = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view l = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        l = trim(l);
        if (l.empty() || l.front() == '#') continue;
        Step s;
        s.line = line;
        std::istringstream in{std::string(l)};
        std::string w;
        in >> s.verb;
        s.verb = lower(s.verb);
        while (in >> w) s.words.push_back(w);
        if (s.words.size() > 1) {
            const std::size_t at = l.find(s.words[0], s.verb.size()) + s.words[0].size();
            s.rest = std::string(trim(l.substr(at)));
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

// An int written in full: trailing characters or a value beyond an int are not one.
bool whole_integer(const std::string& w, int* out) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), *out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

enum class Flow { kGoOn, kBack, kLeft, kQuit, kFailed, kTakeBack, kToStage };

class Player {
public:
    Player(const Program& p, std::string module, std::vector<Step> steps, std::string name)
        : p_(p), module_(std::move(module)), steps_(std::move(steps)), name_(std::move(name)) {}

    int run(int* ier) {
        open_segment(p_, 0);
        Flow f = exec(0, body_start(0), p_.segment(0).code_count);
        if (f != Flow::kFailed) f = menu_loop();
        f = cleanup_step(0, f);
        f = closing_step(0, kEndStep, f);
        while (!fields().running().empty()) close_segment(fields().running().back());
        if (f == Flow::kFailed) return fail(ier, ier_);
        *ier = 0;
        return kOk;
    }

private:
    Instruction at(int seg, int k) const { return p_.code[std::size_t(p_.segment(seg).code_first - 1 + k)]; }

    int body_start(int seg) const {
        int k = 0;
        while (k < p_.segment(seg).code_count && at(seg, k).op == kDeclarations) k += 1 + std::max(0, at(seg, k).operand);
        return k;
    }

    Flow error(const Step* s, const std::string& why) {
        ier_ = post_error(err::kScriptError, {name_, why}, {s ? s->line : 0});
        return Flow::kFailed;
    }

    const Step* peek() const { return next_ < steps_.size() ? &steps_[next_] : nullptr; }

    Flow menu_loop() {
        int menu = p_.menu_entries.empty() ? 0 : p_.menu_entries[0];
        while (const Step* s = peek()) {
            ++next_;
            if (s->verb == "quit") return Flow::kQuit;
            if (s->verb == "leave") {
                const int parent = menu >= 1 ? p_.menus[std::size_t(menu - 1)][3] : 0;
                if (parent == 0) return Flow::kQuit;
                menu = parent;
                continue;
            }
            if (s->verb != "menu" || menu < 1) return error(s, "a menu word is awaited, not " + s->verb);
            std::string word;
            for (const auto& w : s->words) word += (word.empty() ? "" : " ") + w;
            const auto& m = p_.menus[std::size_t(menu - 1)];
            const auto& g = p_.groups[std::size_t(m[2] - 1)];
            int slot = 0;
            for (int i = 0; i < m[1] && i < g[1] && !slot; ++i)
                if (iequal(p_.words[std::size_t(g[0] - 1 + i)], word)) slot = m[0] + i;
            if (!slot) return error(s, "the menu shown has no word " + word);
            const int v = p_.menu_entries[std::size_t(slot)];
            if (v > 0) {
                menu = v;
                continue;
            }
            const int cat = int(p_.segments.size()) - 1;
            const int seg = p_.segment_named(parse_call(p_.token(cat, -v - kMenuBase)).routine);
            const Flow f = run_segment(seg);
            if (f == Flow::kFailed || f == Flow::kQuit) return f;
        }
        return Flow::kQuit;
    }

    Flow run_segment(int seg) {
        open_segment(p_, seg);
        Flow f = exec(seg, body_start(seg), p_.segment(seg).code_count);
        f = cleanup_step(seg, f);
        f = closing_step(seg, kExitStep, f);
        close_segment(seg);
        return f == Flow::kLeft ? Flow::kGoOn : f;
    }

    // The segment of this program that the item declared in `seg` calls as its sub-dialogue
    // ("MODULE.NAME(...)" with this module's name), 0 when it calls none.
    int own_subdialogue(int seg, const std::string& key) const {
        const int end = body_start(seg);
        for (int k = 0; k < end; ++k) {
            if (at(seg, k).op != kItemName || !iequal(trim(p_.token(seg, at(seg, k).operand)), key)) continue;
            for (int i = k + 1; i + 1 < end && !(at(seg, i).op == kEnd && at(seg, i).operand == 0); ++i) {
                if (at(seg, i).op != kAttribute || at(seg, i).operand != kSubDialogue) continue;
                if (at(seg, i + 1).op != kTextLiteral) return 0;
                const std::string target = parse_call(p_.token(seg, at(seg, i + 1).operand)).routine;
                const std::size_t dot = target.find('.');
                if (dot == std::string::npos || target.substr(0, dot) != module_) return 0;
                const int sub = p_.segment_named(target.substr(dot + 1));
                return sub > 0 ? sub : 0;
            }
            return 0;
        }
        return 0;
    }

    // The step of an alternative is left: the clean-up steps named in it since `before` are
    // called, the latest named first.
    Flow step_left(int seg, long before) {
        Flow f = Flow::kGoOn;
        for (auto c = cleanups_.rbegin(); c != cleanups_.rend(); ++c)
            if (c->seg == seg && c->serial > before) f = closing_call(seg, c->routine, c->token, f);
        std::erase_if(cleanups_, [&](const CleanupStep& n) { return n.seg == seg && n.serial > before; });
        return f;
    }

    // Calls the segment's exit or end step, where it names one, after the flow f: also after a
    // failure, so that what the module made is released, the first failure being the one given
    // with its parameters.
    Flow closing_step(int seg, int op, Flow f) {
        for (int k = body_start(seg); k < p_.segment(seg).code_count; ++k)
            if (at(seg, k).op == op) return closing_call(seg, at(seg, k).operand, 0, f);
        return f;
    }

    Flow closing_call(int seg, int routine, int token, Flow f) {
        if (f != Flow::kFailed) return call(seg, routine, token) == Flow::kFailed ? Flow::kFailed : f;
        const int first = ier_;
        {
            const KeptError kept;
            call(seg, routine, token);
        }
        ier_ = first;
        return f;
    }

    // Calls the clean-up steps the segment named, as its dialogue is left, the latest named first:
    // what the steps left for them (temporaries shown to the user) goes with the dialogue, also
    // after a failure.
    Flow cleanup_step(int seg, Flow f) {
        for (auto c = cleanups_.rbegin(); c != cleanups_.rend(); ++c)
            if (c->seg == seg) f = closing_call(seg, c->routine, c->token, f);
        std::erase_if(cleanups_, [&](const CleanupStep& n) { return n.seg == seg; });
        return f;
    }

    // The item awaited at k (16 or 19 then 9): its key ("" for none) and branch [from, to).
    struct ItemAt {
        std::string key;
        int from = 0, to = 0;
    };
    ItemAt item_at(int seg, int k) const {
        ItemAt it;
        it.key = upper(trim(p_.token(seg, at(seg, k).operand)));
        const int count = k + 1 < p_.segment(seg).code_count ? std::max(0, at(seg, k + 1).operand) : 0;
        it.from = k + 2;
        it.to = std::min(p_.segment(seg).code_count, it.from + count);
        return it;
    }

    // The stage an alternative's branch goes on at (its closing 8), 0 for none.
    int branch_stage(int seg, const ItemAt& it) const {
        if (it.to <= it.from) return 0;
        const Instruction last = at(seg, it.to - 1);
        return last.op == kBranchEnd ? std::max(0, last.operand) : 0;
    }

    // Applies a step to its item: the field's value, selection or event as the step gives it.
    Flow apply(const Step& s) {
        if (s.words.empty()) return error(&s, s.verb + " names no item");
        Field* f = fields().by_key(s.words[0]);
        if (!f) return error(&s, s.words[0] + " is not an item of the running dialogue");
        f->user_changed = 1;
        if (s.verb == "choose" || s.verb == "event") {
            ++f->events;
        } else if (s.verb == "set") {
            if (f->kinds.empty()) return error(&s, s.words[0] + " holds no value");
            if (f->kind == kText || f->kind == kName) {
                f->values.assign(1, Value{f->kind, 0, 0, s.rest.substr(0, kTextLen)});
            } else {
                std::vector<Value> values;
                for (std::size_t i = 1; i < s.words.size(); ++i) {
                    const int kind = f->kinds[std::min(i - 1, f->kinds.size() - 1)];
                    Value v;
                    v.kind = kind;
                    const std::string& w = s.words[i];
                    char* end = nullptr;
                    if (kind == kInteger) {
                        if (!whole_integer(w, &v.integer)) return error(&s, w + " is not an integer");
                    } else {
                        v.real = std::strtod(w.c_str(), &end);
                        if (end != w.c_str() + w.size()) return error(&s, w + " is not a number");
                    }
                    values.push_back(v);
                }
                if (values.empty()) return error(&s, "set " + s.words[0] + " gives no value");
                f->values = std::move(values);
            }
        } else if (s.verb == "pick") {
            if (s.words.size() < 2) return error(&s, "pick names no element");
            int element = 0, second = 0, window = 0;
            if (!whole_integer(s.words[1], &element)) return error(&s, s.words[1] + " is not an element");
            if (s.words.size() > 2 && !whole_integer(s.words[2], &second))
                return error(&s, s.words[2] + " is not an integer");
            if (s.words.size() > 3 && (!whole_integer(s.words[3], &window) || window < 1 || window > 4))
                return error(&s, s.words[3] + " is no window");
            f->element = element;
            f->second = second;
            f->window = window;
            fields().latest_pick = f->id;
        } else if (s.verb == "add") {
            if (s.words.size() < 2) return error(&s, "add names no element");
            int element = 0;
            if (!whole_integer(s.words[1], &element)) return error(&s, s.words[1] + " is not an element");
            const std::size_t w = std::size_t(row_width(*f));
            if (f->values.size() + w > std::size_t(kMaxValues)) return error(&s, s.words[0] + " holds no more rows");
            f->values.resize((f->values.size() + w - 1) / w * w);
            f->values.push_back(Value{kInteger, element, 0, ""});
            f->values.resize(f->values.size() + w - 1);
            f->pointer = int(f->values.size() / w);
            f->element = element;
            f->second = 0;
            f->window = 0;
            fields().latest_pick = f->id;
        } else if (s.verb == "point") {
            if (s.words.size() < 3) return error(&s, "point needs two coordinates");
            for (int i = 0; i < 2; ++i) {
                char* end = nullptr;
                f->point[i] = std::strtod(s.words[std::size_t(i) + 1].c_str(), &end);
                if (*end) return error(&s, s.words[std::size_t(i) + 1] + " is not a number");
            }
            fields().latest_pick = f->id;
        } else if (s.verb == "answer") {
            for (std::size_t i = 1; i < s.words.size(); ++i) {
                const std::size_t eq = s.words[i].find('=');
                if (eq == std::string::npos) return error(&s, s.words[i] + " is not VAR=VALUE");
                Field* g = fields().by_key(s.words[i].substr(0, eq));
                if (!g) return error(&s, s.words[i].substr(0, eq) + " is not a variable of the running dialogue");
                const std::string val = s.words[i].substr(eq + 1);
                Value v;
                char* end = nullptr;
                // A variable declared as an integer takes nothing else, as "set" gives it.
                if (g->kinds.size() == 1 && g->kinds[0] == kInteger && !whole_integer(val, &v.integer))
                    return error(&s, val + " is not an integer");
                if (whole_integer(val, &v.integer)) {
                    v.kind = kInteger;
                } else if (v.real = std::strtod(val.c_str(), &end); !val.empty() && !*end) {
                    v.kind = kReal;
                } else {
                    v.kind = kText;
                    v.text = val.substr(0, kTextLen);
                }
                g->values.assign(1, v);
                g->user_changed = 1;
            }
            ++f->events;
        } else {
            return error(&s, "unknown step " + s.verb);
        }
        return Flow::kGoOn;
    }

    // A choice made unavailable, as a variable or as a panel object, is not offered to the user.
    static bool offered(const Step& s, const std::string& key) {
        if (s.verb != "choose") return true;
        const Field* f = fields().by_key(key);
        const PanelObject* o = panels().find(key);
        return (!f || f->available) && (!o || o->available);
    }

    bool names(const Step& s, const std::string& key) const {
        return !s.words.empty() && iequal(s.words[0], key) && s.verb != "menu";
    }

    Flow call(int seg, int number, int token) {
        int answer = 0, ier = 0;
        const std::string_view t = token ? p_.token(seg, token) : std::string_view{};
        if (call_routine(p_, number, t, &answer, &ier)) {
            ier_ = ier;
            return Flow::kFailed;
        }
        answer_ = answer;
        return Flow::kGoOn;
    }

    // Runs instructions [from, to) of a segment.
    Flow exec(int seg, int from, int to) {
        struct Depth {
            int& d;
            explicit Depth(int& v) : d(++v) {}
            ~Depth() { --d; }
        } depth(depth_);
        if (depth_ > kMaxDepth) return error(peek(), "the program nests its branches deeper than 256");
        int token = 0;
        for (int k = from; k < to; ++k) {
            const Instruction in = at(seg, k);
            switch (in.op) {
                case kEnd:
                    if (in.operand == 0) return Flow::kGoOn;
                    break;
                case kDeclarations: k += std::max(0, in.operand); break;
                case kItemName: {  // an item declared in a block: its record, to (0, 0)
                    std::vector<std::string> keys;
                    std::vector<int> kinds;
                    for (; k < to && !(at(seg, k).op == kEnd && at(seg, k).operand == 0); ++k) {
                        if (at(seg, k).op == kItemName) keys.emplace_back(p_.token(seg, at(seg, k).operand));
                        if (at(seg, k).op == kField) kinds.push_back(at(seg, k).operand);
                    }
                    for (const auto& key : keys) fields().declare(key, seg, kinds);
                    break;
                }
                case kToken: token = in.operand; break;
                case kCallLast:
                    if (p_.back_steps) {  // named for a back out, not called now
                        if (in.operand > 0) back_.push_back({blocks_, seg, in.operand});
                        token = 0;
                        break;
                    }
                    [[fallthrough]];
                case kCall:
                    if (in.operand > 0) {
                        if (call(seg, in.operand, token) == Flow::kFailed) return Flow::kFailed;
                        token = 0;
                    } else {
                        answer_ = 0;  // the monitor's built-ins succeed here
                    }
                    break;
                case kDialogueEnd: return Flow::kLeft;
                case kCallback:  // named now, called as the segment's dialogue is left
                    if (in.operand > 0) {
                        // Named again, it is called once, in the place of its latest naming.
                        const std::string_view named = token ? p_.token(seg, token) : std::string_view{};
                        std::erase_if(cleanups_, [&](const CleanupStep& c) {
                            return c.seg == seg && c.routine == in.operand &&
                                   (c.token ? p_.token(seg, c.token) : std::string_view{}) == named;
                        });
                        cleanups_.push_back({seg, in.operand, token, ++named_});
                    }
                    token = 0;
                    break;
                case kAnswerBranch:
                    if (answer_ != 0) k += std::max(0, in.operand);
                    break;
                case kCount:
                    if (in.operand < 0) return Flow::kBack;
                    break;
                case kAwait:
                case kAwaitList: {
                    const ItemAt it = item_at(seg, k);
                    k = it.to - 1;
                    if (it.key.empty()) {
                        if (Flow f = exec(seg, it.from, it.to); f != Flow::kGoOn) return f;
                        break;
                    }
                    if (const int sub = own_subdialogue(seg, it.key); sub > 0) {
                        // Awaiting the end of a dialogue of this program: it runs, then its end
                        // event is raised. Its panels are its own: they go with it, and the
                        // caller's come back as they were.
                        const PanelTree callers = panels();
                        const Flow ran = run_segment(sub);
                        panels() = callers;
                        if (ran == Flow::kFailed || ran == Flow::kQuit) return ran;
                        if (Field* f = fields().by_key(it.key)) ++f->events;
                        if (Flow f = exec(seg, it.from, it.to); f != Flow::kGoOn) return f;
                        break;
                    }
                    const Step* s = peek();
                    if (!s) return Flow::kQuit;
                    if (!names(*s, it.key)) {
                        // Not answered: the branch does not run and the step is left, unless the
                        // user chose what the step made unavailable while it stands.
                        if (!s->words.empty() && !offered(*s, s->words[0]))
                            return error(s, s->words[0] + " is not available here");
                        break;
                    }
                    ++next_;
                    if (Flow f = apply(*s); f != Flow::kGoOn) return f;
                    if (Flow f = exec(seg, it.from, it.to); f != Flow::kGoOn) return f;
                    break;
                }
                case kBlock: {
                    Flow f = block(seg, k + 1, to, &k);
                    if (f != Flow::kGoOn) return f;
                    break;
                }
                default: break;
            }
        }
        return Flow::kGoOn;
    }

    // A block of alternative branches from `from` to its 11: waits for steps that answer its items.
    Flow block(int seg, int from, int to, int* end) {
        std::vector<ItemAt> items;
        // A test step whose answer branch (12) holds alternatives: they are offered while it
        // answers 0. guard_of gives each item's innermost test, -1 for none.
        struct Guard {
            int routine = 0, token = 0, last = 0;
        };
        std::vector<Guard> guards;
        std::vector<int> guard_of;
        int depth = 0, k = from, token = 0, test_at = -1;
        Guard test;
        for (; k < to; ++k) {
            const Instruction in = at(seg, k);
            if (in.op == kBlock) ++depth;
            if (in.op == kBlockEnd && depth-- == 0) break;
            if (depth != 0) continue;
            if (in.op == kToken) {
                token = in.operand;
            } else if (in.op == kCall && in.operand > 0) {
                test = {in.operand, token, 0};
                test_at = k;
                token = 0;
            } else if (in.op == kAnswerBranch && test_at == k - 1 && p_.test_guards) {
                test.last = k + std::max(0, in.operand);
                guards.push_back(test);
            } else if (in.op == kAwait || in.op == kAwaitList) {
                items.push_back(item_at(seg, k));
                int g = int(guards.size()) - 1;
                while (g >= 0 && guards[std::size_t(g)].last < k) --g;
                guard_of.push_back(g);
                k = items.back().to - 1;
            }
        }
        *end = k;
        // The stage this block is: the highest its alternatives stay at. An alternative that goes
        // on at a lower stage leaves this one for the enclosing stage of that number.
        int stage = 0;
        for (const auto& it : items) stage = std::max(stage, branch_stage(seg, it));
        struct Level {
            int& n;
            std::vector<BackStep>& named;
            explicit Level(int& v, std::vector<BackStep>& b) : n(++v), named(b) {}
            ~Level() {
                while (!named.empty() && named.back().block >= n) named.pop_back();
                --n;
            }
        } level(blocks_, back_);
        while (const Step* s = peek()) {
            if (s->verb == "quit") return ++next_, Flow::kQuit;
            if (s->verb == "leave") return ++next_, Flow::kLeft;
            if (s->verb == "back") {
                if (back_.empty() || back_.back().block < 1) return error(s, "no alternative is to be backed out of");
                // Named at an outer stage: that stage takes the step back.
                if (back_.back().block < blocks_) return Flow::kTakeBack;
                ++next_;
                const BackStep b = back_.back();
                back_.pop_back();
                if (call(b.seg, b.routine, 0) == Flow::kFailed) return Flow::kFailed;
                continue;
            }
            std::vector<int> answers(guards.size(), 0);
            for (std::size_t g = 0; g < guards.size(); ++g) {
                if (call(seg, guards[g].routine, guards[g].token) == Flow::kFailed) return Flow::kFailed;
                answers[g] = answer_;
            }
            const ItemAt* hit = nullptr;
            for (std::size_t i = 0; i < items.size(); ++i)
                if ((guard_of[i] < 0 || answers[std::size_t(guard_of[i])] == 0) && names(*s, items[i].key) &&
                    offered(*s, items[i].key))
                    hit = &items[i];
            if (!hit) {
                const std::string key = s->words.empty() ? s->verb : s->words[0];
                for (const ItemAt& it : items)
                    if (names(*s, it.key) && !offered(*s, it.key)) return error(s, key + " is not available here");
                return error(s, key + " is not awaited here");
            }
            ++next_;
            if (Flow f = apply(*s); f != Flow::kGoOn) return f;
            const long before = named_;
            Flow f = exec(seg, hit->from, hit->to);
            if (f == Flow::kFailed || f == Flow::kQuit || f == Flow::kLeft) return f;
            if (p_.step_cleanups && step_left(seg, before) == Flow::kFailed) return Flow::kFailed;
            if (f == Flow::kGoOn) {
                const int next = branch_stage(seg, *hit);
                if (next >= 1 && next < stage) {
                    to_stage_ = next;
                    return Flow::kToStage;
                }
            }
            if (f == Flow::kToStage && !(stage >= 1 && stage <= to_stage_)) return f;
            // kTakeBack: the back verb is taken at this stage on the next turn.
        }
        return Flow::kQuit;
    }

    const Program& p_;
    std::string module_;
    std::vector<Step> steps_;
    std::string name_;
    std::size_t next_ = 0;
    int answer_ = 0;
    int ier_ = 0;
    int depth_ = 0;
    // Back steps named by the alternatives taken, with the stage (block level) they were taken at.
    struct BackStep {
        int block, seg, routine;
    };
    std::vector<BackStep> back_;
    int blocks_ = 0;
    // The clean-up steps the running segments named, in the order of naming, with their call tokens.
    struct CleanupStep {
        int seg, routine, token;
        long serial = 0;  // order of naming
    };
    std::vector<CleanupStep> cleanups_;
    long named_ = 0;  // clean-up steps named so far
    int to_stage_ = 0;  // the stage a kToStage goes back to
};

// The session's panel presentation value, which the dialogue modules read: plain (0) for the
// dialogue's length when the session has set none.
class PresentationArea {
public:
    PresentationArea() {
        const int length = 4, plain = 0;
        int ier = 0, found = 0;
        if (giarea(area_.data(), &length, &plain, &found, &ier, area_.size()) == kOk) return;
        guerjo();
        made_ = giawri(area_.data(), &length, &plain, &ier, area_.size()) == kOk;
        if (!made_) guerjo();
    }
    ~PresentationArea() {
        int ier = 0;
        if (made_ && giadel(area_.data(), &ier, area_.size())) guerjo();
    }
    PresentationArea(const PresentationArea&) = delete;
    PresentationArea& operator=(const PresentationArea&) = delete;

private:
    const host::Name8 area_{"MOTIF_EN"};
    bool made_ = false;
};
}  // namespace

int play(std::string_view module, std::string_view script, std::string_view name, int* ier) {
    *ier = 0;
    const Program* p = program(module);
    if (!p) return fail(ier, post_error(err::kNoProgram, {module}));
    if (script.size() > kMaxScript)
        return fail(ier, post_error(err::kScriptError, {name, "the script is larger than 1 MiB"}, {0}));
    const PresentationArea presentation;
    // What the steps report is the module's own: its closing messages are shown as messages.
    const ReportingModule reporting(module);
    Player player(*p, upper(trim(module)), parse(script), std::string(name));
    return player.run(ier);
}

}  // namespace host::dialogue

namespace host::detail_space {

namespace {

bool whole_real(const std::string& w, double* out) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), *out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(*out);
}

// The interaction of a step, or the reason it is not one.
std::string read_interaction(const host::dialogue::Step& s, Interaction& i) {
    i.line = s.line;
    const auto n = s.words.size();
    if (s.verb == "item") {
        i.cls = cls::kMenu;
        if (n != 2 || !host::dialogue::whole_integer(s.words[0], &i.menu) ||
            !host::dialogue::whole_integer(s.words[1], &i.item))
            return "item takes a menu and an item number";
    } else if (s.verb == "element") {
        i.cls = cls::kPick;
        if (n != 1 || !host::dialogue::whole_integer(s.words[0], &i.element) || i.element < 1)
            return "element takes an element number";
    } else if (s.verb == "key") {
        i.cls = cls::kKeyed;
        i.keyed_type = 2;
        if (n < 1 || n > ci::kMaxKeyedValues) return "key takes one to twelve numbers";
        for (const auto& w : s.words) {
            double v = 0;
            if (!whole_real(w, &v)) return "\"" + w + "\" is not a number";
            i.values.push_back(v);
        }
    } else if (s.verb == "select") {
        // A multi-selection in the workspace: the elements as keyed values of type 5.
        i.cls = cls::kKeyed;
        i.keyed_type = 5;
        if (n < 1 || n > ci::kMaxKeyedValues) return "select takes one to twelve element numbers";
        for (const auto& w : s.words) {
            int e = 0;
            if (!host::dialogue::whole_integer(w, &e) || e < 1) return "\"" + w + "\" is not an element number";
            i.values.push_back(e);
        }
    } else if (s.verb == "name") {
        i.cls = cls::kKeyed;
        i.keyed_type = 1;
        i.text = n == 1 ? s.words[0] : n > 1 ? s.words[0] + " " + s.rest : "";
        if (i.text.empty() || i.text.size() > ci::kMaxText) return "name takes a text of 1 to 80 characters";
    } else if (s.verb == "empty" && n == 0) {
        i.cls = cls::kKeyed;
        i.keyed_type = 4;
    } else if ((s.verb == "yes" || s.verb == "no" || s.verb == "exit") && n == 0) {
        i.cls = s.verb == "yes" ? cls::kYes : s.verb == "no" ? cls::kNo : cls::kExit;
    } else {
        return "\"" + s.verb + "\" is not an interaction of the detail space";
    }
    return {};
}

}  // namespace

int play_interactions(std::string_view script, std::string_view name, int* ier) {
    *ier = 0;
    if (script.size() > host::dialogue::kMaxScript)
        return fail(ier, post_error(err::kScriptError, {name, "the script is larger than 1 MiB"}, {0}));
    std::vector<Interaction> read;
    for (const auto& s : host::dialogue::parse(script)) {
        Interaction i;
        if (const std::string why = read_interaction(s, i); !why.empty())
            return fail(ier, post_error(err::kScriptError, {name, why}, {s.line}));
        read.push_back(std::move(i));
    }
    for (auto& i : read) push(std::move(i));
    return kOk;
}

}  // namespace host::detail_space
