// peak_rss PROGRAM [ARG...]: runs the program (standard streams passed through) and then
// writes "cpu_seconds S" and "peak_rss_kib N" on standard error: the program's own CPU
// time (user + system) and peak resident memory.
// A process started straight from the Python benchmark scripts would count the script's
// memory as well (its peak includes the parent's pages it was forked from); this small
// launcher adds only its own, about 1 MiB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: peak_rss PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("peak_rss: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("peak_rss: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("peak_rss: wait");
        return 2;
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    std::fprintf(stderr, "cpu_seconds %.6f\n", seconds(usage.ru_utime) + seconds(usage.ru_stime));
    std::fprintf(stderr, "peak_rss_kib %ld\n", usage.ru_maxrss);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
