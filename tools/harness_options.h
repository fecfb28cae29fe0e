// A tool's command line, read one option at a time. Numbers are checked
// whole (a seed or a count read through a float would lose digits or wrap),
// and a bad line is refused one way: the tool's name, the reason and its
// usage on stderr, status 2. --help and -h print the usage and end the run.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace harness {

class Arguments {
public:
    Arguments(int argc, char** argv, const char* tool, const char* usage)
        : argc_(argc), argv_(argv), tool_(tool), usage_(usage) {}

    // Moves to the next option; false past the last one.
    bool next() {
        if (++at_ >= argc_) return false;
        option_ = argv_[at_];
        if (option_ == "--help" || option_ == "-h") {
            std::fputs(usage_, stdout);
            std::exit(0);
        }
        return true;
    }
    const char* tool() const { return tool_; }
    const std::string& option() const { return option_; }
    bool is(const char* name) const { return option_ == name; }

    // The option's value: the word after it.
    std::string value() {
        if (at_ + 1 >= argc_) fail(option_ + " needs a value");
        return argv_[++at_];
    }
    // The value as a whole number from `least` to `most`.
    long long whole(long long least = 0, long long most = std::numeric_limits<int>::max()) {
        const std::string text = value();
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno == ERANGE || n < least || n > most) {
            const bool capped = most < std::numeric_limits<int>::max();
            fail(option_ + " takes a whole number from " + std::to_string(least) +
                 (capped ? " to " + std::to_string(most) : std::string()) + ", not " + text);
        }
        return n;
    }
    // The value as a number, fractions allowed.
    double number() {
        const std::string text = value();
        char* end = nullptr;
        const double x = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(x)) fail("bad number for " + option_ + ": " + text);
        return x;
    }

    [[noreturn]] void fail(const std::string& what) const {
        std::fprintf(stderr, "%s: %s\n%s", tool_, what.c_str(), usage_);
        std::exit(2);
    }

private:
    int argc_;
    char** argv_;
    const char* tool_;
    const char* usage_;
    int at_ = 0;
    std::string option_;
};

}  // namespace harness
