// Write baseline: reads a file, then writes it to standard output one line at a time with a
// flush after every line. A generator that prints the same file with the same flushes
// costs this plus its own work.
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "write_lines: usage: write_lines FILE\n");
        return 1;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "write_lines: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<char> data;
    char block[1 << 16];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) data.insert(data.end(), block, block + got);
    std::fclose(in);
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n') {
            std::fwrite(data.data() + start, 1, i + 1 - start, stdout);
            std::fflush(stdout);
            start = i + 1;
        }
    }
    std::fwrite(data.data() + start, 1, data.size() - start, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
