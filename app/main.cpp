// Entry point of the application.
#include <cstdio>

int main()
{
    std::puts("Vistelle is not yet runnable: the application shell has not been built.");
    return 0;
}
