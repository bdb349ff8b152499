// Solutions of a toy problem (n, then n integers: print their sum) that misbehave on purpose,
// one per MODE, for the end-to-end tests of tools/invoke (tools/tests/invoke_test.py): each
// must earn its verdict, and nothing it starts may outlive the run.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::uint64_t read_sum() {
    long long n = 0, x = 0;
    std::uint64_t sum = 0;
    if (std::scanf("%lld", &n) != 1) return 0;
    for (long long k = 0; k < n && std::scanf("%lld", &x) == 1; ++k) sum += static_cast<std::uint64_t>(x);
    return sum;
}

void print_sum(FILE* to, const char* format) {
    std::fprintf(to, format, static_cast<long long>(read_sum()));
    std::fflush(to);
}

[[noreturn]] void sleep_forever() {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sum") {
        print_sum(stdout, "%lld\n");
    } else if (mode == "sleep") {
        sleep_forever();
    } else if (mode == "burn") {
        volatile std::uint64_t sum = 0;
        for (std::uint64_t k = 0;; ++k) sum = sum + k;
    } else if (mode == "alloc") {
        // Touches every byte, so the memory is resident and not only reserved.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (;;) {
            blocks.emplace_back(new char[1 << 20]);
            std::memset(blocks.back().get(), 1, 1 << 20);
        }
    } else if (mode == "fork") {
        // The right answer, then exits, leaving a child in its process group and a grandchild
        // in a session of its own (its parent gone, so it belongs to no one in the tree).
        print_sum(stdout, "%lld\n");
        if (fork() == 0) sleep_forever();
        if (fork() == 0) {
            setsid();
            if (fork() == 0) sleep_forever();
            _exit(0);
        }
    } else if (mode == "flood") {
        static char block[1 << 16];
        std::memset(block, 'x', sizeof block);
        for (;;) std::fwrite(block, 1, sizeof block, stdout);
    } else if (mode == "stderr") {
        print_sum(stderr, "%lld\n");
    } else if (mode == "signal") {
        std::raise(SIGSEGV);
    } else if (mode == "exit1") {
        print_sum(stdout, "%lld\n");
        return 1;
    } else if (mode == "noread") {
        std::puts("0");
    } else if (mode == "spaces") {
        print_sum(stdout, "  \n\t%lld  \n\n");
    } else if (mode == "bytes") {
        // What no report may choke on: the end of a script, a comment's start, a terminal
        // escape, bytes that are not UTF-8, a NUL.
        static const char nasty[] = "</script><!--<script>\x1b[2J\xff\xfe\0x\n";
        std::fwrite(nasty, 1, sizeof nasty - 1, stdout);
        std::fwrite(nasty, 1, sizeof nasty - 1, stderr);
    } else if (mode == "extra") {
        print_sum(stdout, "%lld 0\n");
    } else {
        std::fprintf(stderr, "invoke_adversary: unknown mode '%s'\n", mode.c_str());
        return 2;
    }
    return 0;
}
