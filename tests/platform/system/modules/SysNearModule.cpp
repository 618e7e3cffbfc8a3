// A module beside the program, with one entry by name and no export table.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int SysNearValue()
{
    return 42;
}
