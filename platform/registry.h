#pragma once
// Every class a scene file names is described here once: its fields, its handlers and its
// execution order. A behaviour describes itself in its source file:
//
//   void Lamp::describe(rt::ClassInfo<Lamp>& c) {
//       c.order(-10)
//           .field("bulb", &Lamp::bulb)
//           .field("level", &Lamp::level).range(0, 9)
//           .field("open", &LockBase::open)          // a base class's member
//           .handler("Switch", &Lamp::Switch)
//           .handler<>("Dim", &Lamp::Dim)            // overloads: the arguments in brackets
//           .handler<int>("Dim", &Lamp::Dim)
//           .validate([](const Lamp& l) -> std::optional<rt::FieldFault> {
//               if (l.level > 0 || !l.bulb) return std::nullopt;  // the whole component
//               return rt::FieldFault{"level", "a lamp with a bulb needs a level above 0"};
//           })
//           .lint([](const Lamp& l, rt::LintContext& ctx) {   // escape-lint's rules
//               if (!l.bulb) ctx.warning("bulb", "a lamp without a bulb stays dark");
//           });
//   }
//
// Its header needs only platform/class_info.h. One line registers it:
// registry.add<Lamp>("Lamp"). Scene loading, escape-run --describe, `expect field`, escape-lint
// and its schema all read these entries.
//
// Threads: fill a registry before its first scene loads. From then on it is only read, by the
// world's thread and the threads of scene loads side by side.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "platform/node.h"
#include "platform/scene/callback_list_codec.h"
#include "platform/values/codec.h"
#include "platform/values/record.h"

namespace rt {

class LintContext;

// The bounds a class states for a number field, both ends included.
struct Range {
    Json min;
    Json max;

    bool contains(const Json& number) const;
    // "0..9"
    std::string text() const;
};

// An entry the player makes towards an answer: the class only appends to it, clears it, shows it
// and compares it whole (with the answer, or with nothing). Once it is not the start of the
// answer it never opens the lock again before a clear, and plays as any other such entry.
struct EntryMark {
    // The field holding the answer it is compared with.
    std::string answer{};
    // The class counts the presses as well: such entries of other lengths play differently.
    bool counts_presses = false;
    // A field naming the label that shows the entry, written by the class and read by nothing.
    std::string shown_in{};
};

// A condition a class waits for before it shows the nodes of its `shows()` fields (a lock's
// opening), for the tools' goal graph: met once some list calls `handler` (with `arg`, when
// set), unless `never` says why it cannot be ("which it never shows").
struct OpenNeed {
    std::string what{};  // "Disk[1] at 3"
    std::string handler{};
    std::optional<Json> arg{};
    std::string never{};
};

struct FieldInfo {
    std::string name;
    std::string type;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
    // As a default-constructed instance writes it; none when the class cannot be made so.
    std::optional<Json> default_value;
    // For numbers, and lists of numbers (each element).
    std::optional<Range> range;
    // The JSON Schema of the values it reads, before range and default.
    Json (*schema)() = nullptr;
    // The code a player must enter (a lock's answer), for the tools.
    bool answer = false;
    // Set when the field is such an entry; tools fold the wrong ones into one.
    std::optional<EntryMark> entry{};
    // The nodes it names are ones the class shows (sets active): see ClassEntry::shows_known.
    bool shows = false;
    // Tells a sink what write() would give, without the JSON (values/value_sink.h).
    std::function<void(const Component&, ValueSink&)> put{};
};

struct HandlerInfo {
    std::string name;
    std::string arg;  // "" for none, else the argument's type name
    // Makes the call for a target; the argument is read (and checked) at load time.
    std::function<std::function<void()>(Object& target, const Json& arg, LoadContext& ctx)> bind;
    // The level is finished once it runs (its celebration): tools take it as the goal.
    bool ends_level = false;
    // It leaves the scene for another: the goal of a level that ends when it is left.
    bool leaves_scene = false;
};

// A component that its fields alone cannot refuse: the field at fault and why.
struct FieldFault {
    std::string field;
    std::string what;
};

struct ClassEntry {
    std::string name;
    std::type_index type = typeid(void);
    int order = 0;
    bool is_behaviour = false;
    // A scene that holds one is a level, whose state is saved; tools tell levels from the other
    // scenes (the title, the level select) by it.
    bool marks_level = false;
    // The class shows no node but those of its fields marked `shows`: the tools' goal graph
    // takes a class without the mark as one that may show every node it names.
    bool shows_known = false;
    // What it waits for before it shows them; null when it shows them whenever it is called.
    std::function<std::vector<OpenNeed>(const Component&)> opens_when;
    // Its buttons help the player and change nothing of the level (the hints): the search of a
    // level's states taps none on its node or below.
    bool player_aid = false;
    std::function<std::unique_ptr<Component>()> create;  // null for Node
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    // The object of this class on a node: the node itself for "Node", else the first such
    // component; nullptr when there is none.
    std::function<Object*(Node&)> find_on;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    // The scene loader runs these once a component's fields are read (references are fixed up
    // later); a fault refuses the file with its location.
    std::vector<std::function<std::optional<FieldFault>(const Component&)>> checks;
    // escape-lint runs these on a scene that loads: they check the data limits the class's
    // behaviour depends on and report errors and warnings through the context.
    std::vector<std::function<void(const Component&, LintContext&)>> lints;

