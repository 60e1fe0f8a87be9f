// zp_without_huge_pages PROGRAM [ARGS...]: runs the program with transparent
// huge pages turned off for its process, so that a run with the program's
// huge page advice can be set beside one without it, with no rebuild.

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs("usage: zp_without_huge_pages PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0)
    {
        std::perror("prctl");
        return 2;
    }
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
