/* A host built against an installed Kestrum: runs the traced event (a body
 * 10 units from an explosion of radius 50 and force 5) and checks that the
 * first two explosion passes leave the body at x = 105 and then x = 110. */
#include <stdio.h>

#include <kestrum.h>

int main(void) {
    double body = _physics1();
    double explosion;
    double first, second;
    _physics2(body, 100.0, 100.0, 0.0);
    explosion = _explosion1();
    _explosion3(explosion, 90.0, 100.0, 0.0);
    _explosion4(explosion, 50.0);
    _explosion2(explosion, 5.0);
    _physics6();
    first = _physics3(body);
    _physics6();
    second = _physics3(body);
    printf("body %g, explosion %g: x %g after one pass, %g after two\n", body, explosion, first,
           second);
    if (body != 0.0 || explosion != 0.0 || first != 105.0 || second != 110.0 ||
        _physics4(body) != 100.0) {
        fprintf(stderr, "unexpected result from the installed library\n");
        return 1;
    }
    return 0;
}
