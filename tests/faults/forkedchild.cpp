// SPDX-License-Identifier: MIT
#include "tests/faults/forkedchild.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ChildResult runInChild(const std::function<int(std::string &report)> &body) { return runInChild(body, -1); }

namespace {

// Waits for the channel to have something to read, or for the deadline (none when timeoutSeconds
// is negative). False at the deadline.
bool readable(int fd, const std::chrono::steady_clock::time_point &deadline, int timeoutSeconds)
{
    for (;;) {
        int waitMs = -1;
        if (timeoutSeconds >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            waitMs = static_cast<int>(left.count());
        }
        pollfd p = {fd, POLLIN, 0};
        const int n = poll(&p, 1, waitMs);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true;
    }
}

} // namespace

ChildResult runInChild(const std::function<int(std::string &report)> &body, int timeoutSeconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds < 0 ? 0 : timeoutSeconds);
    ChildResult result;
    // Output still buffered would otherwise come out twice, once from each process.
    std::fflush(stdout);
    std::fflush(stderr);
    int channel[2];
    if (pipe(channel) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return result;
    }
    if (child == 0) {
        close(channel[0]);
        std::string report;
        // An exception must end the child here, not run the rest of the tests in it.
        const int code = [&]() noexcept { return body(report); }();
        for (size_t done = 0; done < report.size();) {
            const ssize_t n = write(channel[1], report.data() + done, report.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        close(channel[1]);
        _exit(code);
    }
    close(channel[1]);
    char buffer[4096];
    for (;;) {
        // The child ends its side of the channel when it ends.
        if (!readable(channel[0], deadline, timeoutSeconds)) {
            kill(child, SIGKILL);
            result.timedOut = true;
            break;
        }
        const ssize_t n = read(channel[0], buffer, sizeof(buffer));
        if (n > 0)
            result.report.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

bool dropRootPrivileges()
{
    if (geteuid() != 0)
        return true;
    const uid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
        return false;
    // Once dropped, root must be out of reach.
    return setuid(0) != 0 && geteuid() == nobody;
}
