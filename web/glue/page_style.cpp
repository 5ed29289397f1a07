// Writes the German window's placement as the page's style
// (web/glue/window_style.h), which the site's assembly adds to quelmar.css:
// the page is placed from its first frame, and its script only checks the
// placement once it is ready.
//   page_style OUTPUT.css
#include <cstdio>
#include <fstream>

#include "web/glue/window_style.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_style OUTPUT.css\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "/* The German window as designed (web/glue/page_style.cpp). */\n"
        << quelmar::WindowStyle(quelmar::DesignedLayout());
    return out ? 0 : 1;
}
