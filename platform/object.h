#pragma once
// Every node and component is an Object. A Ref<T> points at one and reads empty once the object
// has been destroyed, so statics, click-list entries and cross-scene fields never dangle.

#include <memory>
#include <type_traits>

#include "platform/error.h"

namespace rt {

class Object;

// Shared by an object and every Ref to it; cleared when the object dies.
struct Anchor {
    Object* object = nullptr;
};

class Object {
public:
    Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    // A copy is a new object with an identity of its own.
    Object(const Object&) : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { anchor_->object = nullptr; }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    // Destroy was asked for; the object goes at the end of the frame and gets no more calls.
    bool is_destroy_pending() const { return destroy_pending_; }

protected:
    friend class World;
    bool destroy_pending_ = false;

private:
    std::shared_ptr<Anchor> anchor_;
};

// Throws the runtime's error for a Ref read while empty.
[[noreturn]] void throw_empty_ref();

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? object->anchor() : nullptr), ptr_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // The object, never null: reading an empty Ref is the runtime's error, caught at the
    // handler boundary.
    T* checked() const {
        T* object = get();
        if (!object) throw_empty_ref();
        return object;
    }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace rt
