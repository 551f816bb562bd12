/*
 * Compares one field of a component, or a part of it, with a JSON value from the script.
 * expect_field splits the target into node and type, finds the class and field in the registry,
 * turns the rest of the name into steps and parses the value, all before it looks at the scene.
 * Mistakes in the script therefore go to c.error first, and only then can a missing node,
 * component or part, or a differing value, become a failure. The field is read in its JSON form,
 * and follow walks the steps into it.
 */
#include <algorithm>
#include <variant>
#include <vector>

#include "app/escape_run/session.h"
#include "app/escape_run/values.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace app {

namespace {

// The steps after a field's name: [K] into a list, .MEMBER into a record.
using Step = std::variant<std::size_t, std::string>;

// Starts where the field's own name ends. For de[0].ma1 that is 2: the bracket gives the index 0,
// the dot gives the member ma1, and the walk ends at the end of the name.
std::vector<Step> path_steps(const Command& c, const std::string& name, std::size_t from) {
    std::vector<Step> steps;
    std::size_t at = from;
    while (at < name.size()) {
        if (name[at] == '[') {
            std::size_t close = name.find(']', at);
            std::string digits =
                close == std::string::npos ? "" : name.substr(at + 1, close - at - 1);
            // A missing closing bracket leaves digits empty, so it is refused here, before close
            // is used to move on. Signs and spaces are refused too.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
                c.error("bad path " + word(name));
            steps.emplace_back(static_cast<std::size_t>(std::stoull(digits)));
            at = close + 1;
        } else if (name[at] == '.') {
            std::size_t end = name.find_first_of("[.", at + 1);
            // Without a further step, end is npos and the length is huge, which substr cuts to the
            // end of the string.
            std::string member = name.substr(at + 1, end - at - 1);
            if (member.empty()) c.error("bad path " + word(name));
            steps.emplace_back(member);
            at = end == std::string::npos ? name.size() : end;
        } else {
            c.error("bad path " + word(name));
        }
    }
    return steps;
}

// The part of the value the steps lead to; null when one of them finds nothing.
const nlohmann::json* follow(const nlohmann::json& value, const std::vector<Step>& steps) {
    const nlohmann::json* at = &value;
    for (const Step& step : steps) {
        if (const auto* k = std::get_if<std::size_t>(&step)) {
            if (!at->is_array() || *k >= at->size()) return nullptr;
            at = &(*at)[*k];
        } else {
            const auto& member = std::get<std::string>(step);
            if (!at->is_object() || !at->contains(member)) return nullptr;
            at = &(*at)[member];
        }
    }
    return at;
}

}  // namespace

// expect field TARGET:Type NAME VALUE: VALUE is JSON and may span several words ([1, 2]); a
// single word that is not JSON is a string. NAME may go on into the field's value: de[0].ma1.
void expect_field(Session& s, const Command& c) {
    if (c.args.size() < 4) c.error("usage: expect field TARGET:Type NAME VALUE");
    const std::string& target = c.arg(1);
    // The last colon separates the type: #door:Button gives #door and Button. Both sides must be
    // non-empty.
    auto colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == target.size())
        c.error("expected TARGET:Type, found " + word(target));
    std::string node_ref = target.substr(0, colon), type = target.substr(colon + 1);
    const std::string& name = c.arg(2);
    const rt::ClassEntry* entry = s.host().registry().find(type);
    if (!entry) c.error("no class named " + word(type));
    // A name without steps gives npos, brought down to the length so that path_steps starts at the
    // end and returns nothing.
    std::size_t cut = std::min(name.find_first_of("[."), name.size());
    const rt::FieldInfo* field = entry->field(name.substr(0, cut));
    if (!field) c.error(type + " has no field " + word(name.substr(0, cut)));
    std::vector<Step> steps = path_steps(c, name, cut);

    // Cut from the source line, not joined from the tokens, so that spacing and punctuation
    // between the words reach the JSON parser unchanged.
    std::string raw = c.source.substr(c.args[3].begin, c.args.back().end - c.args[3].begin);
    nlohmann::json want = nlohmann::json::parse(raw, nullptr, false);
    if (want.is_discarded()) {
        if (c.args.size() != 4) c.error("the value is not JSON: " + raw);
        // A lone word such as open becomes the string "open", while 12 or true parse as JSON and
        // keep their own type.
        want = c.args[3].text;
    }
    std::string expected = target + " " + name + " " + format_json(want);

    rt::Node* n = s.resolve(node_ref);
    if (!n) return s.fail(c.line, expected, "no node " + node_ref);
    // A class without find_on is treated like one the node does not carry: both leave a null
    // component and fail below.
    auto* component = dynamic_cast<rt::Component*>(entry->find_on ? entry->find_on(*n) : nullptr);
    if (!component) return s.fail(c.line, expected, "no " + type + " on " + node_ref);
    nlohmann::json value = field->write(*component);
    const nlohmann::json* part = follow(value, steps);
    if (!part) return s.fail(c.line, expected, "no " + name);
    const nlohmann::json& got = *part;

    // "#id" and "#id:Type" read as the path a reference field writes.
    auto ref_of = [&](const std::string& ref) -> std::optional<std::string> {
        auto sep = ref.find(':');
        rt::Node* r = s.resolve(ref.substr(0, sep));
        if (!r) return std::nullopt;
        // The colon stays with the suffix: if #door has the path Room/Door, #door:Button reads as
        // Room/Door:Button. An id that does not resolve gives no path at all.
        return sep == std::string::npos ? r->path() : r->path() + ref.substr(sep);
    };
    if (!json_matches(got, want, ref_of)) s.fail(c.line, expected, name + " " + format_json(got));
}

}  // namespace app
