// Packs a data folder into one package file: packer <folder> <out.pak>
// The game reads it from anywhere under its "data" folder.

#include "framework/Log.h"
#include "framework/Package.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "Usage: %s <folder> <out.pak>\n", argv[0]);
        return 2;
    }
    // The game's log belongs to the game: what the packer has to say goes to standard error.
    const LogHolder log{LogHolder::ToStandardError()};
    try
    {
        Package package(argv[2]);
        package.Create(argv[1]);
        package.Open();
        printf("Packed '%s' into '%s'\n", argv[1], argv[2]);
        return 0;
    }
    catch (const std::exception& e)
    {
        fprintf(stderr, "packer: %s\n", e.what());
        return 1;
    }
}
