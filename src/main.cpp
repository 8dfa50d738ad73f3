#include "app/run_program.h"

int main(int argc, char **argv)
{
    return gig::system::RunProgram(argc, argv);
}
