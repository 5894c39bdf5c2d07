// Look-up indexes over the elements of a model: elements grouped by what each is given when it is
// made (its workspace, its owner, the detail or symbol it places), kept per thread for the model
// last asked about.
#include "host/model/indexes.h"

#include <optional>
#include <span>
#include <unordered_map>

#include "host/model/curve_data.h"

namespace host::model {

std::uint64_t next_model_serial() noexcept {
    static std::uint64_t n = 0;
    return ++n;
}

namespace {

// The group of an element of the index's type by its header and data block; nothing for none.
using KeyOf = std::optional<int> (*)(const Header&, std::span<const Word>);

// The model an index was built on and how far. The one rule that keeps every index right: it is
// built again when asked about another model, or about one whose words were replaced or cut back
// since (another serial, fewer elements); otherwise only the elements added since are indexed.
struct Built {
    const Model* model = nullptr;
    std::uint64_t serial = 0;
    int upto = 0;
    // Whether what the index holds must go: then it is built from the first element again.
    bool renew(const Model& m) noexcept {
        if (model == &m && serial == m.serial && upto <= m.elements()) return false;
        *this = {&m, m.serial, 0};
        return true;
    }
};

// Elements grouped by a key, each group in element order, indexed as Built says. Element numbers
// are never reused, an erased element never comes back, and no routine changes what an element is
// grouped by, so erasure is the only other change: erased elements are dropped from a group as it
// is read.
class ElementGroups {
  public:
    ElementGroups(int type, KeyOf key_of) noexcept : type_(type), key_of_(key_of) {}

    std::vector<int> members(const Model& m, int key) {
        keep_up(m);
        const auto it = groups_.find(key);
        if (it == groups_.end()) return {};
        std::erase_if(it->second, [&](int e) { return !belongs(m, e, key); });
        return it->second;
    }
    // The next look-up reads every element's key again.
    void forget() noexcept { built_ = {}; }

  private:
    void keep_up(const Model& m) {
        if (built_.renew(m)) groups_.clear();
        for (int e = built_.upto; (e = next_element(m, e, type_)) != 0;) {
            const Word* r = record(m, e);
            if (const auto key = key_of_(header(r), block(r))) groups_[*key].push_back(e);
        }
        built_.upto = m.elements();
    }
    // Whether an element is live and still in the group (the words of a data block can be written
    // through the data area).
    bool belongs(const Model& m, int e, int key) const {
        const Word* r = record(m, e);
        if (!r || (type_ && header(r).type != type_)) return false;
        const auto k = key_of_(header(r), block(r));
        return k && *k == key;
    }

    Built built_;
    int type_;
    KeyOf key_of_;
    std::unordered_map<int, std::vector<int>> groups_;
};

std::optional<int> by_workspace(const Header& h, std::span<const Word>) { return h.workspace; }

std::optional<int> by_owner(const Header& h, std::span<const Word>) { return h.owner; }

std::optional<int> by_placed(const Header& h, std::span<const Word> b) {
    const bool places = h.type == kind::kDrawDitto || h.type == kind::kSpaceDitto ||
                        h.type == kind::kSymbolOccurrence;
    if (!places || b.empty()) return std::nullopt;
    return get32(b[0], 0);
}

std::optional<int> as_one(const Header&, std::span<const Word>) { return 0; }

// Each member of a dimension set with its set and its place in the set's list, indexed as Built
// says. What it tells is checked against the set's words when asked, so that an erased set or a
// list written over since gives no member.
class SetMembers {
  public:
    int set_of(const Model& m, int elem) {
        keep_up(m);
        const auto it = where_.find(elem);
        if (it == where_.end()) return 0;
        const auto [set, at] = it->second;
        const Word* r = record(m, set);
        if (!r || header(r).type != kind::kAnnotation || header(r).form != kind::kDimensionSetForm)
            return 0;
        const auto b = block(r);
        if (!member_list_fits(b, 1) || at >= static_cast<std::size_t>(get32(b[1], 0)) ||
            get32(b[2 + at], 0) != elem)
            return 0;
        return set;
    }
    // The next look-up reads every set's list again.
    void forget() noexcept { built_ = {}; }

  private:
    void keep_up(const Model& m) {
        if (built_.renew(m)) where_.clear();
        for (int s = built_.upto;
             (s = next_element(m, s, kind::kAnnotation, kind::kDimensionSetForm)) != 0;) {
            const auto b = block(record(m, s));
            if (!member_list_fits(b, 1)) continue;
            const auto count = static_cast<std::size_t>(get32(b[1], 0));
            // A set is walked on its own wherever it is listed: sets listing each other would
            // otherwise both be passed by, and with them every member.
            for (std::size_t i = 0; i < count; ++i)
                if (const int e = get32(b[2 + i], 0);
                    !is_kind(m, e, kind::kAnnotation, kind::kDimensionSetForm))
                    where_.insert_or_assign(e, Place{s, i});
        }
        built_.upto = m.elements();
    }

    struct Place {
        int set;
        std::size_t at;
    };
    Built built_;
    std::unordered_map<int, Place> where_;
};

thread_local SetMembers set_members;

}  // namespace

std::vector<int> workspace_elements(const Model& m, int ws) {
    thread_local ElementGroups x(0, by_workspace);
    return x.members(m, ws);
}

std::vector<int> owned_parameters(const Model& m, int owner) {
    thread_local ElementGroups x(kind::kParameter, by_owner);
    return x.members(m, owner);
}

std::vector<int> owned_components(const Model& m, int owner) {
    thread_local ElementGroups x(kind::kAnnotationData, by_owner);
    return x.members(m, owner);
}

int owned_identifier(const Model& m, int owner) {
    thread_local ElementGroups x(kind::kIdentifier, by_owner);
    const std::vector<int> found = x.members(m, owner);
    return found.empty() ? 0 : found.back();
}

int owned_curve_chain(const Model& m, int owner) {
    thread_local ElementGroups x(kind::kCurveChain, by_owner);
    const std::vector<int> found = x.members(m, owner);
    return found.empty() ? 0 : found.back();
}

thread_local ElementGroups placed_by(0, by_placed);

std::vector<int> placements(const Model& m, int placed) { return placed_by.members(m, placed); }

void reread_placements() noexcept { placed_by.forget(); }

std::vector<int> colour_assignments(const Model& m) {
    thread_local ElementGroups x(kind::kColourAssignment, as_one);
    return x.members(m, 0);
}

int containing_set(const Model& m, int elem) { return set_members.set_of(m, elem); }

void reread_set_lists() noexcept { set_members.forget(); }

}  // namespace host::model
