#include "app/escape_solve/world_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/values/value_sink.h"
#include "platform/world.h"

namespace app {

namespace {

constexpr std::uint64_t kSeed = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

class Hash {
public:
    explicit Hash(std::uint64_t h = kSeed) : h_(h) {}
    void text(std::string_view s) { hashed_text(std::hash<std::string_view>{}(s), s.size()); }
    // A text whose std::hash is known.
    void hashed_text(std::uint64_t hash, std::size_t size) {
        number(hash);
        number(size);
    }
    void number(std::uint64_t v) {
        h_ ^= v;
        h_ *= kPrime;
        h_ ^= h_ >> 29;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_;
};

// Six significant digits or so: a transform that an animation left a hair away still reads the
// same.
void rounded(Hash& h, float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if (!std::isfinite(x)) {
        h.number(bits);
        return;
    }
    // A normal float as frexp and llround below take it, from its bits: the 24 bits of its
    // mantissa rounded to 20, half away from zero, and its exponent.
    const std::uint32_t biased = (bits >> 23) & 0xffu;
    if (biased != 0) {
        auto steps = static_cast<long long>((((1u << 23) | (bits & 0x7fffffu)) + 8u) >> 4);
        if (bits >> 31) steps = -steps;
        h.number(static_cast<std::uint64_t>(steps));
        h.number(static_cast<std::uint64_t>(static_cast<int>(biased) - 126));
        return;
    }
    int exponent = 0;
    double mantissa = std::frexp(static_cast<double>(x), &exponent);
    auto steps = static_cast<long long>(std::llround(std::ldexp(mantissa, 20)));
    h.number(static_cast<std::uint64_t>(steps));
    h.number(static_cast<std::uint64_t>(steps == 0 ? 0 : exponent));
}

// A path as Node::path() spells it, hashed a name at a time: "/Root" then "/Lamp".
std::uint64_t spell(std::uint64_t parent, std::string_view name) {
    std::uint64_t h = parent;
    h ^= '/';
    h *= kPrime;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= kPrime;
    }
    return h;
}

std::uint64_t spell(std::string_view path) {
    std::uint64_t h = kSeed;
    for (unsigned char ch : path) {
        h ^= ch;
        h *= kPrime;
    }
    return h;
}

// The labels whose words nothing in the game reads (see world_state.h), found as the tree is
// read: every label's words, and every path a field names.
class Captions {
public:
    // The words of a label at `spelled` are entry `at` of the reading.
    void words(std::uint64_t spelled, std::size_t at) {
        first_of_.emplace(spelled, labels_.size());
        labels_.push_back({at, false});
    }
    // A field holds `name`: a node's path, or a component's ("/Room/Say:Text").
    void named(std::string_view name) {
        if (name.empty() || name.front() != '/') return;
        named_.insert(spell(name.substr(0, name.find(':'))));
    }
    // Calls forget(at) for the words of each label no field names: they read the same in every
    // world. A field naming a path names the first label there, as the world finds it.
    template <class Forget>
    void forget_words(const Forget& forget) {
        for (const auto& [spelled, first] : first_of_)
            if (named_.contains(spelled)) labels_[first].named = true;
        for (const Label& label : labels_)
            if (!label.named) forget(label.at);
    }

private:
    struct Label {
        std::size_t at;
        bool named = false;
    };
    std::vector<Label> labels_;
    std::unordered_map<std::uint64_t, std::size_t> first_of_;
    std::unordered_set<std::uint64_t> named_;
};

// The registry's entry of each class, looked up once a reading.
class Classes {
public:
    explicit Classes(const rt::Registry& registry) : registry_(registry) {}
    const rt::ClassEntry* of(const rt::Component& c) {
        const std::type_info& type = typeid(c);
        auto [it, added] = known_.emplace(&type, nullptr);
        if (added) it->second = registry_.find(std::type_index(type));
        return it->second;
    }
    // The hash of each field's name, as Hash::text takes it.
    const std::vector<std::uint64_t>& field_names(const rt::ClassEntry& entry) {
        auto [it, added] = names_.emplace(&entry, std::vector<std::uint64_t>{});
        if (added)
            for (const rt::FieldInfo& f : entry.fields)
                it->second.push_back(std::hash<std::string_view>{}(f.name));
        return it->second;
    }

private:
    const rt::Registry& registry_;
    std::unordered_map<const std::type_info*, const rt::ClassEntry*> known_;
    std::unordered_map<const rt::ClassEntry*, std::vector<std::uint64_t>> names_;
};

// What a reading keeps while it walks the tree.
struct Reading {
    explicit Reading(const rt::Registry& registry) : classes(registry) {}
    Classes classes;
    Captions captions;
    // The app data directory, which each worker of the search has its own of: left out of the
    // paths that name files in it.
    std::string save_dir;
    // Off while a field that only shows a wrong entry is read: its label is not read for that.
    bool naming = true;
};

void text_value(Hash& h, const std::string& s, Reading& reading) {
    if (!reading.save_dir.empty() && s.starts_with(reading.save_dir))
        h.text(std::string_view(s).substr(reading.save_dir.size()));
    else
        h.text(s);
    if (reading.naming) reading.captions.named(s);
}

void json_value(Hash& h, const nlohmann::json& j, Reading& reading) {
    // The type goes in first, so false, 0, 0.0 and null stay apart although their contents could
    // hash alike.
    h.number(static_cast<std::uint64_t>(j.type()));
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            h.number(j.get<bool>() ? 1 : 0);
            break;
        case nlohmann::json::value_t::number_integer:
            h.number(static_cast<std::uint64_t>(j.get<std::int64_t>()));
            break;
        case nlohmann::json::value_t::number_unsigned:
            h.number(j.get<std::uint64_t>());
            break;
        // Field values count to the last bit, unlike transforms, which are rounded.
        case nlohmann::json::value_t::number_float: {
            double d = j.get<double>();
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            h.number(bits);
            break;
        }
        case nlohmann::json::value_t::string:
            text_value(h, j.get_ref<const std::string&>(), reading);
            break;
        case nlohmann::json::value_t::array:
            // The size marks where an array ends, so [[1], 2] and [[1, 2]] feed different
            // sequences.
            h.number(j.size());
            for (const auto& e : j) json_value(h, e, reading);
            break;
        case nlohmann::json::value_t::object:
            h.number(j.size());
            // nlohmann::json keeps the keys sorted, so the order in which a field wrote them does
            // not matter.
            for (const auto& [key, e] : j.items()) {
                h.text(key);
                json_value(h, e, reading);
            }
            break;
        default:
            break;
    }
}

// A value its codec tells, hashed as json_value hashes the JSON the codec would write.
class HashSink final : public rt::ValueSink {
public:
    HashSink(Hash& h, Reading& reading) : h_(h), reading_(reading) {}
    void null() override { kind(nlohmann::json::value_t::null); }
    void boolean(bool v) override {
        kind(nlohmann::json::value_t::boolean);
        h_.number(v ? 1 : 0);
    }
    void integer(std::int64_t v) override {
        kind(nlohmann::json::value_t::number_integer);
        h_.number(static_cast<std::uint64_t>(v));
    }
    void floating(double v) override {
        kind(nlohmann::json::value_t::number_float);
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h_.number(bits);
    }
    void text(const std::string& v) override {
        kind(nlohmann::json::value_t::string);
        text_value(h_, v, reading_);
    }
    void list(std::size_t size) override {
        kind(nlohmann::json::value_t::array);
        h_.number(size);
    }
    void json(const nlohmann::json& v) override { json_value(h_, v, reading_); }

private:
    void kind(nlohmann::json::value_t t) { h_.number(static_cast<std::uint64_t>(t)); }
    Hash& h_;
    Reading& reading_;
};

// A field's value as its codec tells it, else as it writes it.
void field_value(Hash& h, const rt::FieldInfo& f, const rt::Component& c, Reading& reading) {
    if (!f.put) return json_value(h, f.write(c), reading);
    // As with write(), a value that throws part way is not hashed at all.
    Hash told = h;
    HashSink sink(told, reading);
    f.put(c, sink);
    h = told;
}

// Only the node's own flag and transform; its name is part of the path, and a parent's change
// shows in the parent's entry.
std::uint64_t node_value(const rt::Node& n) {
    const rt::RectTransform& r = n.rect();
    Hash h;
    h.number(n.active_self() ? 1 : 0);
    for (float x :
         {r.pos.x, r.pos.y, r.pos.z, r.size.x, r.size.y, r.rotation, r.scale.x, r.scale.y})
        rounded(h, x);
    return h.value();
}

// How a field of a component is read, for the entries its class marks (rt::EntryMark).
enum class Fold : unsigned char { none, wrong_entry, shows_wrong_entry };

// An entry that is not the start of its answer: whatever it holds, the lock plays the same.
bool wrong_entry(const rt::ClassEntry& entry, const rt::FieldInfo& f, const rt::Component& c) {
    const rt::FieldInfo* answer = entry.field(f.entry->answer);
    if (!answer) return false;
    nlohmann::json typed = f.write(c), code = answer->write(c);
    if (!typed.is_string() || !code.is_string()) return false;
    return !code.get_ref<const std::string&>().starts_with(typed.get_ref<const std::string&>());
}

// Empty when no entry of the component is folded; else a fold for each field. A label that also
// shows an entry still right is read as it is.
std::vector<Fold> folds(const rt::ClassEntry& entry, const rt::Component& c) {
    std::vector<Fold> out;
    std::vector<const std::string*> shown_right;
    for (std::size_t i = 0; i < entry.fields.size(); ++i) {
        const rt::FieldInfo& f = entry.fields[i];
        if (!f.entry) continue;
        if (!wrong_entry(entry, f, c)) {
            shown_right.push_back(&f.entry->shown_in);
            continue;
        }
        out.resize(entry.fields.size(), Fold::none);
        out[i] = Fold::wrong_entry;
        for (std::size_t k = 0; k < entry.fields.size(); ++k)
            if (out[k] == Fold::none && entry.fields[k].name == f.entry->shown_in)
                out[k] = Fold::shows_wrong_entry;
    }
    for (std::size_t k = 0; k < out.size(); ++k)
        for (const std::string* name : shown_right)
            if (out[k] == Fold::shows_wrong_entry && entry.fields[k].name == *name)
                out[k] = Fold::none;
    return out;
}

// One value for every wrong entry, and its length where the class counts presses.
void folded_entry(Hash& h, const rt::FieldInfo& f, const rt::Component& c) {
    constexpr std::uint64_t kWrongEntry = 0x57726f6e67ull;
    h.number(kWrongEntry);
    if (!f.entry->counts_presses) return;
    nlohmann::json typed = f.write(c);
    h.number(typed.get_ref<const std::string&>().size());
}

// Whether `n` is a label (see world_state.h): the component that holds its words, else none.
std::optional<std::size_t> label_text(const rt::Node& n, Classes& classes) {
    const auto& components = n.components();
    std::optional<std::size_t> text;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const rt::Component& component = *components[i];
        const rt::ClassEntry* entry = classes.of(component);
        if (entry && entry->is_behaviour) return std::nullopt;
        if (entry ? entry->name == "Text" : component.type_name() == "Text") text = i;
    }
    return text;
}

