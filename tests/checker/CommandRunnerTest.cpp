#include "checker/CommandRunner.h"
#include "checker/MenuCommands.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
using State = CommandRunner::State;

// Far below the 60 seconds the hanging commands would take.
constexpr auto Prompt = 10s;

TEST(CommandRunnerTest, HangingCommandStopsAtItsLimit) {
    // The second command leaves a helper behind that holds the output open: stopping the run
    // must reach it too, or reading would wait for it.
    for (const auto& arguments : {std::vector<std::string>{"sleep", "60"},
                                  std::vector<std::string>{"sh", "-c", "sleep 60 & sleep 60"}}) {
        CommandRunner runner;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runner.Run(arguments, 300ms), State::TimedOut) << arguments.back();
        EXPECT_LT(std::chrono::steady_clock::now() - start, Prompt);
        EXPECT_NE(runner.EndText().find("time limit"), std::string::npos);
    }
}

TEST(CommandRunnerTest, CancelStopsARunningCommand) {
    CommandRunner runner;
    ASSERT_TRUE(runner.Start({"sh", "-c", "echo started; sleep 60"}, 60s));
    const auto start = std::chrono::steady_clock::now();
    while (runner.Output().empty() && std::chrono::steady_clock::now() - start < Prompt)
        runner.Poll(50ms);
    EXPECT_TRUE(runner.Running());
    runner.Cancel();
    EXPECT_EQ(runner.CurrentState(), State::Cancelled);
    EXPECT_EQ(runner.Output(), "started\n");
    EXPECT_FALSE(runner.Poll());
}

TEST(CommandRunnerTest, OutputIsCollectedWholeAndAsUtf8) {
    CommandRunner runner;
    EXPECT_EQ(runner.Run({"seq", "1", "3000"}, 10s), State::Exited);
    std::string expected;
    for (int i = 1; i <= 3000; ++i)
        expected += std::to_string(i) + "\n";
    EXPECT_EQ(runner.Output(), expected);
    EXPECT_EQ(runner.EndText(), "");

    EXPECT_EQ(runner.Run({"printf", "caf\\351 \\303\\251"}, 10s), State::Exited);
    EXPECT_EQ(runner.Output(), "caf\xEF\xBF\xBD \xC3\xA9");
}

TEST(CommandRunnerTest, FailuresSayWhatHappened) {
    CommandRunner runner;
    EXPECT_EQ(runner.Run({"no-such-program-here"}, 10s), State::FailedToStart);
    EXPECT_TRUE(runner.ProgramMissing());
    EXPECT_EQ(runner.EndText(), "The program \"no-such-program-here\" was not found.");
    EXPECT_EQ(runner.Run({"/dev/null"}, 10s), State::FailedToStart);
    EXPECT_FALSE(runner.ProgramMissing());
    EXPECT_EQ(runner.EndText(), "Failed to create process: \"/dev/null\": Permission denied.");
    EXPECT_EQ(runner.Run({}, 10s), State::FailedToStart);

    EXPECT_EQ(runner.Run({"sh", "-c", "echo partial; exit 3"}, 10s), State::Exited);
    EXPECT_EQ(runner.ExitCode(), 3);
    EXPECT_EQ(runner.Output(), "partial\n");
    EXPECT_EQ(runner.EndText(), "The command ended with exit code 3.");
}

// traceroute lies in /usr/sbin, which a user's PATH lacks on Debian: the menu's Trace Route
// reported it missing although it was installed.
TEST(CommandRunnerTest, ProgramsOfTheSystemFoldersAreFoundWithoutPath) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    CommandRunner runner;
    // nologin is in /usr/sbin on every Debian system; it ends with code 1.
    const State state = runner.Run({"nologin"}, 10s);
    const bool missing = runner.ProgramMissing();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(state, State::Exited) << runner.EndText();
    EXPECT_FALSE(missing);
}

// Standard error was thrown away, so a failed ping said only its exit code; it is kept apart
// from the output.
TEST(CommandRunnerTest, StandardErrorIsKeptApartFromTheOutput) {
    CommandRunner runner;
    EXPECT_EQ(runner.Run({"sh", "-c", "echo out; echo err >&2; exit 2"}, 10s), State::Exited);
    EXPECT_EQ(runner.Output(), "out\n");
    EXPECT_EQ(runner.Errors(), "err\n");
    // A program that writes without end to standard error leaves only the first part kept.
    EXPECT_EQ(runner.Run({"sh", "-c", "yes error | head -c 100000 >&2"}, 10s), State::Exited);
    EXPECT_EQ(runner.Errors().size(), CommandRunner::ErrorLimit);
}

// Ping and trace route that failed said "The command ended with exit code 2." without the host
// or the program's own message.
TEST(CommandRunnerTest, AFailedNetworkCommandNamesTheHostAndTheProgramsReason) {
    ScratchFolder folder;
    // A stand-in for the system's ping that prints what it is given and ends as told.
    const std::filesystem::path ping =
        folder.Write("ping", "#!/bin/sh\nprintf \"$1\" >&2\nexit $2\n");
    std::filesystem::permissions(ping, std::filesystem::perms::owner_all);
    const std::string host = "nosuch.invalid";
    const struct {
        std::string errors;
        std::string exitCode;
        std::string expected;
    } cases[] = {
        {"ping: nosuch.invalid: Name or service not known\\n", "2",
         "Could not reach nosuch.invalid: Name or service not known."},
        {"nosuch.invalid: Temporary failure in name resolution\\nCannot handle host\\n", "2",
         "Could not reach nosuch.invalid: Temporary failure in name resolution."},
        {"", "1", "Could not reach nosuch.invalid: the command ended with exit code 1."},
    };
    for (const auto& test : cases) {
        MenuCommands::Command command = MenuCommands::Ping(host);
        command.Arguments = {ping.string(), test.errors, test.exitCode};
        CommandRunner runner;
        runner.Run(command.Arguments, 10s);
        EXPECT_EQ(MenuCommands::FailureReason(command, runner), test.expected) << test.errors;
    }

    // Commands that reach no host, and programs that are missing, say what happened as before.
    CommandRunner runner;
    runner.Run({"sh", "-c", "echo oops >&2; exit 3"}, 10s);
    EXPECT_EQ(MenuCommands::FailureReason({"Fail", {"sh"}, 10s, ""}, runner),
              "The command ended with exit code 3.");
    runner.Run({"no-such-program-here"}, 10s);
    EXPECT_EQ(MenuCommands::FailureReason(MenuCommands::Ping(host), runner),
              "The program \"no-such-program-here\" was not found. Install the package "
              "iputils-ping.");
}

} // namespace
