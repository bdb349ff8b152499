// testlib.h: a compatible subset of testlib 0.9.41, the single-header library for contest
// test generators, validators, checkers and interactors. It holds what this project's
// testlib programs use, with testlib 0.9.41's output, messages and exit status byte for
// byte, so a folder with the real testlib.h can replace this one unchanged (CMake:
// TESTLIB_INCLUDE_DIR). Each part below holds one idea; docs/testlib.md lists where the
// subset differs, and why. Verified by testlib/tests (unit tables; a probe validator, a
// probe checker and a probe interactor end to end; the standard checkers' runs) and by
// golden outputs of a real testlib build of the generator.
#ifndef TESTLIB_SUBSET_H
#define TESTLIB_SUBSET_H

// How a failed check ends the run, and the pieces every message is made of.
#include "subset/failure.h"
#include "subset/messages.h"
// Generators: command-line options, the random generator `rnd`, registerGen and println.
#include "subset/options.h"
#include "subset/random.h"
#include "subset/run.h"
#include "subset/generator.h"
// The streams `inf`, `ouf`, `ans`: verdicts, numbers, patterns, the bytes behind a stream,
// the reads, and quit, which ends every run.
#include "subset/verdicts.h"
#include "subset/numbers.h"
#include "subset/pattern.h"
#include "subset/reader.h"
#include "subset/stream.h"
#include "subset/quit.h"
// Validators, checkers and interactors: registration, arguments, their helpers; the
// end-of-run checks.
#include "subset/validator.h"
#include "subset/checker.h"
#include "subset/checker_helpers.h"
#include "subset/interactor.h"
#include "subset/finalize.h"

#endif
