#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>

namespace app {

ParseResult parse_command_line(CLI::App& cli, int argc, char** argv, std::string* error) {
    // Words CLI11 does not know are reported below, as an unknown option.
    cli.allow_extras();
    for (CLI::Option* option : cli.get_options({}))
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return ParseResult::help;
    } catch (const CLI::ArgumentMismatch&) {
        // CLI11 takes whatever word follows an option as its value, so only the last one can
        // lack it.
        std::string last = argv[argc - 1];
        *error = last.substr(0, last.find('=')) + " needs a value";
        return ParseResult::refused;
    } catch (const CLI::ParseError& e) {
        *error = e.what();
        return ParseResult::refused;
    }
    if (!cli.remaining().empty()) {
        *error = "unknown option \"" + cli.remaining().front() + "\"";
        return ParseResult::refused;
    }
    return ParseResult::run;
}

CLI::Option* add_checked_option(CLI::App& cli, const std::string& name,
                                std::function<bool(const std::string& value)> take,
                                const std::string& description) {
    auto check = [name, take = std::move(take)](const std::string& value) {
        if (!take(value)) throw CLI::ValidationError("bad value \"" + value + "\" for " + name);
    };
    return cli.add_option_function<std::string>(name, check, description);
}

}  // namespace app
