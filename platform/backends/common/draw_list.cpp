#include "platform/backends/common/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/components/button.h"
#include "platform/components/canvas.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/world.h"

namespace rt {

namespace {

Vec2 rotated(Vec2 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Group {
    bool persistent = false;
    int sort_order = 0;
    std::vector<DrawItem> items;
};

DrawItem item_of(Node& node) {
    DrawItem item;
    item.node = &node;
    Vec3 pos = node.world_position();
    Vec3 scale = node.world_scale();
    float rotation = node.world_rotation();
    item.centre = {pos.x, pos.y};
    item.unit_x = rotated({scale.x, 0}, rotation);
    item.unit_y = rotated({0, scale.y}, rotation);
    item.size = node.rect().size;
    return item;
}

class Collector {
public:
    explicit Collector(const World& world) : world_(world) {}

    void walk(Node& node, int group) {
        if (!node.active_self() || node.destroy_pending_in_hierarchy()) return;
        if (auto* canvas = node.get_component<Canvas>()) {
            groups_.push_back({world_.is_kept_across_scenes(node), canvas->sort_order, {}});
            group = static_cast<int>(groups_.size()) - 1;
        }
        if (group >= 0) add_items(node, groups_[group].items);
        for (auto& child : node.children()) walk(*child, group);
    }

    std::vector<DrawItem> finish() {
        std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
            if (a.persistent != b.persistent) return b.persistent;
            return a.sort_order < b.sort_order;
        });
        std::vector<DrawItem> out;
        for (auto& g : groups_) out.insert(out.end(), g.items.begin(), g.items.end());
        return out;
    }

private:
    static void add_items(Node& node, std::vector<DrawItem>& items) {
        for (auto& c : node.components()) {
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                DrawItem item = item_of(node);
                item.texture = image->texture();
                item.color = image->color();
                items.push_back(item);
            } else if (auto* sprite = dynamic_cast<SpriteImage*>(c.get())) {
                DrawItem item = item_of(node);
                item.texture = sprite->sprite();
                item.color = sprite->color();
                items.push_back(item);
            } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                DrawItem item = item_of(node);
                item.kind = DrawItem::Kind::label;
                item.text = text;
                item.color = text->color();
                items.push_back(item);
            }
        }
    }

    const World& world_;
    std::vector<Group> groups_;
};

}  // namespace

bool DrawItem::contains(Vec2 p) const {
    Vec2 hx{unit_x.x * size.x / 2, unit_x.y * size.x / 2};
    Vec2 hy{unit_y.x * size.y / 2, unit_y.y * size.y / 2};
    float lx = hx.x * hx.x + hx.y * hx.y;
    float ly = hy.x * hy.x + hy.y * hy.y;
    if (lx <= 0 || ly <= 0) return false;
    Vec2 d{p.x - centre.x, p.y - centre.y};
    float u = (d.x * hx.x + d.y * hx.y) / lx;
    float v = (d.x * hy.x + d.y * hy.y) / ly;
    return std::fabs(u) <= 1 && std::fabs(v) <= 1;
}

std::vector<DrawItem> collect_draw_items(const World& world) {
    Collector collector(world);
    for (Node* root : world.roots()) collector.walk(*root, -1);
    return collector.finish();
}

Button* pick_button(const std::vector<DrawItem>& items, Vec2 world) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->contains(world)) continue;
        // The topmost item takes the pointer even when no button is there to receive it.
        for (Node* n = it->node; n; n = n->parent())
            if (auto* b = n->get_component<Button>()) return b;
        return nullptr;
    }
    return nullptr;
}

}  // namespace rt
