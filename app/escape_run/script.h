#pragma once
// Reading the script: one command a line, words split at blanks, "quoted words" with the
// escapes \" and \\ (and \n). A line whose first word starts with # is a comment; further on, a #
// standing alone (followed by a blank or the end of the line) starts one, so that "#id" targets
// stay words.

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Token {
    std::string text;     // quotes and escapes resolved
    bool quoted = false;  // some part of it was quoted
    // Where the word stands in the line, quotes included.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// False with *error set for an unterminated quote or an unknown escape.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string* error);

class ScriptReader {
public:
    // An empty path reads standard input.
    bool open(const std::string& path, std::string* error);
    // The next line and its number; false at the end.
    bool next(std::string& line, int& number);
    // The line number the next call would return.
    int next_number() const { return last_ + 1; }
    void close();

private:
    bool read_stdin_line(std::string& line);

    bool from_stdin_ = true;
    std::ifstream file_;
    int last_ = 0;
};

}  // namespace app
