// SPDX-License-Identifier: MIT
#include "tests/faults/forkedchild.h"

#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

ChildResult runInChild(const std::function<int(std::string &report)> &body)
{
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
        const int code = body(report);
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
