// The run every counted-record program shares: its command line, then the records read
// by `Reader` one at a time and one answer per line through `answer(record)`; a bad
// record, a failed write or exhausted memory ends it with one line on standard error.
#pragma once

#include <iostream>
#include <new>
#include <optional>

#include "answer_writer.h"
#include "command_line.h"

template <class Reader, class Record, class Answer>
int answer_records(int argc, char** argv, const ProgramHelp& help, Answer answer) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        Reader records(std::cin);
        AnswerWriter answers(std::cout);
        Record record;
        if (records.read_count()) {
            while (records.next(record)) answers.put(answer(record));
        }
        if (!answers.flush()) return fail(help.name, "cannot write the answers");
        if (records.error()) return fail(help.name, *records.error());
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    }
    return 0;
}