// `out.add(where, value)` for each entry in tree order, `out.add_words(...)` for the words of a
// label; each returns the entry's place in the reading.
template <class Sink>
void read_node(const rt::Node& n, std::uint64_t path, std::uint64_t spelled, Reading& reading,
               Sink& out) {
    out.add(Hash(path).value(), node_value(n));
    const auto& components = n.components();
    const std::optional<std::size_t> label = label_text(n, reading.classes);
    for (std::size_t i = 0; i < components.size(); ++i) {
        const rt::Component& c = *components[i];
        const rt::ClassEntry* entry = reading.classes.of(c);
        Hash where(path);
        where.number(i + 1);
        if (!entry) {
            Hash type;
            type.text(c.type_name());
            out.add(where.value(), type.value());
            continue;
        }
        std::vector<Fold> fold = folds(*entry, c);
        const std::vector<std::uint64_t>& names = reading.classes.field_names(*entry);
        for (std::size_t k = 0; k < entry->fields.size(); ++k) {
            const rt::FieldInfo& f = entry->fields[k];
            Fold how = fold.empty() ? Fold::none : fold[k];
            Hash field = where;
            field.hashed_text(names[k], f.name.size());
            Hash value;
            try {
                reading.naming = how != Fold::shows_wrong_entry;
                if (how == Fold::wrong_entry)
                    folded_entry(value, f, c);
                else
                    field_value(value, f, c, reading);
            } catch (const std::exception& e) {
                value.text(e.what());
            }
            reading.naming = true;
            if (label == i && f.name == "text")
                reading.captions.words(spelled, out.add_words(field.value(), value.value()));
            else
                out.add(field.value(), value.value());
        }
    }
    for (const auto& child : n.children()) {
        Hash child_path(path);
        child_path.text(child->name());
        read_node(*child, child_path.value(), spell(spelled, child->name()), reading, out);
    }
}

