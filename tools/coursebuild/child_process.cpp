/*
 * Talks to a child program over two pipes, one line at a time. The first send() spawns the child,
 * and readLine() gathers its output in pending_ and hands out one line per call, so a caller sends
 * before it reads. Failures in either become a runtime_error ending in the last line of the
 * child's log. Nothing here locks, so an object belongs to one thread at a time.
 */
#include "tools/coursebuild/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace cb {

LineProcess::LineProcess(std::vector<std::string> argv, std::filesystem::path log, std::string name)
    : argv_(std::move(argv)), log_(std::move(log)), name_(std::move(name)) {}

LineProcess::~LineProcess() {
    if (pid_ < 0) return;
    if (in_ >= 0) close(in_);  // both engines end at the end of their input
    if (out_ >= 0) close(out_);
    // Polls 200 times, 10 ms apart, so the child has about two seconds to exit by itself.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie.
    waitpid(pid_, nullptr, 0);
}

void LineProcess::start() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) throw std::runtime_error(name_ + ": cannot make a pipe");
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error(name_ + ": cannot make a pipe");
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&fa, toChild[1]);
    posix_spawn_file_actions_addclose(&fa, fromChild[0]);
    std::vector<std::string> args = argv_;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int err = posix_spawnp(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The child holds its own copies of these ends. If the parent kept the write end of the output
    // pipe open, read() would never report that the child had ended.
    close(toChild[0]);
    close(fromChild[1]);
    if (err != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        // Keeps the destructor from waiting on a child that never ran, and lets the next send()
        // try again.
        pid_ = -1;
        throw std::runtime_error(name_ + ": cannot start " + argv_[0] + " (" + std::strerror(err) + ")");
    }
    in_ = toChild[1];
    out_ = fromChild[0];
    // Children spawned later must not inherit these ends: a stray copy of in_ would hold this
    // child's input open after the destructor closes it.
    fcntl(in_, F_SETFD, FD_CLOEXEC);
    fcntl(out_, F_SETFD, FD_CLOEXEC);
}

std::string LineProcess::errorTail() const {
    std::ifstream in(log_);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last.empty() ? "" : " (" + name_ + " said: " + last + ")";
}

void LineProcess::send(const std::string& text) {
    if (pid_ < 0) start();
    std::string data = text + "\n";
    std::size_t at = 0;
    // A pipe may take only part of the data, so the loop goes on from where the last write
    // stopped.
    while (at < data.size()) {
        ssize_t n = write(in_, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(name_ + " ended unexpectedly" + errorTail());
        at += static_cast<std::size_t>(n);
    }
}

std::string LineProcess::readLine(int seconds) {
    // A stuck process is reported instead of hanging the build.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            // What follows the newline stays for the next call: after "ab\ncd" this returns "ab"
            // and keeps "cd".
            pending_.erase(0, nl + 1);
            return line;
        }
        // Worked out afresh each round, so that signals or half a line do not extend the deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error(name_ + " did not answer within " + std::to_string(seconds) + " s" + errorTail());
        pollfd p{out_, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        // On a timeout the next round finds no time left and throws.
        if (r <= 0) continue;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(name_ + " ended unexpectedly" + errorTail());
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace cb
