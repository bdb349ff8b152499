// A plain letter-pair solution for the stress tests. With --ignore-case it is planted
// wrong: the capital test also accepts the small letters, so "qz" prints QZ.
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const bool ignore_case = argc > 1 && std::string_view(argv[1]) == "--ignore-case";
    std::string word;
    std::cin >> word;
    const auto has = [&](char c) { return word.find(c) != std::string::npos; };
    const auto capital = [&](char c) { return has(c) || (ignore_case && has(static_cast<char>(c - 'A' + 'a'))); };
    if (capital('Q') && capital('Z')) {
        std::cout << "QZ\n";
    } else if (has('q') && has('z')) {
        std::cout << "qz\n";
    } else {
        std::cout << ":(\n";
    }
}
