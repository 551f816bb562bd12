#pragma once
// What the level capture's walk and its patches share: the bits of the lists, a node's picture
// and button, a name kept in a list, and the text of one list entry.

#include <string>
#include <string_view>
#include <vector>

#include "persistence/archive_text.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"

namespace game::capture_parts {

constexpr unsigned bit(int list) {
    return 1u << list;
}
constexpr unsigned kAll = 15;

// Short names compare faster inline than through a library call.
inline bool same(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const char* x = a.data();
    for (std::size_t i = 0; i < b.size(); ++i)
        if (x[i] != b[i]) return false;
    return true;
}

inline void set_name(std::vector<std::string>& list, std::size_t& count, std::string_view name) {
    if (count == list.size())
        list.emplace_back(name);
    else if (!same(list[count], name))
        list[count].assign(name);
    ++count;
}

struct Parts {
    const rt::Button* button = nullptr;
    std::string_view texture;
};

// One pass over the components finds both the picture and the button.
inline Parts parts_of(const rt::Node& item) {
    Parts p;
    const rt::Image* image = nullptr;
    for (auto& c : item.components()) {
        const void* tag = c->class_tag();
        if (!image && tag == rt::Image::tag()) image = static_cast<const rt::Image*>(c.get());
        if (!p.button && tag == rt::Button::tag())
            p.button = static_cast<const rt::Button*>(c.get());
    }
    if (image && image->texture()) p.texture = image->texture()->name();
    return p;
}

// `out` becomes the list entry of `name`: a comma, then the name as a JSON string.
inline void set_entry(std::string& out, std::string_view name) {
    out.resize(archive_text::escaped_bound(name) + 1);
    out[0] = ',';
    char* end = archive_text::put_escaped(out.data() + 1, name);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace game::capture_parts
