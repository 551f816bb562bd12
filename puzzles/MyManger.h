#pragma once
// The lazily made singleton behaviours: one live instance of T at a time, made on first use on
// a root node of its own, named after T's registry name and kept across scene loads.
//
//   class MyPassWordTool : public MyManger<MyPassWordTool> { ... };
//   MyPassWordTool& tool = MyPassWordTool::Instance(world_ref());
//
// T must be registered. The node is never deactivated by the game, so a sequence started on it
// outlives whatever asked for it, the asker's scene included. Callers ask again each time
// rather than keep the instance. Each world has its own.

#include <memory>
#include <mutex>
#include <typeindex>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/world.h"

namespace game {

namespace singleton {

// True when made and not gone: neither the behaviour nor its node is waiting to be destroyed.
bool is_live(const rt::Behaviour* instance);
// Puts `instance` on a new root node of `world`, named after the class's registry name and kept
// across scene loads. Throws the runtime's error, before it makes anything, when the world's
// registry does not know the class.
void install(rt::World& world, std::type_index type, std::unique_ptr<rt::Behaviour> instance);
void destroy(rt::Behaviour& instance);

}  // namespace singleton

template <class T>
class MyManger : public rt::Behaviour {
public:
    // Returns the live instance of `world`, and makes one there when there is none. Throws the
    // runtime's error when T is not registered there.
    static T& Instance(rt::World& world) {
        Statics& s = statics(world);
        if (!singleton::is_live(s.m_Singleton.get())) {
            // Released on every path, an error included.
            std::lock_guard<std::mutex> hold(s.m_Lock);
            if (!singleton::is_live(s.m_Singleton.get())) {
                auto made = std::make_unique<T>();
                // Known before its creation call runs, so that one asking again finds it.
                s.m_Singleton = made.get();
                singleton::install(world, typeid(T), std::move(made));
            }
        }
        return *s.m_Singleton;
    }

    // Destroys the instance's node at the end of the frame and forgets it: the next Instance
    // makes a new one. The game never calls it.
    static void Destroy(rt::World& world) {
        Statics& s = statics(world);
        if (singleton::is_live(s.m_Singleton.get())) {
            std::lock_guard<std::mutex> hold(s.m_Lock);
            if (T* t = s.m_Singleton.get(); singleton::is_live(t)) singleton::destroy(*t);
        }
        s.m_Singleton.reset();
    }

    // What MyManger keeps for T in one world.
    struct Statics {
        rt::Ref<T> m_Singleton;
        // Guards making and destroying the instance. Kept per world: a world runs on one
        // thread, so it never waits, but no world can hold another's lock.
        std::mutex m_Lock;
    };
    static Statics& statics(rt::World& world) { return world.slot<Statics>(); }
};

}  // namespace game
