// An X client that draws a line of text in a font the X server serves, as a terminal would: white on black
// in a window at the top-left corner of the screen, exactly as wide and high as the text's cells, until it
// is ended. A bare server has no window manager, so the window is placed where it asks.
//   draw_text FONT TEXT
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "draw_text: no display\n");
        return 2;
    }
    XFontStruct* font = XLoadQueryFont(display, argv[1]);
    if (!font) {
        std::fprintf(stderr, "draw_text: the server has no font %s\n", argv[1]);
        return 1;
    }
    const int length = int(std::strlen(argv[2]));
    const int width = XTextWidth(font, argv[2], length), height = font->ascent + font->descent;
    const int screen = DefaultScreen(display);
    const unsigned long black = BlackPixel(display, screen), white = WhitePixel(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = black;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                        unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, ExposureMask);
    XGCValues values{};
    values.foreground = white;
    values.background = black;
    values.font = font->fid;
    const GC gc = XCreateGC(display, window, GCForeground | GCBackground | GCFont, &values);
    XMapRaised(display, window);
    std::printf("%d %d\n", width, height);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XDrawImageString(display, window, gc, 0, font->ascent, argv[2], length);
            XFlush(display);
        }
    }
}
