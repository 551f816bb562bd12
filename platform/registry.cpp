#include "platform/registry.h"

#include "platform/components/animation_player.h"
#include "platform/components/audio_source.h"
#include "platform/components/button.h"
#include "platform/components/camera.h"
#include "platform/components/canvas.h"
#include "platform/components/collider.h"
#include "platform/components/image.h"
#include "platform/components/layout_group.h"
#include "platform/components/text.h"

namespace rt {

const FieldInfo* ClassEntry::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* ClassEntry::handler(std::string_view n, bool with_arg) const {
    for (auto& h : handlers)
        if (h.name == n && h.arg.empty() != with_arg) return &h;
    return nullptr;
}

Registry::Registry() {
    add_runtime_classes();
}

ClassEntry& Registry::make_entry(std::string name, std::type_index type) {
    auto e = std::make_unique<ClassEntry>();
    e->name = std::move(name);
    e->type = type;
    ClassEntry* raw = e.get();
    entries_.push_back(std::move(e));
    by_name_[raw->name] = raw;
    by_type_[type] = raw;
    return *raw;
}

const ClassEntry* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const ClassEntry* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

void Registry::set_order(std::type_index type, int order) {
    orders_[type] = order;
    if (auto it = by_type_.find(type); it != by_type_.end()) it->second->order = order;
}

int Registry::order_of(std::type_index type) const {
    if (auto it = by_type_.find(type); it != by_type_.end()) return it->second->order;
    auto it = orders_.find(type);
    return it == orders_.end() ? 0 : it->second;
}

void Registry::add_runtime_classes() {
    // Node is not a component, but click lists call its handlers like any other class's.
    ClassEntry& node = make_entry("Node", typeid(Node));
    node.find_on = [](Node& n) -> Object* { return &n; };
    node.handlers.push_back({"SetActive", "bool", [](Object& t, const Json& arg, LoadContext& ctx) {
                                 bool v = false;
                                 Codec<bool>::read(v, arg, ctx);
                                 Node* n = static_cast<Node*>(&t);
                                 return std::function<void()>([n, v] { n->set_active(v); });
                             }});
    node.handlers.push_back({"SetParent", "node", [](Object& t, const Json& arg, LoadContext& ctx) {
                                 Ref<Node> parent = ArgCodec<Node*>::read(arg, ctx);
                                 Node* n = static_cast<Node*>(&t);
                                 return std::function<void()>(
                                     [n, parent] { n->set_parent(parent.get(), true); });
                             }});

    add<Image>("Image", [](ClassInfo<Image>& c) {
        c.property(
             "texture", [](const Image& i) { return i.texture(); },
             [](Image& i, Texture* t) { i.set_texture(t); })
            .property(
                "color", [](const Image& i) { return i.color(); },
                [](Image& i, Color v) { i.set_color(v); })
            .handler("SetTexture", &Image::set_texture)
            .handler("SetColor", &Image::set_color);
    });
    add<SpriteImage>("SpriteImage", [](ClassInfo<SpriteImage>& c) {
        c.property(
             "sprite", [](const SpriteImage& i) { return i.sprite(); },
             [](SpriteImage& i, Texture* t) { i.set_sprite(t); })
            .property(
                "color", [](const SpriteImage& i) { return i.color(); },
                [](SpriteImage& i, Color v) { i.set_color(v); });
    });
    add<Text>("Text", [](ClassInfo<Text>& c) {
        c.property(
             "text", [](const Text& t) { return t.text(); },
             [](Text& t, const std::string& v) { t.set_text(v); })
            .property(
                "fontSize", [](const Text& t) { return t.font_size(); },
                [](Text& t, int v) { t.set_font_size(v); })
            .property(
                "color", [](const Text& t) { return t.color(); },
                [](Text& t, Color v) { t.set_color(v); })
            .handler("SetText", &Text::set_text);
    });
    add<Button>("Button", [](ClassInfo<Button>& c) {
        c.property(
             "enabled", [](const Button& b) { return b.is_enabled(); },
             [](Button& b, bool v) { b.set_enabled(v); })
            .member("onClick", [](Button& b) -> CallbackList& { return b.on_click(); })
            .handler("SetEnabled", &Button::set_enabled);
    });
    add<Canvas>("Canvas", [](ClassInfo<Canvas>& c) { c.field("sortOrder", &Canvas::sort_order); });
    add<LayoutGroup>("LayoutGroup", [](ClassInfo<LayoutGroup>& c) {
        c.field("vertical", &LayoutGroup::vertical)
            .field("spacing", &LayoutGroup::spacing)
            .field("padding", &LayoutGroup::padding)
            .field("cellSize", &LayoutGroup::cell_size);
    });
    add<Camera>("Camera", [](ClassInfo<Camera>& c) {
        c.field("main", &Camera::main).field("viewHeight", &Camera::view_height);
    });
    add<Collider>("Collider", [](ClassInfo<Collider>& c) {
        c.field("center", &Collider::center).field("size", &Collider::size);
    });
    add<AnimationPlayer>("AnimationPlayer", [](ClassInfo<AnimationPlayer>& c) {
        c.field("clips", &AnimationPlayer::clips)
            .custom_handler("Play", "string", [](Object& t, const Json& arg, LoadContext& ctx) {
                std::string clip;
                Codec<std::string>::read(clip, arg, ctx);
                auto* a = static_cast<AnimationPlayer*>(&t);
                return std::function<void()>([a, clip] { a->play(clip); });
            });
    });
    add<AudioSource>("AudioSource", [](ClassInfo<AudioSource>& c) {
        c.property(
             "clip", [](const AudioSource& a) { return a.clip(); },
             [](AudioSource& a, AudioClip* v) { a.set_clip(v); })
            .property(
                "mute", [](const AudioSource& a) { return a.is_muted(); },
                [](AudioSource& a, bool v) { a.set_mute(v); })
            .property(
                "volume", [](const AudioSource& a) { return a.volume(); },
                [](AudioSource& a, float v) { a.set_volume(v); })
            .property(
                "loop", [](const AudioSource& a) { return a.loop(); },
                [](AudioSource& a, bool v) { a.set_loop(v); })
            .field("playOnStart", &AudioSource::play_on_start)
            .handler("Play", &AudioSource::play)
            .handler("Stop", &AudioSource::stop)
            .handler("SetMute", &AudioSource::set_mute);
    });
}

}  // namespace rt
