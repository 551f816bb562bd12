#pragma once
// Click lists in scene files: [{"target": "#id" or "#id:Type", "method": "Class.Handler",
// "arg": ...}]. Each entry is bound to a registered handler once every node of the file exists.

#include "platform/callback_list.h"
#include "platform/values/codec.h"

namespace rt {

// Binds one {target, method, arg} entry into `out`. An animation event's entry carries its
// "time" too (`with_time`).
void read_callback(CallbackList& out, const Json& entry, LoadContext& ctx, bool with_time = false);
void read_callback_list(CallbackList& out, const Json& j, LoadContext& ctx);
Json write_callback_list(const CallbackList& list);

template <>
struct Codec<CallbackList> {
    static std::string type() { return "callbacks"; }
    static void read(CallbackList& out, const Json& j, LoadContext& ctx) {
        read_callback_list(out, j, ctx);
    }
    static Json write(const CallbackList& v) { return write_callback_list(v); }
};

}  // namespace rt
