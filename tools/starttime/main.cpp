// Times the game's start-up against a bare SDL2 program, started one after the other: from the
// start of the process to its first frame shown, as each reports it on a pipe. Both run under
// SDL's offscreen video driver and software renderer (no X needed); the audio driver is the
// machine's own, so a machine without a sound device shows what that costs. The bare program
// loads the pictures the game's first scene names (those the game decodes as it starts) and
// draws the pictures of the game's first frame where the game draws them (labels aside), so
// both decode the same files and put the same pixels on the screen.
//   starttime [--runs N] [--escape FILE] [--data DIR]   (another build of the game, its data)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/view.h"
#include "platform/resources.h"
#include "platform/scene/scene.h"

extern char** environ;

namespace {

constexpr int kW = 1280, kH = 720;

int channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// Every string of a document that names a picture, as the game's scene loads find them.
void pictures_named(const nlohmann::json& j, rt::Resources& resources,
                    std::set<std::filesystem::path>& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (resources.contains(s, rt::ResourceKind::texture))
            out.insert(resources.texture(s)->file());
    } else if (j.is_structured()) {
        for (const auto& e : j) pictures_named(e, resources, out);
    }
}

// The pictures of the game's first scene and of its first frame in a window of kW x kH, as
// bare-sdl-start reads them; false when the game does not start.
bool write_first_frame(const std::filesystem::path& data, const std::filesystem::path& save,
                       const std::filesystem::path& out) {
    app::HostOptions o;
    o.data_dir = data;
    o.save_dir = save;
    app::GameHost host(o);
    std::string error;
    if (!host.start(&error)) {
        std::fprintf(stderr, "starttime: %s\n", error.c_str());
        return false;
    }
    host.frame(1.0 / 60);
    rt::World& world = host.world();
    rt::View view = rt::View::of(world, kW, kH);
    std::ofstream frame(out);
    std::set<std::filesystem::path> pictures;
    std::ifstream scene(data / "scenes" / (host.scenes().active_scene() + ".json"));
    pictures_named(nlohmann::json::parse(scene, nullptr, false), world.resources(), pictures);
    // The pieces it was built from name pictures too.
    for (const auto& piece : world.scene().pieces) {
        std::ifstream file(data / piece);
        pictures_named(nlohmann::json::parse(file, nullptr, false), world.resources(), pictures);
    }
    for (const auto& file : pictures) frame << "load " << file.string() << '\n';
    for (const rt::DrawItem& item : rt::collect_draw_items(world)) {
        if (item.kind != rt::DrawItem::Kind::picture || !item.texture || item.color.a <= 0)
            continue;
        rt::Vec2 ux = item.unit_x, uy = item.unit_y;
        float ppu = view.pixels_per_unit();
        float w = std::hypot(ux.x, ux.y) * std::fabs(item.size.x) * ppu;
        float h = std::hypot(uy.x, uy.y) * std::fabs(item.size.y) * ppu;
        // World y is up: a proper turn keeps x before y counter-clockwise.
        bool flip = ux.x * uy.y - ux.y * uy.x < 0;
        if (flip) ux = {-ux.x, -ux.y};
        double angle = -std::atan2(ux.y, ux.x) * 180 / std::numbers::pi;
        rt::Vec2 c = view.to_pixels(item.centre);
        frame << "draw " << item.texture->file().string() << ' ' << c.x - w / 2 << ' '
              << c.y - h / 2 << ' ' << w << ' ' << h << ' ' << angle << ' ' << (flip ? 1 : 0) << ' '
              << channel(item.color.r) << ' ' << channel(item.color.g) << ' '
              << channel(item.color.b) << ' ' << channel(item.color.a) << '\n';
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// Milliseconds from starting `args` to its byte on fd 3; negative when it never came.
double time_to_first_frame(const std::vector<std::string>& args) {
    int made[2];
    if (::pipe(made) != 0) return -1;
    // Above the child's 0 to 3, and closed on exec: only the dup2 onto 3 reaches the child.
    int pipe_fds[2] = {::fcntl(made[0], F_DUPFD_CLOEXEC, 10),
                       ::fcntl(made[1], F_DUPFD_CLOEXEC, 10)};
    ::close(made[0]);
    ::close(made[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    auto start = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    double ms = -1;
    if (rc == 0) {
        pollfd p{pipe_fds[0], POLLIN, 0};
        char byte = 0;
        if (::poll(&p, 1, 20000) == 1 && ::read(pipe_fds[0], &byte, 1) == 1)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // SDL turns the signal into a quit event: both close as a player's window would.
        ::kill(pid, ms < 0 ? SIGKILL : SIGTERM);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        std::fprintf(stderr, "starttime: cannot start %s: %s\n", args[0].c_str(),
                     std::strerror(rc));
    }
    ::close(pipe_fds[0]);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::string escape = ESCAPE_EXE;
    std::filesystem::path data = ESCAPE_DATA_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--escape") {
            escape = argv[i + 1];
        } else if (option == "--data") {
            data = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: starttime [--runs N] [--escape FILE] [--data DIR]\n");
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);

    auto save =
        std::filesystem::temp_directory_path() / ("escape-starttime-" + std::to_string(::getpid()));
    auto frame = save / "first-frame.txt";
    std::filesystem::create_directories(save);
    if (!write_first_frame(data, save / "headless", frame)) return 1;
    const std::vector<std::string> game = {escape,       "--data",      data.string(),
                                           "--save-dir", save.string(), "--size",
                                           "1280x720",   "--ready-fd",  "3"};
    const std::vector<std::string> bare = {BARE_EXE, "3", frame.string()};

    // A first run of each fills the file cache and the save folder; it is not counted.
    time_to_first_frame(game);
    time_to_first_frame(bare);
    std::vector<double> game_ms, bare_ms;
    for (int i = 0; i < runs; ++i) {
        // Who goes first changes every round.
        bool game_first = i % 2 == 0;
        double a = time_to_first_frame(game_first ? game : bare);
        double b = time_to_first_frame(game_first ? bare : game);
        double g = game_first ? a : b, s = game_first ? b : a;
        if (g < 0 || s < 0) {
            std::fprintf(stderr, "starttime: a program showed no frame within 20 s\n");
            std::filesystem::remove_all(save);
            return 1;
        }
        game_ms.push_back(g);
        bare_ms.push_back(s);
    }
    std::filesystem::remove_all(save);
    double g = median(game_ms), s = median(bare_ms);
    std::printf("figure start_game_ms %.4g ms\n", g);
    std::printf("figure start_bare_sdl_ms %.4g ms\n", s);
    std::printf("figure start_vs_bare_sdl %.4g x\n", g / s);
    return 0;
}
