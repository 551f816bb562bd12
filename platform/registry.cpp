/*
 * Keeps the table of classes that scene files may name, and refuses a faulty description when it
 * is registered instead of when a scene loads. A description fills a ClassEntry, with set_range
 * checking bounds as they are stated; insert then checks the finished entry, works out its field
 * defaults and indexes it by name and by type. The constructor registers Node and the runtime's
 * components through that same path, so later classes are checked against them too.
 */
#include "platform/registry.h"

#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"
#include "platform/components/button.h"
#include "platform/components/camera.h"
#include "platform/components/canvas.h"
#include "platform/components/collider.h"
#include "platform/components/image.h"
#include "platform/components/layout_group.h"
#include "platform/components/text.h"

namespace rt {

const FieldInfo* ClassEntry::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The name and the presence of an argument pick the handler; the argument's type plays no part.
// With with_arg true, an arg of "bool" matches (false != true) and an empty one does not.
const HandlerInfo* ClassEntry::handler(std::string_view n, bool with_arg) const {
    for (auto& h : handlers)
        if (h.name == n && h.arg.empty() != with_arg) return &h;
    return nullptr;
}

// Takes a single number, so a list has to be passed element by element. Comparing as doubles lets
// whole-number bounds judge fractions: 0..9 holds 9 but not 9.5.
bool Range::contains(const Json& number) const {
    double v = number.get<double>();
    return v >= min.get<double>() && v <= max.get<double>();
}

std::string Range::text() const {
    return min.dump() + ".." + max.dump();
}

// A null field means another description call, such as a handler or order(), came after the last
// field. Equal bounds pass and allow one value: 3..3 is accepted, 4..3 is refused. The range is
// stored only after every check.
void set_range(const ClassEntry& entry, FieldInfo* field, bool rangeable, Range range) {
    if (!field) throw Error(entry.name + ": a range must follow the field it bounds");
    if (!rangeable)
        throw Error(entry.name + ": field \"" + field->name + "\" of type " + field->type +
                    " cannot take a range; numbers can");
    if (range.min.get<double>() > range.max.get<double>())
        throw Error(entry.name + ": field \"" + field->name + "\" has the empty range " +
                    range.text());
    field->range = std::move(range);
}

namespace {

// A scene file could not tell two fields, or two handlers of one arity, apart.
void check_unique_members(const ClassEntry& e) {
    for (std::size_t i = 0; i < e.fields.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (e.fields[k].name == e.fields[i].name)
                throw Error(e.name + ": field \"" + e.fields[i].name + "\" is described twice");
    // Compares each pair once. "Dim" without an argument may stand beside "Dim" with an int, but
    // an int and a string version clash, because handler() could not choose between them.
    for (std::size_t i = 0; i < e.handlers.size(); ++i)
        for (std::size_t k = 0; k < i; ++k) {
            const HandlerInfo &a = e.handlers[k], &b = e.handlers[i];
            if (a.name != b.name || a.arg.empty() != b.arg.empty()) continue;
            throw Error(e.name + ": handler \"" + b.name + "\" " +
                        (b.arg.empty() ? "without an argument is described twice"
                                       : "with an argument is described twice (" + a.arg + " and " +
                                             b.arg + ")"));
        }
}

// An entry's mark names string fields the class has: a tool trusting it would fold nothing else.
void check_entry_marks(const ClassEntry& e) {
    // Marks are checked on the finished entry, not in entry_for(), since the answer or label field
    // may be described after the entry field. The label may be of any type; the answer must be a
    // string.
    for (const FieldInfo& f : e.fields) {
        if (!f.entry) continue;
        auto refuse = [&](const std::string& why) {
            throw Error(e.name + ": entry \"" + f.name + "\" " + why);
        };
        const FieldInfo* answer = e.field(f.entry->answer);
        if (f.type != "string") refuse("is of type " + f.type + "; an entry is a string");
        if (!answer || answer->type != "string")
            refuse("is compared with \"" + f.entry->answer + "\", which is no string field");
        if (!f.entry->shown_in.empty() && !e.field(f.entry->shown_in))
            refuse("is shown in \"" + f.entry->shown_in + "\", which is no field");
    }
}

}  // namespace

Registry::Registry() {
    add_runtime_classes();
}

// Every check and the sampling of defaults come before the first store, so a description that
// throws there leaves the registry as it was.
const ClassEntry& Registry::insert(std::unique_ptr<ClassEntry> entry) {
    ClassEntry& e = *entry;
    if (const ClassEntry* other = find(e.name))
        throw Error("class \"" + e.name + "\" is registered twice (" + class_name(other->type) +
                    " and " + class_name(e.type) + ")");
    if (const ClassEntry* other = find(e.type))
        throw Error(class_name(e.type) + " is registered twice (as \"" + other->name + "\" and \"" +
                    e.name + "\")");
    check_unique_members(e);
    check_entry_marks(e);
    // Defaults are read back from a fresh instance, so registering a class with fields runs its
    // default constructor. Without a create function the defaults stay empty.
    if (e.create && !e.fields.empty()) {
        auto sample = e.create();
        for (auto& f : e.fields) f.default_value = f.write(*sample);
    }
    // Moving the pointer leaves the entry itself in place, so e, both maps and the create and copy
    // functions that captured its address stay valid as the list grows.
    entries_.push_back(std::move(entry));
    by_name_[e.name] = &e;
    by_type_[e.type] = &e;
    return e;
}

const ClassEntry* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const ClassEntry* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

// Node is filled in by hand because add<T>() makes and looks up components. It gets no create or
// copy function.
void Registry::add_runtime_classes() {
    // Node is not a component, but click lists call its handlers like any other class's.
    auto entry = std::make_unique<ClassEntry>();
    ClassEntry& node = *entry;
    node.name = "Node";
    node.type = typeid(Node);
    node.find_on = [](Node& n) -> Object* { return &n; };
    node.handlers.push_back({"SetActive", "bool", [](Object& t, const Json& arg, LoadContext& ctx) {
                                 bool v = false;
                                 Codec<bool>::read(v, arg, ctx);
                                 Node* n = static_cast<Node*>(&t);
                                 // The flag is read at load time and held by value. The target is
                                 // a plain pointer, so the call may only run while that node
                                 // lives.
                                 return std::function<void()>([n, v] { n->set_active(v); });
                             }});
    node.handlers.push_back({"SetParent", "node", [](Object& t, const Json& arg, LoadContext& ctx) {
                                 // Held as a Ref because the parent may be destroyed between
                                 // loading and the call; get() then gives null, which set_parent
                                 // refuses. The true keeps the node's world position, rotation and
                                 // scale.
                                 Ref<Node> parent = ArgCodec<Node*>::read(arg, ctx);
                                 Node* n = static_cast<Node*>(&t);
                                 return std::function<void()>(
                                     [n, parent] { n->set_parent(parent.get(), true); });
                             }});
    insert(std::move(entry));

    // The runtime's components describe themselves beside their code. The order is the one
    // escape-run --describe and the schema list them in.
    add<Image>("Image");
    add<SpriteImage>("SpriteImage");
    add<Text>("Text");
    add<Button>("Button");
    add<Canvas>("Canvas");
    add<LayoutGroup>("LayoutGroup");
    add<Camera>("Camera");
    add<Collider>("Collider");
    add<AnimationPlayer>("AnimationPlayer");
    add<AudioSource>("AudioSource");
}

}  // namespace rt
