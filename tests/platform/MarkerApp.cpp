// Stands in for the application the updater starts with "-start": it leaves a file named
// "app-started" in its working directory, holding the number of its arguments.
#include <fstream>

int main(int argc, char**)
{
    std::ofstream("app-started") << argc - 1 << '\n';
    return 0;
}
