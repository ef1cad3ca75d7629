/* The pictures the demo writes, composed from the scene panels. */
#ifndef KESTRUM_DEMO_PICTURES_H
#define KESTRUM_DEMO_PICTURES_H

/* Renders every scene, each in a freshly loaded library, and writes the
 * summary picture to `path`. Returns 1 on success. */
int pictures_write_summary(const char *library, const char *path);

/* Renders every scene and writes each picture, and the summary, into the
 * current directory, naming every file it wrote on stdout. */
int pictures_write_all(const char *library);

#endif
