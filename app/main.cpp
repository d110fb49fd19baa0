#include <cstdio>
int main() { std::puts("redoubt"); return 0; }
