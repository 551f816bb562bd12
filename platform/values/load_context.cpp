/*
 * Keeps track of where a load is, turns that into error messages, and finishes references after
 * the nodes are read. Readers update the location members as they go, and fail(), place() and
 * defer() take them as they stand at that moment. A fix-up therefore gets its saved location back
 * before it runs.
 */
#include "platform/values/load_context.h"

#include "platform/node.h"

#include "platform/text_escape.h"

namespace rt {

// A field is joined to its component by a dot, "Button.onClick[0]", and stands alone when there is
// no component.
std::string LoadContext::location() const {
    std::string out = file;
    if (!piece.empty()) out += ": " + piece;
    if (!node_path.empty()) out += ": " + node_path;
    if (!component.empty())
        out += ": " + component + (field.empty() ? "" : "." + field);
    else if (!field.empty())
        out += ": " + field;
    return out + ": ";
}

void LoadContext::fail(const std::string& what) const {
    // Names and values come from the file; control characters in them would break the line.
    std::string where = location();
    where.resize(where.size() - 2);
    // LoadError puts ": " between the two parts itself, hence the two characters cut off above. It
    // measures the location after escaping, so where() and reason() split at the right place.
    throw LoadError(escape_control(where), escape_control(what));
}

bool LoadContext::attempt(const std::function<void()>& read) const {
    // An observer without a fault handler counts as none: the error passes on to the caller.
    if (!observer || !observer->fault) {
        read();
        return true;
    }
    try {
        read();
        return true;
    } catch (const LoadError& e) {
        observer->fault(e);
        // Readers do not restore the field when they throw, so place() still names the spot at
        // fault.
        if (observer->fault_at) observer->fault_at(place());
        return false;
    }
}

void LoadContext::defer(std::function<void()> fix) {
    deferred_.push_back({node, piece, node_path, component, field, std::move(fix)});
}

void LoadContext::run_deferred() {
    // Fix-ups may add fix-ups of their own (a list inside a record); run until none remain.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before it runs, as a fix-up that calls defer() can make the vector reallocate.
        auto d = std::move(deferred_[i]);
        node = d.node;
        piece = d.piece;
        node_path = d.node_path;
        component = d.component;
        field = d.field;
        attempt(d.fix);
    }
    deferred_.clear();
}

Node* LoadContext::resolve_node(const std::string& ref) {
    if (ref.size() < 2 || ref[0] != '#')
        fail("expected a node reference \"#id\", found \"" + ref + "\"");
    auto colon = ref.find(':');
    // For "#12:Button" the colon is at 3, so two characters from 1 give "12".
    std::string id = ref.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    auto it = ids.find(id);
    if (it == ids.end()) fail("no node with id \"" + id + "\" in this scene");
    // Told once the id is found, before the type after a colon is looked up.
    if (observer && observer->reference) observer->reference(*it->second, place());
    return it->second;
}

Object& LoadContext::named_component(Node& node, const std::string& type_name) {
    Object* o = find_component_ ? find_component_(*this, node, type_name) : nullptr;
    if (!o) fail("node " + node.path() + " has no " + type_name);
    return *o;
}

}  // namespace rt
