/*
 * Checks a data folder in two passes and returns one sorted list of findings. The first pass loads
 * the scenes through a LoadObserver that turns loader faults into findings and records calls,
 * references and misfits in a LintScene. The second starts when the list of scenes is complete, so
 * a rule can look at other scenes too; it takes one LintContext through begin_scene, the image
 * notes, the class rules and end_scene for each scene. The context's findings then lose their
 * repeated lines and join the loader's, and a stable sort groups them by file.
 */
#include "platform/lint/data_lint.h"

#include <algorithm>
#include <set>
#include <typeindex>

#include "platform/components/image.h"
#include "platform/log.h"
#include "platform/picture_header.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_pieces.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// An error without a place of its own is put on the file, so it still groups with that file's
// other findings.
Finding from_load_error(const LoadError& e, const std::string& file) {
    std::string where = e.where();
    return {Severity::error, where.empty() ? file : where, e.reason()};
}

// "game.json: what" as the config loader words it.
Finding from_config_error(const std::string& line) {
    // Finding::line puts the place in front again, so the prefix is cut here: "game.json: bad
    // step" becomes the place "game.json" and the message "bad step".
    const std::string prefix = "game.json: ";
    std::string what = line.starts_with(prefix) ? line.substr(prefix.size()) : line;
    return {Severity::error, "game.json", what};
}

// Directory order is unspecified, so the paths are sorted to give the same report on each run. A
// missing folder sets ec and gives an empty list, not an exception.
std::vector<fs::path> scene_files(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        // Whatever the file is: one that is not a regular file is the loader's to refuse.
        if (entry.path().extension() == ".json") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A scene with every fault it holds; null scene when the file is not one at all.
LintScene load(const fs::path& data_dir, const fs::path& path, const GameConfig& game,
               bool has_game, const Registry& registry, Resources& resources,
               std::set<std::string>& pieces, std::vector<Finding>& out) {
    LintScene s;
    s.name = path.stem().string();
    s.file = "scenes/" + path.filename().string();
    // When game.json did not load, its scene list is empty and every scene would draw this
    // warning; has_game prevents that.
    if (has_game && game.build_index(s.name) < 0)
        out.push_back({Severity::warning, s.file,
                       "is not among the scenes of game.json: no scene load reaches it"});
    Json doc;
    try {
        doc = read_scene_json(path, s.file);
    } catch (const LoadError& e) {
        out.push_back(from_load_error(e, s.file));
        // The scene is still null here, and lint_data leaves such an entry out of what the rules
        // see.
        return s;
    }
    LoadObserver observer;
    // A refused scene can still be built in part: scene_named no longer hands it out, but the
    // rules run on the components that loaded whole.
    observer.fault = [&](const LoadError& e) {
        out.push_back(from_load_error(e, s.file));
        s.refused = true;
    };
    observer.fault_at = [&](const LoadPlace& at) {
        if (at.node && !at.component.empty()) s.misfits.emplace(at.node, at.component);
    };
    // Nodes are noted by address. Moving the LintScene into lint_data's list moves its unique_ptr
    // and leaves the Scene where it is, so the addresses hold.
    observer.reference = [&](const Node& to, const LoadPlace& from) {
        s.references.push_back({from, &to});
    };
    observer.call = [&](const BoundCall& call) { s.calls.push_back(call); };
    observer.piece = [&](const Node& n, const std::string& piece) { s.pieces[&n] = piece; };
    try {
        // build_scene needs the origins that expand_pieces returns. The piece files are noted
        // between the two, so a scene whose build then fails still counts as using them.
        auto expanded = expand_pieces(doc, s.file, data_dir, registry, resources, &observer);
        pieces.insert(expanded.files.begin(), expanded.files.end());
        s.scene = build_scene(doc, s.file, registry, resources, &observer, &expanded.origins);
    } catch (const LoadError& e) {
        // The file's shape itself: nothing of it to check further.
        observer.fault(e);
    }
    return s;
}

// What images show before any rule runs: their own texture and every Image.SetTexture entry.
void note_images(const Node& n, LintContext& ctx) {
    if (const Image* image = n.get_component<Image>();
        image && !ctx.scene().is_misfit(n, "Image")) {
        // may_show with a field name takes its place from the current component, so that has to be
        // set first.
        ctx.begin_component(n, *image, "Image");
        ctx.may_show(n, image->texture(), "texture");
    }
    for (const auto& child : n.children()) note_images(*child, ctx);
}

// These notes carry call.from, so a later finding points at the list entry that sets the texture
// and not at the image that shows it.
void note_set_textures(const LintScene& s, LintContext& ctx) {
    for (const auto& call : s.calls) {
        if (call.cls != "Image" || call.handler != "SetTexture" || !call.arg ||
            !call.arg->is_string())
            continue;
        const auto* image = dynamic_cast<const Image*>(call.target);
        if (image && image->node())
            ctx.may_show(*image->node(), ctx.resources().texture(call.arg->get<std::string>()),
                         call.from);
    }
}

void run_rules(const Node& n, const Registry& registry, LintContext& ctx) {
    for (const auto& c : n.components()) {
        // typeid on a reference to a polymorphic object gives its real class, such as Image, and
        // the registry is searched by that.
        const Component& component = *c;
        const ClassEntry* entry = registry.find(std::type_index(typeid(component)));
        if (!entry || ctx.scene().is_misfit(n, entry->name)) continue;
        ctx.begin_component(n, *c, entry->name);
        for (const auto& rule : entry->lints) {
            // A rule that throws loses the rest of its own checks; the component's other rules and
            // the rest of the tree still run.
            try {
                rule(*c, ctx);
            } catch (const std::exception& e) {
                ctx.error("", std::string("a lint rule stopped: ") + e.what());
            }
        }
    }
    for (const auto& child : n.children()) run_rules(*child, registry, ctx);
}

// "scenes/a.json: /Root/Lamp" gives "scenes/a.json". Without a ": " find returns npos, and the
// whole string is the file.
std::string file_of(const Finding& f) {
    return f.where.substr(0, f.where.find(": "));
}

}  // namespace

