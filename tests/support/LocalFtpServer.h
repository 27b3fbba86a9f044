#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A real FTP server (pyftpdlib, tests/support/ftp_test_server.py) on 127.0.0.1 and a free port,
// serving root to one user. It is started by the constructor and stopped by the destructor.
class LocalFtpServer {
public:
    // options: more arguments of the script, such as {"--read-limit", "262144"} for a server
    // that takes uploads at that many bytes per second.
    LocalFtpServer(const std::filesystem::path& root, std::string user, std::string password,
                   const std::vector<std::string>& options = {})
        : m_user(std::move(user)), m_password(std::move(password)) {
        const std::string python = Interpreter();
        const std::filesystem::path portFile =
            root.parent_path() / (root.filename().string() + ".port");
        std::filesystem::remove(portFile);
        std::vector<std::string> arguments = {
            python,        std::string(QV_SOURCE_DIR) + "/tests/support/ftp_test_server.py",
            "--root",      root.string(),
            "--user",      m_user,
            "--password",  m_password,
            "--port-file", portFile.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        m_pid = Spawn(arguments);
        if (m_pid < 0)
            throw std::runtime_error("the test FTP server could not be started with " + python);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!std::filesystem::exists(portFile)) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                throw std::runtime_error("the test FTP server ended at its start");
            }
            if (std::chrono::steady_clock::now() > deadline) {
                Stop();
                throw std::runtime_error("the test FTP server did not start within 15 seconds");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream(portFile) >> m_port;
        std::filesystem::remove(portFile);
    }
    ~LocalFtpServer() { Stop(); }
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    int Port() const { return m_port; }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }

    // Closes every client connection, as a server does that times a session out.
    void DropClients() const {
        ::kill(m_pid, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // /usr/bin/python3 when it has pyftpdlib (Debian's python3-pyftpdlib), else python3 on PATH.
    static std::string Interpreter(const std::string& modules = "pyftpdlib") {
        for (const char* candidate : {"/usr/bin/python3", "python3"}) {
            const pid_t pid = Spawn({candidate, "-c", "import " + modules});
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0)
                return candidate;
        }
        throw std::runtime_error(
            "no python3 that can import pyftpdlib (install python3-pyftpdlib)");
    }

    // Runs a program to its end; true when it succeeded.
    static bool Run(const std::vector<std::string>& arguments) {
        const pid_t pid = Spawn(arguments);
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

private:
    static pid_t Spawn(const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        return pid;
    }

    void Stop() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    std::string m_user;
    std::string m_password;
    pid_t m_pid = -1;
    int m_port = 0;
};
