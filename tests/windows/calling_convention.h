/* 32-bit x86 only: every entry is cdecl, so the caller removes the
 * arguments, and returns its double in st(0). */
#ifndef KESTRUM_WINDOWS_CALLING_CONVENTION_H
#define KESTRUM_WINDOWS_CALLING_CONVENTION_H

void check_calling_convention(void);

#endif
