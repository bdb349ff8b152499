// spawn_loop COUNT INPUT -- PROGRAM [ARG...]: the bare cost of running a program: COUNT
// runs one after another by fork, exec and wait, each with standard input from INPUT and
// standard output and error to /dev/null; prints the mean seconds per run. The baseline of
// the overhead benchmark of tools/invoke (bench/invoke_bench.py).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fputs("usage: spawn_loop COUNT INPUT -- PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const long count = std::atol(argv[1]);
    const auto started = std::chrono::steady_clock::now();
    for (long k = 0; k < count; ++k) {
        const pid_t child = fork();
        if (child < 0) {
            std::perror("spawn_loop: fork");
            return 1;
        }
        if (child == 0) {
            const int in = open(argv[2], O_RDONLY);
            const int out = open("/dev/null", O_WRONLY);
            if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
            execvp(argv[4], argv + 4);
            _exit(127);
        }
        int status = 0;
        if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) >= 126) {
            std::fprintf(stderr, "spawn_loop: %s did not run\n", argv[4]);
            return 1;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("%.6f\n", count > 0 ? took.count() / static_cast<double>(count) : 0.0);
    return 0;
}
