/* PNG output through libpng's simplified writing interface. */
#include "png_file.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

int png_write(const struct canvas *c, const char *path) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)c->width;
    image.height = (png_uint_32)c->height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path, 0, c->rgb, 0, NULL)) {
        fprintf(stderr, "kestrum-demo: cannot write %s: %s\n", path, image.message);
        png_image_free(&image);
        return 0;
    }
    return 1;
}
