/*
 * Hands the command line to the launcher and returns its status.
 */
#include "velkordin_launcher.h"

int main(int argc, char** argv)
{
    return erp::launcher::launch(argc, argv);
}