    const FieldInfo* field(std::string_view n) const;
    // A handler by name and argument: `with_arg` false asks for the one without an argument.
    const HandlerInfo* handler(std::string_view n, bool with_arg) const;
};

// Handler arguments: how one is read from a scene file and held until the call.
template <class A>
struct ArgCodec {
    using Value = std::decay_t<A>;
    using Stored = typename BoundArg<Value>::Stored;
    static std::string type() { return Codec<Value>::type(); }
    static Stored read(const Json& j, LoadContext& ctx) {
        if constexpr (std::is_pointer_v<Value> &&
                      std::is_base_of_v<Object, std::remove_pointer_t<Value>>) {
            if (j.is_null()) return Stored{};
            if (!j.is_string())
                ctx.fail("expected a node reference \"#id\", found " + short_json(j));
            return Stored(ctx.resolve_node(j.get<std::string>()));
        } else {
            Value v{};
            Codec<Value>::read(v, j, ctx);
            return BoundArg<Value>::store(v);
        }
    }
};
template <>
struct ArgCodec<Node*> {
    static std::string type() { return "node"; }
    static Ref<Node> read(const Json& j, LoadContext& ctx) {
        if (j.is_null()) return {};
        if (!j.is_string()) ctx.fail("expected a node reference \"#id\", found " + short_json(j));
        return Ref<Node>(ctx.resolve_node(j.get<std::string>()));
    }
};

// B is T or a base class of T: its members can be described for T.
template <class B, class T>
concept BaseOf = std::is_base_of_v<B, T>;
template <class N>
concept Number = std::is_arithmetic_v<N> && !std::is_same_v<N, bool>;

// Values a range may bound: ints and floats, alone, in lists or optional.
template <class V>
inline constexpr bool kRangeable = std::is_same_v<V, int> || std::is_same_v<V, float>;
template <class V>
inline constexpr bool kRangeable<std::vector<V>> = kRangeable<V>;
template <class V>
inline constexpr bool kRangeable<std::optional<V>> = kRangeable<V>;

// Bounds the field just described (null: something else came between); fails unless the field
// holds numbers and min <= max.
void set_range(const ClassEntry& entry, FieldInfo* field, bool rangeable, Range range);

template <class T>
class ClassInfo {
public:
    explicit ClassInfo(ClassEntry& entry) : entry_(entry) {}

