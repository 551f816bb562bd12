#pragma once
// Click lists and callback lists. Entries wired in the scene run first, then entries appended by
// code in append order, then the entries appended to run last (append_last), whatever is appended
// after them. An entry appended twice runs twice (one to run last runs once); remove() drops
// every appended entry with the same target and handler. invoke() walks the list as it stood
// when it began, skips entries whose target is gone, and keeps going when one entry fails.

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/object.h"

namespace rt {

class Log;
class Node;
class World;
class WorldObservers;

// Identity of a handler, for removal: the target's class and the member (or free) function.
struct HandlerKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    friend bool operator==(const HandlerKey&, const HandlerKey&) = default;

    template <class F>
    static HandlerKey of(F function) {
        static_assert(sizeof(F) <= sizeof(bytes));
        HandlerKey key{typeid(F), {}};
        std::memcpy(key.bytes.data(), &function, sizeof(F));
        return key;
    }
};

// A bound argument; objects are held by Ref so that a destroyed node reads as null.
template <class A>
struct BoundArg {
    using Stored = std::decay_t<A>;
    static Stored store(Stored v) { return v; }
    static const Stored& load(const Stored& v) { return v; }
};
template <class T>
requires std::is_base_of_v<Object, T>
struct BoundArg<T*> {
    using Stored = Ref<T>;
    static Stored store(T* v) { return Ref<T>(v); }
    static T* load(const Stored& v) { return v.get(); }
};

class CallbackList {
public:
    struct Entry {
        std::shared_ptr<Anchor> target;  // null for free functions
        HandlerKey key;
        std::function<void()> call;
        std::string label;  // "Class.Handler", for error lines
        bool removable = true;
    };

    CallbackList() = default;
    // A copy keeps the scene-wired entries only, as a cloned node does.
    CallbackList(const CallbackList& other) : wired_(other.wired_) {}
    CallbackList& operator=(const CallbackList& other) {
        wired_ = other.wired_;
        appended_.clear();
        last_.clear();
        return *this;
    }
    CallbackList(CallbackList&&) = default;
    CallbackList& operator=(CallbackList&&) = default;

    void add_wired(Object* target, std::string label, std::function<void()> call);

    template <class T>
    void append(T* target, void (T::*method)(), std::string label = {}) {
        push(
            target, HandlerKey::of(method), [target, method] { (target->*method)(); },
            std::move(label));
    }
    template <class T, class A>
    void append(T* target, void (T::*method)(A), typename BoundArg<A>::Stored arg,
                std::string label = {}) {
        push(
            target, HandlerKey::of(method),
            [target, method, arg] { (target->*method)(BoundArg<A>::load(arg)); }, std::move(label));
    }
    void append(void (*function)(), std::string label = {}) {
        push(nullptr, HandlerKey::of(function), function, std::move(label));
    }
    // A static handler of a world's state, called with that world; it must outlive the list.
    void append(void (*function)(World&), World& world, std::string label = {}) {
        push(
            nullptr, HandlerKey::of(function), [function, &world] { function(world); },
            std::move(label));
    }
    // An entry that cannot be removed by key (a closure); skipped once `target` is gone.
    void append_call(Object* target, std::function<void()> call, std::string label = {});
    // An entry that runs after every other entry, those appended later included: a step that
    // must see the whole click, like the level's save. The same target and handler again adds
    // nothing.
    template <class T>
    void append_last(T* target, void (T::*method)(), std::string label = {}) {
        push_last(
            target, HandlerKey::of(method), [target, method] { (target->*method)(); },
            std::move(label));
    }

    template <class T>
    void remove(T* target, void (T::*method)()) {
        erase(target, HandlerKey::of(method));
    }
    template <class T, class A>
    void remove(T* target, void (T::*method)(A)) {
        erase(target, HandlerKey::of(method));
    }
    void remove(void (*function)()) { erase(nullptr, HandlerKey::of(function)); }
    void clear_appended() {
        appended_.clear();
        last_.clear();
    }

    // Runs the list; errors go to `log`, each line starting with `where`
    // ("/Root/Key: Button.onClick"); `observers`, when given, are told each entry's label first.
    void invoke(Log& log, const std::string& where, WorldObservers* observers = nullptr) const;
    // The same for a list that `source` runs: an entry that fails again with the same message
    // is counted under it, not logged, until it succeeds once or fails another way (rt::Log,
    // "Repeats"). `failing` is the source's mark that a run of it is open; while it is clear, a
    // success costs nothing more.
    void invoke_from(const Object& source, bool& failing, Log& log, const std::string& where,
                     WorldObservers* observers = nullptr) const;

    std::size_t size() const { return wired_.size() + appended_.size() + last_.size(); }
    bool empty() const { return size() == 0; }
    const std::vector<Entry>& wired() const { return wired_; }
    const std::vector<Entry>& appended() const { return appended_; }
    const std::vector<Entry>& last() const { return last_; }
    // How many appended entries (those that run last included) call this handler on this target.
    template <class T, class M>
    int count(T* target, M method) const {
        return count_key(target, HandlerKey::of(method));
    }

private:
    void run(Log& log, const std::string& where, WorldObservers* observers, const Object* source,
             bool* failing) const;
    // The name of entry i's runs in the log: this list's, apart from every other list of the
    // source (two events of one clip share their `where`).
    std::string run_name(std::size_t i) const;
    void push(Object* target, HandlerKey key, std::function<void()> call, std::string label);
    void push_last(Object* target, HandlerKey key, std::function<void()> call, std::string label);
    void erase(Object* target, const HandlerKey& key);
    int count_key(Object* target, const HandlerKey& key) const;

    std::vector<Entry> wired_;
    std::vector<Entry> appended_;
    std::vector<Entry> last_;
};

}  // namespace rt
