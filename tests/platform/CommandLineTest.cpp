#include "platform/process/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, Split) {
    using Args = std::vector<std::string>;
    const std::vector<std::pair<std::string, Args>> cases = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog \t a   ", {"prog", "a"}},
        {"", {}},
        {"   ", {}},
        {"\"/opt/My Tools/run\" \"a b\" c", {"/opt/My Tools/run", "a b", "c"}},
        {"p \"a \"\"quoted\"\" word\"", {"p", "a \"quoted\" word"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},   // 2n+1 backslashes: n and a literal quote
        {"p a\\\\\"b c\"", {"p", "a\\b c"}}, // 2n backslashes: n, and the quote groups
        {"p C:\\dir\\ x", {"p", "C:\\dir\\", "x"}},
        {"\"C:\\dir\\\" arg", {"C:\\dir\\", "arg"}}, // the program name keeps its backslash
        {"p \"\" x", {"p", "", "x"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p $(rm -rf x) ; | 'q r'", {"p", "$(rm", "-rf", "x)", ";", "|", "'q", "r'"}},
        {"p \"unclosed arg", {"p", "unclosed arg"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(CommandLine::Split(line), expected) << line;
}
