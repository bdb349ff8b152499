"""The setters' tools' shared Python code (tools/stress, tools/compare), also used by the
benchmarks and the end-to-end case runner: where the built programs are, running them, the
one error of a tool, and the tools themselves. Standard library only."""
