#pragma once
// What escape-lint's rules see of the game's data and how they report. A class states its rules
// in describe(), beside its fields and its load checks:
//
//   .lint([](const Lamp& l, rt::LintContext& ctx) {
//       if (l.bulbs.empty()) ctx.error("bulbs", "a lamp needs a bulb");
//       ctx.check_indices("Switch", {{"bulbs", l.bulbs.size()}});  // click arguments
//   })
//
// A rule runs once per component of its class that loaded whole, and may look at the
// component's node, the other components of the scene, the scenes of game.json and the
// resources. Each finding is one line: "scenes/a.json: /Root/Lamp: Lamp.bulbs: error: ...".

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/game_config.h"
#include "platform/node.h"
#include "platform/scene/callback_list_codec.h"
#include "platform/scene/scene.h"

namespace rt {

class AnimationPlayer;
class Registry;
class Resources;
class Texture;

enum class Severity { error, warning };

struct Finding {
    Severity severity = Severity::error;
    std::string where;  // "scenes/a.json: /Root/Lamp: Lamp.bulbs"
    std::string message;

    // "where: error: message"
    std::string line() const;
};

// One scene file as the lint loaded it, with what the loader heard.
struct LintScene {
    std::string name;  // "room"
    std::string file;  // "scenes/room.json"
    std::unique_ptr<Scene> scene;
    std::vector<BoundCall> calls;
    struct Reference {
        LoadPlace from;
        const Node* to;
    };
    std::vector<Reference> references;
    // (node, class) of the components that did not load whole: the loader said what is wrong
    // with them, and their rules do not run. The rest of the scene is checked all the same.
    std::set<std::pair<const Node*, std::string>> misfits;
    // The nodes put in from pieces, with the piece ("piece pieces/pad.json"): a finding in one's
    // subtree names it.
    std::map<const Node*, std::string> pieces;
    // Some part of it did not fit: the game would not load the file.
    bool refused = false;
    bool is_misfit(const Node& node, const std::string& class_name) const {
        return misfits.count({&node, class_name}) > 0;
    }
};

class LintContext {
public:
    // A texture a component can put on an image, noted for the rules of what images may show.
    struct Shown {
        const Node* image;  // the node of the Image
        const Texture* texture;
        LoadPlace by;  // /Root/Lock: Password.num[0].num_texture
    };

    LintContext(const GameConfig& game, const std::vector<LintScene>& scenes, Resources& resources,
                const Registry& registry);

    // --- What the rule looks at.
    const Node& node() const { return *node_; }
    const LintScene& scene() const { return *scene_; }
    // Every scene file of the data folder that was a scene, in file-name order, the refused
    // ones among them.
    const std::vector<LintScene>& scenes() const { return scenes_; }
    // The scene of that name the game would load; null for one it refuses.
    const LintScene* scene_named(std::string_view name) const;
    const GameConfig& game() const { return game_; }
    Resources& resources() const { return resources_; }
    const Registry& registry() const { return registry_; }

    // Every component of class C in a scene (this one by default), in tree order.
    template <class C>
    std::vector<const C*> find_all(const LintScene* in = nullptr) const {
        std::vector<const C*> out;
        for (const auto& root : (in ? in : scene_)->scene->roots) collect<C>(*root, out);
        return out;
    }
    // The entries of this scene's lists (click lists, animation events) that call `handler` on
    // this component.
    std::vector<const BoundCall*> calls(std::string_view handler) const;
    // The entries of the lists on `node` (its button's click list, its clips' events).
    std::vector<const BoundCall*> calls_from(const Node& node) const;
    // The int argument of a call; none when it has none or another kind.
    static std::optional<long long> int_arg(const BoundCall& call);

    // --- Reporting: at a field of this component ("Direction", "Le[2].Letter_num"), at the
    // list entry of a call, or anywhere a place names.
    void error(std::string_view field, const std::string& message);
    void warning(std::string_view field, const std::string& message);
    void error(const BoundCall& at, const std::string& message);
    void warning(const BoundCall& at, const std::string& message);
    void report(Severity severity, const LoadPlace& at, const std::string& message);

