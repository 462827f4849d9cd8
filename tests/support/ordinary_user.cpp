/*
 * Forks a child, drops it to nobody when it runs as root, and passes body's result back as the
 * child's exit status.
 */
#include "test_support/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace son::test {

int asOrdinaryUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // 125 marks failure: a failed drop, an exception, or body itself returning 125 all read as
        // -1 in the parent.
        int status = 125;
        try {
            const bool root = ::geteuid() == 0;
            if (!root || (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0)) status = body();
        } catch (const std::exception&) {
            status = 125;
        }
        ::_exit(status);
    }
    int status = 0;
    // A crash, a signal or a failed waitpid gives -1 as well.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 125) return -1;
    return WEXITSTATUS(status);
}

}  // namespace son::test