template <class Sink>
void read_tree(rt::World& world, Sink& out) {
    const rt::Registry* registry = world.registry();
    if (!registry) return;
    Reading reading(*registry);
    reading.save_dir = world.save_dir().string();
    for (rt::Node* root : world.roots()) {
        Hash path;
        path.text(root->name());
        read_node(*root, path.value(), spell(kSeed, root->name()), reading, out);
    }
    reading.captions.forget_words([&](std::size_t at) { out.forget(at); });
}

// The entries as they are read.
class EntryList {
public:
    explicit EntryList(WorldEntries& out) : out_(out) {}
    std::size_t add(std::uint64_t where, std::uint64_t value) {
        out_.push_back({where, value});
        return out_.size() - 1;
    }
    std::size_t add_words(std::uint64_t where, std::uint64_t value) { return add(where, value); }
    void forget(std::size_t at) { out_[at].value = 0; }

private:
    WorldEntries& out_;
};

// One entry's part of an identity: its place in the reading counts, so that two nodes of one
// name under one parent that swap what they hold are two worlds.
std::uint64_t part(std::size_t at, const WorldEntry& e) {
    Hash h;
    h.number(at);
    h.number(e.where);
    h.number(e.value);
    // The parts are added up: spread every bit of the last step over the word.
    std::uint64_t x = h.value();
    x ^= x >> 31;
    x *= 0x7fb5d329728ea185ull;
    x ^= x >> 27;
    x *= 0x81dadef4bc2dd44dull;
    x ^= x >> 33;
    return x;
}