    // A member of T or of a base class of T.
    template <class V, BaseOf<T> B>
    ClassInfo& field(std::string name, V B::*member) {
        V T::*own = member;
        return add_field<V>(
            std::move(name),
            [own](Component& c, const Json& j, LoadContext& ctx) {
                Codec<V>::read(static_cast<T&>(c).*own, j, ctx);
            },
            [own](const Component& c) { return Codec<V>::write(static_cast<const T&>(c).*own); },
            [own](const Component& c, ValueSink& out) {
                put_value<V>(static_cast<const T&>(c).*own, out);
            });
    }
    // A value behind accessors (lambdas or member functions, T's or a base's); for values read
    // at once (never references fixed up later).
    template <class Get, class Set>
    ClassInfo& property(std::string name, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        return add_field<V>(
            std::move(name),
            [set](Component& c, const Json& j, LoadContext& ctx) {
                V v{};
                Codec<V>::read(v, j, ctx);
                std::invoke(set, static_cast<T&>(c), v);
            },
            [get](const Component& c) {
                return Codec<V>::write(std::invoke(get, static_cast<const T&>(c)));
            },
            [get](const Component& c, ValueSink& out) {
                put_value<V>(std::invoke(get, static_cast<const T&>(c)), out);
            });
    }
    // A value reached by reference, e.g. a click list behind an accessor.
    template <class Access>
    ClassInfo& member(std::string name, Access access) {
        using V = std::remove_reference_t<std::invoke_result_t<Access, T&>>;
        return add_field<V>(
            std::move(name),
            [access](Component& c, const Json& j, LoadContext& ctx) {
                Codec<V>::read(std::invoke(access, static_cast<T&>(c)), j, ctx);
            },
            [access](const Component& c) {
                return Codec<V>::write(
                    std::invoke(access, const_cast<T&>(static_cast<const T&>(c))));
            },
            [access](const Component& c, ValueSink& out) {
                put_value<V>(std::invoke(access, const_cast<T&>(static_cast<const T&>(c))), out);
            });
    }
    // Bounds for the field described just before; a scene file value outside them is refused.
    template <Number N>
    ClassInfo& range(N min, N max) {
        set_range(entry_, last_field_, last_rangeable_, Range{min, max});
        return *this;
    }
    // The field described just before holds the code the player must enter.
    ClassInfo& answer() {
        if (!last_field_) throw Error(entry_.name + ": answer() must follow the field it marks");
        last_field_->answer = true;
        return *this;
    }
    // The string field described just before is an entry towards another string field's answer
    // (see EntryMark): .entry_for({.answer = "code", .shown_in = "display"}).
    ClassInfo& entry_for(EntryMark mark) {
        if (!last_field_) throw Error(entry_.name + ": entry_for() must follow the field it marks");
        last_field_->entry = std::move(mark);
        return *this;
    }
    // The handler described just before finishes the level.
    ClassInfo& ends_level() {
        if (!last_handler_)
            throw Error(entry_.name + ": ends_level() must follow the handler it marks");
        last_handler_->ends_level = true;
        return *this;
    }
    // The field described just before names nodes the class shows; it shows no others.
    ClassInfo& shows() {
        if (!last_field_) throw Error(entry_.name + ": shows() must follow the field it marks");
        last_field_->shows = true;
        entry_.shows_known = true;
        return *this;
    }
    // Before it shows the nodes of its `shows` fields it waits for `needs(component)`.
    template <class F>
    ClassInfo& opens_when(F needs) {
        entry_.opens_when = [needs](const Component& c) -> std::vector<OpenNeed> {
            return needs(static_cast<const T&>(c));
        };
        return *this;
    }
    // The handler described just before leaves the scene for another.
    ClassInfo& leaves_scene() {
        if (!last_handler_)
            throw Error(entry_.name + ": leaves_scene() must follow the handler it marks");
        last_handler_->leaves_scene = true;
        return *this;
    }
    // A scene holding this class is a level.
    ClassInfo& marks_level() {
        entry_.marks_level = true;
        return *this;
    }
    // Its node's buttons, and those below it, are the player's aid, not part of the level.
    ClassInfo& player_aid() {
        entry_.player_aid = true;
        return *this;
    }

