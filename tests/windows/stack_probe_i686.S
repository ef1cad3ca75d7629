/* 32-bit x86: calls a function that takes doubles and returns a double, and
 * measures what the call does to the stack.
 *
 *   int stack_probe_call(void (*function)(void), const double *arguments,
 *                        int count, double *result);
 *
 * The arguments are pushed right to left, as the caller of a cdecl function
 * does, the function is called, and the stack pointer right after the call
 * is compared with the one right before it: the difference, returned in
 * bytes, is what the callee removed (0 for cdecl, 8 per double for stdcall).
 * The result is taken from the x87 register st(0), where a cdecl function
 * returns a double; a callee that left nothing there yields the x87
 * "indefinite" NaN. The probe then removes the arguments itself. */
    .text
    .globl _stack_probe_call
    .def _stack_probe_call; .scl 2; .type 32; .endef
_stack_probe_call:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi         /* arguments */
    movl 16(%ebp), %ecx         /* count */
    andl $-16, %esp             /* the callee sees a 16-byte aligned frame */
    testl $1, %ecx
    jz 1f
    subl $8, %esp
1:  leal (%esi,%ecx,8), %edx    /* one past the last argument */
2:  testl %ecx, %ecx
    jz 3f
    subl $8, %edx
    pushl 4(%edx)
    pushl (%edx)
    decl %ecx
    jmp 2b
3:  movl %esp, %edi             /* callee-saved: survives the call */
    call *8(%ebp)
    movl %esp, %eax
    subl %edi, %eax             /* bytes the callee removed */
    movl 20(%ebp), %edx
    fstpl (%edx)
    leal -12(%ebp), %esp        /* the caller removes the arguments */
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