// The identity as the entries are read, none of them kept but the labels' words, which wait for
// the end of the tree to know whether a field names them.
class IdentitySum {
public:
    explicit IdentitySum(const std::unordered_set<std::uint64_t>& volatile_places)
        : volatile_(volatile_places) {}
    std::size_t add(std::uint64_t where, std::uint64_t value) {
        if (!volatile_.contains(where)) sum_ += part(count_, {where, value});
        return count_++;
    }
    std::size_t add_words(std::uint64_t where, std::uint64_t value) {
        words_.push_back({count_, {where, value}});
        return count_++;
    }
    void forget(std::size_t at) {
        auto it = std::lower_bound(words_.begin(), words_.end(), at,
                                   [](const Words& w, std::size_t a) { return w.at < a; });
        if (it != words_.end() && it->at == at) it->entry.value = 0;
    }
    std::uint64_t value() const {
        std::uint64_t sum = sum_;
        for (const Words& w : words_)
            if (!volatile_.contains(w.entry.where)) sum += part(w.at, w.entry);
        return sum;
    }

private:
    struct Words {
        std::size_t at;
        WorldEntry entry;
    };
    const std::unordered_set<std::uint64_t>& volatile_;
    std::vector<Words> words_;
    std::uint64_t sum_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

WorldEntries read_world(rt::World& world) {
    WorldEntries out;
    EntryList list(out);
    read_tree(world, list);
    return out;
}

void WorldStates::learn(const WorldEntries& before, const WorldEntries& after) {
    auto same_places = [&] {
        if (before.size() != after.size()) return false;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].where != after[i].where) return false;
        return true;
    };
    // When the places match one by one, entries are compared by index, which stays right even
    // where siblings share a place.
    if (same_places()) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].value != after[i].value) volatile_.insert(before[i].where);
        return;
    }
    // The tree changed shape, so entries are matched by place instead. A place found in only one
    // reading is not learnt: it came or went, which is more than a changing value.
    std::unordered_map<std::uint64_t, std::uint64_t> was;
    for (const WorldEntry& e : before) was.emplace(e.where, e.value);
    for (const WorldEntry& e : after)
        if (auto it = was.find(e.where); it != was.end() && it->second != e.value)
            volatile_.insert(e.where);
}

std::uint64_t WorldStates::identity(const WorldEntries& entries) const {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!volatile_.contains(entries[i].where)) sum += part(i, entries[i]);
    return sum;
}

std::uint64_t WorldStates::identity(rt::World& world) const {
    IdentitySum sum(volatile_);
    read_tree(world, sum);
    return sum.value();
}

}  // namespace app
