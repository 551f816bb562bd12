/*
 * Builds a table of a record's members from its describe() and uses it to read, write and give the
 * schema of the record. Each entry hides its member's type behind functions, so the codec can walk
 * members of different types in one loop. The table is made once per record type, on first use,
 * and is shared by all later reads and writes.
 */
#pragma once
// Plain records in scene files and archives. A record names its members once, in a static
// describe(RecordInfo<R>&); they are read and written one by one.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/values/codec.h"

namespace rt {

template <class R>
class RecordInfo;

// True for a type whose static describe() can be called with its RecordInfo; this is what selects
// the codec below.
template <class R>
concept DescribedRecord = requires(RecordInfo<R>& info) {
    R::describe(info);
};

template <class R>
class RecordInfo {
public:
    struct Member {
        // Has to be unique within the record: reading fills the first member of that name, while
        // writing keeps the last.
        std::string name;
        std::string type;
        std::function<void(R&, const Json&, LoadContext&)> read;
        std::function<Json(const R&)> write;
        // A plain function pointer, so the schema is built only when asked for.
        Json (*schema)();
    };

    RecordInfo& name(std::string n) {
        name_ = std::move(n);
        return *this;
    }
    // Takes the codec from the member's declared type. Returns the info itself so that calls can
    // be chained.
    template <class V>
    RecordInfo& field(std::string n, V R::*member) {
        members_.push_back(
            {std::move(n), Codec<V>::type(),
             [member](R& r, const Json& j, LoadContext& ctx) { Codec<V>::read(r.*member, j, ctx); },
             [member](const R& r) { return Codec<V>::write(r.*member); }, &schema_of<V>});
        return *this;
    }
    const std::string& record_name() const { return name_; }
    const std::vector<Member>& members() const { return members_; }

    static const RecordInfo& get() {
        // The language runs this initialiser once even when two threads arrive together. field()
        // asks for the type name of each member, so a record must not hold a list of its own kind:
        // that would enter get() again before info is finished.
        static const RecordInfo info = [] {
            RecordInfo i;
            R::describe(i);
            return i;
        }();
        return info;
    }

private:
    std::string name_ = "record";
    std::vector<Member> members_;
};

template <class R>
requires DescribedRecord<R>
struct Codec<R> {
    static std::string type() { return "record<" + RecordInfo<R>::get().record_name() + ">"; }
    static void read(R& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected a record, found " + short_json(j));
        const auto& info = RecordInfo<R>::get();
        std::string base = ctx.field;
        // Goes through the keys of the file, in sorted order, not through the members. A member
        // the file leaves out keeps the value it had in out.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto m = std::find_if(info.members().begin(), info.members().end(),
                                  [&](auto& mm) { return mm.name == it.key(); });
            // A misspelt key fails here instead of being passed over.
            if (m == info.members().end())
                ctx.fail(info.record_name() + " has no member \"" + it.key() + "\"");
            // A member "count" of the record at "items[0]" is reported as "items[0].count".
            ctx.field = base + "." + it.key();
            m->read(out, it.value(), ctx);
        }
        ctx.field = base;
    }
    static Json schema() {
        const auto& info = RecordInfo<R>::get();
        Json properties = Json::object();
        // The defaults in the schema are those of a fresh record, written by the members' own
        // codecs, so R must be default-constructible.
        R fresh{};
        for (auto& m : info.members()) {
            properties[m.name] = m.schema();
            properties[m.name]["default"] = m.write(fresh);
        }
        return {{"type", "object"},
                {"description", info.record_name()},
                {"properties", properties},
                {"additionalProperties", false}};
    }
    static Json write(const R& v) {
        Json o = Json::object();
        // Members at their default are written too.
        for (auto& m : RecordInfo<R>::get().members()) o[m.name] = m.write(v);
        return o;
    }
};

}  // namespace rt
