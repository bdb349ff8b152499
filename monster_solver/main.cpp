// horde_solver: reads monster-fight tests and prints one answer per line.
#include "fight_program.h"
#include "horde.h"

int main(int argc, char** argv) {
    constexpr ProgramHelp help = {
        "horde_solver", fight_answers, "the tests", fight_input_format, fight_example_input, fight_example_output,
    };
    HordeSolver solver;  // its room, and the fight's arrays, serve every test
    return answer_records<FightReader, Fight>(
        argc, argv, help, [&solver](Fight& fight) { return solver.solve(fight.H, fight.n, fight.hp.data(), fight.dmg.data()); });
}