std::vector<Finding> lint_data(const fs::path& data_dir, const Registry& registry) {
    std::vector<Finding> out;
    std::string error;
    // Stays at its defaults when the config fails to load, so the scene files, pictures and pieces
    // are still checked, against an empty scene list.
    GameConfig game;
    auto config = load_game_config(data_dir, &error);
    if (config)
        game = *config;
    else
        out.push_back(from_config_error(error));

    auto files = scene_files(data_dir / "scenes");
    for (std::size_t i = 0; i < game.scenes.size(); ++i)
        if (!fs::is_regular_file(data_dir / "scenes" / (game.scenes[i] + ".json")))
            out.push_back({Severity::error, "game.json: scenes[" + std::to_string(i) + "]",
                           "no scene file scenes/" + game.scenes[i] + ".json"});

    Log log;
    Resources resources(data_dir / "Resources", log);
    for (const auto& r : resources.refused()) out.push_back({Severity::error, r.file, r.why});
    // What the window would not decode, for the size its header claims (a file that is no
    // picture at all fails its decoding anyway).
    for (const auto& path : resources.paths(ResourceKind::texture)) {
        const fs::path& file = resources.texture(path)->file();
        if (!read_picture_size(file)) continue;
        if (auto fault = picture_size_fault(file))
            out.push_back({Severity::error, file.lexically_relative(data_dir).generic_string(),
                           "the picture " + *fault});
    }
    std::vector<LintScene> scenes;
    std::set<std::string> pieces;
    for (const auto& path : files) {
        LintScene s =
            load(data_dir, path, game, config.has_value(), registry, resources, pieces, out);
        if (s.scene) scenes.push_back(std::move(s));
    }
    // A piece file no scene names is, as an unlisted scene, one no load reaches.
    std::error_code ec;
    // ec ends the loop both when there is no pieces folder and when a step through it fails.
    for (fs::recursive_directory_iterator it(data_dir / "pieces", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        // The form has to match the names load collected: relative to data_dir and with forward
        // slashes, as in "pieces/pad.json".
        std::string file = it->path().lexically_relative(data_dir).generic_string();
        if (!pieces.contains(file))
            out.push_back({Severity::warning, file, "no scene uses this piece"});
    }

    // The context keeps references to game and scenes, and begin_scene keeps the address of an
    // element, so neither may change from here on.
    LintContext ctx(game, scenes, resources, registry);
    for (const auto& s : scenes) {
        ctx.begin_scene(s);
        for (const auto& root : s.scene->roots) note_images(*root, ctx);
        note_set_textures(s, ctx);
        for (const auto& root : s.scene->roots) run_rules(*root, registry, ctx);
        ctx.end_scene();
    }
    // A rule that meets one fault through several entries (a node listed twice) says it once.
    std::set<std::string> said;
    for (auto& f : ctx.take_findings())
        if (said.insert(f.line()).second) out.push_back(std::move(f));
    // Stability keeps the order of discovery within a file, loader faults before rule findings.
    // game.json needs its own test because plain string order would put "Resources/door.png" ahead
    // of it: "R" sorts before "g".
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        std::string fa = file_of(a), fb = file_of(b);
        if ((fa == "game.json") != (fb == "game.json")) return fa == "game.json";
        return fa < fb;
    });
    return out;
}

}  // namespace rt