    // Every call of `handler` on this component whose int argument is outside one of the lists
    // it indexes (name, size), checked in the order given: one finding per call, naming the list.
    void check_indices(std::string_view handler,
                       std::initializer_list<std::pair<std::string_view, std::size_t>> lists,
                       Severity severity = Severity::error);
    // The reference field `field` is set; an error naming it otherwise. A reference to a node
    // that the loader could not find never loads, so only an empty one is left to see.
    template <class T>
    bool need(const Ref<T>& ref, std::string_view field, std::string_view why) {
        if (ref) return true;
        error(field, std::string("is not set: ") + std::string(why));
        return false;
    }

    // Every reference of the list `field` is set.
    template <class T>
    void need_each(const std::vector<Ref<T>>& list, std::string_view field, std::string_view why) {
        for (std::size_t i = 0; i < list.size(); ++i) need(list[i], entry(field, i), why);
    }
    // "list[i]": the name of a list's entry.
    static std::string entry(std::string_view list, std::size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    }

    // The node a reference field points at carries a C; an error naming the field otherwise.
    template <class C>
    bool need_on(const Node* node, std::string_view field, std::string_view why) {
        if (!node) return false;
        if (node->get_component<C>()) return true;
        error(field,
              "node " + node->path() + " has no " + name_of(typeid(C)) + ": " + std::string(why));
        return false;
    }
    // `player` (the field `field`) is set and holds `clip`; one finding otherwise.
    void check_clip(const AnimationPlayer* player, std::string_view clip, std::string_view field,
                    Severity severity);
    // This component's own node carries a C.
    template <class C>
    bool need_own(std::string_view why) {
        if (node_->get_component<C>()) return true;
        error("", "its node has no " + name_of(typeid(C)) + ": " + std::string(why));
        return false;
    }

    // --- For classes that keep their node across scene loads (the first copy wins and later
    // copies destroy their node): the node must be a scene root, no other such class may share
    // that root, and nothing outside its tree may refer into it, nor it out of its tree.
    void check_kept_root();

    // --- Pictures: a rule notes each texture its class can put on an image; the rules that
    // check what images may show read them in after_rules. The Image's own texture and every
    // Image.SetTexture entry are noted before any rule runs.
    void may_show(const Node& image, const Texture* texture, std::string_view field);
    void may_show(const Node& image, const Texture* texture, const LoadPlace& by);
    const std::vector<Shown>& shown() const { return shown_; }
    // Runs `check` once every rule of this scene has run, reporting at this component.
    void after_rules(std::function<void(LintContext&)> check);

    // --- For the lint run.
    void begin_scene(const LintScene& scene);
    void begin_component(const Node& node, const Component& component, std::string class_name);
    void end_scene();
    std::vector<Finding> take_findings() { return std::move(findings_); }
    void add(Finding finding) { findings_.push_back(std::move(finding)); }

private:
    template <class C>
    static void collect(const Node& n, std::vector<const C*>& out) {
        for (const auto& c : n.components())
            if (auto* t = dynamic_cast<const C*>(c.get())) out.push_back(t);
        for (const auto& child : n.children()) collect<C>(*child, out);
    }
    std::string where(const LoadPlace& at) const;
    // The registry's name of a class.
    std::string name_of(std::type_index type) const;
    std::string own_field(std::string_view field) const;

    const GameConfig& game_;
    const std::vector<LintScene>& scenes_;
    Resources& resources_;
    const Registry& registry_;
    const LintScene* scene_ = nullptr;
    const Node* node_ = nullptr;
    const Component* component_ = nullptr;
    std::string class_name_;
    std::vector<Shown> shown_;
    struct Later {
        const Node* node;
        const Component* component;
        std::string class_name;
        std::function<void(LintContext&)> check;
    };
    std::vector<Later> later_;
    // Kept roots of this scene and the class that keeps each.
    std::map<const Node*, std::string> kept_;
    std::vector<Finding> findings_;
};

}  // namespace rt
