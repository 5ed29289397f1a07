// Writes the German window's elements for the page (web/glue/window_markup.h),
// which the site's assembly puts into quelmar.html: the browser has them from
// the first byte, and the script only attaches to them.
//   page_markup OUTPUT.html
#include <cstdio>
#include <fstream>

#include "platform/decimal_mark.h"
#include "web/glue/window_markup.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_markup OUTPUT.html\n");
        return 2;
    }
    // As a German browser gives it; the script puts in the user's own.
    quelmar::LoadDecimalMark(u",");
    std::ofstream out(argv[1], std::ios::binary);
    out << quelmar::WindowMarkup(false) << '\n';
    return out ? 0 : 1;
}
