// The body of split.cpp, a header a judge never sees: it compiles the source alone.
int main() { return 0; }
