/*
 * Reads and writes the callback lists of scene files and gives their schema. read_callback works
 * in two stages: it checks the keys and finds the handler at once, then defers resolving the
 * target, binding the argument and adding the call to the list. read_callback_list runs it for
 * each element.
 */
#include "platform/scene/callback_list_codec.h"

#include "platform/registry.h"

namespace rt {

void read_callback(CallbackList& out, const Json& e, LoadContext& ctx, bool with_time) {
    if (!e.is_object())
        ctx.fail("expected {\"target\", \"method\", \"arg\"}, found " + short_json(e));
    // Refusing unknown keys catches a misspelled "arg", which would otherwise select the handler
    // without an argument. A "time" is let through when with_time is set, but its value is not
    // read here.
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg" &&
            (it.key() != "time" || !with_time))
            ctx.fail("unknown key \"" + it.key() + "\" in a callback");
    if (!e.contains("method") || !e["method"].is_string())
        ctx.fail("a callback needs \"method\": \"Class.Handler\"");
    std::string method = e["method"].get<std::string>();
    auto dot = method.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size())
        ctx.fail("method \"" + method + "\" is not of the form Class.Handler");
    std::string cls = method.substr(0, dot), name = method.substr(dot + 1);
    const ClassEntry* entry = ctx.registry.find(cls);
    if (!entry) ctx.fail("unknown type \"" + cls + "\" in method \"" + method + "\"");
    // The key's presence counts, not its value: "arg": null still asks for the handler with an
    // argument, and Node.SetParent accepts such a null.
    bool with_arg = e.contains("arg");
    const HandlerInfo* h = entry->handler(name, with_arg);
    if (!h) {
        bool other = entry->handler(name, !with_arg) != nullptr;
        ctx.fail(other ? std::string("handler ") + method +
                             (with_arg ? " takes no argument" : " needs an argument")
                       : "unknown handler " + method);
    }
    Json arg = with_arg ? e["arg"] : Json();
    std::string target =
        e.contains("target") && e["target"].is_string() ? e["target"].get<std::string>() : "";
    // out and ctx are captured by reference and have to live until the deferred work runs; target
    // and arg are copies, so e need not.
    ctx.defer([&out, &ctx, entry, h, target, arg, method, with_arg] {
        Object* obj = nullptr;
        if (!target.empty()) {
            Node* node = ctx.resolve_node(target);
            auto colon = target.find(':');
            // "#door:Image" with "Button.SetEnabled" is refused here, while "#door:Button" or
            // plain "#door" goes on to find_on.
            if (colon != std::string::npos && target.substr(colon + 1) != entry->name)
                ctx.fail("target \"" + target + "\" does not match method " + method);
            obj = entry->find_on(*node);
            if (!obj)
                ctx.fail("node " + node->path() + " has no " + entry->name + " for " + method);
        } else {
            ctx.fail("a callback needs \"target\": \"#id\" for " + method);
        }
        out.add_wired(obj, method, h->bind(*obj, arg, ctx));
        if (ctx.observer && ctx.observer->call)
            ctx.observer->call({ctx.place(), obj, entry->name, h->name,
                                with_arg ? std::optional<Json>(arg) : std::nullopt});
    });
}

void read_callback_list(CallbackList& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of callbacks, found " + short_json(j));
    std::string base = ctx.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The index makes an error point at one element, as in "onClick[2]"; base is put back
        // afterwards for the caller.
        ctx.field = base + "[" + std::to_string(i) + "]";
        read_callback(out, j[i], ctx);
    }
    ctx.field = base;
}

Json write_callback_list(const CallbackList& list) {
    Json a = Json::array();
    // Just labels are written, so the result is not in the form read_callback takes, which is an
    // object with a method.
    for (auto* part : {&list.wired(), &list.appended(), &list.last()})
        for (auto& e : *part) a.push_back(e.label);
    return a;
}

Json callback_schema(bool with_time) {
    Json properties = {{"target",
                        {{"type", "string"},
                         {"pattern", "^#[^:/]+(:[^:/]+)?$"},
                         {"description", "the object called, \"#id\" or \"#id:Type\""}}},
                       {"method",
                        {{"type", "string"},
                         {"pattern", "^[^.]+[.][^.]+$"},
                         {"description", "Class.Handler, a handler the registry knows"}}},
                       {"arg", {{"description", "the handler's argument, when it takes one"}}}};
    Json required = {"target", "method"};
    if (with_time) {
        properties["time"] = Codec<float>::schema();
        required.push_back("time");
    }
    // Closed to other keys, as read_callback is, so a new key has to be added in both places.
    return {{"type", "object"},
            {"properties", properties},
            {"required", required},
            {"additionalProperties", false}};
}

Json Codec<CallbackList>::schema() {
    return {{"type", "array"}, {"items", callback_schema(false)}};
}

}  // namespace rt
