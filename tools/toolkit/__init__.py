"""The setters' tools' shared Python code: where the built programs are, running them,
the problems' definitions. Standard library only."""
