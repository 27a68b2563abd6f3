// A validator that takes every input (exit 42), so that the package workflow's
// tests need no validator of the build's.
int main() { return 42; }
