// crashloop: kills escape-run with SIGKILL at random instants while it clicks without pause, and
// after every kill checks that the archive and the preference file are whole, hold a state the
// game had, and come back on the next start.
//
//   crashloop --runner escape-run --data DIR --script FILE.run --work DIR [--kills N] [--seed S]
//             [--max-delay-ms MS] [--fresh-every N] [--passes N]
//
// The script holds tap and frames lines only; the runner plays it over and over. The states a kill
// may leave are computed by playing the same lines in this process from every state a round
// starts in.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/cli/command_line.h"
#include "app/escape_run/script.h"
#include "persistence/GameInfo.h"
#include "tools/crashloop/explore.h"
#include "tools/crashloop/process.h"
#include "tools/crashloop/verify.h"

namespace fs = std::filesystem;
using namespace crashloop;

namespace {

struct Options {
    std::string runner;
    fs::path data, script, work;
    int kills = 200;
    // Drawn anew for each run unless --seed is given, and printed at the start so that the same
    // delays can be asked for again.
    unsigned long long seed = std::random_device{}();
    double max_delay_ms = 0;  // 0: from the time a start takes
    int fresh_every = 20;
    int passes = 2000;
};

// Stops with one line, for a mistake in the command line or in what it names.
[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "crashloop: %s\n", why.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    CLI::App cli(
        "Kills escape-run at random instants while it clicks, and checks what it left on "
        "disk after every kill.",
        "crashloop");
    cli.add_option("--runner", o.runner, "the escape-run to kill")->type_name("EXE")->required();
    cli.add_option("--data", o.data, "the game's folder")->type_name("DIR")->required();
    cli.add_option("--script", o.script, "tap and frames lines, played over and over")
        ->type_name("FILE")
        ->required();
    cli.add_option("--work", o.work, "a folder for the runs, made afresh")
        ->type_name("DIR")
        ->required();
    // The inner lambda holds a reference into o, which is still alive when the command line is
    // parsed below. The lower bound of 1 matters for --fresh-every, which main uses as a divisor.
    auto count = [](int& out) {
        return [&out](const std::string& v) { return app::read_number(v, out, 1); };
    };
    app::add_checked_option(cli, "--kills", count(o.kills), "kills (200)")->type_name("N");
    app::add_checked_option(
        cli, "--seed", [&o](const std::string& v) { return app::read_number(v, o.seed, 0ull); },
        "the seed of the kill instants (a random one)")
        ->type_name("S");
    app::add_checked_option(
        cli, "--max-delay-ms",
        [&o](const std::string& v) { return app::read_number(v, o.max_delay_ms, 0.0); },
        "kills land within this many ms of a start (0: from the time a start takes)")
        ->type_name("MS");
    app::add_checked_option(cli, "--fresh-every", count(o.fresh_every),
                            "rounds between starts from no files (20)")
        ->type_name("N");
    app::add_checked_option(cli, "--passes", count(o.passes),
                            "passes over the script in one run (2000)")
        ->type_name("N");
    std::string error;
    // Only run gets past this switch: refuse does not return, so its case cannot fall through, and
    // help exits.
    switch (app::parse_command_line(cli, argc, argv, &error)) {
        case app::ParseResult::refused:
            refuse(error);
        case app::ParseResult::help:
            std::fputs(cli.help().c_str(), stdout);
            std::exit(0);
        case app::ParseResult::run:
            break;
    }
    return o;
}

// The script's tap and frames lines.
std::vector<Step> read_steps(const fs::path& script) {
    std::ifstream in(script);
    if (!in) refuse("cannot read " + script.string());
    std::vector<Step> steps;
    bool taps = false;
    std::string line, error;
    std::vector<app::Token> tokens;
    // Blank lines are counted too, so that the number in a message is the line's place in the
    // file.
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string at = script.string() + ":" + std::to_string(n) + ": ";
        if (!app::tokenize(line, tokens, &error)) refuse(at + error);
        if (tokens.empty()) continue;
        if (tokens.size() != 2 || (tokens[0].text != "tap" && tokens[0].text != "frames"))
            refuse(at + "only tap and frames lines are replayed");
        if (tokens[0].text == "tap") {
            // One frame, as the Explorer makes a step's tap in every frame of that step.
            steps.push_back({tokens[1].text, 1});
            taps = true;
            continue;
        }
        int count = 0;
        if (!app::read_number(tokens[1].text, count, 1))
            refuse(at + "expected a number of frames, found " + tokens[1].text);
        steps.push_back({"", count});
    }
    // With frames alone there would be no click for a kill to interrupt.
    if (!taps) refuse(script.string() + " has no tap line");
    return steps;
}

