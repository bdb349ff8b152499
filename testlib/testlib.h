// testlib.h: a compatible subset of testlib 0.9.41, the single-header library for contest
// test generators, validators and checkers. It holds what this project's testlib programs
// use, with testlib 0.9.41's output, messages and exit status byte for byte, so a folder
// with the real testlib.h can replace this one unchanged (CMake: TESTLIB_INCLUDE_DIR).
// Each part below holds one idea; docs/testlib.md lists where the subset differs, and why.
// Verified by testlib/tests (unit tables, a probe validator end to end) and by golden
// outputs of a real testlib build of the generator.
#ifndef TESTLIB_SUBSET_H
#define TESTLIB_SUBSET_H

// The failure report every part ends with, and the display of quoted values.
#include "subset/failure.h"
// Generators: command-line options, the random generator `rnd`, registerGen and println.
#include "subset/options.h"
#include "subset/random.h"
#include "subset/generator.h"
// Validators: message pieces, the run's state, patterns, the input stream `inf`, and
// registerValidation with the end-of-run checks.
#include "subset/messages.h"
#include "subset/run.h"
#include "subset/pattern.h"
#include "subset/reader.h"
#include "subset/stream.h"
#include "subset/validator.h"

#endif
