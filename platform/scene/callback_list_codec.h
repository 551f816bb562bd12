#pragma once
// Click lists in scene files: [{"target": "#id" or "#id:Type", "method": "Class.Handler",
// "arg": ...}]. Each entry is bound to a registered handler once every node of the file exists.

#include <optional>

#include "platform/callback_list.h"
#include "platform/values/codec.h"

namespace rt {

// An entry as it was bound, for tools that check what a scene's lists call.
struct BoundCall {
    LoadPlace from;
    Object* target = nullptr;
    std::string cls;      // "Arrow_password"
    std::string handler;  // "On_Num"
    std::optional<Json> arg;
};

// Binds one {target, method, arg} entry into `out`. An animation event's entry carries its
// "time" too (`with_time`).
void read_callback(CallbackList& out, const Json& entry, LoadContext& ctx, bool with_time = false);
void read_callback_list(CallbackList& out, const Json& j, LoadContext& ctx);
Json write_callback_list(const CallbackList& list);
// One entry's schema; an animation event's carries its "time".
Json callback_schema(bool with_time);

template <>
struct Codec<CallbackList> {
    static std::string type() { return "callbacks"; }
    static void read(CallbackList& out, const Json& j, LoadContext& ctx) {
        read_callback_list(out, j, ctx);
    }
    static Json write(const CallbackList& v) { return write_callback_list(v); }
    static void put(const CallbackList& v, ValueSink& out) {
        out.list(v.wired().size() + v.appended().size() + v.last().size());
        for (auto* part : {&v.wired(), &v.appended(), &v.last()})
            for (auto& e : *part) out.text(e.label);
    }
    static Json schema();
};

}  // namespace rt