void write_text(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the steps in the order the Explorer plays them, or the runner would reach states that
// were never explored. A tap becomes the runner's click: "tap #a" and "frames 3" over two passes
// give click #a, frames 3, click #a, frames 3, one to a line.
std::string script_of(const std::vector<Step>& steps, int passes) {
    std::string one;
    for (const Step& s : steps)
        one +=
            s.tap.empty() ? "frames " + std::to_string(s.frames) + "\n" : "click " + s.tap + "\n";
    std::string out;
    for (int i = 0; i < passes; ++i) out += one;
    return out;
}

// Only the counters summed in faults() stop the loop or make the exit status 1; the others are
// statistics for the last line of output. A new kind of fault has to be added to that sum.
struct Counts {
    int kills = 0, finished = 0, torn = 0, unknown = 0, lost = 0, moved_aside = 0, crashed = 0;
    int mixed = 0, restore_failures = 0, changed_by_start = 0, unsaved = 0, temporaries = 0;
    int shown = 0;
    std::set<std::string> archives, prefs;
    int faults() const {
        return torn + unknown + lost + moved_aside + crashed + mixed + restore_failures +
               changed_by_start;
    }
};

// Counts a fault and says what it was.
void fault(int& count, int round, const std::string& what, const std::string& detail = "") {
    ++count;
    std::printf("round %d: %s\n", round, what.c_str());
    if (!detail.empty()) std::printf("%s\n", detail.c_str());
}

// One file after a kill: whole, and the state the round started in or one its run passed through.
void check_file(int round, const char* name, const std::optional<std::string>& before,
                const std::optional<std::string>& after, const std::set<std::string>& reached,
                bool readable, Counts& c) {
    // At most one fault per file, tried in the order gone, torn, unknown. A file missing both
    // before and after is no fault. The comparison with before is needed because the reached sets
    // hold only what the run handed over, not the contents the round started from.
    const std::string file = name;
    if (!after) {
        if (before) fault(c.lost, round, file + " is gone");
    } else if (!readable) {
        fault(c.torn, round, file + " is torn (" + std::to_string(after->size()) + " bytes)",
              *after);
    } else if (after != before && !reached.count(*after)) {
        fault(c.unknown, round, file + " holds a state the game never had", *after);
    }
}

bool readable_prefs(const std::string& bytes) {
    // A cut-off or empty file parses to a discarded value, which is not an object.
    return nlohmann::json::parse(bytes, nullptr, false).is_object();
}

int count_named(const fs::path& dir, const std::string& part) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

// How long a start and a quit without a click take.
double start_ms(const Options& o) {
    // An empty script makes the runner start and quit, and the folder is removed first so that the
    // start finds no saved files. The time covers the whole process, from spawn to exit.
    write_text(o.work / "none.run", "");
    fs::remove_all(o.work / "timing");
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = spawn({o.runner, "--data", o.data, "--save-dir", o.work / "timing", "--script",
                       o.work / "none.run"},
                      o.work / "timing.out");
    Ended e = reap(pid);
    // A runner that cannot finish even this is refused here, before its failures could be counted
    // as faults of the saves.
    if (e.status != 0) refuse("a plain run fails:\n" + read_text(o.work / "timing.out"));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Each round reads the files, explores what they can lead to, kills a runner at a random instant,
// judges what is left and restores it. The exit status is 0 for a run without faults, 1 for a
// fault or when no kill came after a save, and 2 for a mistake in the command line or an
// exception.
int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    std::vector<Step> steps = read_steps(o.script);
    // Done after the script was read, so a mistake in the script ends the run before anything is
    // removed.
    fs::remove_all(o.work);
    fs::create_directories(o.work);
    const fs::path save = o.work / "save", out = o.work / "runner.out";
    write_text(o.work / "long.run", script_of(steps, o.passes));
    double once = start_ms(o);
    // Kills land anywhere from the start-up to some hundreds of clicks and a few file
    // replacements in.
    double max_delay = o.max_delay_ms > 0 ? o.max_delay_ms : once + 40;
    // Without --max-delay-ms, a start measured at 120 ms gives kills between 0 and 160 ms.
    std::printf(
        "crashloop: seed %llu, %d kills within %.1f ms of the start (a start takes %.1f ms)\n",
        o.seed, o.kills, max_delay, once);

    // The seed fixes the sequence of draws, not the outcome: the delays scale with max_delay,
    // which may come from a measured start, and how far the runner gets in that time varies.
    std::mt19937_64 rng(o.seed);
    std::uniform_real_distribution<double> delay(0, max_delay);
    Explorer explorer(o.data, o.work, steps);
    Counts c;
    std::set<Files> shown;
    try {
        for (int round = 0; round < o.kills; ++round) {
            // With the default of 20, rounds 0, 20 and 40 start from no files; the others go on
            // from what the last kill left.
            if (round % o.fresh_every == 0) {
                fs::remove_all(save);
                fs::create_directories(save);
            }
            Files before = read_files(save);
            // Explored before the runner is spawned, so that the time this takes is not part of
            // the kill delay. A seed met before costs only a lookup.
            const Trajectory& reached = explorer.from(before);

            pid_t pid = spawn(
                {o.runner, "--data", o.data, "--save-dir", save, "--script", o.work / "long.run"},
                out);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay(rng)));
            Ended e = kill_and_reap(pid);
            ++c.kills;
            // Not killed and a negative status is a crash; zero or more means that the run ended
            // by itself before the kill came.
            if (!e.killed && e.status < 0)
                fault(c.crashed, round, "the game crashed", read_text(out));
            if (!e.killed && e.status >= 0) ++c.finished;

            Files after = read_files(save);
            c.temporaries = std::max(c.temporaries, count_named(save, ".tmp-"));
            if (count_named(save, ".unreadable"))
                fault(c.moved_aside, round, "a file was moved aside as unreadable");
            // False for a missing archive as well, but check_file looks for that case first and
            // then ignores this flag.
            bool archive_ok = after.archive && game::read_archive(*after.archive).status ==
                                                   game::ArchiveRead::Status::record;
            // Kept so that the comparisons below see only the faults counted from here on.
            int faults = c.faults();
            check_file(round, kArchive, before.archive, after.archive, reached.archives, archive_ok,
                       c);
            // Each file has now been judged alone, which cannot show a mixed pair. With commits
            // (A0, P0) and (A1, P1), a leftover (A1, P0) passes both checks and is caught only by
            // looking up the pair.
            check_file(round, kPrefs, before.prefs, after.prefs, reached.prefs,
                       after.prefs && readable_prefs(*after.prefs), c);
            // One file of a commit beside the other file of another is a level put back wrong.
            if (c.faults() == faults && after != before && !reached.pairs.count(after))
                fault(c.mixed, round, "the archive and the preferences are from different commits",
                      "archive: " + after.archive.value_or("-") +
                          "\npreferences: " + after.prefs.value_or("-"));
            // Ends the loop before anything else starts on the save folder, which therefore stays
            // as the kill left it.
            if (c.faults() > faults) break;
            if (after == before) ++c.unsaved;
            if (after.archive) c.archives.insert(*after.archive);
            if (after.prefs) c.prefs.insert(*after.prefs);

            // The next start restores it: read back in this process after every kill.
            write_files(o.work / "restore", after);
            // Runs on a copy, so that nothing this start writes can alter the folder that the
            // runner and the next round go on from.
            Restored r = restore(o.data, o.work / "restore");
            if (!r.error.empty()) {
                fault(c.restore_failures, round, "the game does not start: " + r.error);
                break;
            }
            // Compared byte for byte; without an archive there is nothing to compare with.
            if (after.archive && r.capture != *after.archive)
                fault(c.restore_failures, round, "the restored level differs from the archive",
                      "archive:  " + *after.archive + "\nrestored: " + r.capture);
            if (after.prefs && r.prefs != *after.prefs)
                fault(c.restore_failures, round, "the restored preferences differ from the file",
                      "file:     " + *after.prefs + "\nrestored: " + r.prefs);
            // The runner itself shows every new archive and preference file, and some others again.
            bool new_archive = shown.insert({after.archive, std::nullopt}).second;
            // Each file is entered alone, with the other half empty, so a new preference file
            // counts as new even beside an archive already shown. Both inserts run before the test
            // below, where a short circuit would skip the second.
            bool new_prefs = shown.insert({std::nullopt, after.prefs}).second;
            if (new_archive || new_prefs || round % 10 == 0) {
                ++c.shown;
                write_text(o.work / "verify.run", expect_script(after, r, explorer.pref_keys()));
                // Unlike the restore above, this uses the save folder itself, which lets the check
                // after it see whether a mere start changes the files.
                Ended v = reap(spawn({o.runner, "--data", o.data, "--save-dir", save, "--script",
                                      o.work / "verify.run"},
                                     out));
                if (v.status != 0)
                    fault(c.restore_failures, round, "the next start does not show the saved state",
                          read_text(out));
                if (read_files(save) != after)
                    fault(c.changed_by_start, round, "a start without a click changed the files");
            }
            if (c.faults() > faults) break;
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "crashloop: %s\n", ex.what());
        return 2;
    }
    std::printf(
        "crashloop: %d kills, %zu states seen (%zu archives, %zu preference files), "
        "%d torn, %d unknown, %d lost, %d moved aside, %d crashed, %d mixed pairs, "
        "%d restore failures, "
        "%d changed by a start; %d restores also shown by the runner, %d kills before a new save, "
        "%d runs ended before the kill, up to %d temporaries left by kills\n",
        c.kills, c.archives.size() + c.prefs.size(), c.archives.size(), c.prefs.size(), c.torn,
        c.unknown, c.lost, c.moved_aside, c.crashed, c.mixed, c.restore_failures,
        c.changed_by_start, c.shown, c.unsaved, c.finished, c.temporaries);
    // If every kill left the files as they were, no save was put to the test, so the run fails
    // even without a fault.
    if (c.kills == c.unsaved) {
        std::printf("crashloop: no kill came after a save; raise --max-delay-ms\n");
        return 1;
    }
    return c.faults() == 0 ? 0 : 1;
}
