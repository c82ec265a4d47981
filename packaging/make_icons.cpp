// Writes the installed icons from the program's own logo: PNGs of the sizes
// given, into the hicolor theme's layout under the directory given.
//   tesmira-make-icons DIRECTORY SIZE...

#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "ui/logo.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY SIZE...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(argv[1]).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !tesmira::ui::logoImage(size).save(folder + "/io.github.tesmira.Tesmira.png")) {
            std::fprintf(stderr, "%s: cannot write the %s-pixel icon\n", argv[0], argv[i]);
            return 1;
        }
    }
    return 0;
}
