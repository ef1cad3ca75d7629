#include "gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* The frames' colours fill palette entries 0 to COLOURS - 1; entry
 * TRANSPARENT marks, from the second frame on, a pixel the frame leaves as
 * the one before showed it. */
enum { COLOURS = 255, TRANSPARENT = 255 };

static int failed(const char *path, const char *what, int error) {
    fprintf(stderr, "kestrum-demo: cannot write %s: %s (%s)\n", path, what, GifErrorString(error));
    return 0;
}

/* The frames' pixels stacked top to bottom, quantized together into one
 * palette: a colour keeps its index from frame to frame, so nothing
 * flickers. */
static int quantize(const struct canvas *frames, int count, GifByteType *indices,
                    GifColorType *palette, int *palette_size) {
    const size_t size = (size_t)frames[0].width * (size_t)frames[0].height;
    GifByteType *r = malloc(size * count), *g = malloc(size * count), *b = malloc(size * count);
    int ok = r && g && b, f, x, y;
    for (f = 0; ok && f < count; ++f)
        for (y = 0; y < frames[f].height; ++y)
            for (x = 0; x < frames[f].width; ++x) {
                unsigned long rgb = canvas_pixel(&frames[f], x, y);
                size_t i = f * size + (size_t)y * frames[f].width + x;
                r[i] = (GifByteType)(rgb >> 16);
                g[i] = (GifByteType)(rgb >> 8);
                b[i] = (GifByteType)rgb;
            }
    *palette_size = COLOURS;
    if (ok)
        ok = GifQuantizeBuffer((unsigned)frames[0].width, (unsigned)(frames[0].height * count),
                               palette_size, r, g, b, indices, palette) == GIF_OK;
    free(r);
    free(g);
    free(b);
    return ok;
}

struct box {
    int x, y, width, height;
};

/* The smallest rectangle holding every pixel that differs between two
 * frames; one pixel when none does (a GIF image is never empty). */
static struct box changed_box(const GifByteType *before, const GifByteType *now, int width,
                              int height) {
    int left = width, right = -1, top = height, bottom = -1, x, y;
    for (y = 0; y < height; ++y)
        for (x = 0; x < width; ++x)
            if (now[(size_t)y * width + x] != before[(size_t)y * width + x]) {
                if (x < left) left = x;
                if (x > right) right = x;
                if (y < top) top = y;
                if (y > bottom) bottom = y;
            }
    if (right < 0) {
        struct box one = {0, 0, 1, 1};
        return one;
    } else {
        struct box box = {left, top, right - left + 1, bottom - top + 1};
        return box;
    }
}

int gif_write(const struct canvas *frames, int count, int delay, int last_delay, const char *path) {
    const int width = frames[0].width, height = frames[0].height;
    /* The looping extension: application "NETSCAPE2.0", loop count 0. */
    static const GifByteType netscape[] = "NETSCAPE2.0", loop_forever[] = {1, 0, 0};
    GifColorType colours[256] = {{0, 0, 0}};
    GifByteType *indices = malloc((size_t)width * height * count), *line = malloc(width);
    ColorMapObject *map = NULL;
    GifFileType *gif = NULL;
    int palette_size, error = 0, f, y, ok, fd;

    if (!indices || !line || !quantize(frames, count, indices, colours, &palette_size)) {
        free(indices);
        free(line);
        fprintf(stderr, "kestrum-demo: cannot write %s: out of memory\n", path);
        return 0;
    }
    map = GifMakeMapObject(256, colours);
    /* Opened here rather than by giflib, which would make the file private. */
    fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    gif = fd >= 0 ? EGifOpenFileHandle(fd, &error) : NULL;
    if (fd >= 0 && !gif) close(fd);
    ok = map && gif;
    if (ok) {
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
             EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, netscape) == GIF_OK &&
             EGifPutExtensionBlock(gif, 3, loop_forever) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (f = 0; ok && f < count; ++f) {
        const GifByteType *now = indices + (size_t)f * height * width;
        const GifByteType *before = f > 0 ? now - (size_t)height * width : NULL;
        struct box box = {0, 0, width, height};
        GraphicsControlBlock control = {DISPOSE_DO_NOT, false, f + 1 < count ? delay : last_delay,
                                        before ? TRANSPARENT : NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        size_t length = EGifGCBToExtension(&control, extension);
        if (before) box = changed_box(before, now, width, height);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, (int)length, extension) == GIF_OK &&
             EGifPutImageDesc(gif, box.x, box.y, box.width, box.height, false, NULL) == GIF_OK;
        for (y = box.y; ok && y < box.y + box.height; ++y) {
            const size_t row = (size_t)y * width + box.x;
            int x;
            for (x = 0; x < box.width; ++x)
                line[x] = before && now[row + x] == before[row + x] ? TRANSPARENT : now[row + x];
            ok = EGifPutLine(gif, line, box.width) == GIF_OK;
        }
    }
    if (gif) {
        if (!ok) error = gif->Error;
        if (EGifCloseFile(gif, &error) != GIF_OK) ok = 0;
    }
    GifFreeMapObject(map);
    free(indices);
    free(line);
    if (ok) return 1;
    if (gif) remove(path);
    return failed(path, gif ? "giflib failed" : "cannot open the file", error);
}
