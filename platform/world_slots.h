#pragma once
// What the game would keep in statics, kept by the world instead: one value per type, made
// (value-initialised) on first use and destroyed with the world. Two worlds in one process
// share none of it. The main thread only, like the world itself.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace rt {

// The one live instance of T in a world: the slot behind a class's static `instance`.
template <class T>
struct Live {
    Ref<T> ref;
};

class WorldSlots {
public:
    WorldSlots() = default;
    WorldSlots(const WorldSlots&) = delete;
    WorldSlots& operator=(const WorldSlots&) = delete;

    template <class T>
    T& get() {
        if (const T* found = find<T>()) return const_cast<T&>(*found);
        auto made = std::make_unique<Holder<T>>();
        T& value = made->value;
        slots_.emplace_back(typeid(T), std::move(made));
        return value;
    }
    // Null until get<T>() first ran.
    template <class T>
    const T* find() const {
        for (const auto& [type, slot] : slots_)
            if (type == typeid(T)) return &static_cast<const Holder<T>*>(slot.get())->value;
        return nullptr;
    }
    std::size_t size() const { return slots_.size(); }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder : Slot {
        T value{};
    };

    // A handful per world: a walk beats a hash.
    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> slots_;
};

}  // namespace rt
