#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken property: said on standard error, then abort(), which libFuzzer reports as a crash
// and saves the input for.
inline void fuzzCheck(bool holds, const char *what, const QString &context = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n%s\n", what, qUtf8Printable(context.left(2000)));
    std::abort();
}
