// Times the game's start-up against a bare SDL2 program, started one after the other: from the
// start of the process to its first frame shown, as each reports it on a pipe. Both run under
// SDL's offscreen video driver and software renderer (no X needed); the audio driver is the
// machine's own, so a machine without a sound device shows what that costs.
//   starttime [--runs N]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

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
    if (argc == 3 && std::string(argv[1]) == "--runs") runs = std::max(1, std::atoi(argv[2]));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);

    const std::filesystem::path data = ESCAPE_DATA_DIR;
    auto save =
        std::filesystem::temp_directory_path() / ("escape-starttime-" + std::to_string(::getpid()));
    const std::vector<std::string> game = {ESCAPE_EXE,   "--data",      data.string(),
                                           "--save-dir", save.string(), "--size",
                                           "1280x720",   "--ready-fd",  "3"};
    const std::vector<std::string> bare = {BARE_EXE, (data / "Resources").string(), "3"};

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
