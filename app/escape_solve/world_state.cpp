#include "app/escape_solve/world_state.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace app {

namespace {

constexpr std::uint64_t kSeed = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

class Hash {
public:
    explicit Hash(std::uint64_t h = kSeed) : h_(h) {}
    void text(std::string_view s) {
        for (unsigned char ch : s) {
            h_ ^= ch;
            h_ *= kPrime;
        }
        number(s.size());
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
    if (!std::isfinite(x)) {
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        h.number(bits);
        return;
    }
    int exponent = 0;
    double mantissa = std::frexp(static_cast<double>(x), &exponent);
    auto steps = static_cast<long long>(std::llround(std::ldexp(mantissa, 20)));
    h.number(static_cast<std::uint64_t>(steps));
    h.number(static_cast<std::uint64_t>(steps == 0 ? 0 : exponent));
}

// The labels whose words nothing in the game reads (see world_state.h), by their nodes' paths.
class Captions {
public:
    void find(const rt::Node& n, const rt::Registry& registry) {
        const auto& components = n.components();
        std::size_t text = components.size();
        bool behaviour = false;
        for (std::size_t i = 0; i < components.size(); ++i) {
            const rt::Component& component = *components[i];
            if (component.type_name() == "Text") text = i;
            const rt::ClassEntry* entry = registry.find(std::type_index(typeid(component)));
            if (entry && entry->is_behaviour) behaviour = true;
        }
        if (text < components.size() && !behaviour) {
            std::size_t at = labels_.size();
            labels_.push_back({text, kNoEntry, false});
            of_node_.emplace(&n, at);
            by_name_.emplace(n.path(), at);
        }
        for (const auto& child : n.children()) find(*child, registry);
    }
    // A label's words are about to be read into entry `at`.
    void note_words(const rt::Node& n, std::size_t component, std::size_t at) {
        auto it = of_node_.find(&n);
        if (it != of_node_.end() && labels_[it->second].component == component)
            labels_[it->second].entry = at;
    }
    // A field holds `name`: a node's path, or a component's ("/Room/Say:Text").
    void named(const std::string& name) {
        if (name.empty() || name.front() != '/') return;
        auto it = by_name_.find(name.substr(0, name.find(':')));
        if (it != by_name_.end()) labels_[it->second].named = true;
    }
    // The words of the labels no field names read the same in every world.
    void forget_words(WorldEntries& entries) const {
        for (const Label& label : labels_)
            if (!label.named && label.entry != kNoEntry) entries[label.entry].value = 0;
    }

private:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    struct Label {
        std::size_t component;
        std::size_t entry;
        bool named;
    };
    std::vector<Label> labels_;
    std::unordered_map<const rt::Node*, std::size_t> of_node_;
    std::unordered_map<std::string, std::size_t> by_name_;
};

// What a reading keeps while it walks the tree.
struct Reading {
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
            h.number(j.size());
            for (const auto& e : j) json_value(h, e, reading);
            break;
        case nlohmann::json::value_t::object:
            h.number(j.size());
            for (const auto& [key, e] : j.items()) {
                h.text(key);
                json_value(h, e, reading);
            }
            break;
        default:
            break;
    }
}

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

void read_node(const rt::Node& n, std::uint64_t path, const rt::Registry& registry,
               Reading& reading, WorldEntries& out) {
    out.push_back({Hash(path).value(), node_value(n)});
    const auto& components = n.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const rt::Component& c = *components[i];
        const rt::ClassEntry* entry = registry.find(std::type_index(typeid(c)));
        Hash where(path);
        where.number(i + 1);
        if (!entry) {
            Hash type;
            type.text(c.type_name());
            out.push_back({where.value(), type.value()});
            continue;
        }
        std::vector<Fold> fold = folds(*entry, c);
        for (std::size_t k = 0; k < entry->fields.size(); ++k) {
            const rt::FieldInfo& f = entry->fields[k];
            Fold how = fold.empty() ? Fold::none : fold[k];
            Hash field = where;
            field.text(f.name);
            if (f.name == "text") reading.captions.note_words(n, i, out.size());
            Hash value;
            try {
                reading.naming = how != Fold::shows_wrong_entry;
                if (how == Fold::wrong_entry)
                    folded_entry(value, f, c);
                else
                    json_value(value, f.write(c), reading);
            } catch (const std::exception& e) {
                value.text(e.what());
            }
            reading.naming = true;
            out.push_back({field.value(), value.value()});
        }
    }
    for (const auto& child : n.children()) {
        Hash child_path(path);
        child_path.text(child->name());
        read_node(*child, child_path.value(), registry, reading, out);
    }
}

}  // namespace

WorldEntries read_world(rt::World& world) {
    WorldEntries out;
    const rt::Registry* registry = world.registry();
    if (!registry) return out;
    Reading reading;
    reading.save_dir = world.save_dir().string();
    for (rt::Node* root : world.roots()) reading.captions.find(*root, *registry);
    for (rt::Node* root : world.roots()) {
        Hash path;
        path.text(root->name());
        read_node(*root, path.value(), *registry, reading, out);
    }
    reading.captions.forget_words(out);
    return out;
}

void WorldStates::learn(const WorldEntries& before, const WorldEntries& after) {
    auto same_places = [&] {
        if (before.size() != after.size()) return false;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].where != after[i].where) return false;
        return true;
    };
    if (same_places()) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].value != after[i].value) volatile_.insert(before[i].where);
        return;
    }
    std::unordered_map<std::uint64_t, std::uint64_t> was;
    for (const WorldEntry& e : before) was.emplace(e.where, e.value);
    for (const WorldEntry& e : after)
        if (auto it = was.find(e.where); it != was.end() && it->second != e.value)
            volatile_.insert(e.where);
}

std::uint64_t WorldStates::identity(const WorldEntries& entries) const {
    Hash h;
    for (const WorldEntry& e : entries) {
        if (volatile_.contains(e.where)) continue;
        h.number(e.where);
        h.number(e.value);
    }
    return h.value();
}

}  // namespace app
