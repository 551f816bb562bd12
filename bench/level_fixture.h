/*
 * Gives a benchmark a throwaway game on disk, with a level of a chosen size to save and load.
 * Level ties the steps together: it writes stub pictures to a temporary folder, registers the
 * game's classes, creates a headless world, then adds the generated tree, the inventory bar and
 * the node with the archive behaviours. The archive refers to nodes in the bar, and the level
 * behaviour to the tree's root, so these all live in one world. Destroying the Level ends that
 * world and deletes the folder.
 */
#pragma once
// Generated levels for the benchmarks: a world with the game's classes and a level root of N
// nodes (pictures, some buttons, some inactive), with the archive behaviours beside it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "game/register_game.h"
#include "inventory/Props_button.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/storage/file_writer.h"
#include "platform/world.h"

namespace bench {

// The process id keeps parallel runs apart. A second call with the same tag in one process wipes
// the folder, so Levels alive together need different tags.
inline std::filesystem::path scratch_dir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("escape-bench-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data/Resources/mate1");
    // The files hold a letter instead of image data. Their number matches the `% 8` picks below;
    // change them together.
    for (int i = 0; i < 8; ++i)
        std::ofstream(dir / "data/Resources/mate1" / ("item" + std::to_string(i) + ".png")) << "x";
    return dir;
}

// A root with groups of ten children: each an image, every third a button, a quarter inactive.
inline std::unique_ptr<rt::Node> make_tree(rt::World& world, int nodes, unsigned seed = 7) {
    // With a fixed seed the same count gives the same tree. An extra draw would shift the textures
    // and states of later nodes.
    std::mt19937 rng(seed);
    auto root = std::make_unique<rt::Node>("LevelRoot");
    rt::Node* group = nullptr;
    // Starts at 1 because the root counts as a node: 25 gives the root and n1 to n24.
    for (int i = 1; i < nodes; ++i) {
        auto n = std::make_unique<rt::Node>("n" + std::to_string(i));
        auto* img = n->add_component<rt::Image>();
        img->set_texture(world.resources().texture("mate1/item" + std::to_string(rng() % 8)));
        if (i % 3 == 0) n->add_component<rt::Button>()->set_enabled(rng() % 2);
        n->set_active(rng() % 4 != 0);
        // n1 hangs on the root and takes n2 to n10, then n11 takes n12 to n20, so a group's head
        // is itself a pictured node.
        if (i % 10 == 1 || !group)
            group = root->add_child(std::move(n));
        else
            group->add_child(std::move(n));
    }
    return root;
}

// The inventory bar outside the level root, as levels have it, with `count` props in it; every
// other one has a picture sequence, so that its slot save also stores the picture's name.
inline std::unique_ptr<rt::Node> make_bar(rt::World& world, int count,
                                          game::JsonArchiveControl& archive) {
    auto ui = std::make_unique<rt::Node>("UI");
    rt::Node* bar = ui->add_child(std::make_unique<rt::Node>("Bar"));
    rt::Node* marker = ui->add_child(std::make_unique<rt::Node>("Marker"));
    marker->add_component<rt::Image>();
    marker->add_component<rt::Button>();
    rt::Node* park = ui->add_child(std::make_unique<rt::Node>("Park"));
    archive.prpo = bar;
    archive.dy = park;
    for (int i = 0; i < count; ++i) {
        auto n = std::make_unique<rt::Node>("Prop" + std::to_string(i));
        rt::Texture* picture = world.resources().texture("mate1/item" + std::to_string(i % 8));
        n->add_component<rt::Image>()->set_texture(picture);
        n->add_component<rt::Button>();
        auto* p = n->add_component<game::Props_button>();
        p->savenu = i;
        p->Props = bar;
        p->itm = marker;
        p->pe = {picture};
        if (i % 2) p->rep = {picture, world.resources().texture("mate1/item0")};
        archive.props.push_back(bar->add_child(std::move(n)));
    }
    return ui;
}

// The world owns the nodes, so archive, level and root are plain pointers that end with it. The
// registry is declared before the world, which is given its address.
struct Level {
    std::filesystem::path dir;
    rt::Registry registry;
    rt::HeadlessBackends backends;
    std::unique_ptr<rt::World> world;
    game::JsonArchiveControl* archive = nullptr;
    game::LevelControl* level = nullptr;
    rt::Node* root = nullptr;

    explicit Level(int nodes, const std::string& tag = "level", int props = 0) {
        dir = scratch_dir(tag);
        game::register_game(registry);
        rt::WorldConfig c;
        c.resources_dir = dir / "data/Resources";
        c.save_dir = dir / "save";
        c.registry = &registry;
        world = std::make_unique<rt::World>(backends.fill_in(c));
        root = world->add_root(make_tree(*world, nodes));
        auto holder = std::make_unique<rt::Node>("Level");
        archive = holder->add_component<game::JsonArchiveControl>();
        level = holder->add_component<game::LevelControl>();
        level->Root = root;
        world->add_root(make_bar(*world, props, *archive));
        world->add_root(std::move(holder));
        // One frame before any timing, so that first-frame work is not charged to a benchmark.
        world->frame(0.02);
    }
    ~Level() {
        // The world goes before its folder, because save_dir lies inside it.
        world.reset();
        std::filesystem::remove_all(dir);
    }
    std::string archive_bytes() {
        archive->SaveLevelInfo();
        world->flush();
        return *world->files().read(archive->Path);
    }
};

}  // namespace bench
