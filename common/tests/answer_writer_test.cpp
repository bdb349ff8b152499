// The answer writer: every answer on its own line across many buffer loads, and a failed
// stream reported by flush().
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "answer_writer.h"

namespace {

TEST(AnswerWriter, WritesEveryAnswerOnItsOwnLine) {
    std::ostringstream out;
    std::string want;
    {
        AnswerWriter answers(out);
        for (int64_t v : {int64_t{-1}, int64_t{0}, INT64_MIN, INT64_MAX}) {
            answers.put(v);
            want += std::to_string(v) + '\n';
        }
        for (int64_t i = 0; i < 100000; ++i) {  // about 20 buffer loads
            answers.put(i * 1000003);
            want += std::to_string(i * 1000003) + '\n';
        }
        EXPECT_TRUE(answers.flush());
        answers.put(7);  // the destructor writes what is left
        want += "7\n";
    }
    EXPECT_EQ(out.str(), want);
}

TEST(AnswerWriter, AFailedStreamIsReported) {
    std::ostream out(nullptr);  // no buffer: every write fails
    AnswerWriter answers(out);
    answers.put(5);
    EXPECT_FALSE(answers.flush());
}

}  // namespace
