#pragma once
// What the runtime knows of each class that scene files name: its fields, its handlers and its
// execution order. A behaviour describes itself once, beside the class:
//
//   static void describe(ClassInfo<Lamp>& c) {
//       c.field("bulb", &Lamp::bulb).field("on", &Lamp::on).handler("Switch", &Lamp::Switch);
//   }
//
// and one line registers it: registry.add<Lamp>("Lamp"). Scene loading, escape-run --describe,
// `expect field` and the validator all read these entries.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/node.h"
#include "platform/scene/codec.h"

namespace rt {

struct FieldInfo {
    std::string name;
    std::string type;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
};

struct HandlerInfo {
    std::string name;
    std::string arg;  // "" for none, else the argument's type name
    // Makes the call for a target; the argument is read (and checked) at load time.
    std::function<std::function<void()>(Object& target, const Json& arg, LoadContext& ctx)> bind;
};

struct ClassEntry {
    std::string name;
    std::type_index type = typeid(void);
    int order = 0;
    bool is_behaviour = false;
    std::function<std::unique_ptr<Component>()> create;  // null for Node
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    // The object of this class on a node: the node itself for "Node", else the first such
    // component; nullptr when there is none.
    std::function<Object*(Node&)> find_on;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* field(std::string_view n) const;
    // A handler by name and argument: `arg_kind` "" asks for the one without an argument.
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

template <class T>
class ClassInfo {
public:
    explicit ClassInfo(ClassEntry& entry) : entry_(entry) {}

    template <class V>
    ClassInfo& field(std::string name, V T::*member) {
        entry_.fields.push_back({std::move(name), Codec<V>::type(),
                                 [member](Component& c, const Json& j, LoadContext& ctx) {
                                     Codec<V>::read(static_cast<T&>(c).*member, j, ctx);
                                 },
                                 [member](const Component& c) {
                                     return Codec<V>::write(static_cast<const T&>(c).*member);
                                 }});
        return *this;
    }
    // A value behind accessors; for values read at once (never references fixed up later).
    template <class Get, class Set>
    ClassInfo& property(std::string name, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        entry_.fields.push_back(
            {std::move(name), Codec<V>::type(),
             [set](Component& c, const Json& j, LoadContext& ctx) {
                 V v{};
                 Codec<V>::read(v, j, ctx);
                 set(static_cast<T&>(c), v);
             },
             [get](const Component& c) { return Codec<V>::write(get(static_cast<const T&>(c))); }});
        return *this;
    }
    // A value reached by reference, e.g. a click list behind an accessor.
    template <class Access>
    ClassInfo& member(std::string name, Access access) {
        using V = std::remove_reference_t<std::invoke_result_t<Access, T&>>;
        entry_.fields.push_back({std::move(name), Codec<V>::type(),
                                 [access](Component& c, const Json& j, LoadContext& ctx) {
                                     Codec<V>::read(access(static_cast<T&>(c)), j, ctx);
                                 },
                                 [access](const Component& c) {
                                     return Codec<V>::write(
                                         access(const_cast<T&>(static_cast<const T&>(c))));
                                 }});
        return *this;
    }

    ClassInfo& handler(std::string name, void (T::*method)()) {
        entry_.handlers.push_back(
            {std::move(name), "", [method](Object& target, const Json&, LoadContext&) {
                 T* t = static_cast<T*>(&target);
                 return std::function<void()>([t, method] { (t->*method)(); });
             }});
        return *this;
    }
    template <class A>
    ClassInfo& handler(std::string name, void (T::*method)(A)) {
        entry_.handlers.push_back({std::move(name), ArgCodec<std::decay_t<A>>::type(),
                                   [method](Object& target, const Json& arg, LoadContext& ctx) {
                                       T* t = static_cast<T*>(&target);
                                       auto stored = ArgCodec<std::decay_t<A>>::read(arg, ctx);
                                       return std::function<void()>([t, method, stored] {
                                           (t->*method)(BoundArg<std::decay_t<A>>::load(stored));
                                       });
                                   }});
        return *this;
    }
    // A static handler of the class: no target object is needed.
    ClassInfo& handler(std::string name, void (*function)()) {
        entry_.handlers.push_back(
            {std::move(name), "", [function](Object&, const Json&, LoadContext&) {
                 return std::function<void()>(function);
             }});
        return *this;
    }
    // Any other call shape: `make(target, arg, ctx)` returns the call.
    ClassInfo& custom_handler(
        std::string name, std::string arg_type,
        std::function<std::function<void()>(Object&, const Json&, LoadContext&)> make) {
        entry_.handlers.push_back({std::move(name), std::move(arg_type), std::move(make)});
        return *this;
    }
    ClassInfo& order(int n) {
        entry_.order = n;
        return *this;
    }

private:
    ClassEntry& entry_;
};

class Registry {
public:
    Registry();

    // A behaviour or component class with a static describe(ClassInfo<T>&).
    template <class T>
    ClassEntry& add(std::string name) {
        return add<T>(std::move(name), [](ClassInfo<T>& info) { T::describe(info); });
    }
    // The same with the description given here, for classes that carry none themselves.
    template <class T, class Describe>
    ClassEntry& add(std::string name, Describe describe) {
        ClassEntry& e = make_entry(std::move(name), typeid(T));
        if constexpr (std::is_base_of_v<Behaviour, T>) e.is_behaviour = true;
        if constexpr (std::is_default_constructible_v<T>)
            e.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T>)
            e.copy = [](const Component& c) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            };
        e.find_on = [](Node& n) -> Object* { return n.get_component<T>(); };
        ClassInfo<T> info(e);
        describe(info);
        if (auto it = orders_.find(typeid(T)); it != orders_.end()) e.order = it->second;
        return e;
    }

    const ClassEntry* find(std::string_view name) const;
    const ClassEntry* find(std::type_index type) const;
    // Every entry, in registration order.
    const std::vector<std::unique_ptr<ClassEntry>>& entries() const { return entries_; }

    void set_order(std::type_index type, int order);
    template <class T>
    void set_order(int order) {
        set_order(typeid(T), order);
    }
    int order_of(std::type_index type) const;

private:
    ClassEntry& make_entry(std::string name, std::type_index type);
    void add_runtime_classes();

    std::vector<std::unique_ptr<ClassEntry>> entries_;
    std::map<std::string, ClassEntry*, std::less<>> by_name_;
    std::map<std::type_index, ClassEntry*> by_type_;
    std::map<std::type_index, int> orders_;
};

}  // namespace rt
