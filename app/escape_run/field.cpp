#include "app/escape_run/session.h"
#include "app/escape_run/values.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace app {

// expect field TARGET:Type NAME VALUE: VALUE is JSON and may span several words ([1, 2]); a
// single word that is not JSON is a string.
void expect_field(Session& s, const Command& c) {
    if (c.args.size() < 4) c.error("usage: expect field TARGET:Type NAME VALUE");
    const std::string& target = c.arg(1);
    auto colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == target.size())
        c.error("expected TARGET:Type, found " + word(target));
    std::string node_ref = target.substr(0, colon), type = target.substr(colon + 1);
    const std::string& name = c.arg(2);
    const rt::ClassEntry* entry = s.host().registry().find(type);
    if (!entry) c.error("no class named " + word(type));
    const rt::FieldInfo* field = entry->field(name);
    if (!field) c.error(type + " has no field " + word(name));

    std::string raw = c.source.substr(c.args[3].begin, c.args.back().end - c.args[3].begin);
    nlohmann::json want = nlohmann::json::parse(raw, nullptr, false);
    if (want.is_discarded()) {
        if (c.args.size() != 4) c.error("the value is not JSON: " + raw);
        want = c.args[3].text;
    }
    std::string expected = target + " " + name + " " + format_json(want);

    rt::Node* n = s.resolve(node_ref);
    if (!n) return s.fail(c.line, expected, "no node " + node_ref);
    auto* component = dynamic_cast<rt::Component*>(entry->find_on ? entry->find_on(*n) : nullptr);
    if (!component) return s.fail(c.line, expected, "no " + type + " on " + node_ref);
    nlohmann::json got = field->write(*component);

    // "#id" and "#id:Type" read as the path a reference field writes.
    auto ref_of = [&](const std::string& ref) -> std::optional<std::string> {
        auto sep = ref.find(':');
        rt::Node* r = s.resolve(ref.substr(0, sep));
        if (!r) return std::nullopt;
        return sep == std::string::npos ? r->path() : r->path() + ref.substr(sep);
    };
    if (!json_matches(got, want, ref_of)) s.fail(c.line, expected, name + " " + format_json(got));
}

}  // namespace app
