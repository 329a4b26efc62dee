#pragma once
// `boxfire --driver` run as a child process, as a QA script or a CI job runs it: requests
// go to its standard input, answers come back one line each, its log goes to a file.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

extern char** environ;

namespace bf::test {

using nlohmann::json;

constexpr int kAnswerTimeoutMs = 30000;

// One line from `fd`, waiting at most kAnswerTimeoutMs; "" when it closed or timed out.
inline std::string ReadLine(int fd, std::string& buffer) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    while (true) {
        if (size_t nl = buffer.find('\n'); nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now())
                                        .count());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            return {};
        char chunk[4096];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

inline bool WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK)
            n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// For a windowed run: without an X server, SDL's offscreen driver draws through EGL.
inline void PrepareWindowedRun() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// `boxfire --driver ...` as a child process: requests go to its standard input, answers
// come from its standard output, its log goes to a file.
class DriverProcess {
public:
    DriverProcess(const TempDir& dir, std::vector<std::string> args, bool headless = true)
        : logPath_(dir / "driver.log") {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        args.insert(args.begin(), {BOXFIRE_EXE, "--driver"});
        if (headless)
            args.push_back("--headless");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, in[0], 0);
        posix_spawn_file_actions_adddup2(&files, out[1], 1);
        posix_spawn_file_actions_addopen(&files, 2, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, BOXFIRE_EXE, &files, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        close(in[0]);
        close(out[1]);
        requests_ = in[1];
        answers_ = out[0];
    }
    ~DriverProcess() {
        CloseInput();
        if (answers_ >= 0)
            close(answers_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }
    // Sends one line and returns the one line that answers it ("" if none came).
    std::string Exchange(const std::string& line) {
        if (!WriteAll(requests_, line + "\n"))
            return {};
        return ReadLine(answers_, buffer_);
    }
    json Ask(const json& request) {
        std::string answer = Exchange(request.dump());
        json parsed = json::parse(answer, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << request << " got '" << answer << "'\n" << Log();
        return parsed;
    }
    void CloseInput() {
        if (requests_ >= 0)
            close(requests_);
        requests_ = -1;
    }
    // The exit code, or -1 when it was killed or did not end within the timeout.
    int Wait() {
        for (int waited = 0; pid_ > 0 && waited < kAnswerTimeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string Log() const {
        std::ifstream in(logPath_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string logPath_;
    pid_t pid_ = -1;
    int requests_ = -1, answers_ = -1;
    std::string buffer_;
};

} // namespace bf::test