    // A handler without an argument, T's or a base's. handler<>(...) picks that overload of an
    // overloaded name.
    template <BaseOf<T> B>
    ClassInfo& handler(std::string name, void (B::*method)()) {
        void (T::*own)() = method;
        return add_handler(std::move(name), "", [own](Object& target, const Json&, LoadContext&) {
            T* t = static_cast<T*>(&target);
            return std::function<void()>([t, own] { (t->*own)(); });
        });
    }
    // A handler with one argument; handler<int>(...) picks that overload of an overloaded name.
    template <class... A, BaseOf<T> B>
    ClassInfo& handler(std::string name, void (B::*method)(A...)) requires(sizeof...(A) == 1) {
        return add_handler_with<A...>(std::move(name), method);
    }
    // A static handler of the class: no target object is needed.
    ClassInfo& handler(std::string name, void (*function)()) {
        return add_handler(std::move(name), "", [function](Object&, const Json&, LoadContext&) {
            return std::function<void()>(function);
        });
    }
    // A static handler that works on the world of the entry's target, read at each call: what
    // the class keeps for a world lives in that world's slots.
    ClassInfo& handler(std::string name, void (*function)(World&)) {
        return add_handler(std::move(name), "",
                           [function](Object& target, const Json&, LoadContext&) {
                               T* t = static_cast<T*>(&target);
                               return std::function<void()>([t, function] {
                                   World* world = t->world();
                                   if (!world) throw Error("the target is in no world");
                                   function(*world);
                               });
                           });
    }
    // Any other call shape: `make(target, arg, ctx)` returns the call.
    ClassInfo& custom_handler(
        std::string name, std::string arg_type,
        std::function<std::function<void()>(Object&, const Json&, LoadContext&)> make) {
        return add_handler(std::move(name), std::move(arg_type), std::move(make));
    }
    // A check of the whole component once a scene file's fields are read: `check(const T&)`
    // returns the FieldFault that refuses the file, or std::nullopt.
    template <class Check>
    ClassInfo& validate(Check check) {
        entry_.checks.push_back([check](const Component& c) -> std::optional<FieldFault> {
            return check(static_cast<const T&>(c));
        });
        last_field_ = nullptr;
        return *this;
    }
    // A rule of escape-lint for the loaded component: `rule(const T&, rt::LintContext&)`
    // (platform/lint/lint_context.h) reports what would keep the level from working.
    template <class Rule>
    ClassInfo& lint(Rule rule) {
        entry_.lints.push_back(
            [rule](const Component& c, LintContext& ctx) { rule(static_cast<const T&>(c), ctx); });
        last_field_ = nullptr;
        return *this;
    }
    // Lower numbers are created, activated and called first in every stage; 0 by default.
    ClassInfo& order(int n) {
        entry_.order = n;
        last_field_ = nullptr;
        return *this;
    }

private:
    template <class V, class Read, class Write, class Put>
    ClassInfo& add_field(std::string name, Read read, Write write, Put put) {
        entry_.fields.push_back({std::move(name), Codec<V>::type(), std::move(read),
                                 std::move(write), std::nullopt, std::nullopt, &schema_of<V>});
        entry_.fields.back().put = std::move(put);
        last_field_ = &entry_.fields.back();
        last_rangeable_ = kRangeable<V>;
        last_handler_ = nullptr;
        return *this;
    }
    template <class A>
    ClassInfo& add_handler_with(std::string name, void (T::*own)(A)) {
        using Arg = std::decay_t<A>;
        return add_handler(std::move(name), ArgCodec<Arg>::type(),
                           [own](Object& target, const Json& arg, LoadContext& ctx) {
                               T* t = static_cast<T*>(&target);
                               auto stored = ArgCodec<Arg>::read(arg, ctx);
                               return std::function<void()>(
                                   [t, own, stored] { (t->*own)(BoundArg<Arg>::load(stored)); });
                           });
    }
    ClassInfo& add_handler(std::string name, std::string arg, decltype(HandlerInfo::bind) bind) {
        entry_.handlers.push_back({std::move(name), std::move(arg), std::move(bind)});
        last_field_ = nullptr;
        last_handler_ = &entry_.handlers.back();
        return *this;
    }

    ClassEntry& entry_;
    FieldInfo* last_field_ = nullptr;
    HandlerInfo* last_handler_ = nullptr;
    bool last_rangeable_ = false;
};

class Registry {
public:
    Registry();

    // A behaviour or component class with a static describe(ClassInfo<T>&). Throws rt::Error
    // when the name is taken or the description names a field or handler twice.
    template <class T>
    const ClassEntry& add(std::string name) {
        return add<T>(std::move(name), [](ClassInfo<T>& info) { T::describe(info); });
    }
    // The same with the description given here, for classes that carry none themselves.
    template <class T, class Describe>
    const ClassEntry& add(std::string name, Describe describe) {
        auto entry = std::make_unique<ClassEntry>();
        ClassEntry& e = *entry;
        e.name = std::move(name);
        e.type = typeid(T);
        constexpr bool behaviour = std::is_base_of_v<Behaviour, T>;
        e.is_behaviour = behaviour;
        // What the registry makes knows its entry: no lookup by type on each later question.
        // (Not a behaviour, the entry goes unused: clang would warn of the capture.)
        if constexpr (std::is_default_constructible_v<T>)
            e.create = [entry = &e] {
                auto t = std::make_unique<T>();
                if constexpr (behaviour) t->set_entry(entry);
                (void)entry;
                return std::unique_ptr<Component>(std::move(t));
            };
        if constexpr (std::is_copy_constructible_v<T>)
            e.copy = [entry = &e](const Component& c) {
                auto t = std::make_unique<T>(static_cast<const T&>(c));
                if constexpr (behaviour) t->set_entry(entry);
                (void)entry;
                return std::unique_ptr<Component>(std::move(t));
            };
        e.find_on = [](Node& n) -> Object* { return n.get_component<T>(); };
        ClassInfo<T> info(e);
        describe(info);
        return insert(std::move(entry));
    }

    const ClassEntry* find(std::string_view name) const;
    const ClassEntry* find(std::type_index type) const;
    // Every entry, in registration order.
    const std::vector<std::unique_ptr<ClassEntry>>& entries() const { return entries_; }

private:
    // Checks the entry against itself and the others, fills in its defaults and keeps it.
    const ClassEntry& insert(std::unique_ptr<ClassEntry> entry);
    void add_runtime_classes();

    std::vector<std::unique_ptr<ClassEntry>> entries_;
    std::map<std::string, ClassEntry*, std::less<>> by_name_;
    std::map<std::type_index, ClassEntry*> by_type_;
};

}  // namespace rt
