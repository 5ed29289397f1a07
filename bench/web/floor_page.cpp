// Writes the floor page of the page benchmark: the German window as the page
// shows it once placed (the same elements, classes, style sheet, font and
// decimal comma), placed by the core's style for the German window as
// designed (web/glue/window_style.h), with no script and no WebAssembly. It is
// served beside the site, so that it loads the site's style sheet and font.
//   floor_page OUTPUT.html
#include <cstdio>
#include <fstream>
#include <string>

#include "form/window_description.h"
#include "platform/decimal_mark.h"
#include "web/glue/window_markup.h"
#include "web/glue/window_style.h"

namespace {

using namespace quelmar;

std::string CssRgb(Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + " " + std::to_string(colour.green) + " " +
           std::to_string(colour.blue) + ")";
}

// The colours of the results and the warning as described, in either scheme.
// The live page's script makes them readable on a dark window; the floor,
// without script, leaves them as described.
std::string Colours()
{
    std::string style;
    for (const char* scheme : {"light", "dark"}) {
        style += std::string("--result-") + scheme + ":" + CssRgb(kResultColour) + ";";
        style += std::string("--warning-") + scheme + ":" + CssRgb(kWarningColour) + ";";
    }
    return style;
}

std::string Page()
{
    return "<!DOCTYPE html>\n<html lang=\"de\" style=\"" + Colours() +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"light dark\">\n<title>Quelmar</title>\n"
           "<link rel=\"stylesheet\" href=\"quelmar.css\">\n"
           "<link rel=\"preload\" href=\"fonts/tahoma.ttf\" as=\"font\" type=\"font/ttf\" crossorigin>\n"
           "<style>\n" +
           WindowStyle(DesignedLayout()) +
           "</style>\n"
           "</head>\n<body>\n" +
           WindowMarkup(true) + "\n</body>\n</html>\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_page OUTPUT.html\n");
        return 2;
    }
    // As a German browser gives it.
    LoadDecimalMark(u",");
    std::ofstream out(argv[1], std::ios::binary);
    out << Page();
    return out ? 0 : 1;
}
