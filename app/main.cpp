/*
 * Hands the whole run to RunDosivane, whose result becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return dosivane::RunDosivane(argc, argv);
}
