// Writes the template family of an empty measurement table into the folder given.
#include "store/table_files.h"

#include <QString>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolvi_make_template FOLDER\n");
        return 2;
    }
    try {
        tolvi::writeTemplateFamily(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolvi_make_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
