// limited_exec --self-check: what a program sees of its box, one "name value" line each
// (user, capabilities, no new privileges, the filter, a read-only root, a writable working
// folder, /proc, whether a namespace can be made), so that tools/invoke says what holds
// from what it saw and not from what it asked for.
#ifndef LIMITED_EXEC_SELF_CHECK_H
#define LIMITED_EXEC_SELF_CHECK_H

int self_check();

#endif
